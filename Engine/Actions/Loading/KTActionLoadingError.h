#pragma once

#include "Engine/Core/KTErrors.h"

namespace kestrune {

/// Why the named action did not load, with what the user can do about it, and the name under `KTActionName`. For the
/// codes whose text needs nothing but the name: -200 to -205, -210, -211 and -217 to -221.
Error KTActionLoadingError(KTErrorCode code, const QString& actionName);

/// The same form, with texts of the caller's.
Error KTActionLoadingError(
    KTErrorCode code, const QString& actionName, const QString& description, const QString& recoverySuggestion);

} // namespace kestrune
