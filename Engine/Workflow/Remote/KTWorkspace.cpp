/*
 * Turns a run in the runner process into a blocking call. The caller's thread starts the run on
 * the main thread and then waits on a completion that lives on its own stack, until the interface
 * reports that the runner has died. Meanwhile the callbacks arrive here as the interface's
 * delegate; they record the output or error and are passed on to a weakly held observer. The
 * recorded values are handed back once the wait is over.
 */
#include "Engine/Workflow/Remote/KTWorkspace.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTMessageTracerUtilities.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTRunner.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/System/Completion.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

Value KTWorkflow::runWorkflowAtURL(const QUrl& url, const Value& input, Error* error)
{
    _KTMessageTracerUtilities::logKTWorkflowRun();
    // A workspace of its own, so this call does not compete with the shared one, which takes a
    // single run at a time.
    const auto workspace = std::make_shared<KTWorkspace>();
    return workspace->runWorkflowAtPath(url.toLocalFile(), input, error);
}

std::shared_ptr<KTWorkspace> KTWorkspace::sharedWorkspace()
{
    // Allocated and never freed, so the shared workspace is not destroyed among the other statics
    // when the program ends.
    static const auto& shared = *new std::shared_ptr(std::make_shared<KTWorkspace>());
    return shared;
}

KTWorkspace::KTWorkspace() : m_uuid(createUUID()), m_runnerInterface(std::make_shared<KTRunnerInterface>())
{
    m_runnerInterface->setShouldDisplayProgressInMenuBar(true);
}

Value KTWorkspace::runWorkflowAtPath(const QString& path, const Value& input, Error* error)
{
    // `m_exit` points to this local during the run, so this function must not return before it has
    // been completed.
    Completion exit;
    // When the start fails, no runner will die to complete `exit`, so waiting would never end.
    if (MainThread::evaluate([&] { return start(path, input, exit); }))
        exit.wait();
    if (m_error)
        reportError(error, m_error);
    return m_output;
}

bool KTWorkspace::start(const QString& path, const Value& input, Completion& exit)
{
    // `m_exit` is set exactly while a run is in progress, which makes it the test for a second
    // call.
    if (!requireParameter(m_exit == nullptr, "no run in progress"))
        return false;
    // Cleared before the start, so that a run that is stopped or fails early does not return the
    // values of the one before.
    m_output = {};
    m_error = {};
    // Done here and not in the constructor, where no shared pointer owns the object yet.
    m_runnerInterface->setDelegate(sharedFrom(this));
    // A failure to start lands in `m_error`, from which `runWorkflowAtPath()` reports it like an
    // error of the run itself.
    if (!m_runnerInterface->runWorkflowAtPath(path, input, &m_error))
        return false;
    m_exit = &exit;
    return true;
}

void KTWorkspace::setError(const Error& error)
{
    // An error leaves no output, even if one had been recorded earlier in the run. The action is
    // taken out of the error's details.
    m_output = {};
    m_error = error.withDetail(KTActionErrorKey, {});
}

template <class Callback, class... Arguments>
void KTWorkspace::tellObserver(Callback callback, Arguments&&... arguments)
{
    // The lock keeps the observer alive for the length of the call. One that has gone is skipped,
    // and the run continues without it.
    if (const auto observer = m_observer.lock())
        std::invoke(callback, observer, arguments...);
}

void KTWorkspace::workflowRunnerWillRun(KTRunner& runner)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerWillRun, runner);
}

void KTWorkspace::workflowRunnerWillStop(KTRunner& runner)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerWillStop, runner);
}

void KTWorkspace::workflowRunnerWillPause(KTRunner& runner)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerWillPause, runner);
}

void KTWorkspace::workflowRunnerDidPause(KTRunner& runner)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidPause, runner);
}

void KTWorkspace::workflowRunnerDidResumeWithAction(KTRunner& runner, const std::shared_ptr<KTAction>& action)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidResumeWithAction, runner, action);
}

void KTWorkspace::workflowRunnerWillRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerWillRunAction, runner, action);
}

void KTWorkspace::workflowRunnerProgressDidChange(
    KTRunner& runner, double progress, const std::shared_ptr<KTAction>& action)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerProgressDidChange, runner, progress, action);
}

void KTWorkspace::workflowRunnerDidLogMessage(
    KTRunner& runner, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>& action)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidLogMessage, runner, message, level, action);
}

void KTWorkspace::workflowRunnerDidRunActionWithUUID(KTRunner& runner, const QString& uuid, const Value& output)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidRunActionWithUUID, runner, uuid, output);
}

void KTWorkspace::workflowRunnerDidRunAction(KTRunner& runner, const std::shared_ptr<KTAction>& action)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidRunAction, runner, action);
}

void KTWorkspace::workflowRunnerWillRunConversion(KTRunner& runner, const std::shared_ptr<KTConversion>& conversion)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerWillRunConversion, runner, conversion);
}

void KTWorkspace::workflowRunnerDidRunConversion(KTRunner& runner, const std::shared_ptr<KTConversion>& conversion)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidRunConversion, runner, conversion);
}

bool KTWorkspace::answersActionOutputs() const
{
    const auto observer = m_observer.lock();
    // Without an observer the answer is false.
    return observer && observer->answersActionOutputs();
}

void KTWorkspace::workflowRunnerDidRun(KTRunner& runner)
{
    // Recorded before the observer is told, so that it can already read `output()` in its
    // callback.
    m_output = runner.workflow()->output();
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidRun, runner);
}

void KTWorkspace::workflowRunnerDidStop(KTRunner& runner)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidStop, runner);
}

void KTWorkspace::workflowRunnerDidError(KTRunner& runner, const Error& error)
{
    setError(error);
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidError, runner, error);
}

void KTWorkspace::workflowRunnerDidFinish(KTRunner& runner)
{
    tellObserver(&KTWorkflowRunnerDelegate::workflowRunnerDidFinish, runner);
}

// Kept for the caller only. Unlike an error of the running workflow, it is not passed on to the
// observer.
void KTWorkspace::workflowDidError(const Error& error)
{
    setError(error);
}

void KTWorkspace::stopWithError(const Error& error)
{
    setError(error);
}

void KTWorkspace::kestruneRunnerDied()
{
    // Cleared before completing, because completing frees the waiting thread to return and destroy
    // the object pointed to. A second report finds null and does nothing.
    if (Completion* exit = std::exchange(m_exit, nullptr))
        exit->complete();
}

} // namespace kestrune
