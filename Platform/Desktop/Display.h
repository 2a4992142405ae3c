#pragma once

#include <QtGlobal>

namespace kestrune {

/// Whether a program that is started from this one could open a window.
inline bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace kestrune
