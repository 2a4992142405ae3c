// How a KTWorkflowController starts runs and follows them.

#include "Engine/Editor/KTWorkflowController.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Engine/Workflow/Running/KTApplicationStub.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {

namespace {

using Delegate = KTWorkflowControllerDelegate;
using View = KTWorkflowDisplay;
using Monitor = KTWorkflowRunnerDelegate;

void copyError(const KTAction& standIn, KTAction& action)
{
    action.setErrorNumber(standIn.errorNumber());
    action.setErrorString(standIn.errorString());
    action.setErrorRange(standIn.errorRange());
}

} // namespace

// The local pointer keeps the monitor alive through the call, even if something it sets off resets
// m_localApplicationStub. Without a monitor the call does nothing.
template <class Member, class... Arguments>
void KTWorkflowController::tellMonitor(Member member, Arguments&&... arguments)
{
    if (const std::shared_ptr<Monitor> monitor = m_localApplicationStub)
        std::invoke(member, monitor, arguments...);
}

// The state of the run

bool KTWorkflowController::canRun() const
{
    // Answers for a new run only. A paused run is a separate case, so run(), step() and
    // mayStartRun() test isPaused() as well.
    return m_workflow && m_workflow->canRun() && !isRunning();
}

bool KTWorkflowController::isRunning() const
{
    return m_runner && m_runner->isRunning();
}

bool KTWorkflowController::isPaused() const
{
    return m_runner && m_runner->isPaused();
}

bool KTWorkflowController::isActionRunning(const ActionRef& action) const
{
    // The runner may work on another copy of the workflow, so the action is first exchanged for
    // the one with the same UUID in the runner's workflow.
    return m_runner && m_runner->runningActions().contains(runningActionForAction(action));
}

KTWorkflowController::ActionRef KTWorkflowController::localActionForAction(const ActionRef& action) const
{
    if (!m_workflow || !action)
        return nullptr;
    return action->workflow() == m_workflow ? action : m_workflow->actionForUUID(action->UUID());
}

KTWorkflowController::ActionRef KTWorkflowController::runningActionForAction(const ActionRef& action) const
{
    const auto workflow = m_runner ? m_runner->workflow() : nullptr;
    // The opposite of localActionForAction(). Null when there is no runner, when the runner has no
    // workflow, or when no action was given.
    return workflow && action ? workflow->actionForUUID(action->UUID()) : nullptr;
}

void KTWorkflowController::setShouldDisplayProgressInMenuBar(bool shouldDisplay)
{
    // Kept even while there is no runner interface, because runnerInterface() hands the value on
    // when it makes one.
    m_shouldDisplayProgressInMenuBar = shouldDisplay;
    if (m_runnerInterface)
        m_runnerInterface->setShouldDisplayProgressInMenuBar(shouldDisplay);
}

const std::shared_ptr<KTRunnerInterface>& KTWorkflowController::runnerInterface()
{
    if (!m_runnerInterface) {
        m_runnerInterface = std::make_shared<KTRunnerInterface>();
        m_runnerInterface->setDelegate(sharedFrom(this));
        m_runnerInterface->setShouldDisplayProgressInMenuBar(m_shouldDisplayProgressInMenuBar);
    }
    return m_runnerInterface;
}

// Sets the runner of the next run, or ends the hold on the last one with null. Setting the same
// runner again changes nothing and announces nothing.
void KTWorkflowController::setRunner(std::shared_ptr<KTRunner> runner)
{
    if (runner == m_runner)
        return;
    m_isRunForgotten = false;
    // The old runner may be the one that is calling.
    if (auto old = std::exchange(m_runner, std::move(runner)))
        MainThread::post([old = std::move(old)] {});
    // The monitor lasts no longer than the runner. run() stores it before createLocalRunner() sets
    // a runner that is not null, so it survives that call.
    if (!m_runner)
        m_localApplicationStub.reset();
    // The flag is cleared before the call, so a setRunner() nested in it does not report the same
    // modification again.
    if (std::exchange(m_isModificationPending, false))
        workflowWasModified();
    announceCanRun();
}

// Commands

void KTWorkflowController::run()
{
    // Callbacks and served events may drop the last outside reference to the controller, so it
    // holds itself until the method is done.
    const auto self = sharedFrom(this);
    // A paused run goes on in the runner it has, with no warning and no new runner.
    if (isPaused())
        return runner()->run();
    if (!mayStartRun())
        return;

    // The modifier key sends just this run away; m_shouldRunLocally stays as it is for the next
    // one.
    if (isAskedToRunRemotely()) {
        const QString name = Files::removingExtension(Files::lastComponent(m_workflow->fileURL().toLocalFile()));
        Log::message("\n\n**** Running workflow %@ remotely ****\n\n", name);
        return runRemotely();
    }
    if (!m_shouldRunLocally)
        return runRemotely();

    // A monitor that is already there is used again.
    if (m_shouldDisplayProgressInMenuBar && !m_localApplicationStub) {
        const auto stub = KTApplicationStub::create();
        stub->setDisplayInMenuBar(true);
        stub->connectToLauncher();
        // Events were served while the monitor started.
        if (!canRun() || isPaused())
            return;
        // Stored only after the check above, so a start that was given up leaves the member empty.
        m_localApplicationStub = stub;
    }
    createLocalRunner()->run();
}

// Lets a paused run go on by one action, or starts a new run in this process. Unlike run(), it
// does not take the remote path and makes no monitor.
void KTWorkflowController::step()
{
    const auto self = sharedFrom(this);
    if (isPaused()) {
        tellView(&View::workflowControllerWillStep);
        runner()->step();
    } else if (mayStartRun())
        createLocalRunner()->step();
}

void KTWorkflowController::pause()
{
    if (isRunning())
        runner()->pause();
}

void KTWorkflowController::stop()
{
    // The copy keeps the runner alive while it stops, since its callbacks may come back here and
    // clear m_runner.
    if (const auto runner = m_runner)
        runner->stopWithError({});
}

void KTWorkflowController::reset()
{
    const auto self = sharedFrom(this);
    stop();
    if (m_workflow)
        m_workflow->reset();
    // The view comes last, so that it finds the workflow already reset.
    tellView(&View::reset);
}

// Asked twice, because events are served while the warning is up.
bool KTWorkflowController::mayStartRun()
{
    // The order counts: the first canRun() makes sure that there is a workflow, which the warning
    // method uses without a test of its own.
    return canRun() && _shouldRunAfterShowingWarning() && canRun() && !isPaused();
}

bool KTWorkflowController::_shouldRunAfterShowingWarning()
{
    // With no window, or one that has no controller, nobody is asked and the run goes ahead.
    if (!window() || !window()->hasWindowController() || !m_workflow->_shouldShowWorkflowHeaderOutputConnection())
        return true;
    const Dictionary warning = m_workflow->_warningMessageDictOnRun().value_or(Dictionary());
    if (warning.isEmpty())
        return true;
    // The key comes from the workflow's personality, so a suppressed warning stays away for
    // whatever shares that key.
    const QString suppressionKey = m_workflow->_workflowPersonality()->disableWarningDefaultsKey();
    if (UserDefaults::standard().value(suppressionKey).toBool())
        return true;

    const KTAlert::Answer answer = window()->runAlert({
        .message = warning[ErrorKey::Description].toString(),
        .informativeText = warning[ErrorKey::RecoverySuggestion].toString(),
        .defaultButton = Bundle::mainBundle()->localizedString("OK"),
        .alternateButton = Bundle::mainBundle()->localizedString("Cancel"),
        .showsSuppressionButton = true,
    });
    // Stored whichever button was pressed. With the box ticked and Cancel chosen, this run does
    // not start, but the next one starts without a question.
    UserDefaults::standard().set(suppressionKey, answer.isSuppressionChecked);
    return answer.button == KTAlert::Button::Default;
}

bool KTWorkflowController::isAskedToRunRemotely() const
{
    return window() && window()->modifierKeys().testFlag(Qt::AltModifier)
        && UserDefaults::standard().value(KTRunLocally).toBool();
}

// Puts a new in-process runner in place and gives it m_workflow itself. The caller starts it with
// run() or step(), so the delegate must be set before this returns, or the first callbacks would
// be lost.
std::shared_ptr<KTRunner> KTWorkflowController::createLocalRunner()
{
    // The last runner process may still be exiting, and must not be heard in this run.
    if (m_runnerInterface)
        m_runnerInterface->invalidateConnection();
    m_isRunningLocally = true;
    const auto runner = std::make_shared<KTWorkflowRunner>();
    setRunner(runner);
    runner->setDelegate(sharedFrom(this));
    runner->setWorkflow(m_workflow);
    m_workflow->updateParameters();
    return runner;
}

// Turns the workflow into a property list and hands it to the runner interface together with the
// file's path and the input. A failure on the way ends in an alert or in stopWithError().
void KTWorkflowController::runRemotely()
{
    m_isRunningLocally = false;
    // With no monitor, tellMonitor() stays silent during a remote run.
    m_localApplicationStub.reset();
    Error error;
    const auto propertyList = m_workflow->propertyListReturningError(&error);
    // With a window the failure is shown there and the method ends. Without one it falls through
    // to the test below, which reports the same error through stopWithError().
    if (!propertyList && window())
        return window()->beginAlert({ error.description(), error.recoverySuggestion() }, {});

    // As in process, no action keeps the output of an earlier run.
    m_workflow->reset();
    const QString path = m_workflow->fileURL().toLocalFile();
    // The property list is tested first, so it is not dereferenced when it is missing.
    if (!propertyList
        || !runnerInterface()->runWorkflowWithPropertyList(*propertyList, path, m_workflow->input(), &error))
        stopWithError(error);
}

// Callbacks. Whoever calls them holds the controller meanwhile.

void KTWorkflowController::stopWithError(const Error& error)
{
    // Serves runs that failed to start, so the monitor is not told.
    tellDelegate(&Delegate::workflowControllerDidError, error);
    tellView(&View::workflowControllerDidError, error);
    announceCanRun();
}

void KTWorkflowController::workflowRunnerWillRun(KTRunner& runner)
{
    tellDelegate(&Delegate::workflowControllerWillRun);
    tellView(&View::workflowControllerWillRun);
    tellMonitor(&Monitor::workflowRunnerWillRun, runner);
    // Comes after the listeners have heard of the run, since its start changes the answer of
    // canRun().
    announceCanRun();
}

void KTWorkflowController::workflowRunnerWillStop(KTRunner&)
{
    tellDelegate(&Delegate::workflowControllerWillStop);
}

void KTWorkflowController::workflowRunnerWillPause(KTRunner&)
{
    tellDelegate(&Delegate::workflowControllerWillPause);
}

void KTWorkflowController::workflowRunnerDidPause(KTRunner&)
{
    tellDelegate(&Delegate::workflowControllerDidPause);
    announceCanRun();
}

void KTWorkflowController::workflowRunnerDidResumeWithAction(KTRunner&, const ActionRef& action)
{
    // The delegate gets the workflow's own action, or null if that has none with the same UUID.
    tellDelegate(&Delegate::workflowControllerDidResumeWithAction, localActionForAction(action));
    announceCanRun();
}

void KTWorkflowController::workflowRunnerDidRun(KTRunner& runner)
{
    // An action that ran once for each item has all its outputs only now.
    if (runner.workflow() != m_workflow) {
        for (const ActionRef& standIn : runner.workflow()->actions()) {
            const ActionRef action = localActionForAction(standIn);
            // Outputs that workflowRunnerDidRunAction() has already copied are identical and are
            // not set a second time.
            if (action && !action->output().isIdenticalTo(standIn->output()))
                action->setOutput(standIn->output());
        }
    }
    // Cleared before the delegate is told. If the delegate starts another local run,
    // createLocalRunner() sets the flag again, and clearing it afterwards would undo that.
    m_isRunningLocally = false;
    tellDelegate(&Delegate::workflowControllerDidRun);
    tellMonitor(&Monitor::workflowRunnerDidRun, runner);
    // The delegate may have started the next run.
    if (m_runner.get() == &runner)
        setRunner(nullptr);
}

// Reports the stop but keeps m_runner, which workflowRunnerDidFinish() lets go.
void KTWorkflowController::workflowRunnerDidStop(KTRunner& runner)
{
    m_isRunningLocally = false;
    tellDelegate(&Delegate::workflowControllerDidStop);
    tellMonitor(&Monitor::workflowRunnerDidStop, runner);
    tellView(&View::workflowControllerDidStop);
    announceCanRun();
}

void KTWorkflowController::workflowRunnerDidError(KTRunner& runner, const Error& error)
{
    Error localError = error;
    const ActionRef failed = error.details()[KTActionErrorKey].as<KTAction>();
    if (const ActionRef action = localActionForAction(failed); action && action != failed) {
        copyError(*failed, *action);
        localError = error.withDetail(KTActionErrorKey, action);
    }
    m_isRunningLocally = false;
    tellDelegate(&Delegate::workflowControllerDidError, localError);
    tellMonitor(&Monitor::workflowRunnerDidError, runner, localError);
    tellView(&View::workflowControllerDidError, localError);
    announceCanRun();
}

void KTWorkflowController::workflowRunnerDidFinish(KTRunner& runner)
{
    // A late finish from a runner that has been replaced, or that workflowRunnerDidRun() has let
    // go, must not end the present run.
    if (m_runner.get() != &runner)
        return;
    tellMonitor(&Monitor::workflowRunnerDidFinish, runner);
    setRunner(nullptr);
}

void KTWorkflowController::workflowRunnerWillRunAction(KTRunner& runner, const ActionRef& running)
{
    if (const ActionRef action = localActionForAction(running)) {
        tellDelegate(&Delegate::workflowControllerWillRunAction, action);
        tellMonitor(&Monitor::workflowRunnerWillRunAction, runner, action);
        tellView(&View::workflowControllerWillRunAction, action);
    }
    // Tested even when the action has no counterpart here, so a runner that is stopping still has
    // its stop reported.
    if (runner.isStopping())
        workflowRunnerDidStop(runner);
}

void KTWorkflowController::workflowRunnerProgressDidChange(KTRunner& runner, double progress, const ActionRef& running)
{
    const ActionRef action = localActionForAction(running);
    if (!action)
        return;
    if (action != running)
        action->setProgressValue(progress);
    tellMonitor(&Monitor::workflowRunnerProgressDidChange, runner, progress, action);
}

void KTWorkflowController::workflowRunnerDidLogMessage(
    KTRunner&, const QString& message, KTLogLevel level, const ActionRef& action)
{
    tellDelegate(&Delegate::workflowControllerDidLogMessage, message, level, action);
}

void KTWorkflowController::workflowRunnerDidRunAction(KTRunner& runner, const ActionRef& running)
{
    const ActionRef action = localActionForAction(running);
    if (!action)
        return;
    // The state is copied before anyone is told, so the delegate, the view and the monitor can
    // read the result from the workflow's own action. proxyActionDidRun() comes after the output
    // and the error, and so finds both in place.
    if (action != running) {
        action->setHasBeenRun(true);
        action->setOutput(running->output());
        copyError(*running, *action);
        action->proxyActionDidRun(running);
    }
    tellDelegate(&Delegate::workflowControllerDidRunAction, action);
    tellView(&View::workflowControllerDidRunAction, action);
    tellMonitor(&Monitor::workflowRunnerDidRunAction, runner, action);
}

// Conversions go to the delegate alone and are passed on as they come, without a search for a
// local counterpart. The same holds when they have run.
void KTWorkflowController::workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion)
{
    tellDelegate(&Delegate::workflowControllerWillRunConversion, conversion);
}

void KTWorkflowController::workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion)
{
    tellDelegate(&Delegate::workflowControllerDidRunConversion, conversion);
}

} // namespace kestrune
