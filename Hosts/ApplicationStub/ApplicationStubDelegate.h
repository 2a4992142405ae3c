#pragma once

#include "Engine/Workflow/Running/KTApplicationStub.h"
#include "Platform/System/Completion.h"

namespace kestrune {

/// The stub of a saved application. It runs the workflow of the main bundle, prints what comes of each run, and shows
/// the runs and their failures in the monitor, for a user who has no terminal to read.
class ApplicationStubDelegate : public KTApplicationStub {
public:
    /// Runs the workflow with the items as input, now or after the runs before.
    void open(const QStringList& items);
    /// Stops the run and drops the input that waits.
    void interrupt(int signal);
    /// Serves events until it is time to quit. Answers the exit code: 1 when any run failed.
    int waitUntilDone();
    bool isDone() const { return m_end.isComplete(); }

    void workflowRunnerDidLogMessage(
        KTRunner&, const QString& message, KTLogLevel, const std::shared_ptr<KTAction>& action) override;
    void workflowRunnerDidRun(KTRunner& runner) override;
    void workflowRunnerDidError(KTRunner& runner, const Error& error) override;

protected:
    bool isApplicationStubDelegate() const override { return true; }
    void delayedRunDidFail(const Error& error) override;
    void terminate() override;

private:
    Completion m_end;
    int m_exitCode = 0;
};

} // namespace kestrune
