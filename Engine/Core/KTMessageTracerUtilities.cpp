/*
 * Turns runs of workflows and actions into log records made of key and value fields. Two paths
 * lead to the log: `count` writes notice records that are marked for summarizing and have no
 * message, while `logMessageForDomain` writes debug records with values, a result and a message.
 * No function keeps state between calls; they share only the constant keys. For records about
 * types, `loadTypesFromAction` has to fill a dictionary before `logTypes` writes it out.
 */
#include "Engine/Core/KTMessageTracerUtilities.h"

#include "Engine/Actions/Script/KTVantrelScriptAction.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <array>
#include <cerrno>

namespace kestrune {
namespace {

using Fields = decltype(Log::Record::fields);

// A run writes two records for each action, so the keys are made once.
const QString domainKey = QStringLiteral("com.vantrel.message.domain");
const QString resultKey = QStringLiteral("com.vantrel.message.result");
const QString uuidKey = QStringLiteral("com.vantrel.message.uuid");
const QString summarizeKey = QStringLiteral("com.vantrel.message.summarize");
/// The keys of the first, second and third of a record's values, and of its signatures.
const std::array<QString, 3> valueKeys { QStringLiteral("com.vantrel.message.value"),
    QStringLiteral("com.vantrel.message.value2"), QStringLiteral("com.vantrel.message.value3") };
const std::array<QString, 3> signatureKeys { QStringLiteral("com.vantrel.message.signature"),
    QStringLiteral("com.vantrel.message.signature2"), QStringLiteral("com.vantrel.message.signature3") };
// The result of records that neither succeed nor fail. It is not empty, so `logMessageForDomain`
// still writes the result field for them.
const QString noResult = QStringLiteral("noop");

/// A record that only counts how often something happened.
void count(const QString& domain, std::initializer_list<std::pair<QString, QString>> signatures)
{
    Fields fields;
    // Two more than the signatures: the domain in front and the summarize mark at the end.
    fields.reserve(std::ssize(signatures) + 2);
    fields.append({ domainKey, domain });
    for (const auto& signature : signatures)
        fields.append(signature);
    fields.append({ summarizeKey, QStringLiteral("YES") });
    Log::write({ Log::Level::Notice, {}, std::move(fields) });
}

/// As `%f` writes it.
QString secondsText(double seconds)
{
    return QString::number(seconds, 'f', 6);
}

// Pairs texts with keys by position and stops at the end of the shorter list. Two texts take the
// first two keys, and a fourth text is dropped without notice.
void appendNumbered(Fields& fields, const std::array<QString, 3>& keys, const QStringList& texts)
{
    for (qsizetype index = 0; index < std::min<qsizetype>(texts.size(), std::ssize(keys)); ++index)
        fields.append({ keys.at(index), texts[index] });
}

// Falls back from the bundle identifier to the process name and then to "-", so the signature is
// not empty.
QString hostIdentifier()
{
    QString identifier = Bundle::mainBundle()->identifier();
    // The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256, which
    // is too long.
    if (!identifier.isEmpty() && identifier.toUtf8().size() <= 255)
        return identifier;
    const QString processName = QString::fromLocal8Bit(program_invocation_short_name);
    return processName.isEmpty() ? "-" : processName;
}

} // namespace

void _KTMessageTracerUtilities::logKTWorkflowRun()
{
    count("com.vantrel.automation.ktworkflow_run", { { signatureKeys[0], hostIdentifier() } });
}

void _KTMessageTracerUtilities::logWorkflowRun(const KTWorkflow& workflow)
{
    // The personality can be null, so the type then gets a fixed text.
    const auto kind = workflow._workflowPersonality();
    count("com.vantrel.automation.kestrune_workflow_run",
        { { signatureKeys[0], kind ? kind->workflowTypeIdentifier() : "unknown workflow type" } });
}

void _KTMessageTracerUtilities::logActionRun(const KTAction& action)
{
    // A run writes this and the next for each action.
    if (!Log::isKept())
        return;
    // The cast also matches classes derived from the script action, and the answer is written as
    // "1" or "0".
    const bool isScript = dynamic_cast<const KTVantrelScriptAction*>(&action) != nullptr;
    count(QStringLiteral("com.vantrel.automation.kestrune_action_run"),
        { { signatureKeys[1], isScript ? QStringLiteral("1") : QStringLiteral("0") },
            { signatureKeys[0], identifierForAction(action) } });
}

void _KTMessageTracerUtilities::logWithDomain(const QString& domain, const KTAction& action, const Value& input,
    double duration, const Error& error, const QString& workflowID, const QString& executionID)
{
    if (!Log::isKept())
        return;
    const QString result = error ? QStringLiteral("failure") : QStringLiteral("success");
    // Three parts joined by colons, such as "com.example.sort:1.2:success".
    const QString signature = identifierForAction(action) + u':' + action.version() + u':' + result;
    const QStringList values { secondsText(duration), QString::number(countOfInput(input)) };
    // Starts with a line break, so a failure stands on a second line of the message, below the
    // workflow ID: the domain, a colon and the code, such as -212. It is empty after a success.
    const QString failure = error ? formatString("\n%@:%d", error.domain(), error.code()) : QString();
    // The workflow ID travels as the message and the execution ID as the uuid, which is left out
    // when empty.
    logMessageForDomain(domain, { signature }, values, result, workflowID + failure, executionID);
}

void _KTMessageTracerUtilities::logWorkflowDuration(
    double duration, const QString& workflowID, const QString& executionID)
{
    logMessageForDomain(
        actionDomain, { "workflow completed" }, { secondsText(duration) }, noResult, workflowID, executionID);
}

void _KTMessageTracerUtilities::logTimeIntervalSinceKestruneLaunch(const QDateTime& launch)
{
    // The division is done in floating point to keep the fraction: 2500 milliseconds become 2.5
    // and are written as "2.500000". A launch time later than now gives a negative number.
    const double seconds = static_cast<double>(launch.msecsTo(Clock::current()->now())) / 1000;
    logMessageForDomain(
        "com.vantrel.kestrune.launchtime", { "kestrune launch time" }, { secondsText(seconds) }, noResult, {}, {});
}

void _KTMessageTracerUtilities::loadTypesFromAction(const KTAction& action, Dictionary types)
{
    for (const QString& type : action._acceptsTypes() + action._providesTypes()) {
        // A type that is both accepted and provided, or that an earlier action has already added,
        // is looked up only once.
        if (types.containsKey(type))
            continue;
        QStringList pedigree = TypeIdentifiers::lineage(type);
        // Sorted without regard to case, so the text does not follow the order of the lineage.
        pedigree.sort(Qt::CaseInsensitive);
        types.set(type, pedigree.join(", "));
    }
}

void _KTMessageTracerUtilities::logTypes(const Dictionary& types)
{
    // The type becomes the signature and its pedigree the message; there are no values.
    for (const auto& [type, pedigree] : types)
        logMessageForDomain("com.vantrel.kestrune.uti", { type }, {}, noResult, pedigree.toString(), {});
}

void _KTMessageTracerUtilities::logMessageForDomain(const QString& domain, const QStringList& signatures,
    const QStringList& values, const QString& result, const QString& message, const QString& uuid)
{
    Fields fields;
    // Room for the largest case: one domain, up to three values, up to three signatures, and the
    // optional result and uuid, so nine at most.
    fields.reserve(1 + std::min<qsizetype>(values.size(), 3) + std::min<qsizetype>(signatures.size(), 3) + 2);
    fields.append({ domainKey, domain });
    appendNumbered(fields, valueKeys, values);
    appendNumbered(fields, signatureKeys, signatures);
    // An empty result or uuid leaves its field out altogether instead of writing an empty one.
    if (!result.isEmpty())
        fields.append({ resultKey, result });
    if (!uuid.isEmpty())
        fields.append({ uuidKey, uuid });
    Log::write({ Log::Level::Debug, message, std::move(fields) });
}

QString _KTMessageTracerUtilities::identifierForAction(const KTAction& action)
{
    // Only bundle actions are asked for a bundle identifier; the others are known by their name.
    if (!dynamic_cast<const KTBundleAction*>(&action))
        return action.name();
    // A generic action adds its name after a dot, as in "com.example.tools.Sort".
    return action.bundleIdentifier() + (action.isGenericAction() ? u'.' + action.name() : QString());
}

qsizetype _KTMessageTracerUtilities::countOfInput(const Value& input)
{
    // A descriptor counts its own items; other values are counted through their array form.
    if (const auto descriptor = input.as<Descriptor>())
        return descriptor->numberOfItems();
    return input.toArray().size();
}

// The parameter hides the function of the same name above, so the text is recorded as given,
// without the limit of 255 bytes or the fallback.
void mt_log_automation_app_launched(const char* hostIdentifier)
{
    count("com.vantrel.automation.app_launched", { { signatureKeys[0], hostIdentifier } });
}

} // namespace kestrune
