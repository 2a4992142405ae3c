/*
 * Builds the errors of one domain, and gives an empty error for absent details or an absent
 * message, so that callers can pass an optional straight through.
 */
#include "Engine/Core/KTErrors.h"

namespace kestrune {

Error KTError(
    KTErrorCode code, const QString& description, const QString& failureReason, const QString& recoverySuggestion)
{
    return { KTErrorDomain, code, description, failureReason, recoverySuggestion };
}

Error KTErrorWithInfo(const std::optional<Dictionary>& details)
{
    return details ? Error(KTErrorDomain, KTActionFailedError, *details) : Error();
}

Error KTErrorWithMessage(const std::optional<QString>& message)
{
    if (!message)
        return {};
    // The details repeat the code, -212, as a plain int under the script number key.
    return KTErrorWithInfo(Dictionary {
        { ErrorKey::ScriptMessage, *message },
        { ErrorKey::ScriptNumber, static_cast<int>(KTActionFailedError) },
    });
}

} // namespace kestrune
