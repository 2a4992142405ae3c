/*
 * Launches a process to run a workflow, answers its questions and passes its reports on to the
 * delegate. The document and input are archived before the launch, and the answers come from those
 * archives. Each launch closes the connection before it, and callbacks are tied to their launch,
 * so an old process cannot disturb a new run. Whichever way a run ends, the remote runner's
 * outcome flag decides whether an end is still to be told.
 */
#include "Engine/Workflow/Remote/KTRunnerInterface.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Remote/KTRemoteRunner.h"
#include "Engine/Workflow/Remote/KTRunnerMessages.h"
#include "Engine/Workflow/Remote/KTRunnerProcess.h"
#include "Engine/Workflow/Running/KTDocumentFile.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

namespace kestrune {

namespace Message = KTRunnerMessage;
namespace Key = KTRunnerMessage::Key;

bool KTRunnerInterface::runWorkflowAtPath(const QString& path, const Value& input, Error* error)
{
    const auto propertyList = KTDocumentFile::readPropertyList(path, error);
    if (!propertyList)
        return false;
    // Only this entry point checks the version; a caller that passes a property list directly has
    // to do so itself.
    if (!checkDocumentVersion(*propertyList))
        return fail(
            error, KTDocumentFile::newerVersionError(path, KTLocalized("Upgrade to a newer version of Norvik.")));
    return runWorkflowWithPropertyList(*propertyList, path, input, error);
}

bool KTRunnerInterface::runWorkflowWithPropertyList(
    const Dictionary& propertyList, const QString& path, const Value& input, Error* error)
{
    // A list of the wrong type goes on, to be refused as it would be in process.
    if (const Value actions = propertyList["actions"]; actions.isNil() || actions == Value(Array()))
        return false;

    // Archived now, so that a failure is this call's and a later edit does not reach the run.
    const auto archivedPropertyList = Archive::encode(propertyList, error);
    // An empty array stands in for no input here, so that a missing value can only mean that
    // archiving failed. The stored field goes back to nothing for no input.
    const auto archivedInput = input.isNil() ? std::optional(QByteArray()) : Archive::encode(input, error);
    if (!archivedPropertyList || !archivedInput)
        return false;
    // Nothing is stored until both archives are made, so a failure there leaves the answers for
    // the earlier launch intact.
    m_propertyList = propertyList.deepCopy();
    m_path = path;
    m_input = input.deepCopy();
    m_archivedPropertyList = *archivedPropertyList;
    m_archivedInput = input.isNil() ? std::nullopt : archivedInput;

    const Dictionary start { { Key::Name, Message::Start }, { Key::Path, m_path },
        { Key::DisplaysProgress, m_shouldDisplayProgressInMenuBar } };
    return launchRunner(start, error);
}

Value KTRunnerInterface::answer(const QString& question) const
{
    namespace Question = KTRunnerMessage::Question;
    // The process gets the document in archived form, not the dictionary. Both input questions
    // below get the same archived bytes, and an unknown question gets an empty value.
    if (question == Question::PropertyList)
        return m_archivedPropertyList;
    if (question == Question::ArchivedInputData || question == Question::Input)
        return m_archivedInput ? Value(*m_archivedInput) : Value();
    if (question == Question::Path)
        return m_path;
    if (question == Question::UUID)
        return UUID();
    return question == Question::ShouldDisplayProgressInMenuBar ? Value(m_shouldDisplayProgressInMenuBar) : Value();
}

bool KTRunnerInterface::checkDocumentVersion(const Dictionary& propertyList)
{
    return KTWorkflow::checkDocumentVersion(propertyList);
}

QString KTRunnerInterface::UUID() const
{
    const auto delegate = m_delegate.lock();
    return delegate ? delegate->UUID() : QString();
}

bool KTRunnerInterface::launchRunner(const Dictionary& startMessage, Error* error)
{
    const auto delegate = m_delegate.lock();
    // Checked before the old connection is closed, so a call without a delegate leaves an earlier
    // process alone.
    if (!requireParameter(delegate != nullptr, "delegate"))
        return false;

    // May block for as long as the old process has to exit.
    invalidateConnection();

    // An earlier process lives on while one of its messages is being handled.
    const auto ifCurrent = [weakSelf = weak_from_this(), launch = ++m_launchCount](auto member) {
        return [=](const auto&... arguments) {
            if (const auto self = weakSelf.lock(); self && self->m_launchCount == launch && self->m_process)
                std::invoke(member, self, arguments...);
        };
    };
    m_process = KTRunnerProcess::launch(Files::join(Bundle::mainBundle()->path(), UUID()),
        { ifCurrent(&KTRunnerInterface::handleMessage), ifCurrent(&KTRunnerInterface::connectionDied),
            ifCurrent(&KTRunnerInterface::taskDied) },
        error);
    if (!m_process)
        return false;

    Dictionary start = startMessage.copy();
    start.set(Key::WantsActionOutputs, delegate->workflow() != nullptr);
    start.set(Key::ReportsActionOutputs, delegate->answersActionOutputs());
    m_process->send(start);
    // The timer is not cancelled when the run starts; `startDidTimeOut` then finds that it has
    // started and does nothing.
    m_startTimer = Clock::current()->callAfter(startTimeout, ifCurrent(&KTRunnerInterface::startDidTimeOut));
    m_runner = std::make_shared<KTRemoteRunner>(m_process);
    delegate->setRunner(m_runner);
    return true;
}

void KTRunnerInterface::invalidateConnection()
{
    m_startTimer.cancel();
    // The member is emptied before the wait, so a callback that comes in while the process winds
    // down finds no process and is dropped.
    if (const auto process = std::exchange(m_process, nullptr))
        process->closeAndWaitForExit(exitTimeout);
    // Abandoned so that anyone who still holds this runner sees it idle and not running for ever.
    if (const auto runner = std::exchange(m_runner, nullptr))
        runner->abandon();
}

std::shared_ptr<KTRunner> KTRunnerInterface::runner() const
{
    return m_runner;
}

qint64 KTRunnerInterface::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void KTRunnerInterface::handleMessage(const Value& message)
{
    // Questions are answered here and do not reach the runner, so they do not count as the start
    // of the run.
    if (message[Key::Name] == Value(Message::Ask)) {
        const Value question = message[Key::Question];
        m_process->send(Dictionary { { Key::Name, Message::Answer }, { Key::Question, question },
            { Key::AnswerValue, answer(question.toString()) } });
        return;
    }

    const auto error = message[Key::Error].as<Error>();
    if (error && message[Key::Name] == Value(Message::WorkflowDidError))
        return workflowDidError(*error);

    // The delegate may launch another process.
    const auto process = m_process;
    // Held here because a callback may close the connection, which drops the member while the
    // runner is still at work.
    const auto runner = m_runner;
    const auto delegate = m_delegate.lock();
    // Takes the callbacks when the delegate is gone, so that the runner still keeps its state up
    // to date.
    KTWorkflowRunnerDelegate nobody;
    if (!runner->handleMessage(message.toDictionary(), delegate ? *delegate : nobody)) {
        Log::message("Kestrune Runner sent a message that makes no sense");
        // Kills the process that sent the message, since `m_process` may be another one by now.
        process->kill();
    }
}

void KTRunnerInterface::workflowDidError(const Error& error)
{
    if (m_runner->hasOutcome())
        return;
    // Abandoned before the delegate is told, so that neither a later message nor the death of the
    // process gives a second outcome.
    m_runner->abandon();
    if (const auto delegate = m_delegate.lock())
        delegate->workflowDidError(error.withDetail(KTActionErrorKey, {}));
}

void KTRunnerInterface::startDidTimeOut()
{
    if (m_runner->hasStarted())
        return;
    m_process->kill();
    workflowDidError(KTError(KTGeneralError, KTLocalized("Kestrune Runner did not start the workflow in time.")));
}

// A process that can no longer be heard or stopped must not go on with its run.
void KTRunnerInterface::connectionDied()
{
    // After the outcome there is no run left to halt, and the process may exit by itself.
    if (!m_runner->hasOutcome())
        m_process->kill();
}

void KTRunnerInterface::taskDied()
{
    // Has to be read first, because `invalidateConnection` abandons the runner, which marks every
    // run as having an outcome.
    const bool wasCutShort = !m_runner->hasOutcome();
    invalidateConnection();

    const auto delegate = m_delegate.lock();
    if (!delegate)
        return;
    // The delegate loses its runner first, then hears of a run that was cut short, and last that
    // the process has died. After a normal end the middle step is left out.
    delegate->setRunner(nullptr);
    if (wasCutShort)
        delegate->stopWithError(Error(KTErrorDomain, KTGeneralError));
    delegate->kestruneRunnerDied();
}

} // namespace kestrune
