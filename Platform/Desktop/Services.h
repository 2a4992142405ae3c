#pragma once

#include "Platform/Objects/Value.h"

/// The services that are offered to the user: the entries under "NSServices" in the Info.plist of the bundles in the
/// "Services" folder of the user's, the local and the system's Library. Safe on any thread.
namespace kestrune::Services {

/// In an entry: the path of the bundle that provides the service.
inline constexpr char BundlePathKey[] = "NSBundlePath";

/// A distributed notification, for those who show a list of services.
inline constexpr char ChangedNotification[] = "com.vantrel.ServicesChanged";

/// As the folders are now, the user's first.
QList<Dictionary> entries();
/// The title of the entry's menu item, or else the name of its bundle.
QString title(const Dictionary& entry);

/// Posts `ChangedNotification`.
void announceChange();

} // namespace kestrune::Services
