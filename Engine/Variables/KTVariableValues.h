#pragma once

#include "Platform/Objects/Value.h"

#include <chrono>

namespace kestrune {
class KTAction;
class KTVariable;

/// While it lives, what the variables evaluated on this thread run is for the action's run, and stops with it: the
/// program of a shell-script variable ends when the action is stopped. Scopes nest.
class KTEvaluationForAction {
public:
    explicit KTEvaluationForAction(const KTAction& action);
    KTEvaluationForAction(const KTEvaluationForAction&) = delete;
    KTEvaluationForAction& operator=(const KTEvaluationForAction&) = delete;
    ~KTEvaluationForAction();

    /// The action of the innermost scope on this thread, or null.
    static const KTAction* current();

private:
    const KTAction* const m_outer;
};
} // namespace kestrune

/// The operations by which `KTVariableTableEntry` works out what variables stand for. Every failure is nil, and none
/// is reported. Safe on any thread, as long as the main thread serves events.
namespace kestrune::KTVariableValues {

/// The raw value as one text, with its tokens still in it.
Value stringValue(const KTVariable& variable);
/// The present moment, with the raw value as the pattern.
Value currentDateTimeValue(const KTVariable& variable);
/// The descriptor that the script gives.
Value VantrelScriptValue(const KTVariable& variable);
/// The output of the script that follows the first line, in the shell that the first line names.
Value shellScriptValue(const KTVariable& variable);

Value formattedNow(const QString& pattern);
/// From the user's own contacts card. The label may be empty.
Value addressBookValue(const QString& property, const QString& label);
Value compositeNameValue();
/// Digits, for a number from 0 to 2³¹ − 1.
Value randomNumberValue();
/// "12 min", "3:07" or "2 days".
QString uptimeText(std::chrono::seconds uptime);

} // namespace kestrune::KTVariableValues
