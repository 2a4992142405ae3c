#include "Hosts/Command/RunReporter.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTRunner.h"
#include "Hosts/Support/RunOutput.h"
#include "Platform/System/Termination.h"

#include <csignal>

namespace kestrune {

RunReporter::RunReporter(bool isVerbose) : m_isVerbose(isVerbose)
{
    // The output is read from the workflow at the end.
    ignoreActionOutputs();
    // An action's programs are in process groups of their own, so only a stop ends them.
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        m_signalHandlers.push_back(Termination::handleSignal(signal, [this, signal] { interrupt(signal); }));
}

void RunReporter::interrupt(int signal)
{
    // As a shell reports it, which makes `Interrupted` for Ctrl-C.
    m_exitCode = static_cast<ExitCode>(128 + signal);
    if (const auto runner = m_runner.lock())
        runner->stopWithError({});
    else
        m_end.complete();
}

ExitCode RunReporter::wait()
{
    m_end.wait();
    return m_exitCode;
}

void RunReporter::fail(const Error& error)
{
    printError(error);
    m_exitCode = Failure;
    m_end.complete();
}

void RunReporter::printLoadingWarnings(const KTWorkflow& workflow, const Error& refusal)
{
    const Array refused = refusal.details()[KTActionErrorKey].toArray();
    for (const Error& warning : workflow.loadingErrors()) {
        if (!refused.contains(warning))
            printWarning(warning);
    }
}

ExitCode RunReporter::failForNothingToRun()
{
    printErrorLine("The workflow has nothing to run.");
    return Failure;
}

void RunReporter::workflowRunnerWillRun(KTRunner& runner)
{
    m_runner = weakFrom(&runner);
}

void RunReporter::workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action)
{
    m_shownPercentage = -1;
    if (m_isVerbose)
        printErrorLine("Running " + action->name());
}

void RunReporter::workflowRunnerProgressDidChange(KTRunner&, double progress, const std::shared_ptr<KTAction>& action)
{
    if (!m_isVerbose || !(progress >= 0))
        return;
    const int percentage = qRound(std::min(progress, 1.0) * 100);
    if (std::exchange(m_shownPercentage, percentage) != percentage)
        printErrorLine(formatString("%@: %d%%", action->name(), percentage));
}

void RunReporter::workflowRunnerDidLogMessage(
    KTRunner&, const QString& message, KTLogLevel, const std::shared_ptr<KTAction>& action)
{
    printLogMessage(message, action);
}

void RunReporter::workflowRunnerDidRun(KTRunner& runner)
{
    // As the last action stored it: what a shell action printed comes out byte for byte, and is not made into items
    // only to be printed.
    const auto workflow = runner.workflow();
    const auto last = workflow->lastEnabledActionBeforeIndex(workflow->actions().size());
    if (printOutput(last ? last->outputAsStored() : Value()))
        m_end.complete();
    else
        fail(Error::fromErrno(errno, "The output could not be written."));
}

void RunReporter::workflowRunnerDidStop(KTRunner&)
{
    m_end.complete();
}

void RunReporter::workflowRunnerDidError(KTRunner&, const Error& error)
{
    fail(error);
}

} // namespace kestrune
