#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

class Bundle;
struct ClassInfo;

/// Codes are `BundleCodeError`s.
inline constexpr char BundleCodeErrorDomain[] = "BundleCode";

enum BundleCodeError {
    /// The file is not a shared object.
    ExecutableNotLoadable = 3584,
    /// It was built for another kind of machine.
    ExecutableArchitectureMismatch = 3585,
    /// It was built against another version of the plug-in interface.
    ExecutableRuntimeMismatch = 3586,
    /// It is missing or damaged.
    ExecutableLoadError = 3587,
    /// It needs a symbol or a library that is not there.
    ExecutableLinkError = 3588,
};

} // namespace kestrune

/// The shared object of a bundle. It is loaded once and never unloaded. Safe on any thread.
///
/// Nothing here asks whether the code may be trusted. For an action bundle go through `KTActionLoader`, which does.
namespace kestrune::BundleCode {

/// Whether the bundle has a folder for code.
bool exists(const Bundle& bundle);

/// Checks the file without running any of it. Only `load` can find an `ExecutableLinkError`.
bool preflight(const Bundle& bundle, Error* error = nullptr);
/// Checks the file and loads it, unless that was done before.
bool load(const Bundle& bundle, Error* error = nullptr);
/// The same for a further shared object of that name in the bundle's folder for code.
bool loadModule(const Bundle& bundle, const QString& name, Error* error = nullptr);
bool isLoaded(const Bundle& bundle);

/// Of the classes that the loaded code registered: the one that "NSPrincipalClass" names, or the first when the
/// bundle names none. Null when there is no such class, or the code is not loaded.
const ClassInfo* principalClass(const Bundle& bundle);

} // namespace kestrune::BundleCode
