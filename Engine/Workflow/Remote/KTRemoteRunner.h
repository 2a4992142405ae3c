#pragma once

#include "Engine/Workflow/Running/KTRunner.h"

namespace kestrune {

class KTRunnerProcess;
class KTWorkflowRunnerDelegate;

/// Stands for the runner in a runner process. It counts as running from the launch; commands are sent without waiting
/// and take effect when the callbacks say so.
///
/// Its workflow holds a stand-in for each action of the running document, with that action's UUID, name, progress and
/// results, so that the host loads no bundle to follow a run. Made by `KTRunnerInterface`.
class KTRemoteRunner : public KTRunner {
public:
    explicit KTRemoteRunner(std::weak_ptr<KTRunnerProcess> process);

    State state() const override { return m_state; }
    std::shared_ptr<KTWorkflow> workflow() const override { return m_workflow; }
    QList<std::shared_ptr<KTAction>> runningActions() const override { return m_runningActions; }

    /// These two only resume: a runner process makes one run.
    void run() override;
    void step() override;
    void pause() override;
    void stopWithError(const Error& error) override;

    /// Takes in a message from the process and makes its callback. False for a message that makes no sense.
    bool handleMessage(const Dictionary& message, KTWorkflowRunnerDelegate& delegate);
    /// Whether the run has begun or been refused, and whether its end has been told.
    bool hasStarted() const { return m_hasStarted; }
    bool hasOutcome() const { return m_hasOutcome; }
    /// The run is over, though the process has not said so.
    void abandon();

private:
    void send(const char* name, const Error& error = {});
    void setUpStandIns(const Dictionary& message);
    void takeState(const Dictionary& message);
    Error takeResults(const Array& results);
    std::shared_ptr<KTAction> standIn(const Value& index) const;
    bool tellOutcome(const Dictionary& message, const Error& outputError, KTWorkflowRunnerDelegate& delegate);
    bool tellOfAction(const Dictionary& message, KTWorkflowRunnerDelegate& delegate);
    bool tellOfRun(const Dictionary& message, KTWorkflowRunnerDelegate& delegate);

    const std::weak_ptr<KTRunnerProcess> m_process;
    const std::shared_ptr<KTWorkflow> m_workflow;
    QList<std::shared_ptr<KTAction>> m_standIns;
    QList<std::shared_ptr<KTAction>> m_runningActions;
    std::atomic<State> m_state = State::Running;
    bool m_hasStarted = false;
    bool m_hasOutcome = false;
};

} // namespace kestrune
