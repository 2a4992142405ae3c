/*
 * Runs one action for a runner and carries its report and its end back to it. `attach` must come
 * first, since it sets the action, the runner and the workflow that the rest relies on and makes
 * the operation the action's delegate. `main` starts the action, a report goes straight to the
 * runner, and the end is posted to the main thread, where `didFinish` clears up after a cancelled
 * action.
 */
#include "Engine/Workflow/Running/KTRunActionOperation.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Workflow/Running/KTRunErrors.h"
#include "Engine/Workflow/Running/KTWorkflowRunner.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

void KTRunActionOperation::attach(std::shared_ptr<KTAction> action, std::shared_ptr<KTWorkflowRunner> runner)
{
    m_action = std::move(action);
    m_runner = std::move(runner);
    m_workflow = m_runner->workflow();
    m_action->_setDelegate(sharedFrom(this));
    // The stored handler holds a bare `this`, as a shared pointer would make the operation own
    // itself. The posted one holds a shared pointer and keeps it alive until `didFinish` has run.
    whenFinished([this] { MainThread::post([self = sharedFrom(this)] { self->didFinish(); }); });
}

KTRunActionOperation::~KTRunActionOperation()
{
    // These may be the last references, and an action owns widgets.
    if (!MainThread::isCurrent())
        MainThread::post([held = std::tuple(std::move(m_action), std::move(m_workflow), std::move(m_runner))] {});
}

std::shared_ptr<KTRunActionOperation> KTRunActionOperation::workingOn(const KTAction& action)
{
    const auto operation = std::dynamic_pointer_cast<KTRunActionOperation>(action._delegate());
    return operation && operation->m_isWorking && !operation->isFinished() ? operation : nullptr;
}

double KTRunActionOperation::duration() const
{
    // The default time point means not started, and gives 0.
    const TimePoint start = m_startTime;
    return start == TimePoint() ? 0 : std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void KTRunActionOperation::main()
{
    m_startTime = std::chrono::steady_clock::now();
    // Read before the run, which may change it; the test for a dismissed panel needs the earlier
    // value.
    const bool hadBeenRun = m_action->hasBeenRun();
    try {
        const bool didStart = m_runner->runAction(sharedFrom(this));
        // An action whose show-when-run panel is cancelled counts as run, stops the workflow and never reports.
        const bool wasDismissed = isCancelled() && m_action->showWhenRun() && !hadBeenRun && m_action->hasBeenRun();
        if (didStart && !wasDismissed)
            return;
    } catch (...) {
        // After a cancel the exception is dropped, since the run is already being stopped.
        if (!isCancelled())
            m_runner->stopWithError(KTRunExceptionError(*m_action, currentExceptionReason()));
    }
    finish();
}

void KTRunActionOperation::cancel()
{
    // Marked first, because the action may report from within its stop hook.
    Operation::cancel();
    logExceptions([this] { m_action->_stop(); });
}

void KTRunActionOperation::whenWoundDown(std::function<void()> handler)
{
    whenFinished([handler = std::move(handler)] { MainThread::post(handler); });
}

void KTRunActionOperation::didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary)
{
    // A report that arrives after the cancel, even from within the action's stop hook, is ignored
    // here.
    if (m_isWorking && !isCancelled())
        m_runner->operationDidReport(sharedFrom(this), errorFromErrorDictionary(errorDictionary, m_action));
}

bool KTRunActionOperation::keepReport(Error error)
{
    const std::lock_guard lock(m_reportMutex);
    // Only the first report counts. The flag stays set after `takeReport`, so a second one is
    // refused even when the first has been collected.
    if (std::exchange(m_hasReported, true))
        return false;
    m_report = std::move(error);
    return true;
}

std::optional<Error> KTRunActionOperation::takeReport()
{
    const std::lock_guard lock(m_reportMutex);
    // Empties the slot, so a report is handed out once. A report of success is still a value,
    // distinct from no report.
    return std::exchange(m_report, std::nullopt);
}

void KTRunActionOperation::didFinish()
{
    // The run has ended without this action, unless a later one has taken it over by now.
    if (isCancelled() && m_action->_delegate().get() == this) {
        m_action->_setDelegate({});
        m_action->setRuntimeParameters(std::nullopt);
        m_action->setOutput({});
    }
    // Reached however the operation ended, and after the clearing above, so the runner finds a
    // cancelled action already without output.
    m_runner->operationDidFinish(sharedFrom(this));
}

} // namespace kestrune
