#pragma once

#include "Engine/Actions/KTActionRunner.h"
#include "Engine/Workflow/Running/KTRunner.h"
#include "Engine/Workflow/Running/KTWorkflowRunnerDelegate.h"
#include "Platform/System/OperationQueue.h"

#include <mutex>

namespace kestrune {

class KTItemLoop;
class KTRunActionOperation;
class KTRunItemLoopOperation;
class KTRunFolder;

// Posted on the action's thread. The object is the action's UUID, and the details hold the action under "action".
inline constexpr char KTRunStartedNotification[] = "RunStarted";
inline constexpr char KTRunCompletedNotification[] = "RunCompleted";
inline constexpr char KTValidationErrorNotification[] = "ValidationError";

/// Runs a workflow in this process: one action at a time, each on a thread of its own, with the conversions between
/// them and every callback on the main thread. The host must keep that thread serving events.
///
/// A stop ends the run at once, even if an action is still working. That action keeps the runner and the workflow
/// alive and is heard no more; a later run of it, by any runner, starts when it has ended.
///
/// Made with `std::make_shared` and used on the main thread; what actions ask of it is safe on any. The key "state"
/// can be observed.
class KTWorkflowRunner : public KTRunner, public KTActionRunner {
public:
    KTWorkflowRunner();
    ~KTWorkflowRunner() override;

    std::shared_ptr<KTWorkflow> workflow() const override;
    /// Another workflow stops the run first.
    void setWorkflow(std::shared_ptr<KTWorkflow> workflow);

    /// The two receivers of the callbacks, which the delegate gets first.
    std::shared_ptr<KTWorkflowRunnerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<KTWorkflowRunnerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<KTWorkflowRunnerDelegate> owner() const { return m_owner.lock(); }
    void setOwner(std::weak_ptr<KTWorkflowRunnerDelegate> owner) { m_owner = std::move(owner); }

    State state() const override { return m_state; }
    QList<std::shared_ptr<KTAction>> runningActions() const override;

    /// The error with which `run` would refuse the workflow, if any.
    Error preflightWorkflow() const;
    /// Does nothing, and tells nobody, for a workflow that cannot run.
    void run() override;
    void step() override;
    void pause() override;
    /// From any thread.
    void stopWithError(const Error& error) override;

    /// From any thread, and so are the rest of the loop's state.
    void loopWorkflowFromAction(const std::shared_ptr<KTAction>& action, const Value& input) override;
    Value loopData() const override;
    qint64 loopIndex() const override;
    qint64 numberOfTimesToLoop() const override;
    Value currentData() const override;
    std::shared_ptr<KTAction> lastRunAction() const override;

    /// Calls the handler when no action that this runner stopped is still working, which may be at once.
    void whenStoppedActionsHaveEnded(const std::function<void()>& handler);
    /// For a host that is about to exit: serves events until then, or for `KTRunActionOperation::patience`.
    void waitForStoppedActions();

    // Of the current run, or else the last.

    Error currentError() const { return m_currentError; }
    /// From 1.
    quint64 runNumber() const { return m_runNumber; }
    QString currentRunUUID() const override;
    /// The digest of the workflow when the run started.
    QString workflowID() const override;
    /// The folder that is there for the duration of the run; empty for a workflow without a UUID.
    QString temporaryItemsPath() const;
    QDateTime startTime() const { return m_startTime; }
    /// In seconds, once the run has ended.
    double totalRunTime() const { return static_cast<double>(m_startTime.msecsTo(m_endTime)) / 1000; }

    // What actions and their operations report.

    bool isRunPaused() const override { return isPaused(); }
    void actionDidRun(
        const std::shared_ptr<KTAction>& action, const std::optional<Dictionary>& errorDictionary) override;
    void logMessage(const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action) override;

    Value valueForKey(const QString& key) const override;

private:
    friend class KTRunActionOperation;
    using ActionRef = std::shared_ptr<KTAction>;
    using OperationRef = std::shared_ptr<KTRunActionOperation>;

    // Starting.
    void startRun();
    void resume();
    QList<ActionRef> prepareActions(const QList<ActionRef>& actions);
    void startWhenActionsAreFree(const QList<ActionRef>& busyActions);
    void startFirstAction();
    void restartWithInput(const Value& input);

    // One action. `runAction` and `operationDidReport` are called on the action's thread, the rest on the main thread.
    void enqueueAction(const ActionRef& action, const Value& input);
    bool canRunLoopTurnsAtOnce(const ActionRef& action) const;
    bool readsOutputsOfEachAction() const;
    bool runAction(const OperationRef& operation);
    void runLoopTurns(KTRunItemLoopOperation& operation);
    void acceptLoopTurns(KTRunItemLoopOperation& operation);
    std::optional<Value> actionWillRun(const OperationRef& operation);
    Value inputForAction(const ActionRef& action);
    void observeProgress(const OperationRef& operation);
    void operationDidReport(const OperationRef& operation, Error error);
    void acceptReport(const OperationRef& operation, const Error& error);
    void reportActionDidRun(const ActionRef& action);
    void operationDidFinish(const OperationRef& operation);
    void retireOperation(const Error& error);

    // From one action to the next.
    void runChildrenOfAction(const ActionRef& action);
    void proceedUnlessPaused(std::function<void()> next);
    void runNextActionAndConvertDataFromAction(const ActionRef& action);
    void saveLoopOutputAndReset();

    // Ending.
    void stop(const Error& error);
    void workflowCompleted();
    void workflowStopped();
    void reportErrors();
    void cleanUp();
    void finish();

    void setState(State state);
    void setRunningAction(ActionRef action);
    bool isActive() const { return isRunning() || isPaused(); }
    /// Any callback may end the run and even start another, so whoever goes on after one asks this first.
    bool isActiveIn(quint64 runNumber) const { return isActive() && runNumber == m_runNumber; }
    template <class Callback, class... Arguments> void tellDelegate(Callback callback, const Arguments&... arguments);
    template <class Callback, class... Arguments> void tellBoth(Callback callback, const Arguments&... arguments);

    std::weak_ptr<KTWorkflowRunnerDelegate> m_delegate;
    std::weak_ptr<KTWorkflowRunnerDelegate> m_owner;
    OperationQueue m_operationQueue;
    std::atomic<State> m_state = State::Idle;

    /// Guards these four, which change on the main thread and are read on any.
    mutable std::mutex m_mutex;
    std::shared_ptr<KTWorkflow> m_workflow;
    ActionRef m_runningAction;
    QString m_currentRunUUID;
    QString m_workflowID;

    quint64 m_runNumber = 0;
    QDateTime m_startTime;
    QDateTime m_endTime;
    Error m_currentError;
    Value m_currentData;
    ActionRef m_lastRunAction;
    /// The actions that know this runner. The workflow may lose some during the run.
    QList<ActionRef> m_attachedActions;
    /// The one operation that is listened to.
    OperationRef m_operation;
    std::unique_ptr<KTRunFolder> m_folder;
    /// Shared with the operation that runs its turns at once.
    std::shared_ptr<KTItemLoop> m_loop;
    /// The loop that the action being enqueued starts, until it is given its input.
    std::shared_ptr<KTItemLoop> m_startingLoop;
    /// The shell action whose printed bytes the working action was given.
    ActionRef m_printedBy;
    /// Set while a loop action's operation is ending.
    std::optional<Value> m_restartInput;
    /// How a run that is paused between two actions goes on.
    std::function<void()> m_continuation;
    bool m_shouldPauseBeforeNextAction = false;
    Subscription m_progressObservation;
    /// One for each run that has not finished: the next can start from a callback of the last.
    std::vector<Subscription> m_suddenTerminationBlocks;
};

} // namespace kestrune
