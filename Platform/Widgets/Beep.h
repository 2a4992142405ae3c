#pragma once

#include "Platform/Objects/Subscription.h"

namespace kestrune::Beep {

/// Tells the user that a command was refused. Main thread only.
void play();
Subscription replace(std::function<void()> player);

} // namespace kestrune::Beep
