#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {
class Bundle;
}

/// Menus that stay in the desktop's tray. Each is the program of a bundle, which the desktop starts at log-in because
/// it has an autostart entry named after the bundle's identifier. Used on the main thread.
namespace kestrune::MenuExtras {

/// Nothing when that cannot be found out.
std::optional<bool> isInstalled(const QString& identifier);
/// Writes the entry and, where there is a display, starts the program now.
bool install(const Bundle& bundle, Error* error = nullptr);

} // namespace kestrune::MenuExtras
