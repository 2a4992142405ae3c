#include "Engine/Variables/KTVariableValues.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Script/KTScriptExtensions.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/Objects/DateFormat.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/MainThread.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace kestrune {

namespace {
thread_local const KTAction* evaluatingAction = nullptr;
}

KTEvaluationForAction::KTEvaluationForAction(const KTAction& action) : m_outer(std::exchange(evaluatingAction, &action))
{
}

KTEvaluationForAction::~KTEvaluationForAction()
{
    evaluatingAction = m_outer;
}

const KTAction* KTEvaluationForAction::current()
{
    return evaluatingAction;
}

} // namespace kestrune

namespace kestrune::KTVariableValues {

namespace {

std::optional<QString> rawText(const KTVariable& variable)
{
    const Value value = variable.value();
    return value.isArray() ? value.toArray().join() : value.asString();
}

/// Each evaluation has an action of its own, so two at once cannot run each other's script.
std::shared_ptr<KTAction> newShellScriptAction(const QString& shell, const QString& source, const QString& folder)
{
    const auto installed
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier("com.vantrel.RunShellScript");
    if (!installed)
        return nullptr;
    auto action = installed->realAction()->copy();
    if (!action->performMessage(KTActionMessage::SetShell, shell)
        || !action->performMessage(KTActionMessage::SetSource, source))
        return nullptr;
    action->parameters().set(KTTemporaryItemsPathParameter, folder);
    return action;
}

std::optional<Person> ownCard()
{
    ContactsStore* store = nullptr;
    logExceptions([&] { store = KTAddressBookSoftLinking::ABAddressBook(); });
    return store ? store->me() : std::nullopt;
}

} // namespace

Value stringValue(const KTVariable& variable)
{
    return rawText(variable);
}

Value currentDateTimeValue(const KTVariable& variable)
{
    const auto pattern = rawText(variable);
    return pattern ? formattedNow(*pattern) : Value();
}

Value VantrelScriptValue(const KTVariable& variable)
{
    const auto source = rawText(variable);
    return source ? _kt_executeOnMainThreadAndReturnError(Script(*source)) : std::nullopt;
}

Value shellScriptValue(const KTVariable& variable)
{
    const QString text = rawText(variable).value_or(QString());
    const QString shell = text.section(u'\n', 0, 0);
    if (shell.isEmpty())
        return {};

    // For an action's run, the program's folder lies in that action's own, which goes with the run's folder even when
    // the process is killed before it can remove it.
    const KTAction* const outer = KTEvaluationForAction::current();
    const Value runFolder = outer ? outer->parameters()[KTTemporaryItemsPathParameter] : Value();
    const QTemporaryDir folder(runFolder.isString() ? Files::join(runFolder.toString(), "KestruneVariable.XXXXXX")
                                                    : Locations::path(Folder::Temporary, "KestruneVariable.XXXXXX"));
    Value output;
    logExceptions([&] {
        const auto action
            = MainThread::evaluate([&] { return newShellScriptAction(shell, text.section(u'\n', 1), folder.path()); });
        Error ignored;
        const Subscription stopping
            = action && outer ? outer->whenStopped([action] { action->_stop(); }) : Subscription();
        if (action)
            output = action->runWithInput(QString(), &ignored);
    });
    return output;
}

Value formattedNow(const QString& pattern)
{
    return DateFormat::format(Clock::current()->now(), pattern);
}

Value addressBookValue(const QString& property, const QString& label)
{
    const auto card = ownCard();
    return card ? card->value(property, label) : Value();
}

Value compositeNameValue()
{
    const auto card = ownCard();
    return card ? card->compositeName() : Value();
}

Value randomNumberValue()
{
    return QString::number(QRandomGenerator::global()->generate() >> 1);
}

QString uptimeText(std::chrono::seconds uptime)
{
    const auto days = std::chrono::floor<std::chrono::days>(uptime).count();
    const auto minutes = std::chrono::floor<std::chrono::minutes>(uptime).count();
    if (days > 0)
        return formatString(days == 1 ? "%d day" : "%d days", days);
    return minutes < 60 ? formatString("%d min", minutes) : formatString("%d:%02d", minutes / 60, minutes % 60);
}

} // namespace kestrune::KTVariableValues
