/*
 * Turns an error code and an action's name into the error that a failed load reports. A constant
 * table pairs each supported code with a description and, for some, a suggestion. The two-argument
 * function looks up the row, localises its texts and hands them to the four-argument function,
 * which builds the error. Callers with texts of their own enter at that second function and need
 * no row.
 */
#include "Engine/Actions/Loading/KTActionLoadingError.h"

#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/Assertion.h"

namespace kestrune {

namespace {

struct Texts {
    KTErrorCode code {};
    const char* description = nullptr;
    // Rows that leave this out, such as the one for an invalid signature, offer the user no
    // remedy.
    const char* recoverySuggestion = "";
};

constexpr char reinstall[] = "Try reinstalling the action.";

// The name is the single argument passed with a description, so each text has exactly one %@. The
// doubled backslash keeps the escape \U201C in the string as six plain characters.
constexpr Texts textsOfCodes[] = {
    { KTActionNotFoundError, "The action \\U201C%@\\U201D could not be loaded because it could not be located.",
        reinstall },
    { KTActionExecutableError,
        "The action \\U201C%@\\U201D could not be loaded because its executable is not loadable.", reinstall },
    { KTActionArchitectureError, "The action \\U201C%@\\U201D could not be loaded because it is not Universal.",
        "Please ask the developer for a Universal version of the action." },
    { KTActionIncompatibleError,
        "The action \\U201C%@\\U201D could not be loaded because it is not compatible with the current application.",
        "Try installing a newer version of the action." },
    { KTActionDamagedError,
        "The action \\U201C%@\\U201D could not be loaded because it is damaged or missing necessary resources.",
        reinstall },
    { KTActionNotLoadableError, "The action \\U201C%@\\U201D could not be loaded.", reinstall },
    { KTRequiredActionMissingError,
        "The action \\U201C%@\\U201D could not be loaded because the required resources were not found.",
        "Try installing the required action." },
    { KTActionCreationError, "The action \\U201C%@\\U201D could not be loaded because an unknown error occurred.",
        reinstall },
    { KTUnidentifiedDeveloperError,
        "The action \\U201C%@\\U201D was not loaded because it is from an unidentified developer." },
    { KTInvalidSignatureError, "The action \\U201C%@\\U201D was not loaded because it has an invalid signature." },
    { KTAwaitingApprovalError,
        "\\U201C%@\\U201D is an action downloaded from the internet. Are you sure you want to load it?" },
    { KTMalwareCheckFailedError,
        "The action \\U201C%@\\U201D was not loaded because it could not be checked for malware." },
    { KTMalwareDetectedError, "The action \\U201C%@\\U201D was not loaded because it was detected as malware." },
};

} // namespace

Error KTActionLoadingError(KTErrorCode code, const QString& actionName)
{
    // A linear search that compares each row's code member; if a code had two rows, the first
    // would win.
    const auto* texts = std::ranges::find(textsOfCodes, code, &Texts::code);
    // A code without a row must stop here, because texts would then point past the table. That
    // error carries the code but no text and no action name.
    if (!requireParameter(texts != std::end(textsOfCodes), "code"))
        return KTError(code, {});
    return KTActionLoadingError(
        code, actionName, KTLocalized(texts->description, actionName), KTLocalized(texts->recoverySuggestion));
}

Error KTActionLoadingError(
    KTErrorCode code, const QString& actionName, const QString& description, const QString& recoverySuggestion)
{
    // The name is attached as a detail too, so a handler can read it without parsing the localised
    // description.
    return KTError(code, description, {}, recoverySuggestion).withDetail(KTActionName, actionName);
}

} // namespace kestrune
