/*
 * Drives a run of a workflow as a chain of steps on the main thread, while the actions' entry
 * points run on the threads of operations. An action is enqueued with its input, its operation
 * keeps the report, and the operation's end lets the main thread accept that report and choose
 * what follows: another turn of a loop, a restart, the next action or the end. Callbacks can stop
 * the run or start another, so code after them checks the run number or the current operation.
 * Completing and stopping both go through cleanUp, which makes the runner idle before the closing
 * callbacks.
 */
#include "Engine/Workflow/Running/KTWorkflowRunner.h"

#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Actions/KTShellScriptOutput.h"
#include "Engine/Conversion/KTConversion.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTMessageTracerUtilities.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTItemLoop.h"
#include "Engine/Workflow/Running/KTRunActionAsyncOperation.h"
#include "Engine/Workflow/Running/KTRunErrors.h"
#include "Engine/Workflow/Running/KTRunFolder.h"
#include "Engine/Workflow/Running/KTRunInput.h"
#include "Engine/Workflow/Running/KTRunItemLoopOperation.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Completion.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/Termination.h"

namespace kestrune {
namespace {

using Receiver = KTWorkflowRunnerDelegate;

void postNotification(const char* name, const std::shared_ptr<KTAction>& action)
{
    // Made once: a loop posts two for each action in each turn, and making the texts cost a fifth of that.
    static const QString started = KTRunStartedNotification;
    static const QString completed = KTRunCompletedNotification;
    static const QString failed = KTValidationErrorNotification;
    static const QString actionKey = "action";
    const QString& text = std::string_view(name) == KTRunStartedNotification ? started
        : std::string_view(name) == KTRunCompletedNotification               ? completed
        : std::string_view(name) == KTValidationErrorNotification            ? failed
                                                                             : QString(name);
    NotificationCenter::post(text, action->UUID(), Dictionary { { actionKey, action } });
}

// Nil and empty data are treated alike: an empty list counts as no data.
bool isMissing(const Value& data)
{
    return data.isNil() || data.isEmpty();
}

// True only for a selected conversion that has paths and whose preferred path has no steps. A
// connector without a selected conversion therefore counts as one that may change the data.
bool passesOnUnchanged(const KTActionConnector& connector)
{
    const auto conversion = connector.selectedConversion();
    return conversion && conversion->preferredPath().isEmpty() && conversion->paths();
}

// Null when the workflow is empty or all of its actions are disabled.
std::shared_ptr<KTAction> firstEnabledAction(const KTWorkflow& workflow)
{
    const auto first = workflow.actions().value(0);
    return first && first->isDisabled() ? workflow.nextEnabledActionAfterIndex(0) : first;
}

// An action that is no longer in the workflow has a negative index and so has no successor.
std::shared_ptr<KTAction> nextEnabledAction(const KTWorkflow& workflow, const KTAction& action)
{
    const qsizetype index = workflow.indexOfAction(&action);
    return index < 0 ? nullptr : workflow.nextEnabledActionAfterIndex(index);
}

std::shared_ptr<KTActionConnector> outputConnector(const KTAction& action)
{
    const auto point = action.outputConnectionPoints().value(0);
    return point ? point->connector() : nullptr;
}

std::shared_ptr<KTAction> enabledTarget(const std::shared_ptr<KTActionConnector>& connector)
{
    const auto point = connector ? connector->runtimePointB() : nullptr;
    const auto action = point ? point->action() : nullptr;
    return action && !action->isDisabled() ? action : nullptr;
}

} // namespace

KTWorkflowRunner::KTWorkflowRunner() = default;

KTWorkflowRunner::~KTWorkflowRunner()
{
    // Only a run that is paused between two actions can get here unfinished; an operation would hold the runner.
    for (const auto& action : std::as_const(m_attachedActions))
        action->setRuntimeParameters(std::nullopt);
}

// An exception from a receiver is logged and goes no further, so it cannot break off the step of
// the run that sent the callback.
template <class Callback, class... Arguments>
void KTWorkflowRunner::tellDelegate(Callback callback, const Arguments&... arguments)
{
    if (const auto receiver = delegate())
        logExceptions([&] { std::invoke(callback, *receiver, *this, arguments...); });
}

// The delegate is told before the owner. Either may stop the run, and the second is still told of
// the event.
template <class Callback, class... Arguments>
void KTWorkflowRunner::tellBoth(Callback callback, const Arguments&... arguments)
{
    tellDelegate(callback, arguments...);
    if (const auto receiver = owner())
        logExceptions([&] { std::invoke(callback, *receiver, *this, arguments...); });
}

// Properties

std::shared_ptr<KTWorkflow> KTWorkflowRunner::workflow() const
{
    const std::lock_guard lock(m_mutex);
    return m_workflow;
}

void KTWorkflowRunner::setWorkflow(std::shared_ptr<KTWorkflow> workflow)
{
    if (workflow == m_workflow)
        return;
    // Stopping sends callbacks, and one of them may let go of the last outside reference to this
    // runner.
    const auto keepAlive = shared_from_this();
    stop({});
    const std::lock_guard lock(m_mutex);
    // The swap leaves the old workflow in the parameter, which outlives the lock. If this was its
    // last reference, its destructor does not run under the mutex.
    m_workflow.swap(workflow);
}

QList<std::shared_ptr<KTAction>> KTWorkflowRunner::runningActions() const
{
    const std::lock_guard lock(m_mutex);
    return m_runningAction ? QList<ActionRef> { m_runningAction } : QList<ActionRef> {};
}

void KTWorkflowRunner::setRunningAction(ActionRef action)
{
    const std::lock_guard lock(m_mutex);
    m_runningAction.swap(action);
}

QString KTWorkflowRunner::currentRunUUID() const
{
    const std::lock_guard lock(m_mutex);
    return m_currentRunUUID;
}

QString KTWorkflowRunner::workflowID() const
{
    const std::lock_guard lock(m_mutex);
    return m_workflowID;
}

QString KTWorkflowRunner::temporaryItemsPath() const
{
    return m_workflow ? KTRunFolder::pathForRun(m_workflow->UUID(), m_runNumber) : QString();
}

void KTWorkflowRunner::setState(State state)
{
    if (state == m_state)
        return;
    const auto change = changing("state");
    m_state = state;
}

Value KTWorkflowRunner::valueForKey(const QString& key) const
{
    // The state is given as its number, from 0 for Idle to 3 for Stopping.
    return key == "state" ? Value(static_cast<int>(state())) : KTRunner::valueForKey(key);
}

// Starting

Error KTWorkflowRunner::preflightWorkflow() const
{
    Array loadingErrors;
    for (const auto& action : m_workflow ? m_workflow->actions() : KTWorkflow::Actions()) {
        // A placeholder without a loading error adds a null entry, so that it still makes the list
        // non-empty and prevents the run.
        if (const auto placeholder = std::dynamic_pointer_cast<KTPlaceholderAction>(action))
            loadingErrors.append(placeholder->loadingError() ? Value(placeholder->loadingError()) : Value::null());
    }
    return loadingErrors.isEmpty() ? Error() : KTActionsNotLoadedError(loadingErrors);
}

void KTWorkflowRunner::run()
{
    const auto keepAlive = shared_from_this();
    if (isPaused()) {
        resume();
        return;
    }
    if (!isIdle() || !m_workflow)
        return;

    _KTMessageTracerUtilities::logWorkflowRun(*m_workflow);
    // A workflow that declines to run ends the call with no callback. A failed preflight, by
    // contrast, is reported as an error while the runner stays idle, and no
    // workflowRunnerDidFinish follows, as no run began.
    if (!m_workflow->canRun())
        return;
    m_currentError = preflightWorkflow();
    if (m_currentError)
        reportErrors();
    else
        startRun();
}

void KTWorkflowRunner::startRun()
{
    // Balanced by the pop in finish. There can be two entries for a while, because a closing
    // callback may start the next run before the finished one has removed its own.
    m_suddenTerminationBlocks.push_back(Termination::disableSuddenTermination());
    // The folder's path is made from this number, so it must change before the folder object is
    // created below.
    const quint64 run = ++m_runNumber;
    m_startTime = m_endTime = Clock::current()->now();
    setState(State::Running);
    {
        // Taken before the lock, so that the mutex is not held while the workflow works out its
        // digest.
        const QString digest = m_workflow->_propertyListDigest();
        const std::lock_guard lock(m_mutex);
        m_currentRunUUID = createUUID();
        m_workflowID = digest;
    }
    m_folder = std::make_unique<KTRunFolder>(temporaryItemsPath());

    const auto busyActions = prepareActions(m_workflow->actions());
    tellBoth(&Receiver::workflowRunnerWillRun);
    // The receivers may have stopped the run, or stopped it and started another; the actions then
    // belong to that outcome and must not be started from here.
    if (isActiveIn(run))
        startWhenActionsAreFree(busyActions);
}

/// Answers those that had to be left alone because they are still working for a run that was stopped.
QList<std::shared_ptr<KTAction>> KTWorkflowRunner::prepareActions(const QList<ActionRef>& actions)
{
    QList<ActionRef> busyActions;
    for (const auto& action : actions) {
        // Busy actions are not added to the attached ones either, so if this run ends before they
        // are free, cleanUp leaves them alone.
        if (KTRunActionOperation::workingOn(*action)) {
            busyActions.append(action);
            continue;
        }
        action->_setDelegate({});
        action->setRuntimeParameters(std::nullopt);
        logExceptions([&] { action->_reset(); });
        action->setRunner(sharedFrom(this));
        m_attachedActions.append(action);
        if (auto* bundleAction = dynamic_cast<KTBundleAction*>(action.get()); bundleAction && !action->isDisabled())
            m_folder->provideFolderFor(*bundleAction);
    }
    return busyActions;
}

// An action has one output and one stopped flag, and its report does not say which run it is for. So two runs of it
// must not overlap.
void KTWorkflowRunner::startWhenActionsAreFree(const QList<ActionRef>& busyActions)
{
    if (busyActions.isEmpty()) {
        startFirstAction();
        return;
    }
    // Each attempt prepares only the actions that were still busy. With A and B busy it waits for
    // A, prepares A and, if B has ended meanwhile, B too; otherwise it waits again for B. The run
    // number makes an attempt that comes after this run has ended do nothing.
    const auto tryAgain = [self = sharedFrom(this), run = m_runNumber, busyActions] {
        if (self->isActiveIn(run))
            self->startWhenActionsAreFree(self->prepareActions(busyActions));
    };
    // The operation may have ended since the list was made, and then there is nothing to wait for.
    if (const auto operation = KTRunActionOperation::workingOn(*busyActions.first()))
        operation->whenWoundDown(tryAgain);
    else
        tryAgain();
}

void KTWorkflowRunner::startFirstAction()
{
    const auto action = firstEnabledAction(*m_workflow);
    if (!action) {
        workflowCompleted();
        return;
    }
    // Replaces the time set in startRun, so that waiting for busy actions does not count towards
    // the run.
    m_startTime = Clock::current()->now();
    const auto input = KTConvertWorkflowInput(m_workflow->input(), m_workflow->_headerInputType(), *action);
    if (!input) {
        stop(KTInputConversionError());
        return;
    }
    // The workflow's input is touched only when the conversion gave something else, so an
    // unchanged value causes no assignment.
    if (!input->isIdenticalTo(m_workflow->input()))
        m_workflow->setInput(*input);
    enqueueAction(action, *input);
}

// Pausing and resuming

void KTWorkflowRunner::pause()
{
    if (!isRunning())
        return;
    const auto keepAlive = shared_from_this();
    const quint64 run = m_runNumber;
    tellBoth(&Receiver::workflowRunnerWillPause);
    if (!isActiveIn(run))
        return;

    // The state changes at once in every case. If the working action cannot pause, it works on,
    // and proceedUnlessPaused holds the run and tells the receivers when it has finished.
    setState(State::Paused);
    // An action whose operation has not started yet is left to run, and the run pauses after it.
    const auto action = m_runningAction;
    if (action && m_operation && m_operation->isExecuting() && action->kt_hasOverrideForSelector("pause")) {
        logExceptions([&] { action->pause(); });
        tellBoth(&Receiver::workflowRunnerDidPause);
    }
}

void KTWorkflowRunner::resume()
{
    const quint64 run = m_runNumber;
    const auto action = m_runningAction;
    setState(State::Running);
    tellBoth(&Receiver::workflowRunnerDidResumeWithAction, action);
    if (!isActiveIn(run))
        return;

    // A working action is resumed itself. Between two actions the held step is called instead, and
    // it is taken out of the member first because the step may pause the run again and store a new
    // one.
    if (action)
        logExceptions([&] { action->resume(); });
    else if (const auto next = std::exchange(m_continuation, {}))
        next();
}

void KTWorkflowRunner::step()
{
    const auto keepAlive = shared_from_this();
    // Paused with neither a working action nor a held step means that the first action has yet to
    // start, for instance because it is still busy for an earlier run. It will start by itself, so
    // only the flag is needed. In the other cases run starts or resumes, or does nothing while an
    // action is working.
    const bool isAboutToStartAction = isPaused() && !m_runningAction && !m_continuation;
    if (!isAboutToStartAction)
        run();
    // Set after run, which may have failed to start anything; the flag must not linger on an idle
    // runner and halt a later run.
    m_shouldPauseBeforeNextAction = isActive();
}

// Every passage from one action to the next goes through here, so this is where a requested pause
// or a single step takes effect.
void KTWorkflowRunner::proceedUnlessPaused(std::function<void()> next)
{
    if (!isPaused() && !m_shouldPauseBeforeNextAction) {
        next();
        return;
    }
    // Cleared as the step is used up; otherwise the run would halt after each action once it is
    // resumed.
    m_shouldPauseBeforeNextAction = false;
    m_continuation = std::move(next);
    setState(State::Paused);
    tellBoth(&Receiver::workflowRunnerDidPause);
}

// One action

bool KTWorkflowRunner::readsOutputsOfEachAction() const
{
    const auto receivers = { delegate(), owner() };
    // True when a receiver wants more than the final output, and also when there is no receiver at
    // all, since the outputs may then be read from the actions directly. An owner alone that reads
    // only the workflow's output gives false.
    return std::ranges::any_of(receivers, [](const auto& receiver) {
        return receiver && !receiver->readsOnlyTheWorkflowOutput();
    }) || std::ranges::none_of(receivers, [](const auto& receiver) { return receiver != nullptr; });
}

void KTWorkflowRunner::enqueueAction(const ActionRef& action, const Value& input)
{
    const auto self = sharedFrom(this);
    // The caller that passes on printed bytes sets this again after the call, so it has to be
    // cleared here and not later.
    m_printedBy.reset();
    m_currentData = input;
    m_lastRunAction.reset();
    // Known before the operation is made, which may run all of its turns.
    m_startingLoop = !m_loop && KTTakesInput(*action) && !input.is<KTShellScriptOutput>()
        ? KTItemLoop::startingWithAction(action, *m_workflow, input)
        : nullptr;
    OperationRef operation;
    if (action->runsAsynchronously())
        operation = KTRunActionOperation::create<KTRunActionAsyncOperation>(action, self);
    else if (canRunLoopTurnsAtOnce(action)) {
        const auto turns = KTRunActionOperation::create<KTRunItemLoopOperation>(action, self);
        // The loop may be under way, as after a pause between turns, and the input is then one
        // item. For a loop that is about to start it is still the whole list.
        turns->setLoop(m_loop ? m_loop : m_startingLoop, input);
        operation = turns;
    } else
        operation = KTRunActionOperation::create(action, self);
    // Has to be set before actionWillRun, which refuses an operation that is not the current one.
    m_operation = operation;
    // Here rather than on the action's thread, which would only wait for the main thread to send the callbacks. They
    // may stop the run, as may an exception on the way, and the operation then ends without running its action.
    try {
        operation->setInput(actionWillRun(operation));
    } catch (...) {
        stop(KTRunExceptionError(*action, currentExceptionReason()));
    }
    // Added even when the run was stopped above. The operation then has no input or is cancelled,
    // so runAction declines it and the operation ends in the usual way.
    m_operationQueue.addOperation(operation);
}

/// Each turn of a loop would otherwise be two hand-overs between threads for each action, and the callbacks between
/// them, which cost a hundred times what a compiled action does with one item. Only the first action of a turn comes
/// here.
bool KTWorkflowRunner::canRunLoopTurnsAtOnce(const ActionRef& action) const
{
    const auto& loop = m_loop ? m_loop : m_startingLoop;
    // The runner must be running and not stepping, because a single step has to halt after one
    // action and not after a whole turn.
    if (!loop || action != loop->firstAction() || m_shouldPauseBeforeNextAction || !isRunning())
        return false;
    for (const auto& receiver : { delegate(), owner() }) {
        if (receiver && receiver->followsEachTurnOfALoop())
            return false;
    }
    const auto& actions = loop->actions();
    for (qsizetype index = 0; index < actions.size(); ++index) {
        const KTAction& member = *actions[index];
        if (member.runsAsynchronously() || member.showWhenRun() || member.isStopped())
            return false;
        // Each member must hand its output straight to the next. With three actions the links from
        // 0 to 1 and from 1 to 2 are checked; the last one's connector leads out of the loop and
        // does not matter.
        const auto connector = index + 1 < actions.size() ? outputConnector(member) : nullptr;
        if (index + 1 < actions.size()
            && (!connector || enabledTarget(connector) != actions[index + 1] || !passesOnUnchanged(*connector)))
            return false;
    }
    return true;
}

/// False when the action was not started, and so will not report.
bool KTWorkflowRunner::runAction(const OperationRef& operation)
{
    const auto& input = operation->input();
    // No input at all means that the action is not to run, whereas a nil value is input like any
    // other and goes on.
    if (!input || operation->isCancelled())
        return false;
    if (const auto turns = std::dynamic_pointer_cast<KTRunItemLoopOperation>(operation)) {
        runLoopTurns(*turns);
        return true;
    }

    const auto action = operation->action();
    postNotification(KTRunStartedNotification, action);
    // Missing data is only warned of, and the action runs all the same.
    if (isMissing(*input) && !action->canIgnoreInput()) {
        logMessage(KTLocalized("The action \\U201C%@\\U201D was not supplied with the required data.", action->name()),
            KTLogLevelWarn, action);
    }
    try {
        action->runWithInputLoopParent(*input, nullptr);
    } catch (...) {
        // An exception counts as the action's report, so the run ends with an error instead of
        // waiting for a report that will not come.
        operation->didFinishRunningWithErrorDictionary(KTErrorDictionaryFromException(currentExceptionReason()));
    }
    return true;
}

void KTWorkflowRunner::runLoopTurns(KTRunItemLoopOperation& operation)
{
    // Called on the operation's thread. No report means that the action is starting; a report that
    // holds an empty error means that it succeeded.
    const auto notify = [&](const ActionRef& action, const std::optional<Error>& report) {
        if (report) {
            postNotification(*report ? KTValidationErrorNotification : KTRunCompletedNotification, action);
            return;
        }
        postNotification(KTRunStartedNotification, action);
        if (isMissing(operation.actionInput()) && !action->canIgnoreInput()) {
            logMessage(
                KTLocalized("The action \\U201C%@\\U201D was not supplied with the required data.", action->name()),
                KTLogLevelWarn, action);
        }
    };
    operation.runTurns([this] { return isPaused(); }, notify);
    // Marks the operation as having reported, without which operationDidFinish would not accept
    // the turns. It holds no error because the error of a failed turn travels with the turns
    // themselves.
    operation.keepReport({});
}

void KTWorkflowRunner::acceptLoopTurns(KTRunItemLoopOperation& operation)
{
    operation.setWorking(false);
    const KTRunItemLoopOperation::Turns turns = operation.takeTurns();
    // The loop is gone when an action has asked for the workflow to start over. Its outputs are
    // then dropped, and operationDidFinish goes on with the restart.
    if (!m_loop)
        return;
    const auto loop = m_loop;
    // Collected before the error is looked at, because stopping saves what the loop has gathered
    // so far.
    loop->collectOutputs(turns.outputs);
    loop->setIndex(turns.lastIndex);
    if (turns.error) {
        stop(turns.error.withDetail(KTActionErrorKey, turns.failedAction));
        return;
    }
    // So that each action is reported with what it gave in all turns.
    if (turns.lastIndex + 1 == loop->count())
        saveLoopOutputAndReset();
    const quint64 run = m_runNumber;
    for (const auto& action : loop->actions()) {
        // Each callback may end the run, and the remaining actions are then not reported.
        if (!isActiveIn(run))
            return;
        if (!action->isStopped())
            reportActionDidRun(action);
    }
}

/// The action's input; nothing when it is not to run after all.
std::optional<Value> KTWorkflowRunner::actionWillRun(const OperationRef& operation)
{
    // The run may have ended or moved on to another operation, in which case this one must not
    // touch the runner's state.
    if (operation != m_operation || !isActive())
        return std::nullopt;
    const auto action = operation->action();
    setRunningAction(action);
    // A disabled action hands its input on as its output, so the data still reaches the action
    // after it. Having no input it does not run or report, and operationDidFinish simply moves on.
    if (action->isDisabled())
        action->setOutput(m_currentData);
    if (action->isDisabled() || action->isStopped())
        return std::nullopt;

    const Value input = inputForAction(action);
    _KTMessageTracerUtilities::logActionRun(*action);
    tellBoth(&Receiver::workflowRunnerWillRunAction, action);
    // A stop from one of the callbacks has retired the operation by now.
    if (operation != m_operation)
        return std::nullopt;
    observeProgress(operation);
    // Comes last, so that an operation refused above is never found by workingOn and does not make
    // its action look busy.
    operation->setWorking(true);
    return input;
}

Value KTWorkflowRunner::inputForAction(const ActionRef& action)
{
    if (!KTTakesInput(*action))
        return {};
    // Data of a running loop is already a single item, and printed bytes are meant for the action
    // as they are; neither is to be fitted to a container.
    if (m_loop || m_currentData.is<KTShellScriptOutput>())
        return m_currentData;
    // The prepared loop becomes the current one only here, once its first action is really about
    // to run. The action gets the first item, while the current data remains the whole list.
    m_loop = std::exchange(m_startingLoop, nullptr);
    if (m_loop)
        return m_loop->currentItem();

    return KTFitToContainer(m_currentData, *action);
}

void KTWorkflowRunner::observeProgress(const OperationRef& operation)
{
    // The weak references keep the observation from holding the runner or the operation alive. A
    // change that arrives after the run has moved on no longer matches the current operation and
    // is dropped.
    const auto report = [weakSelf = weakFrom(this), weakOperation = std::weak_ptr(operation)](const Change& change) {
        MainThread::run([&] {
            const auto self = weakSelf.lock();
            const auto observed = weakOperation.lock();
            if (self && observed && observed == self->m_operation)
                self->tellBoth(
                    &Receiver::workflowRunnerProgressDidChange, change.newValue.toReal(), observed->action());
        });
    };
    m_progressObservation = operation->action()->observe("progressValue", report);
}

void KTWorkflowRunner::logMessage(const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action)
{
    // Actions log from their own threads, and the receivers are told on the main thread.
    MainThread::run([&] {
        const auto keepAlive = shared_from_this();
        tellBoth(&Receiver::workflowRunnerDidLogMessage, message, level, action);
    });
}

void KTWorkflowRunner::actionDidRun(
    const std::shared_ptr<KTAction>& action, const std::optional<Dictionary>& errorDictionary)
{
    // Without a working operation the report has no run to belong to and is ignored.
    if (const auto operation = KTRunActionOperation::workingOn(*action))
        operation->didFinishRunningWithErrorDictionary(errorDictionary);
}

void KTWorkflowRunner::operationDidReport(const OperationRef& operation, Error error)
{
    // The operation ends right after its action reports, so the main thread takes the report with that end, and the
    // action's thread does not wait for it. Until then the operation still listens, and a second report, such as an
    // exception that the action raises after it has reported, is not heard.
    const char* notification = error ? KTValidationErrorNotification : KTRunCompletedNotification;
    // The notification is chosen before the error is moved away, and posted only for the report
    // that was kept, so one run of an action is not announced as ended twice.
    if (operation->keepReport(std::move(error)))
        postNotification(notification, operation->action());
}

void KTWorkflowRunner::acceptReport(const OperationRef& operation, const Error& error)
{
    if (const auto turns = std::dynamic_pointer_cast<KTRunItemLoopOperation>(operation)) {
        acceptLoopTurns(*turns);
        return;
    }
    const auto action = operation->action();
    // Must come before the callbacks: a run that they start would otherwise find the action busy
    // and wait for it.
    operation->setWorking(false);
    // Done even for an action that failed, and before stop, which saves the loop's output and lets
    // go of the loop.
    if (m_loop)
        m_loop->collectOutputOf(action);
    if (error) {
        stop(error.withDetail(KTActionErrorKey, action));
        return;
    }
    if (action->treatsOutputAsValue())
        const auto announcement = action->changing("output");
    // The action before has handed its bytes over and this one is done with them, so they can be
    // released unless a receiver may still ask for each action's output.
    if (const auto printer = std::exchange(m_printedBy, nullptr); printer && !readsOutputsOfEachAction())
        printer->setOutput({});
    if (!action->isStopped())
        reportActionDidRun(action);
}

void KTWorkflowRunner::reportActionDidRun(const ActionRef& action)
{
    // The items, as every receiver takes an action's output: what a shell action printed is made into them once, and
    // the next shell action is still given the bytes.
    if (const auto receiver = delegate(); receiver && receiver->answersActionOutputs())
        tellDelegate(&Receiver::workflowRunnerDidRunActionWithUUID, action->UUID(), action->output());
    tellBoth(&Receiver::workflowRunnerDidRunAction, action);
}

void KTWorkflowRunner::operationDidFinish(const OperationRef& operation)
{
    // A stopped run has already retired this operation, and its late end must not advance whatever
    // runs now.
    if (operation != m_operation || !isActive())
        return;
    // The run may have been stopped while the report was on its way, or by the callbacks that it sends.
    if (const auto report = operation->takeReport()) {
        acceptReport(operation, *report);
        if (operation != m_operation || !isActive())
            return;
    }
    // Clears the running action before the next step is chosen, so that a run which pauses here
    // resumes with the held step and not with the finished action.
    retireOperation({});
    // Turns of a loop end with its last action.
    const auto turns = std::dynamic_pointer_cast<KTRunItemLoopOperation>(operation);
    m_lastRunAction = turns ? turns->loop()->lastAction() : operation->action();
    // A restart asked for by loopWorkflowFromAction takes precedence over the actions that follow.
    // The input is taken out of the member so that it is used once.
    if (const auto input = std::exchange(m_restartInput, std::nullopt))
        proceedUnlessPaused([this, input] { restartWithInput(*input); });
    else
        runChildrenOfAction(m_lastRunAction);
}

// There must be a current operation. Its end is logged, except for a plain stop, which has neither
// an error nor a finished action to tell of.
void KTWorkflowRunner::retireOperation(const Error& error)
{
    const auto operation = std::exchange(m_operation, nullptr);
    m_progressObservation.cancel();
    setRunningAction(nullptr);
    if (error || !isStopping()) {
        _KTMessageTracerUtilities::logWithDomain(_KTMessageTracerUtilities::actionDomain, *operation->action(),
            m_currentData, operation->duration(), error, m_workflowID, m_currentRunUUID);
    }
}

// From one action to the next

void KTWorkflowRunner::runChildrenOfAction(const ActionRef& action)
{
    if (m_loop && action == m_loop->lastAction()) {
        // The next turn starts again at the loop's first action, with the next item and no
        // conversion. Once the items are used up, the gathered output is saved, and the last
        // action's output goes on to what follows the loop.
        if (m_loop->advance()) {
            proceedUnlessPaused([this] { enqueueAction(m_loop->firstAction(), m_loop->currentItem()); });
            return;
        }
        saveLoopOutputAndReset();
    }
    // Checked before pausing, so that a run with nothing left completes instead of halting. The
    // step for the next action holds its own copy of the action, because enqueueAction resets the
    // member that this reference may point to.
    if (m_workflow->indexOfAction(action.get()) == m_workflow->actions().size() - 1)
        workflowCompleted();
    else
        proceedUnlessPaused([this, action] { runNextActionAndConvertDataFromAction(action); });
}

void KTWorkflowRunner::runNextActionAndConvertDataFromAction(const ActionRef& action)
{
    const auto connector = outputConnector(*action);
    auto next = enabledTarget(connector);
    // A connection to an enabled action decides where the run goes; otherwise the next enabled
    // action in the workflow's order takes over.
    if (!next)
        next = nextEnabledAction(*m_workflow, *action);
    if (!next) {
        workflowCompleted();
        return;
    }
    // What a shell action printed reaches the next shell action as the bytes it is, unless a conversion lies between.
    if (const Value printed = action->outputAsStored(); printed.is<KTShellScriptOutput>() && connector
        && KTTakesInput(*next) && next->takesPrintedOutput() && next->acceptsContainer() != KTSingleContainer
        && passesOnUnchanged(*connector)) {
        enqueueAction(next, printed);
        // Set after the call, which clears it, and only if the callbacks in it have not ended the
        // run, as cleanUp would not see it any more.
        if (isActive())
            m_printedBy = action;
        return;
    }
    const Value output = action->output();
    // With no connection, nothing to hand over or a receiver that takes no input, the next action
    // still runs, but on nil.
    if (!connector || isMissing(output) || !KTTakesInput(*next)) {
        enqueueAction(next, {});
        return;
    }

    // The callbacks and the conversion can each end the run, so every step below asks again
    // whether it is still the same one.
    const quint64 run = m_runNumber;
    const auto conversion = connector->selectedConversion();
    const bool hasSteps = conversion && !conversion->preferredPath().isEmpty();
    if (hasSteps)
        tellDelegate(&Receiver::workflowRunnerWillRunConversion, conversion);
    Error error;
    const Value converted = isActiveIn(run) ? connector->runWithInput(output, &error) : Value();
    // Stopping first means that a failed conversion is not reported as done and starts no further
    // action.
    if (error && isActiveIn(run))
        stop(error);
    if (hasSteps && isActiveIn(run))
        tellDelegate(&Receiver::workflowRunnerDidRunConversion, conversion);
    if (isActiveIn(run))
        enqueueAction(next, converted);
}

void KTWorkflowRunner::saveLoopOutputAndReset()
{
    // The member is emptied before the output is saved, so the loop is already over for whatever
    // saving sets off. Without a loop this does nothing.
    if (const auto loop = std::exchange(m_loop, nullptr))
        loop->saveOutput();
}

void KTWorkflowRunner::loopWorkflowFromAction(const std::shared_ptr<KTAction>& action, const Value& input)
{
    MainThread::run([&] {
        const auto operation = m_operation;
        // Only the action that is working now may restart the run; a call from a stopped or
        // earlier one is ignored.
        if (action->isStopped() || action != m_runningAction || !isActive())
            return;
        // Only the actions before this one are reset here: for the action at index 3 these are 0,
        // 1 and 2.
        for (const auto& earlier : m_workflow->actions().mid(0, m_workflow->indexOfAction(action.get())))
            logExceptions([&] { earlier->_reset(); });
        m_loop.reset();
        m_restartInput = input;

        // A synchronous action reports its end by returning.
        if (const auto asynchronous = std::dynamic_pointer_cast<KTRunActionAsyncOperation>(operation)) {
            // From here on a report from the action finds no working operation and is ignored.
            // Finishing the operation leads to operationDidFinish, which picks up the restart
            // input.
            asynchronous->setWorking(false);
            reportActionDidRun(action);
            asynchronous->finish();
        }
    });
}

Value KTWorkflowRunner::loopData() const
{
    return MainThread::evaluate([&] { return m_loop ? m_loop->data() : Value(); });
}

qint64 KTWorkflowRunner::loopIndex() const
{
    return MainThread::evaluate([&] { return m_loop ? qint64(m_loop->index()) : 0; });
}

qint64 KTWorkflowRunner::numberOfTimesToLoop() const
{
    return MainThread::evaluate([&] { return m_loop ? qint64(m_loop->count()) : 0; });
}

Value KTWorkflowRunner::currentData() const
{
    // While a thread runs the turns of a loop, m_currentData still holds what they started with,
    // so the operation is asked for the data of the working action.
    return MainThread::evaluate([&] {
        const auto turns = std::dynamic_pointer_cast<KTRunItemLoopOperation>(m_operation);
        return turns && turns->isExecuting() ? turns->currentInput() : m_currentData;
    });
}

std::shared_ptr<KTAction> KTWorkflowRunner::lastRunAction() const
{
    return MainThread::evaluate([&] { return m_lastRunAction; });
}

void KTWorkflowRunner::restartWithInput(const Value& input)
{
    const auto action = firstEnabledAction(*m_workflow);
    // Without an enabled action there is nothing to start over, and the run counts as completed.
    if (!action)
        workflowCompleted();
    else if (const auto converted = KTConvertLoopInput(input, *action))
        enqueueAction(action, *converted);
    else
        stop(KTInputConversionError());
}

// Ending

void KTWorkflowRunner::stopWithError(const Error& error)
{
    const auto keepAlive = shared_from_this();
    MainThread::run([&] { stop(error); });
}

void KTWorkflowRunner::stop(const Error& error)
{
    if (!isActive())
        return;
    // A cancellation by the user is kept as no error, so the receivers hear of a stop and not of a
    // failure.
    m_currentError = error.code() == KTUserCancelledError ? Error() : error;
    setState(State::Stopping);
    if (!m_currentError)
        tellBoth(&Receiver::workflowRunnerWillStop);
    if (const auto operation = m_operation) {
        // Retired before it is cancelled, so that the operation is no longer the current one when
        // its end arrives. The local reference keeps it alive in between.
        retireOperation(m_currentError);
        operation->cancel();
    }
    workflowStopped();
}

void KTWorkflowRunner::workflowCompleted()
{
    cleanUp();
    tellBoth(&Receiver::workflowRunnerDidRun);
    finish();
}

void KTWorkflowRunner::workflowStopped()
{
    // First, because the runner is idle in the callbacks, and a run started from one must not be cleaned up.
    cleanUp();
    reportErrors();
    finish();
}

void KTWorkflowRunner::reportErrors()
{
    // A copy, because a receiver may start a new run, which overwrites the member while the others
    // are still being told.
    if (const Error error = m_currentError)
        tellBoth(&Receiver::workflowRunnerDidError, error);
    else
        tellBoth(&Receiver::workflowRunnerDidStop);
}

void KTWorkflowRunner::cleanUp()
{
    m_endTime = Clock::current()->now();
    _KTMessageTracerUtilities::logWorkflowDuration(totalRunTime(), m_workflowID, m_currentRunUUID);
    // Saved while the loop's actions are still attached to the runner; the rest of the run's state
    // is dropped afterwards.
    saveLoopOutputAndReset();
    m_startingLoop.reset();
    m_printedBy.reset();
    m_currentData = {};
    m_lastRunAction.reset();
    m_continuation = {};
    m_restartInput.reset();
    m_shouldPauseBeforeNextAction = false;
    // Removes the temporary folder with its contents, so the closing callbacks no longer find
    // anything there.
    m_folder.reset();

    for (const auto& action : std::exchange(m_attachedActions, {})) {
        action->setRunner({});
        // One that is still working needs both, and its operation sees to them when it ends.
        if (!KTRunActionOperation::workingOn(*action)) {
            action->_setDelegate({});
            action->setRuntimeParameters(std::nullopt);
        }
    }
    // Last, so that an observer of the state who starts a new run at once finds nothing left over
    // from this one.
    setState(State::Idle);
}

void KTWorkflowRunner::finish()
{
    tellBoth(&Receiver::workflowRunnerDidFinish);
    // Removes one entry, whichever run added it: if a callback has started a new run there are
    // two, and the one that remains still protects that run.
    m_suddenTerminationBlocks.pop_back();
}

void KTWorkflowRunner::whenStoppedActionsHaveEnded(const std::function<void()>& handler)
{
    for (const auto& member : m_operationQueue.operations()) {
        // The cast relies on enqueueAction being the one that fills the queue, with operations of
        // this kind.
        const auto operation = std::static_pointer_cast<KTRunActionOperation>(member);
        if (operation->isCancelled() && !operation->isFinished()) {
            // Waits for one operation at a time and then looks through the queue afresh, until no
            // cancelled operation is unfinished and the handler is called.
            operation->whenWoundDown(
                [self = sharedFrom(this), handler] { self->whenStoppedActionsHaveEnded(handler); });
            return;
        }
    }
    handler();
}

void KTWorkflowRunner::waitForStoppedActions()
{
    // Shared with the handler, which may be called after the wait has given up at 10 seconds and
    // this function has returned.
    const auto end = std::make_shared<Completion>();
    whenStoppedActionsHaveEnded([end] { end->complete(); });
    end->wait(KTRunActionOperation::patience);
}

} // namespace kestrune
