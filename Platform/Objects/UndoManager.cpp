/*
 * Collects inverses in an open step and puts it on a stack when the outermost group closes.
 * Undoing and redoing run a step's inverses inside such a group, so whatever they register becomes
 * a step on the opposite stack. Observers hear of it all through the one key "steps".
 */
#include "Platform/Objects/UndoManager.h"

#include "Platform/Objects/Value.h"

#include <QScopedValueRollback>

#include <ranges>

namespace kestrune {

namespace {

/// Stands for both stacks; every key that can be observed depends on it.
constexpr char StepsKey[] = "steps";

} // namespace

void UndoManager::registerUndo(std::function<void()> inverse)
{
    // With no group open, this one closes on return and makes a step of the single inverse.
    const Subscription group = beginGroup();
    m_openStep.inverses.push_back(std::move(inverse));
}

Subscription UndoManager::beginGroup()
{
    ++m_groupingLevel;
    return Subscription([this] { endGroup(); });
}

void UndoManager::endGroup()
{
    if (--m_groupingLevel > 0)
        return;

    Step step = std::exchange(m_openStep, {});
    if (step.inverses.empty())
        return;

    const auto change = changing(StepsKey);
    // Only a new edit clears the redo stack and takes a new serial. A replayed step keeps its own:
    // after edits 1 and 2, undoing gives position 1, redoing gives 2 again, and an edit after the
    // undo gives 3.
    if (m_state == State::Editing) {
        m_redoSteps.clear();
        step.serial = ++m_lastSerial;
    }
    (isUndoing() ? m_redoSteps : m_undoSteps).push_back(std::move(step));
}

void UndoManager::setActionName(const QString& name)
{
    if (m_groupingLevel > 0) {
        m_openStep.name = name;
    } else if (canUndo()) {
        const auto change = changing(StepsKey);
        m_undoSteps.back().name = name;
    }
}

QString UndoManager::undoActionName() const
{
    return canUndo() ? m_undoSteps.back().name : QString();
}

QString UndoManager::redoActionName() const
{
    return canRedo() ? m_redoSteps.back().name : QString();
}

void UndoManager::undo()
{
    replay(m_undoSteps, State::Undoing);
}

void UndoManager::redo()
{
    replay(m_redoSteps, State::Redoing);
}

void UndoManager::replay(std::vector<Step>& steps, State state)
{
    if (steps.empty() || m_groupingLevel > 0)
        return;

    // Locals die in reverse order: the group closes while m_state still names the replay, then the
    // state is restored, and observers are told last.
    const auto change = changing(StepsKey);
    const Step step = std::move(steps.back());
    steps.pop_back();

    const QScopedValueRollback replaying(m_state, state);
    const Subscription group = beginGroup();
    m_openStep.name = step.name;
    m_openStep.serial = step.serial;
    // The latest edit is taken back first, since it may build on earlier ones.
    for (const auto& inverse : step.inverses | std::views::reverse)
        inverse();
}

void UndoManager::removeAllActions()
{
    const auto change = changing(StepsKey);
    m_undoSteps.clear();
    m_redoSteps.clear();
    // An open group stays open but loses what it has gathered.
    m_openStep = {};
}

Value UndoManager::valueForKey(const QString& key) const
{
    if (key == u"canUndo")
        return canUndo();
    if (key == u"canRedo")
        return canRedo();
    if (key == u"undoActionName")
        return undoActionName();
    if (key == u"redoActionName")
        return redoActionName();
    if (key == u"position")
        return qint64(position());
    return {};
}

QList<KeyPath> UndoManager::keyPathsAffecting(const QString& key) const
{
    // "steps" depends on nothing, which ends the chain of dependencies.
    return key == StepsKey ? QList<KeyPath>() : QList<KeyPath> { StepsKey };
}

} // namespace kestrune
