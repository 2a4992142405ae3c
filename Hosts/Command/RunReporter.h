#pragma once

#include "Engine/Workflow/Running/KTWorkflowRunnerDelegate.h"
#include "Hosts/Command/Verb.h"
#include "Platform/System/Completion.h"

namespace kestrune {

class KTWorkflow;

/// Follows one run for the terminal: prints its messages, its output or its error, stops it on Ctrl-C, and knows the
/// exit code.
class RunReporter : public KTWorkflowRunnerDelegate {
public:
    explicit RunReporter(bool isVerbose);

    /// Serves events until the run, which has been started, has ended.
    ExitCode wait();
    /// Ends the wait as a failure that no runner reports.
    void fail(const Error& error);
    /// An interrupt before the run has started counts too.
    bool hasEnded() const { return m_end.isComplete(); }

    /// Leaves out the errors that the run's refusal, if there is one, is going to list.
    static void printLoadingWarnings(const KTWorkflow& workflow, const Error& refusal);
    static ExitCode failForNothingToRun();

    void workflowRunnerWillRun(KTRunner& runner) override;
    void workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override;
    /// Only to name each action as it starts.
    bool followsEachTurnOfALoop() const override { return m_isVerbose; }
    bool readsOnlyTheWorkflowOutput() const override { return true; }
    void workflowRunnerProgressDidChange(KTRunner&, double progress, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidLogMessage(
        KTRunner&, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRun(KTRunner& runner) override;
    void workflowRunnerDidStop(KTRunner&) override;
    void workflowRunnerDidError(KTRunner&, const Error& error) override;

private:
    void interrupt(int signal);

    const bool m_isVerbose;
    std::weak_ptr<KTRunner> m_runner;
    std::vector<Subscription> m_signalHandlers;
    Completion m_end;
    ExitCode m_exitCode = Success;
    int m_shownPercentage = -1;
};

} // namespace kestrune
