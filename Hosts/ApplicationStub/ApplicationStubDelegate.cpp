/*
 * Carries the end of each run to one exit code and one completion. The runner callbacks print, set
 * m_exitCode and pass on to the base class, while waitUntilDone() waits for m_end, which
 * interrupt(), terminate() or a failed start completes.
 */
#include "Hosts/ApplicationStub/ApplicationStubDelegate.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Hosts/Support/RunOutput.h"

namespace kestrune {

void ApplicationStubDelegate::open(const QStringList& items)
{
    setDisplayInMenuBar(isApplet());
    Error error;
    if (!runWorkflowAtPath(Bundle::mainBundle()->path(), items.isEmpty() ? Value() : Value(Array(items)), &error)) {
        delayedRunDidFail(error);
        // Ends the wait at once; the failure reported above has already made the exit code 1.
        m_end.complete();
    } else if (workflow() && !workflow()->canRun()) {
        delayedRunDidFail(KTError(KTGeneralError, KTLocalized("The workflow has nothing to run.")));
    }
}

void ApplicationStubDelegate::interrupt(int signal)
{
    // SIGINT is 2, so Ctrl-C gives 130.
    m_exitCode = 128 + signal;
    m_end.complete();
}

int ApplicationStubDelegate::waitUntilDone()
{
    m_end.wait();
    // Dropped before the stop, so that no waiting input is left to start another run.
    discardQueuedInput();
    runner()->stopWithError({});
    runner()->waitForStoppedActions();
    return m_exitCode;
}

void ApplicationStubDelegate::workflowRunnerDidLogMessage(
    KTRunner&, const QString& message, KTLogLevel, const std::shared_ptr<KTAction>& action)
{
    printLogMessage(message, action);
}

void ApplicationStubDelegate::workflowRunnerDidRun(KTRunner& runner)
{
    // Nothing sets the code back to 0, so a later run that succeeds does not hide this failure.
    if (!printOutput(runner.workflow()->output()))
        m_exitCode = EXIT_FAILURE;
    KTApplicationStub::workflowRunnerDidRun(runner);
}

void ApplicationStubDelegate::workflowRunnerDidError(KTRunner& runner, const Error& error)
{
    printError(error);
    m_exitCode = EXIT_FAILURE;
    KTApplicationStub::workflowRunnerDidError(runner, error);
}

void ApplicationStubDelegate::delayedRunDidFail(const Error& error)
{
    if (displayInMenuBar() && !launcher())
        connectToLauncher();
    workflowRunnerDidError(*runner(), error);
}

void ApplicationStubDelegate::terminate()
{
    if (!stayOpen())
        m_end.complete();
}

} // namespace kestrune
