/*
 * Settles the exit code of a run in another process from two sources: the callbacks, which may end
 * the wait, and the error handed to finish(). m_hasStarted tells a stop or an error before the run
 * from one during it.
 */
#include "Hosts/Command/RunnerProcessReporter.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Workflow/Running/KTRunner.h"

namespace kestrune {

ExitCode RunnerProcessReporter::finish(const Error& error)
{
    if (hasEnded())
        return wait();
    // Neither an ending callback nor an error means that the workflow stopped without starting.
    if (!error)
        return failForNothingToRun();
    const bool runnerDied = error == Error(KTErrorDomain, KTGeneralError);
    fail(runnerDied ? KTError(KTGeneralError, "Kestrune Runner quit before the workflow had finished.") : error);
    return wait();
}

void RunnerProcessReporter::workflowRunnerWillRun(KTRunner& runner)
{
    m_hasStarted = true;
    printLoadingWarnings(*runner.workflow(), {});
    RunReporter::workflowRunnerWillRun(runner);
    // An interrupt that came before the runner was known has only completed the wait, so the stop
    // is passed on here.
    if (hasEnded())
        runner.stopWithError({});
}

void RunnerProcessReporter::workflowRunnerDidStop(KTRunner& runner)
{
    // A run that stops without having started had no enabled action.
    if (m_hasStarted)
        RunReporter::workflowRunnerDidStop(runner);
    else
        printLoadingWarnings(*runner.workflow(), {});
}

void RunnerProcessReporter::workflowRunnerDidError(KTRunner& runner, const Error& error)
{
    // The error goes along so that warnings it already lists are not printed twice.
    if (!m_hasStarted)
        printLoadingWarnings(*runner.workflow(), error);
    RunReporter::workflowRunnerDidError(runner, error);
}

} // namespace kestrune
