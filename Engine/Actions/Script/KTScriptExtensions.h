#pragma once

#include "Platform/Scripting/Script.h"

// The library's way to compile and run a script: on the calling thread or, where the user default asks for it, on the
// main thread while the caller waits. The main thread must then not be waiting for the caller.

namespace kestrune {

inline constexpr char KTRunVantrelScriptsOnMainThreadOnly[] = "KTRunVantrelScriptsOnMainThreadOnly";

bool KTScriptsRunOnMainThreadOnly();

bool _kt_compileOnMainThreadAndReturnError(const Script& script, Error* error = nullptr);
std::optional<Descriptor> _kt_executeOnMainThreadAndReturnError(const Script& script, Error* error = nullptr);
std::optional<Descriptor> _kt_executeVantrelEventOnMainThread(
    const Script& script, const Descriptor& event, Error* error = nullptr);

} // namespace kestrune
