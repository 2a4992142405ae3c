// Inserting, removing and moving the actions of a KTWorkflow, with undo.

#include "Engine/Workflow/KTWorkflow.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflowPresenter.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/Log.h"

#include <QSet>

#include <ranges>

namespace kestrune {

namespace {

/// What is redone keeps the name of the edit, not that of its inverse.
void nameEdit(UndoManager& undoManager, const QString& name)
{
    // Undoing "Add Action" calls removeAction, which registers an edit named "Remove Action".
    // Without this test that name would replace the one the user knows.
    if (!undoManager.isUndoing() && !undoManager.isRedoing())
        undoManager.setActionName(KTLocalized(name));
}

// Compares by identity and keeps the first of each in the given order. A null counts as an entry
// and is left for the caller to refuse.
KTWorkflow::Actions withoutRepeats(const KTWorkflow::Actions& actions)
{
    QSet<const KTAction*> seen;
    KTWorkflow::Actions distinct;
    for (auto& action : actions) {
        if (!seen.contains(action.get()))
            distinct.append(action);
        seen.insert(action.get());
    }
    return distinct;
}

} // namespace

// The undo manager belongs to the controller, so edits to a workflow without one are not recorded.
std::shared_ptr<UndoManager> KTWorkflow::_undoManager() const
{
    const auto controller = workflowController();
    return controller ? controller->_undoManager() : nullptr;
}

void KTWorkflow::registerUndo(const QString& name, std::function<void(KTWorkflow&)> inverse)
{
    const auto undoManager = _undoManager();
    if (!undoManager)
        return;
    // The weak reference keeps the undo stack from holding the workflow alive. The inverses do
    // hold their actions, so a removed action lives on for as long as it can be brought back.
    undoManager->registerUndo([weakSelf = weakFrom(this), inverse = std::move(inverse)] {
        if (const auto self = weakSelf.lock())
            inverse(*self);
    });
    nameEdit(*undoManager, name);
}

// The caller has to keep the result until its edits are done, as ending it names and closes the
// group.
Subscription KTWorkflow::beginUndoGroup(const QString& name)
{
    const auto undoManager = _undoManager();
    if (!undoManager)
        return {};
    // The name is given last, over those of the edits within.
    return Subscription([undoManager, name, group = std::make_shared<Subscription>(undoManager->beginGroup())] {
        nameEdit(*undoManager, name);
        group->cancel();
    });
}

bool KTWorkflow::checkInsertionIndex(qsizetype index) const
{
    // An index equal to the size is valid and means the end.
    const bool isValid = index >= 0 && index <= m_actions.size();
    if (!isValid)
        assertionFailure(formatString("Index %lu is off the end of the actions array", index));
    return isValid;
}

// Matches by UUID and then by isEqual, so an equal copy of a held action counts too, not just the
// same object. The actions passed must not be null.
bool KTWorkflow::holdsAnyOf(const Actions& actions) const
{
    // Reading every UUID would bring each action of a long list back from memory for nothing.
    if (m_actions.isEmpty())
        return false;
    // Looking actions up by UUID avoids comparing each new action with each held one.
    QHash<QString, std::shared_ptr<KTAction>> byUUID;
    for (const auto& action : actions)
        byUUID.insert(action->UUID(), action);

    bool holdsAny = false;
    for (const auto& held : m_actions) {
        if (const auto action = byUUID.value(held->UUID()); action && held->isEqual(*action)) {
            Log::message("contains \"%@\" at index %lu", action, indexOfAction(held.get()));
            holdsAny = true;
        }
    }
    return holdsAny;
}

// Prepares an action for the chain and has to come before connectRange, since link() can only join
// connection points that exist.
void KTWorkflow::adoptAction(const std::shared_ptr<KTAction>& action)
{
    action->setWorkflow(weakFrom(this));
    if (std::dynamic_pointer_cast<KTBundleAction>(action)) {
        KTActionRegistry::sharedActionRegistry().incrementUseCountForActionWithBundleIdenifier(
            action->bundleIdentifier());
    }
    // Points the action already has are kept, as when an undo puts it back.
    if (!action->hasInput() && action->acceptsInput())
        action->addInputConnectionPoint(KTConnectionPoint::inputConnectionPointWithAction(action));
    if (!action->hasOutput() && action->providesOutput())
        action->addOutputConnectionPoint(KTConnectionPoint::outputConnectionPointWithAction(action));
}

void KTWorkflow::insertAction(const std::shared_ptr<KTAction>& action, qsizetype index)
{
    // The checks come before the first change, so a refused action leaves the workflow and the
    // undo stack untouched.
    if (!requireParameter(action != nullptr, "action")
        || !requireParameter(!m_actions.contains(action.get()), "![self.actions containsObjectIdenticalTo:action]")
        || !checkInsertionIndex(index))
        return;

    const auto change = changingCanRun();
    // The inverse finds the action by identity and needs no index.
    registerUndo("Add Action", [action](KTWorkflow& workflow) { workflow.removeAction(action); });
    adoptAction(action);
    tellController(&KTWorkflowPresenter::workflowWillAddAction, action);
    m_actions.insert(index, { action });
    // Covers the joins on both sides. Inserted at 2, the action is linked to 1 and 3, and linking
    // it takes away the connector that ran between those two.
    connectRange({ index, 1 });
    finishAddingAction(action);
}

void KTWorkflow::insertActions(const Actions& actions, qsizetype index)
{
    const Actions added = withoutRepeats(actions);
    // A single action goes through insertAction, which gives the undo its singular name and
    // announces the action beforehand.
    if (added.size() <= 1) {
        if (!added.isEmpty())
            insertAction(added.first(), index);
        return;
    }
    // The null test has to come first, because holdsAnyOf reads the UUID of each action.
    if (!requireParameter(!added.contains(nullptr), "actions")
        || !requireParameter(!holdsAnyOf(added), "![self.actions containsAnyOf:actions]")
        || !checkInsertionIndex(index))
        return;

    const auto change = changingCanRun();
    registerUndo("Add Actions", [added](KTWorkflow& workflow) { workflow.removeActions(added); });
    for (const auto& action : added)
        adoptAction(action);
    m_actions.insert(index, added);
    // One pass links the new actions to each other and to their surroundings. Three actions at
    // index 2 make the joins 1-2, 2-3, 3-4 and 4-5.
    connectRange({ index, added.size() });
    for (const auto& action : added)
        finishAddingAction(action);
}

void KTWorkflow::addAction(const std::shared_ptr<KTAction>& action)
{
    insertAction(action, m_actions.size());
}

void KTWorkflow::addActions(const Actions& actions)
{
    insertActions(actions, m_actions.size());
}

std::shared_ptr<KTAction> KTWorkflow::_addActionWithBundleIdentifier(const QString& bundleIdentifier)
{
    const auto installed = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(bundleIdentifier);
    if (!installed)
        return nullptr;
    // The workflow gets a copy, so the registry's own action never joins a chain.
    auto action = installed->realAction()->copy();
    addAction(action);
    return action;
}

void KTWorkflow::finishAddingAction(const std::shared_ptr<KTAction>& action)
{
    if (!action)
        return;
    setHasUnsavedChanges(true);
    tellController(&KTWorkflowPresenter::workflowDidAddAction, action);
    // Observing begins once the action is in the chain and linked. _removeAction ends it before
    // taking the action out.
    registerObservingForAction(action);
}

void KTWorkflow::removeAction(const std::shared_ptr<KTAction>& action)
{
    // An action that is not in the chain gives a range that is not found, which
    // _removeActionsInRange ignores.
    _removeActionsInRange({ indexOfAction(action.get()), 1 });
}

void KTWorkflow::removeActions(const Actions& actions)
{
    if (actions.isEmpty() || m_actions.isEmpty())
        return;
    // One action from elsewhere refuses the whole call, so a removal is never left half done.
    if (!std::ranges::all_of(actions, [this](const auto& action) { return m_actions.contains(action.get()); })) {
        assertionFailure({});
        return;
    }

    const auto change = changingCanRun();
    const Subscription undoGroup = beginUndoGroup("Remove Actions");

    // Neighbours go together, so that the chain is mended once for each gap.
    Range run;
    // The loop walks a copy, in case the caller's list changes as actions are removed.
    for (const auto& action : Actions(actions)) {
        // Given actions 1, 2 and 4, the run grows to {1, 2} and is removed when 4 does not follow.
        // The index of 4 is looked up only after that and is now 2. A repeated action is no longer
        // found and gives an empty run.
        if (run.length > 0 && m_actions[run.end()] == action) {
            ++run.length;
        } else {
            _removeActionsInRange(run);
            const qsizetype index = indexOfAction(action.get());
            run = { index, index < 0 ? 0 : 1 };
        }
    }
    _removeActionsInRange(run);
}

void KTWorkflow::_removeActionsInRange(Range range)
{
    if (!range.isFound() || range.length == 0 || range.end() > m_actions.size())
        return;

    const auto change = changingCanRun();
    // Either neighbour is null when the range touches that end of the chain.
    const auto previous = m_actions[range.location - 1];
    const auto next = m_actions[range.end()];
    removeOutputConnectionsForAction(previous);
    removeInputConnectionsForAction(next);
    // sliced() makes a list of its own, so the removals do not disturb the loop.
    for (const auto& action : m_actions.items().sliced(range.location, range.length))
        _removeAction(action);

    connectRange({ range.location, 0 });
    // With two neighbours, connectRange has linked them and reported both. With just one there was
    // nothing to link, so the survivor is reported here.
    if (!previous != !next)
        tellController(&KTWorkflowPresenter::actionWasModified, previous ? previous : next);
}

void KTWorkflow::_removeAction(const std::shared_ptr<KTAction>& action)
{
    const qsizetype index = indexOfAction(action.get());
    if (index < 0)
        return;

    // The index is the one at the moment of removal. Taking two neighbours out at 1 records 1
    // twice, and undoing puts back the second and then the first, which restores their order.
    registerUndo("Remove Action", [action, index](KTWorkflow& workflow) { workflow.insertAction(action, index); });
    unregisterObservingForAction(action);
    m_actions.removeAt(index);
    removeConnectionsForAction(action);
    action->setWorkflow({});
    setHasUnsavedChanges(true);
    tellController(&KTWorkflowPresenter::workflowDidRemoveAction, action);
}

// `to` is the index the action has after the move, so it has to be an existing one, and the
// inverse is the same move with the two swapped.
void KTWorkflow::moveActionAtIndex(qsizetype from, qsizetype to)
{
    const auto action = m_actions[from];
    if (from == to || !action || !m_actions[to])
        return;

    const auto change = changingCanRun();
    registerUndo("Move Action", [from, to](KTWorkflow& workflow) { workflow.moveActionAtIndex(to, from); });
    setHasUnsavedChanges(true);

    // The action and the sides of its neighbours that face it are cut loose while the indexes
    // still hold.
    removeConnectionsForAction(action);
    removeOutputConnectionsForAction(m_actions[from - 1]);
    removeInputConnectionsForAction(m_actions[from + 1]);
    m_actions.removeAt(from);
    m_actions.insert(to, { action });
    connectRange({ to, 1 });
    // Closes the gap left behind. In A B C D E, moving 1 to 3 gives A C D B E, and the join at 1
    // links A to C. Moving 3 to 1 gives A D B C E, where the gap is at 4, between C and E.
    connectRange({ from < to ? from : from + 1, 0 });

    tellController(&KTWorkflowPresenter::workflowDidMoveAction, action, from, to);
}

void KTWorkflow::moveActions(const Actions& actions, qsizetype index)
{
    if (actions.isEmpty() || index < 0 || index > m_actions.size())
        return;

    if (actions.size() == 1) {
        const qsizetype from = indexOfAction(actions.first().get());
        // `index` is a gap in the list as it stands, while moveActionAtIndex wants the final
        // place. Moving action 1 to gap 4 ends at 3, because its own removal shifts the rest up.
        moveActionAtIndex(from, from >= index ? index : index - 1);
        return;
    }

    // The set sorts the indexes and drops repeats, so the actions keep their order in the chain
    // whatever order they were passed in.
    IndexSet sources;
    for (const auto& action : actions)
        sources.insert(indexOfAction(action.get()));
    if (!requireParameter(!sources.contains(Range::notFound), "actions"))
        return;

    IndexSet targets;
    // Sources ahead of the gap no longer count once they are lifted out. For sources 1 and 3 and
    // gap 5 the first target is 5 - 2 = 3, and the targets are 3 and 4.
    qsizetype target = index - std::distance(sources.begin(), sources.lower_bound(index));
    while (targets.size() < sources.size())
        targets.insert(target++);
    moveActionsAtIndexes(sources, targets);
}

void KTWorkflow::moveActionsAtIndexes(const IndexSet& sources, const IndexSet& targets)
{
    // The sets are sorted, so checking the first and last index covers those between.
    const auto isInList = [this](const IndexSet& indexes) {
        return !indexes.empty() && *indexes.begin() >= 0 && *indexes.rbegin() < m_actions.size();
    };
    if (sources.size() != targets.size() || !isInList(sources) || !isInList(targets))
        return;

    std::vector<std::pair<qsizetype, qsizetype>> moves;
    std::ranges::transform(
        sources, targets, std::back_inserter(moves), [](qsizetype from, qsizetype to) { return std::pair(from, to); });

    // In each direction the foremost action goes first, so that no move shifts another's source or target.
    const Subscription undoGroup = beginUndoGroup("Move Actions");
    // Moves towards the end run from the back. Taking 1 and 3 to 3 and 4 in A B C D E F moves D
    // first, giving A B C E D F, and then B, giving A C E B D F.
    for (const auto& [from, to] : moves | std::views::reverse) {
        if (from < to)
            moveActionAtIndex(from, to);
    }
    // Moves towards the start run from the front: 2 to 0 and then 4 to 1 turns A B C D E F into C
    // E A B D F. A pair with equal indexes needs no move in either loop.
    for (const auto& [from, to] : moves) {
        if (from > to)
            moveActionAtIndex(from, to);
    }
}

} // namespace kestrune
