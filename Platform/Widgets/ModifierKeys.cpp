/*
 * Reports a replacement set of keys while one is in force, even an empty set, and otherwise asks
 * the system for the present state.
 */
#include "Platform/Widgets/ModifierKeys.h"

#include "Platform/System/Replaceable.h"

#include <QGuiApplication>

namespace kestrune::ModifierKeys {

namespace {

Replaceable<std::optional<Qt::KeyboardModifiers>> replacement;

} // namespace

Qt::KeyboardModifiers current()
{
    const auto keys = replacement.get();
    return keys ? *keys : QGuiApplication::queryKeyboardModifiers();
}

Subscription replace(Qt::KeyboardModifiers keys)
{
    return replacement.replace(keys);
}

} // namespace kestrune::ModifierKeys
