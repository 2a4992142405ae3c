#include "Engine/Core/KTMessageTracerUtilities.h"

#include "Engine/Actions/Script/KTVantrelScriptAction.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <cerrno>

namespace kestrune {
namespace {

using Fields = decltype(Log::Record::fields);

constexpr char domainKey[] = "com.vantrel.message.domain";
constexpr char signatureKey[] = "com.vantrel.message.signature";
constexpr char valueKey[] = "com.vantrel.message.value";
constexpr char noResult[] = "noop";

/// A record that only counts how often something happened.
void count(const QString& domain, const Fields& signatures)
{
    const Fields fields
        = Fields { { domainKey, domain } } + signatures + Fields { { "com.vantrel.message.summarize", "YES" } };
    Log::write({ Log::Level::Notice, {}, fields });
}

Fields numbered(const char* key, const QStringList& texts)
{
    Fields fields;
    for (qsizetype number = 1; number <= std::min<qsizetype>(texts.size(), 3); ++number)
        fields.append({ number == 1 ? key : formatString("%s%d", key, number), texts[number - 1] });
    return fields;
}

QString hostIdentifier()
{
    QString identifier = Bundle::mainBundle()->identifier();
    if (!identifier.isEmpty() && identifier.toUtf8().size() <= 255)
        return identifier;
    const QString processName = QString::fromLocal8Bit(program_invocation_short_name);
    return processName.isEmpty() ? "-" : processName;
}

} // namespace

void _KTMessageTracerUtilities::logKTWorkflowRun()
{
    count("com.vantrel.automation.ktworkflow_run", { { signatureKey, hostIdentifier() } });
}

void _KTMessageTracerUtilities::logWorkflowRun(const KTWorkflow& workflow)
{
    const auto kind = workflow._workflowPersonality();
    count("com.vantrel.automation.kestrune_workflow_run",
        { { signatureKey, kind ? kind->workflowTypeIdentifier() : "unknown workflow type" } });
}

void _KTMessageTracerUtilities::logActionRun(const KTAction& action)
{
    const bool isScript = dynamic_cast<const KTVantrelScriptAction*>(&action) != nullptr;
    count("com.vantrel.automation.kestrune_action_run",
        { { "com.vantrel.message.signature2", isScript ? "1" : "0" }, { signatureKey, identifierForAction(action) } });
}

void _KTMessageTracerUtilities::logWithDomain(const QString& domain, const KTAction& action, const Value& input,
    double duration, const Error& error, const QString& workflowID, const QString& executionID)
{
    const QString result = error ? "failure" : "success";
    const QString signature = formatString("%@:%@:%@", identifierForAction(action), action.version(), result);
    const QStringList values { formatString("%f", duration), formatString("%d", countOfInput(input)) };
    const QString failure = error ? formatString("\n%@:%d", error.domain(), error.code()) : QString();
    logMessageForDomain(domain, { signature }, values, result, workflowID + failure, executionID);
}

void _KTMessageTracerUtilities::logWorkflowDuration(
    double duration, const QString& workflowID, const QString& executionID)
{
    logMessageForDomain(
        actionDomain, { "workflow completed" }, { formatString("%f", duration) }, noResult, workflowID, executionID);
}

void _KTMessageTracerUtilities::logTimeIntervalSinceKestruneLaunch(const QDateTime& launch)
{
    const double seconds = static_cast<double>(launch.msecsTo(Clock::current()->now())) / 1000;
    logMessageForDomain("com.vantrel.kestrune.launchtime", { "kestrune launch time" }, { formatString("%f", seconds) },
        noResult, {}, {});
}

void _KTMessageTracerUtilities::loadTypesFromAction(const KTAction& action, Dictionary types)
{
    for (const QString& type : action._acceptsTypes() + action._providesTypes()) {
        if (types.containsKey(type))
            continue;
        QStringList pedigree = TypeIdentifiers::lineage(type);
        pedigree.sort(Qt::CaseInsensitive);
        types.set(type, pedigree.join(", "));
    }
}

void _KTMessageTracerUtilities::logTypes(const Dictionary& types)
{
    for (const auto& [type, pedigree] : types)
        logMessageForDomain("com.vantrel.kestrune.uti", { type }, {}, noResult, pedigree.toString(), {});
}

void _KTMessageTracerUtilities::logMessageForDomain(const QString& domain, const QStringList& signatures,
    const QStringList& values, const QString& result, const QString& message, const QString& uuid)
{
    Fields fields = Fields { { domainKey, domain } } + numbered(valueKey, values) + numbered(signatureKey, signatures);
    if (!result.isEmpty())
        fields.append({ "com.vantrel.message.result", result });
    if (!uuid.isEmpty())
        fields.append({ "com.vantrel.message.uuid", uuid });
    Log::write({ Log::Level::Debug, message, fields });
}

QString _KTMessageTracerUtilities::identifierForAction(const KTAction& action)
{
    if (!dynamic_cast<const KTBundleAction*>(&action))
        return action.name();
    return action.bundleIdentifier() + (action.isGenericAction() ? u'.' + action.name() : QString());
}

qsizetype _KTMessageTracerUtilities::countOfInput(const Value& input)
{
    if (const auto descriptor = input.as<Descriptor>())
        return descriptor->numberOfItems();
    return input.toArray().size();
}

void mt_log_automation_app_launched(const char* hostIdentifier)
{
    count("com.vantrel.automation.app_launched", { { signatureKey, hostIdentifier } });
}

} // namespace kestrune
