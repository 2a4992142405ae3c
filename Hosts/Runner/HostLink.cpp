/*
 * Runs one workflow in this process for a host at the other end of a socket. run() loads the
 * workflow, announces its actions, starts to obey commands and then waits for the runner to
 * finish. Commands from the host, signals and a lost connection act on the same runner, whose
 * callbacks go back as messages through send(). Actions are named in these messages by their index
 * in the workflow, so the announcement has to come before them. Requests made before the runner
 * starts are kept in m_stopRequest and m_isPauseRequested, which run() looks at.
 */
#include "Hosts/Runner/HostLink.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Conversion/KTConversion.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Remote/KTRunnerMessages.h"
#include "Engine/Workflow/Running/KTApplicationStub.h"
#include "Engine/Workflow/Running/KTDocumentFile.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/Objects/Archive.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Sockets/SocketConnection.h"
#include "Platform/System/Termination.h"

#include <csignal>

namespace kestrune {

namespace Message = KTRunnerMessage;
namespace Key = KTRunnerMessage::Key;

namespace {

// Name and bundle identifier are enough to describe the actions of a conversion, which have no
// index in the workflow to refer to.
Array identitiesOf(const KTConversionPath& path)
{
    Array actions;
    for (const auto& action : path) {
        actions.append(Dictionary {
            { KTActionKey::Name, action->name() }, { KTActionKey::BundleIdentifier, action->bundleIdentifier() } });
    }
    return actions;
}

Dictionary descriptionOf(const KTConversion& conversion)
{
    const KTConversionPath preferred = conversion.preferredPath();
    const KTConversionPath taken = conversion.pathTaken();
    // The path taken is sent only if it differs from the preferred one; an empty value means that
    // both are the same.
    return { { Key::InputType, conversion.inputType() }, { Key::OutputType, conversion.outputType() },
        { Key::PreferredPath, identitiesOf(preferred) },
        { Key::PathTaken, taken == preferred ? Value() : Value(identitiesOf(taken)) } };
}

} // namespace

HostLink::HostLink(std::shared_ptr<SocketConnection> host, const Dictionary& startMessage, const Value& archivedInput,
    const QList<Value>& earlyCommands)
    : m_host(std::move(host))
    , m_startMessage(startMessage)
    , m_archivedInput(archivedInput)
    , m_earlyCommands(earlyCommands)
    , m_runner(std::make_shared<KTWorkflowRunner>())
{
    // The outputs that the host asks for are sent with each action's report and at the end.
    ignoreActionOutputs();
}

// Returns when the run is over, or early if the workflow cannot be loaded, was stopped before it
// began or cannot run. Each early return sends a message that says how it ended.
void HostLink::run(const Dictionary& propertyList)
{
    if (Error error; !loadWorkflow(propertyList, &error))
        return send(Message::WorkflowDidError, { { Key::Error, Message::portableError(error) } });
    announceRunner();

    if (m_startMessage[Key::DisplaysProgress].toBool()) {
        m_monitor = KTApplicationStub::create();
        m_monitor->setDisplayInMenuBar(true);
        m_monitor->connectToLauncher();
        m_runner->setOwner(m_monitor);
    }
    // The link has to be owned by a shared_ptr by now. Otherwise the weak pointer is empty, no
    // callback arrives, and nothing completes m_end. For the same reason this cannot move to the
    // constructor, where weak_from_this() is still empty.
    m_runner->setDelegate(weak_from_this());
    // Obeys the early commands at once, so a stop or a pause may already be requested when this
    // returns.
    listen();

    // The request has three states: none, a stop with an error, and a plain stop, which holds an
    // empty Error. The first test catches only a stop with an error and reports it as a failure;
    // the next one catches the plain stop.
    if (m_stopRequest && *m_stopRequest)
        return workflowRunnerDidError(*m_runner, *m_stopRequest);
    if (m_stopRequest || !m_runner->workflow()->canRun())
        return workflowRunnerDidStop(*m_runner);
    m_runner->run();
    // A pause among the early commands reached the runner before it ran, so it is asked for again
    // now that there is a run to pause.
    if (m_isPauseRequested)
        m_runner->pause();
    // A run that was refused has said so already, and will never finish.
    if (!m_runner->isIdle())
        m_end.wait();
    m_runner->waitForStoppedActions();
}

// The workflow comes from the property list. The path is not read here: it serves to name the
// document in an error and to give the workflow its file URL. On failure the runner is left
// without a workflow.
bool HostLink::loadWorkflow(const Dictionary& propertyList, Error* error)
{
    const QString path = m_startMessage[Key::Path].toString();
    const auto workflow = KTWorkflow::createWithPropertyList(propertyList, error);
    // Replaces the general error by one made for the document's path, which the property list
    // alone does not tell.
    if (!workflow && error->code() == KTDamagedDocumentError && !path.isEmpty())
        *error = KTDocumentFile::damagedError(path);
    if (!workflow)
        return false;

    if (!path.isEmpty())
        workflow->setFileURL(FileNames::urlForPath(path));
    // After the workflow, whose bundles may bring the input's type.
    if (m_archivedInput.isData()) {
        const auto input = Archive::decode(m_archivedInput.toData(), error);
        if (!input)
            return false;
        workflow->setInput(*input);
    }
    // Comes last, so that the runner gets a workflow only when its input could be decoded too.
    m_runner->setWorkflow(workflow);
    return true;
}

// Disabled actions are listed as well, since the position in this list is the index that later
// messages use.
void HostLink::announceRunner()
{
    Array actions;
    for (const auto& action : m_runner->workflow()->actions()) {
        actions.append(Dictionary { { KTActionKey::UUID, action->UUID() }, { KTActionKey::Name, action->name() },
            { KTActionKey::BundleIdentifier, action->bundleIdentifier() },
            { KTActionKey::Disabled, action->isDisabled() } });
    }
    Array loadingErrors;
    for (const Error& error : m_runner->workflow()->loadingErrors())
        loadingErrors.append(Message::portableError(error));
    send(Message::SetRunner, { { Key::Actions, actions }, { Key::LoadingErrors, loadingErrors } });
}

// Commands

void HostLink::listen()
{
    // An action's programs are in process groups of their own, so only a stop ends them.
    for (const int signal : { SIGINT, SIGTERM, SIGHUP }) {
        // Stopping with an error makes the run end as failed, unlike a plain stop. The handlers
        // are kept in a member so that they outlast this method.
        m_signalHandlers.push_back(Termination::handleSignal(
            signal, [this] { stop(KTError(KTGeneralError, KTLocalized("Kestrune Runner was told to quit."))); }));
    }
    // These came before anything the connection will still deliver, so they are obeyed first to
    // keep the order.
    for (const Value& command : m_earlyCommands)
        obey(command);
    // A host that has gone away counts as a plain stop, as nobody is left to follow the run.
    m_host->start({ std::bind_front(&HostLink::obey, this), [this](const Error&) { stop({}); } });
    m_host->deliverPending();
}

// Run and Step take effect only while the runner is paused, so they cannot start a run before
// run() does. Names other than these four are ignored.
void HostLink::obey(const Value& command)
{
    const QString name = command[Key::Name].toString();
    if (name == Message::Stop) {
        // Without an error in the command this is a plain stop, which is still recorded as a
        // request.
        stop(command[Key::Error].as<Error>().value_or(Error()));
    } else if (name == Message::Pause) {
        m_isPauseRequested = true;
        m_runner->pause();
    } else if (name == Message::Run && m_runner->isPaused()) {
        m_runner->run();
    } else if (name == Message::Step && m_runner->isPaused()) {
        m_runner->step();
    }
}

void HostLink::stop(const Error& error)
{
    // Recorded as well as passed on, because a stop may come before the run has begun; run() then
    // reports it instead of starting.
    m_stopRequest = error;
    m_runner->stopWithError(error);
}

// Callbacks

// Waits until the message is written, so that the host has it even if the next action crashes this process.
void HostLink::send(const char* name, Dictionary message)
{
    // Each message carries the runner's state and the indexes of its running actions, read as it
    // is sent, so the host need not work them out from the order of messages.
    Array runningActions;
    for (const auto& action : m_runner->runningActions())
        runningActions.append(indexOf(action));
    message.addEntries({ { Key::Name, name }, { Key::State, static_cast<int>(m_runner->state()) },
        { Key::RunningActions, runningActions } });
    m_host->send(message);
    m_host->flush();
}

// No action gives an empty value rather than an index, as with an error that belongs to no action.
Value HostLink::indexOf(const std::shared_ptr<KTAction>& action) const
{
    return action ? m_runner->workflow()->indexOfAction(action.get()) : Value();
}

bool HostLink::wantsActionOutputs() const
{
    return m_startMessage[Key::WantsActionOutputs].toBool();
}

Dictionary HostLink::resultOf(const std::shared_ptr<KTAction>& action, bool includesOutput, Error* error) const
{
    return {
        { Key::Action, indexOf(action) },
        // As stored: what a shell action printed goes as its bytes, which the host prints as they are.
        { Key::Output, includesOutput ? Message::archivedOutput(action->outputAsStored(), error) : Value() },
        { Key::HasBeenRun, action->hasBeenRun() },
        { Key::IsStopped, action->isStopped() },
        { Key::ErrorNumber, action->errorNumber() },
        { Key::ErrorString, action->errorString() },
        { Key::ErrorRange, action->errorRange().toString() },
    };
}

// Only now does an action that ran once for each item have all its outputs. The workflow's output comes last.
Array HostLink::resultsAtEnd(Error* outputError) const
{
    const auto workflow = m_runner->workflow();
    // Searching back from the size, one past the last index, covers the whole list. Disabled
    // actions at the end are passed over, so the output of this action is the workflow's.
    const auto last = workflow->lastEnabledActionBeforeIndex(workflow->actions().size());
    Array results;
    for (const auto& action : workflow->actions()) {
        if (action == last)
            results.append(resultOf(action, wantsActionOutputs() || outputError, outputError));
        else if (!action->isDisabled())
            results.append(resultOf(action, wantsActionOutputs() && m_runCounts.value(action.get()) != 1));
    }
    return results;
}

void HostLink::workflowRunnerWillRun(KTRunner&)
{
    send(Message::WillRun);
}

void HostLink::workflowRunnerWillStop(KTRunner&)
{
    send(Message::WillStop);
}

void HostLink::workflowRunnerWillPause(KTRunner&)
{
    send(Message::WillPause);
}

void HostLink::workflowRunnerDidPause(KTRunner&)
{
    send(Message::DidPause);
}

void HostLink::workflowRunnerDidResumeWithAction(KTRunner&, const std::shared_ptr<KTAction>& action)
{
    send(Message::DidResume, { { Key::Action, indexOf(action) } });
}

void HostLink::workflowRunnerDidRun(KTRunner& runner)
{
    Error outputError;
    const Array results = resultsAtEnd(&outputError);
    // A run whose output cannot be archived is reported as failed, since the host would not get
    // its result.
    if (outputError)
        workflowRunnerDidError(runner, outputError);
    else
        send(Message::DidRun, { { Key::Results, results } });
}

void HostLink::workflowRunnerDidStop(KTRunner&)
{
    send(Message::DidStop, { { Key::Results, resultsAtEnd() } });
}

void HostLink::workflowRunnerDidError(KTRunner&, const Error& error)
{
    // Here resultsAtEnd() gets no place for an error, so the last output is included only if the
    // host wants outputs.
    send(Message::DidError,
        { { Key::Error, Message::portableError(error) }, { Key::Results, resultsAtEnd() },
            { Key::Action, indexOf(error.details()[KTActionErrorKey].as<KTAction>()) } });
}

void HostLink::workflowRunnerDidFinish(KTRunner&)
{
    // Sent before m_end is completed, because that lets run() go on and return. As send() flushes,
    // the message is written by then.
    send(Message::DidFinish);
    m_end.complete();
}

void HostLink::workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action)
{
    send(Message::WillRunAction, { { Key::Action, indexOf(action) } });
}

void HostLink::workflowRunnerProgressDidChange(KTRunner&, double progress, const std::shared_ptr<KTAction>& action)
{
    send(Message::ProgressDidChange, { { Key::Action, indexOf(action) }, { Key::Progress, progress } });
}

void HostLink::workflowRunnerDidLogMessage(
    KTRunner&, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action)
{
    send(Message::DidLogMessage,
        { { Key::Action, indexOf(action) }, { Key::Text, message }, { Key::Level, static_cast<int>(level) } });
}

void HostLink::workflowRunnerDidRunAction(KTRunner&, const std::shared_ptr<KTAction>& action)
{
    // Each output goes with its action's end, as in process; an action that runs once for each item has the list of
    // them only at the end of the run.
    ++m_runCounts[action.get()];
    // Either key brings the output with this report, but only WantsActionOutputs also brings those
    // of repeated actions at the end.
    const bool includesOutput = wantsActionOutputs() || m_startMessage[Key::ReportsActionOutputs].toBool();
    send(Message::DidRunAction,
        { { Key::Action, indexOf(action) }, { Key::Results, Array { resultOf(action, includesOutput) } } });
}

void HostLink::workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion)
{
    send(Message::WillRunConversion, descriptionOf(*conversion));
}

void HostLink::workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion)
{
    send(Message::DidRunConversion, descriptionOf(*conversion));
}

} // namespace kestrune
