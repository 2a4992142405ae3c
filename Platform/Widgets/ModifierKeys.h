#pragma once

#include "Platform/Objects/Subscription.h"

#include <Qt>

/// Main thread only.
namespace kestrune::ModifierKeys {

/// The keys that are held now. Also right during a drag from another program, when no key events arrive.
Qt::KeyboardModifiers current();
/// Makes these the held keys until the subscription ends.
Subscription replace(Qt::KeyboardModifiers keys);

} // namespace kestrune::ModifierKeys
