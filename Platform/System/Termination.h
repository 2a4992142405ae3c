#pragma once

#include "Platform/Objects/Subscription.h"

namespace kestrune {

/// Posted on the main thread before the process ends in an orderly way. The moment to write what is pending.
inline constexpr char ApplicationWillTerminateNotification[] = "ApplicationWillTerminateNotification";

} // namespace kestrune

/// How the process ends. SIGTERM, SIGINT and SIGHUP end it at once, except while sudden termination is disabled: then
/// the main thread posts `ApplicationWillTerminateNotification` first. The notification is also posted when the
/// application object is destroyed. A signal that the host handles in some other way is left to the host, and one that
/// the process was started with ignored (as under `nohup`) stays ignored.
namespace kestrune::Termination {

/// Sudden termination is disabled for as long as any of these subscriptions lives. From any thread.
Subscription disableSuddenTermination();
bool isSuddenTerminationEnabled();

/// Calls the handler, in place of ending the process, when that one of the three signals arrives. Main thread only.
Subscription handleSignal(int signal, std::function<void()> handler);

} // namespace kestrune::Termination
