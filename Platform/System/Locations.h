#pragma once

#include "Platform/Objects/Subscription.h"

#include <QString>

namespace kestrune {

enum class Folder {
    Home,
    Temporary,
    /// Sockets and named pasteboards. Made when asked for, with mode 0700; empty when no safe folder can be had.
    Runtime,

    UserLibrary,
    UserApplications,
    Caches,
    Preferences,
    LocalLibrary,
    LocalApplications,
    /// What Kestrune ships, found relative to the library.
    System,
    SystemLibrary,
    SystemApplications,
    /// Where the `kestrune` command is.
    Programs,

    Desktop,
    Documents,
    Downloads,
    Music,
    Pictures,
    Movies,

    /// The three stores. The user defaults "KTCalendarsFolder", "KTContactsFolder" and "KTMailFolder" move them.
    Calendars,
    Contacts,
    Mail,
};

} // namespace kestrune

/// The one place that knows where things are on this machine. Safe on any thread.
namespace kestrune::Locations {

/// A well-known folder, or an item below it. Neither need exist.
QString path(Folder folder, const QString& relativePath = {});

/// Where a path in Kestrune's own terms is on this machine: one below "~/Library" (with its "Caches" and
/// "Preferences"), "~/Applications", "/Library", "/Applications" or "/System". In any other, a tilde is expanded.
QString resolve(const QString& kestrunePath);

/// Moves a folder, and those that lie below it, until the subscription ends.
Subscription replace(Folder folder, const QString& path);

} // namespace kestrune::Locations
