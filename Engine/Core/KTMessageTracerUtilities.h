#pragma once

#include "Platform/Objects/Error.h"

namespace kestrune {

class KTAction;
class KTWorkflow;

/// Writes usage records to this machine's system log: what ran, for how long and with what result. Nothing is sent
/// anywhere. Safe on any thread. Durations are in seconds.
class _KTMessageTracerUtilities {
public:
    static inline const QString actionDomain = QStringLiteral("com.vantrel.kestrune.action");
    static inline const QString conversionActionDomain = QStringLiteral("com.vantrel.kestrune.caction");

    _KTMessageTracerUtilities() = delete;

    /// This host used the one-call run of a document.
    static void logKTWorkflowRun();
    static void logWorkflowRun(const KTWorkflow& workflow);
    static void logActionRun(const KTAction& action);
    /// An action or a conversion action has run.
    static void logWithDomain(const QString& domain, const KTAction& action, const Value& input, double duration,
        const Error& error, const QString& workflowID, const QString& executionID);
    static void logWorkflowDuration(double duration, const QString& workflowID, const QString& executionID);
    static void logTimeIntervalSinceKestruneLaunch(const QDateTime& launch);

    /// Adds, for each type of the action that the dictionary lacks, the types that it conforms to.
    static void loadTypesFromAction(const KTAction& action, Dictionary types);
    /// One record for each entry that `loadTypesFromAction` made.
    static void logTypes(const Dictionary& types);

    /// Only the first three signatures and values are kept.
    static void logMessageForDomain(const QString& domain, const QStringList& signatures, const QStringList& values,
        const QString& result, const QString& message, const QString& uuid);

    static QString identifierForAction(const KTAction& action);
    static qsizetype countOfInput(const Value& input);
};

void mt_log_automation_app_launched(const char* hostIdentifier);

} // namespace kestrune
