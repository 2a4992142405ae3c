// The connectors of a KTWorkflow. Only the first input point and the first output point of an action take part.

#include "Engine/Workflow/KTWorkflow.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/KTActionConnector.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Workflow/KTConnectorEvaluator.h"
#include "Engine/Workflow/KTWorkflowPresenter.h"
#include "Platform/System/MainThread.h"

namespace kestrune {

namespace {

/// The actions at the other ends of the points' connectors.
KTWorkflow::Actions actionsAcross(const KTConnectionPointList& points)
{
    // The list follows the order of the points and may hold an action twice if two points lead to
    // it.
    KTWorkflow::Actions actions;
    for (const auto& point : points) {
        const auto connector = point->connector();
        if (!connector)
            continue;
        // Point A is the output a connector leaves from and point B the input it enters, so the
        // far end of an input point is A and that of an output point is B. A connector may lack
        // one end, hence the null test.
        if (const auto other = point->isInputPoint() ? connector->pointA() : connector->pointB();
            other && other->action())
            actions.append(other->action());
    }
    return actions;
}

/// A point's UUID is that of its action.
std::shared_ptr<KTAction> withUUID(const KTWorkflow::Actions& actions, const QString& uuid)
{
    const auto found = std::ranges::find(actions, uuid, &KTAction::UUID);
    return found == actions.end() ? nullptr : *found;
}

// Takes the connectors off the points and out of the list, then resets the points. The runtime
// links, which can run past disabled actions, are cleared from both ends first, so that neither
// end goes on pointing at a connector that is gone.
void disconnectPoints(const KTConnectionPointList& points, IndexedList<KTActionConnector>& connectors)
{
    for (const auto& point : points) {
        // A connector further up may reach this point past disabled actions.
        if (const auto skipping = point->runtimeConnector(); skipping && skipping->_runtimePointB() == point)
            skipping->setRuntimePointB(nullptr);

        if (const auto connector = point->connector()) {
            // The point reached may already belong to another connector's runtime link, which has
            // to stay.
            if (const auto reached = connector->_runtimePointB(); reached && reached->runtimeConnector() == connector)
                reached->setRuntimeConnector(nullptr);
            // The local shared pointer keeps the connector alive while it leaves its points and
            // the list.
            connector->disconnect();
            connectors.removeUnordered(connector.get());
        }
        point->resetToDefault();
    }
}

} // namespace

KTWorkflow::Connectors KTWorkflow::connectors() const
{
    return m_connectors.items();
}

void KTWorkflow::setConnectors(const Connectors& connectors)
{
    m_connectors.assign(connectors);
}

/// Joins two actions without evaluating anything. False when there was nothing to do.
bool KTWorkflow::link(const std::shared_ptr<KTAction>& source, const std::shared_ptr<KTAction>& target)
{
    // connectRange passes null for the missing neighbour at either end of the chain, since
    // m_actions gives null for an index outside it.
    if (!source || !target)
        return false;

    const auto output = source->outputConnectionPoints().value(0);
    const auto input = target->inputConnectionPoints().value(0);
    // A shared connector means the two are already joined, so it is kept and neither action is
    // reported as modified. The test for null matters: two free points would otherwise compare
    // equal and count as joined.
    if (output && input && output->connector() && output->connector() == input->connector())
        return false;

    // The source may still lead to another action and the target may still be fed by one. Dropping
    // both connectors first is also what cuts the old link between two neighbours when an action
    // is put between them.
    removeOutputConnectionsForAction(source);
    removeInputConnectionsForAction(target);
    // A connector is removed by way of its points, so one without any would stay for good.
    if (output || input) {
        const auto connector = std::make_shared<KTActionConnector>();
        connector->setPointA(output);
        connector->setPointB(input);
        m_connectors.insert(m_connectors.size(), { connector });
    }
    return true;
}

/// Connects the actions in the range to each other and to those around it. An empty range is a gap to close.
void KTWorkflow::connectRange(Range range)
{
    // Each index stands for the join between it and the action before it, and both ends of the
    // range count. The range {2, 1} joins 1 to 2 and 2 to 3, while {2, 0} joins only 1 to 2.
    Actions modified;
    for (qsizetype index = range.location; index <= range.end(); ++index) {
        if (link(m_actions[index - 1], m_actions[index]))
            modified << m_actions[index - 1] << m_actions[index];
    }
    // Evaluation waits until the links are in place, because it may follow a type past the end of
    // the range. For {2, 1} it covers the connectors leaving actions 1 and 2.
    evaluateConnections(range.location - 1, range.end() - 1);
    for (const auto& action : std::as_const(modified))
        tellController(&KTWorkflowPresenter::actionWasModified, action);
}

/// Evaluates the connectors that leave the actions from `first` to `last`, and those that depend on them: the one that
/// skips a disabled `first`, and those of the actions after `last` that only pass its type on.
void KTWorkflow::evaluateConnections(qsizetype first, qsizetype last)
{
    // Adding one makes the search include `first` itself. If `first` is disabled, this finds the
    // enabled action before it, whose connector has to skip it.
    const auto upstream = lastEnabledActionBeforeIndex(first + 1);
    // A range at the top of the chain gives a `first` of -1, so with no enabled action upstream
    // the walk starts at 0.
    const qsizetype start = upstream ? indexOfAction(upstream.get()) : std::max<qsizetype>(first, 0);
    KTConnectorEvaluator evaluator(*this, start);

    // With nothing enabled upstream, the first enabled action met is the first of the whole
    // workflow. No action feeds it, so its input points go back to their default type.
    bool isFirstEnabled = !upstream;
    // The walk ends at the null that follows the last action, unless an action with a type of its
    // own stops it sooner.
    for (qsizetype index = start; const auto action = m_actions[index]; ++index) {
        if (action->isDisabled())
            continue;
        if (std::exchange(isFirstEnabled, false)) {
            for (const auto& point : action->inputConnectionPoints())
                KTConnectorEvaluator::showDefaultType(*point);
        }
        // Past `last`, only a generic output can change with what comes before it. With `last` at
        // 1, action 2 disabled, 3 generic and 4 not, the outputs of 1 and 3 are evaluated and the
        // walk stops at 4.
        if (index > last && !action->hasGenericOutputType())
            break;
        evaluator.evaluateOutputOf(action);
    }
}

void KTWorkflow::connectAction(const std::shared_ptr<KTAction>& source, const std::shared_ptr<KTAction>& target)
{
    if (!link(source, target))
        return;
    // Without an output point on the source there is no connector to evaluate from, but both
    // actions are still reported.
    if (const auto output = source->outputConnectionPoints().value(0))
        evaluateConnectionForActionConnector(output->connector());
    tellController(&KTWorkflowPresenter::actionWasModified, source);
    tellController(&KTWorkflowPresenter::actionWasModified, target);
}

void KTWorkflow::connectActionToFollowing(const std::shared_ptr<KTAction>& action)
{
    // The last action has null after it, which link() turns down, so nothing happens there.
    if (const qsizetype index = indexOfAction(action.get()); index >= 0)
        connectAction(action, m_actions[index + 1]);
}

void KTWorkflow::evaluateConnectionForActionConnector(const std::shared_ptr<KTActionConnector>& connector)
{
    const auto source = connector && connector->pointA() ? connector->pointA()->action() : nullptr;
    // A source in the chain is evaluated by index, so that later actions passing its type on are
    // updated too. One outside the chain has no such followers, and only its own output is
    // evaluated.
    if (const qsizetype index = indexOfAction(source.get()); index >= 0)
        evaluateConnections(index, index);
    else if (source)
        KTConnectorEvaluator(*this, 0).evaluateOutputOf(source);
}

void KTWorkflow::displayInheritedTypesForAction(std::shared_ptr<KTAction> action, std::shared_ptr<KTAction> source)
{
    // Each round hands the source's output types to the action, then moves one step down the
    // chain. It goes on only while the action's output and the next action's input are both
    // generic, since a fixed type on either side stops the inheritance.
    while (action && source) {
        if (const auto output = source->outputConnectionPoints().value(0))
            KTConnectorEvaluator::inheritTypes(*action, *output);

        const qsizetype index = indexOfAction(action.get());
        const auto next = index < 0 ? nullptr : m_actions[index + 1];
        if (!action->hasGenericOutputType() || !next || !next->hasGenericInputType())
            return;
        // The action just handled becomes the source, and its follower takes its place.
        source = std::exchange(action, next);
    }
}

void KTWorkflow::removeInputConnectionsForAction(const std::shared_ptr<KTAction>& action)
{
    if (action)
        disconnectPoints(action->inputConnectionPoints(), m_connectors);
}

void KTWorkflow::removeOutputConnectionsForAction(const std::shared_ptr<KTAction>& action)
{
    if (action)
        disconnectPoints(action->outputConnectionPoints(), m_connectors);
}

void KTWorkflow::removeConnectionsForAction(const std::shared_ptr<KTAction>& action)
{
    removeInputConnectionsForAction(action);
    removeOutputConnectionsForAction(action);
}

// Returns the actions that feed this one, not the connectors themselves.
KTWorkflow::Actions KTWorkflow::connectorsToAction(const std::shared_ptr<KTAction>& action) const
{
    return action ? actionsAcross(action->inputConnectionPoints()) : Actions();
}

KTWorkflow::Actions KTWorkflow::connectorsFromAction(const std::shared_ptr<KTAction>& action) const
{
    return action ? actionsAcross(action->outputConnectionPoints()) : Actions();
}

std::shared_ptr<KTAction> KTWorkflow::connectorToAction(
    const std::shared_ptr<KTAction>& action, const QString& uuid) const
{
    return withUUID(connectorsToAction(action), uuid);
}

std::shared_ptr<KTAction> KTWorkflow::connectorFromAction(
    const std::shared_ptr<KTAction>& action, const QString& uuid) const
{
    return withUUID(connectorsFromAction(action), uuid);
}

// Looks for the text anywhere in the type, so it matches whatever stands before or after it.
bool KTWorkflow::isGenericType(const QString& type)
{
    return type.contains(u"item-object");
}

void KTWorkflow::actionDidChangeInputType(const std::shared_ptr<KTAction>& action)
{
    // The lambda holds its captures by reference and so relies on the call returning only after it
    // has run.
    MainThread::run([&] { actionDidChangeType(action, true); });
}

void KTWorkflow::actionDidChangeOutputType(const std::shared_ptr<KTAction>& action)
{
    MainThread::run([&] { actionDidChangeType(action, false); });
}

void KTWorkflow::actionDidChangeType(const std::shared_ptr<KTAction>& action, bool isInput)
{
    const qsizetype index = indexOfAction(action.get());
    // The first action has no action before it to be joined to again.
    if (index < 0 || (isInput && index == 0))
        return;

    {
        const auto change = changingCanRun();
        // The old connector has to go first, or link() would find it at both ends and leave it as
        // it was.
        disconnectPoints(isInput ? action->inputConnectionPoints() : action->outputConnectionPoints(), m_connectors);
        // An empty range at the index mends the join before the action, and one at index + 1 the
        // join after it.
        connectRange({ isInput ? index : index + 1, 0 });
        tellController(
            isInput ? &KTWorkflowPresenter::actionDidChangeInputType : &KTWorkflowPresenter::actionDidChangeOutputType,
            action);
    }
    // A change of type during a run does not count as an edit of the action. The block above has
    // ended by now, so `change` is already released.
    if (const auto controller = workflowController(); !controller || !controller->isRunnerRunning())
        actionWasModified(action);
}

void KTWorkflow::actionDidChangeEnabledState(const std::shared_ptr<KTAction>& action)
{
    if (!action)
        return;
    MainThread::run([&] {
        // The neighbours are normally linked already, so what counts here is evaluating again
        // around the action, which its neighbours' connectors now skip or stop skipping.
        if (const auto change = changingCanRun(); m_actions.contains(action.get()))
            connectRange({ indexOfAction(action.get()), 1 });
        actionWasModified(action);
    });
}

void KTWorkflow::actionDidChangeIgnoringInput(const std::shared_ptr<KTAction>& action)
{
    MainThread::run([&] {
        const auto change = changingCanRun();
        // A pass-through action at the top hands on the header's type only while it takes its input.
        evaluateConnections(Range::notFound, Range::notFound);
        setHasUnsavedChanges(true);
        tellController(&KTWorkflowPresenter::actionDidChangeInputType, action);
    });
}

} // namespace kestrune
