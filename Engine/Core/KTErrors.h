#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

inline constexpr char KTErrorDomain[] = "com.vantrel.Kestrune";

/// In an error's details: the failing action, or the list of a document's loading errors.
inline constexpr char KTActionErrorKey[] = "KTActionErrorKey";
/// In an error's details: the name of the failing action.
inline constexpr char KTActionName[] = "KTActionName";
/// In an error's details: the conversion that failed.
inline constexpr char KTConversionErrorKey[] = "KTConversionErrorKey";

/// The codes of `KTErrorDomain`.
enum KTErrorCode {
    KTGeneralError = 0,

    KTNewerDocumentError = -100,
    KTDamagedDocumentError = -101,
    KTSavedWithNewerActionWarning = -111,
    KTSavedWithOlderActionWarning = -112,
    KTUserCancelledError = -128,

    KTActionNotFoundError = -200,
    KTActionExecutableError = -201,
    KTActionArchitectureError = -202,
    KTActionIncompatibleError = -203,
    KTActionDamagedError = -204,
    KTActionNotLoadableError = -205,
    KTRequiredApplicationMissingError = -206,
    KTRequiredApplicationTooOldError = -207,
    KTRequiredFileMissingError = -208,
    KTRequiredActionMissingError = -210,
    KTActionCreationError = -211,
    KTActionFailedError = -212,
    KTActionExceptionError = -213,
    KTActionPropertiesError = -214,
    KTActionDeprecatedError = -216,
    KTUnidentifiedDeveloperError = -217,
    KTInvalidSignatureError = -218,
    KTAwaitingApprovalError = -219,
    KTMalwareCheckFailedError = -220,
    KTMalwareDetectedError = -221,

    KTNoConversionError = -300,
    KTConversionStepDownError = -301,
    KTConversionActionError = -302,
};

/// An error of the library's domain. Empty texts are left out.
Error KTError(KTErrorCode code, const QString& description, const QString& failureReason = {},
    const QString& recoverySuggestion = {});

/// An action's failure with these details; no error for no details.
Error KTErrorWithInfo(const std::optional<Dictionary>& details);
/// An action's failure in the form that scripts report; no error for no message.
Error KTErrorWithMessage(const std::optional<QString>& message);

} // namespace kestrune
