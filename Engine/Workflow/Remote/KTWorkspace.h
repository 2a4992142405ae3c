#pragma once

#include "Engine/Workflow/Remote/KTRunnerInterface.h"

namespace kestrune {

class Completion;

/// Runs a saved workflow in the runner process, as one call that returns its output.
///
/// Any thread may make the call, as long as the main thread serves events, and only one call is made at a time. All
/// else is for the main thread. Made with `std::make_shared`.
class KTWorkspace : public Object, public KTRunnerInterfaceDelegate {
public:
    static std::shared_ptr<KTWorkspace> sharedWorkspace();

    KTWorkspace();

    /// Returns when the process has exited; the main thread serves events meanwhile. Nil without an error for a run
    /// that was stopped and for a document without actions.
    Value runWorkflowAtPath(const QString& path, const Value& input, Error* error = nullptr);

    /// Those of the last run. The error names no action.
    Value output() const { return m_output; }
    Error error() const { return m_error; }

    /// Progress is shown in the monitor, unless that is turned off here.
    const std::shared_ptr<KTRunnerInterface>& runnerInterface() const { return m_runnerInterface; }
    QString UUID() const override { return m_uuid; }

    /// For a caller that wants to follow the run: is told all that a delegate of a run in process is told. Set it
    /// before the run.
    void setObserver(std::weak_ptr<KTWorkflowRunnerDelegate> observer) { m_observer = std::move(observer); }

    // Each callback of the run is passed on to the observer, as a run in process would make it.

    void workflowRunnerWillRun(KTRunner& runner) override;
    void workflowRunnerWillStop(KTRunner& runner) override;
    void workflowRunnerWillPause(KTRunner& runner) override;
    void workflowRunnerDidPause(KTRunner& runner) override;
    void workflowRunnerDidResumeWithAction(KTRunner& runner, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerWillRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerProgressDidChange(
        KTRunner& runner, double progress, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidLogMessage(
        KTRunner& runner, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRunActionWithUUID(KTRunner& runner, const QString& uuid, const Value& output) override;
    void workflowRunnerDidRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerWillRunConversion(KTRunner& runner, const std::shared_ptr<KTConversion>& conversion) override;
    void workflowRunnerDidRunConversion(KTRunner& runner, const std::shared_ptr<KTConversion>& conversion) override;
    void workflowRunnerDidRun(KTRunner& runner) override;
    void workflowRunnerDidStop(KTRunner& runner) override;
    void workflowRunnerDidError(KTRunner& runner, const Error& error) override;
    void workflowRunnerDidFinish(KTRunner& runner) override;
    /// The observer's: without one that answers them, the runner process sends no action's output but the last.
    bool answersActionOutputs() const override;
    void workflowDidError(const Error& error) override;
    void stopWithError(const Error& error) override;
    void kestruneRunnerDied() override;

private:
    bool start(const QString& path, const Value& input, Completion& exit);
    void setError(const Error& error);
    template <class Callback, class... Arguments> void tellObserver(Callback callback, Arguments&&... arguments);

    const QString m_uuid;
    const std::shared_ptr<KTRunnerInterface> m_runnerInterface;
    std::weak_ptr<KTWorkflowRunnerDelegate> m_observer;
    Value m_output;
    Error m_error;
    /// What the call in progress waits for.
    Completion* m_exit = nullptr;
};

} // namespace kestrune
