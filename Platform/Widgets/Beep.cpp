/*
 * Sounds a beep through a player that `replace()` can exchange; until then it is Qt's own
 * application beep.
 */
#include "Platform/Widgets/Beep.h"

#include "Platform/System/Replaceable.h"

#include <QApplication>

namespace kestrune::Beep {

namespace {

Replaceable<std::function<void()>> currentPlayer(&QApplication::beep);

} // namespace

void play()
{
    currentPlayer.get()();
}

Subscription replace(std::function<void()> player)
{
    return currentPlayer.replace(std::move(player));
}

} // namespace kestrune::Beep
