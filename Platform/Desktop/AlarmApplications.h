#pragma once

#include "Platform/Objects/Error.h"

/// The applications that a calendar alarm may start. Calendars take in invitations and subscriptions, so anyone can
/// put an alarm there; it starts only what the user has installed as an alarm on this machine. Safe on any thread.
namespace kestrune::AlarmApplications {

bool add(const QString& path, Error* error = nullptr);
bool contains(const QString& path);

} // namespace kestrune::AlarmApplications
