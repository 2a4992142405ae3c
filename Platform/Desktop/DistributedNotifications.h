#pragma once

#include "Platform/Objects/Subscription.h"

#include <QString>

/// Broadcasts a bare name to all of the user's processes, this one included. A notification says "look again": it
/// carries nothing, arrives on a later turn of the main event loop, and several of one name may arrive as one. Names
/// must be fit for a file. Safe on any thread.
namespace kestrune::DistributedNotifications {

void post(const QString& name);
/// The handler is called on the main thread.
Subscription observe(const QString& name, std::function<void()> handler);

} // namespace kestrune::DistributedNotifications
