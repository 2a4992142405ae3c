#pragma once

#include "Hosts/Command/RunReporter.h"

namespace kestrune {

/// Follows a run in the runner process. There the document is loaded out of sight, so what is known beforehand of a
/// run in process is learnt from the first callback.
class RunnerProcessReporter : public RunReporter {
public:
    using RunReporter::RunReporter;

    /// When the workspace has returned, with its error.
    ExitCode finish(const Error& error);

    void workflowRunnerWillRun(KTRunner& runner) override;
    void workflowRunnerDidStop(KTRunner& runner) override;
    void workflowRunnerDidError(KTRunner& runner, const Error& error) override;

private:
    bool m_hasStarted = false;
};

} // namespace kestrune
