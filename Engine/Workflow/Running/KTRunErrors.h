#pragma once

#include "Platform/Objects/Error.h"

// The errors with which a run ends. Safe on any thread.

namespace kestrune {

class KTAction;

/// The error for what an action reported, which is also noted on the action; no error for no details. Details that
/// carry the number -128 give `KTUserCancelledError`, and all others `KTActionFailedError`.
Error errorFromErrorDictionary(const std::optional<Dictionary>& details, const std::shared_ptr<KTAction>& action);

/// What an action is taken to have reported when its entry point throws. The reason may be empty.
Dictionary KTErrorDictionaryFromException(const QString& reason);
/// For an exception that was thrown around an action's run, rather than by it.
Error KTRunExceptionError(const KTAction& action, const QString& reason);

Error KTActionsNotLoadedError(const Array& loadingErrors);
Error KTInputConversionError();

} // namespace kestrune
