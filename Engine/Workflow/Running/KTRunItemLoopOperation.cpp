#include "Engine/Workflow/Running/KTRunItemLoopOperation.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Workflow/Running/KTRunErrors.h"
#include "Platform/Objects/Exception.h"

namespace kestrune {

void KTRunItemLoopOperation::runTurns(const std::function<bool()>& shouldPause, const Notify& notify)
{
    m_turns.lastIndex = m_loop->index() - 1;
    for (qsizetype index = m_loop->index(); index < m_loop->count(); ++index) {
        if (isCancelled() || (index > m_loop->index() && shouldPause()))
            return;
        m_loop->setIndex(index);
        Value input = m_loop->itemAt(index);
        for (const auto& action : m_loop->actions()) {
            if (isCancelled() || action->isStopped())
                return;
            if (!runOne(action, input, notify))
                return;
            const Value output = action->output();
            input = output.isNil() || output.isEmpty() ? Value() : output;
        }
        m_turns.lastIndex = index;
    }
}

/// False when the turns are to end.
bool KTRunItemLoopOperation::runOne(const std::shared_ptr<KTAction>& action, const Value& input, const Notify& notify)
{
    {
        const std::lock_guard lock(m_mutex);
        m_currentAction = action;
        // The first action that starts a loop sees the list as the current data, as when the turns run one by one.
        if (std::exchange(m_hasRunOne, true))
            m_currentInput = input;
        m_actionInput = input;
        m_actionReport.reset();
    }
    notify(action, std::nullopt);
    if (action != this->action())
        action->_setDelegate(sharedFrom(this));
    std::optional<Error> report;
    try {
        action->runWithInputLoopParent(input, nullptr);
    } catch (...) {
        report = errorFromErrorDictionary(KTErrorDictionaryFromException(currentExceptionReason()), action);
    }
    {
        const std::lock_guard lock(m_mutex);
        if (!report)
            report = std::exchange(m_actionReport, std::nullopt);
    }
    // One that did not start, and so did not report, gives nothing to collect, as when it runs on its own.
    if (!report || isCancelled())
        return !isCancelled();
    notify(action, *report);
    // Collected even from one that failed, as when the turns run one by one.
    KTItemLoop::appendOutput(m_turns.outputs[action.get()], action->output());
    if (*report) {
        m_turns.error = *report;
        m_turns.failedAction = action;
        return false;
    }
    return true;
}

KTRunItemLoopOperation::Turns KTRunItemLoopOperation::takeTurns()
{
    return std::exchange(m_turns, {});
}

Value KTRunItemLoopOperation::currentInput() const
{
    const std::lock_guard lock(m_mutex);
    return m_currentInput;
}

Value KTRunItemLoopOperation::actionInput() const
{
    const std::lock_guard lock(m_mutex);
    return m_actionInput;
}

void KTRunItemLoopOperation::cancel()
{
    KTRunActionOperation::cancel();
    std::shared_ptr<KTAction> current;
    {
        const std::lock_guard lock(m_mutex);
        current = m_currentAction;
    }
    if (current && current != action())
        logExceptions([&] { current->_stop(); });
}

void KTRunItemLoopOperation::didFinishRunningWithErrorDictionary(const std::optional<Dictionary>& errorDictionary)
{
    const std::lock_guard lock(m_mutex);
    if (m_currentAction && !m_actionReport)
        m_actionReport = errorFromErrorDictionary(errorDictionary, m_currentAction);
}

} // namespace kestrune
