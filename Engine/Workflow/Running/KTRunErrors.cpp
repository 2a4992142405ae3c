/*
 * Turns the details with which an action reports a failure into one error, and builds the other
 * errors that can end a run. The details are first reduced to an optional message and number. That
 * pair decides between a cancellation and a failure, and supplies the reason where the details
 * name none. The outcome is also noted on the action.
 */
#include "Engine/Workflow/Running/KTRunErrors.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Scripting/ScriptError.h"

namespace kestrune {
namespace {

constexpr char MessageKey[] = "OSAScriptErrorMessage";
constexpr char NumberKey[] = "OSAScriptErrorNumber";

/// What an action said of its failure.
struct Complaint {
    std::optional<QString> message;
    std::optional<qint64> number;

    // A message that consists of the code alone counts too, so a cancellation is recognised even
    // when no number came with it.
    bool isCancellation() const { return number == KTUserCancelledError || message == "-128"; }

    // The message "No such file" with a line feed and the number 1 gives "No such file (1)";
    // without a number the message is passed on untrimmed.
    QString failureReason() const
    {
        // A program that failed without a word to standard error has no message either.
        if (!message || message->trimmed().isEmpty())
            return KTLocalized("The action encountered an error.");
        // What a program wrote to standard error ends in a line feed.
        return number ? formatString("%@ (%i)", message->trimmed(), *number) : *message;
    }
};

// The order of the keys is their priority: the first that is present wins, and nil stands for
// none.
Value firstEntry(const Dictionary& details, std::initializer_list<const char*> keys)
{
    const auto* key = std::ranges::find_if(keys, [&](const char* candidate) { return details.containsKey(candidate); });
    return key == keys.end() ? Value() : details[*key];
}

Complaint complaintIn(const Dictionary& details)
{
    const Value message
        = firstEntry(details, { MessageKey, ErrorKey::ScriptMessage, "errorString", ErrorKey::Description });
    const Value number = firstEntry(details, { NumberKey, ErrorKey::ScriptNumber, "errorNumber" });

    Complaint complaint;
    if (!number.isNil())
        complaint.number = number.toInteger();
    // The underlying error is consulted only when there is no message. It then replaces a number
    // found above as well, so that text and code come from one source.
    if (!message.isNil())
        complaint.message = message.description();
    else if (const auto underlying = details[ErrorKey::UnderlyingError].as<Error>())
        complaint = { underlying->description(), underlying->code() };
    return complaint;
}

QString failureDescription(const KTAction& action)
{
    return KTLocalized("The action \\U201C%@\\U201D encountered an error.", action.name());
}

} // namespace

Error errorFromErrorDictionary(const std::optional<Dictionary>& details, const std::shared_ptr<KTAction>& action)
{
    // Absent details mean success and leave the action untouched, while an empty dictionary goes
    // on and becomes a failure with the general reason.
    if (!details)
        return {};

    const Complaint complaint = complaintIn(*details);
    action->setErrorNumber(complaint.number);
    if (complaint.isCancellation()) {
        action->setErrorString(complaint.message);
        return KTError(KTUserCancelledError, {}, KTLocalized("The action was canceled by the user."))
            .withDetail(KTActionErrorKey, action);
    }

    const QString description = failureDescription(*action);
    const QString reason = (*details)[ErrorKey::FailureReason].asString().value_or(complaint.failureReason());
    const QString suggestion = (*details)[ErrorKey::RecoverySuggestion].asString().value_or(
        KTLocalized("Check the action\\U02BCs properties and try running the workflow again."));
    action->setErrorString(description);
    action->setErrorRange(Range::fromString((*details)[ScriptErrorRangeKey].toString()));
    return KTError(KTActionFailedError, description, reason, suggestion).withDetail(KTActionErrorKey, action);
}

// An empty reason must still give a dictionary, because errorFromErrorDictionary takes only absent
// details for success.
Dictionary KTErrorDictionaryFromException(const QString& reason)
{
    return reason.isEmpty() ? Dictionary() : Dictionary { { MessageKey, reason } };
}

Error KTRunExceptionError(const KTAction& action, const QString& reason)
{
    return KTError(KTActionExceptionError, failureDescription(action), reason,
        KTLocalized("Check the action\\U02BCs properties and try running the action again."));
}

Error KTActionsNotLoadedError(const Array& loadingErrors)
{
    return KTError(
        KTGeneralError, KTLocalized("Kestrune could not run the workflow because one or more actions were not loaded."))
        .withDetail(KTActionErrorKey, loadingErrors);
}

Error KTInputConversionError()
{
    return KTError(KTNoConversionError, KTLocalized("Kestrune could not convert the input data to the desired type."));
}

} // namespace kestrune
