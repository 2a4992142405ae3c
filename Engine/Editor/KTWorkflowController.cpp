/*
 * Stands between a workflow, its view and a delegate, and passes the workflow's changes on to the
 * other two. An edit updates the view and then goes through `workflowWasModified`, which ignores
 * it during a run and otherwise clears the last run's outcome and tells the delegate. Adding,
 * removing or moving an action therefore stops the run first. Removing a variable may ask the
 * user, and registers an undo step that brings back both the variable and the settings that
 * changed with it. Work that is put off holds the controller weakly and checks that it still
 * applies.
 */
#include "Engine/Editor/KTWorkflowController.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/Running/KTRunner.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {

using Delegate = KTWorkflowControllerDelegate;
using View = KTWorkflowDisplay;

KTWorkflowController::~KTWorkflowController()
{
    // An exception that left a destructor would end the program, so one from `stop` is caught
    // here.
    logExceptions([this] { stop(); });
    if (View* view = std::exchange(m_workflowView, nullptr))
        view->setWorkflowController(nullptr);
}

// Binding

void KTWorkflowController::setWorkflow(const std::shared_ptr<KTWorkflow>& workflow)
{
    if (workflow == m_workflow)
        return;
    // Holds the controller through the calls to the delegate below, which might drop the last
    // other reference to it.
    const auto self = sharedFrom(this);
    const auto change = changing("workflow");
    // Has to come before the swap, while `m_workflow` is still the one that the run belongs to.
    stop();

    if (const auto old = m_workflow) {
        tellDelegate(&Delegate::workflowControllerDidRemoveWorkflow, old);
        // Another controller may have taken over the old workflow by now, and its link must stay.
        if (old->workflowController() == self)
            old->setWorkflowController({});
        // The observer captures a bare `this` and would go on announcing for a workflow that is no
        // longer bound.
        m_canRunObservation.cancel();
    }
    m_workflow = workflow;
    // Lets the first edit of the new workflow reset it, even if the old one was edited in this
    // same turn.
    m_isRunForgotten = false;
    if (workflow) {
        workflow->setWorkflowController(self);
        tellDelegate(&Delegate::workflowControllerDidAddWorkflow, workflow);
        m_canRunObservation = workflow->observe("canRun", [this](const Change&) { announceCanRun(); });
    }

    // A view that is bound meanwhile loads the workflow by itself.
    if (workflow && m_workflowView) {
        // Both pointers are checked again on arrival. If workflow A is set and then B in the same
        // turn, the call for A finds another workflow bound and does nothing, so the view loads
        // only B.
        MainThread::post([weakSelf = weakFrom(this), bound = std::weak_ptr(workflow)] {
            if (const auto self = weakSelf.lock(); self && self->isBoundTo(bound))
                self->tellView(&View::loadWorkflow, self->workflow());
        });
    }
}

bool KTWorkflowController::isBoundTo(const std::weak_ptr<KTWorkflow>& workflow) const
{
    // Without the first test, a controller with no workflow would count as bound to one that has
    // died, since both pointers are then null.
    return m_workflow && m_workflow == workflow.lock();
}

void KTWorkflowController::setWorkflowView(KTWorkflowDisplay* view)
{
    if (view == m_workflowView)
        return;
    // The member already holds the new view when the old one is told to let go, so a call back
    // from the old view finds its successor here.
    if (View* old = std::exchange(m_workflowView, view))
        old->setWorkflowController(nullptr);
    tellView(&View::setWorkflowController, sharedFrom(this));
}

KTWorkflowWindow* KTWorkflowController::window() const
{
    return m_workflowView ? m_workflowView->workflowWindow() : nullptr;
}

QString KTWorkflowController::UUID() const
{
    return m_workflow ? m_workflow->UUID() : QString();
}

std::shared_ptr<UndoManager> KTWorkflowController::_undoManager() const
{
    return m_delegate ? m_delegate->documentUndoManager() : nullptr;
}

Value KTWorkflowController::valueForKey(const QString& key) const
{
    if (key == "canRun")
        return canRun();
    if (key == "running")
        return isRunning();
    if (key == "paused")
        return isPaused();
    return key == "workflow" ? m_workflow : Value();
}

// `canRun` is listed for both run states, so announcing it covers "running" and "paused" too, and
// a change of workflow in turn covers `canRun`.
QList<KeyPath> KTWorkflowController::keyPathsAffecting(const QString& key) const
{
    if (key == "running" || key == "paused")
        return { "canRun" };
    return key == "canRun" ? QList<KeyPath> { "workflow" } : QList<KeyPath>();
}

void KTWorkflowController::announceCanRun()
{
    // Changes nothing itself: the guard's beginning and end are the announcement.
    const auto change = changing("canRun");
}

// The workflow's changes

void KTWorkflowController::workflowWillAddAction(const ActionRef& action)
{
    if (m_workflowView)
        action->view();
}

// If an edit in this turn has already reset the workflow, `workflowWasModified` will not do so
// again, and the new action must be reset by itself. Of 50 actions added in one turn with no run
// going on, the first causes one reset of the whole workflow, and the other 49 are reset singly.
void KTWorkflowController::workflowDidAddAction(const ActionRef& action)
{
    stopIfRunning();
    // One that comes back through undo still has the outcome of its last run.
    if (m_isRunForgotten)
        logExceptions([&] { action->_reset(); });
    tellView(&View::addAction, action);
    workflowWasModified();
}

void KTWorkflowController::workflowDidRemoveAction(const ActionRef& action)
{
    // Precedes the report below, which would be ignored while the run is still on.
    stopIfRunning();
    tellView(&View::removeAction, action);
    workflowWasModified();
}

void KTWorkflowController::workflowDidMoveAction(const ActionRef&, qsizetype from, qsizetype to)
{
    stopIfRunning();
    tellView(&View::moveActionAtIndex, from, to);
    workflowWasModified();
}

void KTWorkflowController::actionWasModified(const ActionRef& action)
{
    tellView(&View::actionViewWasModified, action);
    workflowWasModified();
}

void KTWorkflowController::actionWasRenamed(const ActionRef& action)
{
    tellView(&View::actionViewWasRenamed, action);
    workflowWasModified();
}

void KTWorkflowController::actionDidChangeConnections(const ActionRef& action)
{
    tellView(&View::actionViewDidChangeConnections, action);
    workflowWasModified();
}

void KTWorkflowController::actionDidChangeInputType(const ActionRef& action)
{
    tellView(&View::actionViewDidChangeInput, action);
    workflowWasModified();
    // Goes out even during a run, when the line above has ignored the edit.
    postActionViewSelected(action);
}

void KTWorkflowController::actionDidChangeOutputType(const ActionRef& action)
{
    tellView(&View::actionViewDidChangeOutput, action);
    workflowWasModified();
    postActionViewSelected(action);
}

void KTWorkflowController::workflowWasModified()
{
    if (!m_workflow || isRunning() || isPaused())
        return;
    // Comes before the delegate hears of the edit, so that it finds the old run's outcome already
    // cleared.
    forgetRunAfterEdit();
    tellDelegate(&Delegate::workflowControllerWorkflowWasModified, workflow());
}

// An edit of many actions is reported for each of them, and resetting all of them each time would take quadratic time.
void KTWorkflowController::forgetRunAfterEdit()
{
    // The flag is set before the reset below. A change reported back in the middle of that finds
    // it set and does not start another reset.
    if (std::exchange(m_isRunForgotten, true))
        return;
    MainThread::post([weakSelf = weakFrom(this)] {
        if (const auto self = weakSelf.lock())
            self->m_isRunForgotten = false;
    });
    m_workflow->reset();
    tellView(&View::reset);
}

// A paused run too: it holds its place by an action that may be gone, and has not prepared one that is new.
void KTWorkflowController::stopIfRunning()
{
    if (isRunning() || isPaused())
        stop();
    // A run that is still on after `stop` ends later, and the `workflowWasModified` that follows
    // ignores the edit, so the flag keeps it to be reported. If the run ended at once, or there
    // was none, the flag is cleared and the edit is reported directly.
    m_isModificationPending = isRunning() || isPaused();
}

void KTWorkflowController::postActionViewSelected(const ActionRef& action)
{
    NotificationCenter::post(KTActionViewSelectedNotification, action, { { "WorkflowController", sharedFrom(this) } });
}

void KTWorkflowController::_clearHeaderView()
{
    tellView(&View::_clearHeaderView);
}

void KTWorkflowController::_updateHeaderView()
{
    tellView(&View::_updateHeaderView);
}

void KTWorkflowController::workflowViewSelectionDidChange(KTWorkflowDisplay& view)
{
    if (m_delegate)
        m_delegate->workflowViewSelectionDidChange(view);
}

// Variables

KTWorkflowController::VariableRef KTWorkflowController::addVariable(const VariableRef& variable)
{
    // The result may be another object than the argument, so callers should go on with the result.
    return m_workflow && variable ? m_workflow->addVariable(variable) : nullptr;
}

void KTWorkflowController::removeVariable(const VariableRef& variable)
{
    // With no window to ask in, or once the user has turned the question off, the removal happens
    // at once.
    if (!variable || !window() || UserDefaults::standard().value(KTSuppressWarningForVariableRemoval).toBool())
        return _reallyRemoveVariable(variable);

    const KTAlert alert {
        .message = KTLocalized(
            "Are you sure you want to remove the variable \\U201C%@\\U201D from your workflow?", variable->name()),
        .informativeText = KTLocalized("This variable will be removed from all actions in the workflow. Removing this "
                                       "variable cannot be undone."),
        .defaultButton = KTLocalized("Remove"),
        .alternateButton = KTLocalized("Cancel"),
        .showsSuppressionButton = true,
        .suppressionTitle = KTLocalized("Do not ask me again"),
    };
    window()->beginAlert(alert, [weakSelf = weakFrom(this), variable](KTAlert::Answer answer) {
        if (answer.button != KTAlert::Button::Default)
            return;
        // Reached only after the user has confirmed: ticking the box and then cancelling is not
        // remembered.
        if (answer.isSuppressionChecked) {
            UserDefaults::standard().set(KTSuppressWarningForVariableRemoval, true);
            UserDefaults::standard().synchronize();
        }
        // The workflow may have changed while the alert was open, which `_reallyRemoveVariable`
        // allows for by checking again that it contains the variable.
        if (const auto self = weakSelf.lock())
            self->_reallyRemoveVariable(variable);
    });
}

namespace {

/// What an action keeps of its settings, as it was at one moment.
struct ActionSettings {
    // Weak, so that a step on the undo stack does not keep a removed action alive.
    std::weak_ptr<KTAction> action;
    Dictionary parameters;
    Dictionary properties;

    static QList<ActionSettings> of(const KTWorkflow& workflow)
    {
        QList<ActionSettings> all;
        // Deep copies, since later edits of the action must not reach into the snapshot.
        for (const auto& action : workflow.actions())
            all.append({ action, action->parameters().deepCopy(), action->parameterProperties().deepCopy() });
        return all;
    }
};

/// Puts back, of each action, the settings that changed from `before` to `after` and have not changed since.
void restoreSettings(const QList<ActionSettings>& before, const QList<ActionSettings>& after)
{
    for (qsizetype index = 0; index < std::min(before.size(), after.size()); ++index) {
        const auto action = before[index].action.lock();
        // The two snapshots are matched by index, so a pair that does not name the same living
        // action is passed over.
        if (!action || action != after[index].action.lock())
            continue;
        const Dictionary parameters = action->parameters().deepCopy();
        const Dictionary properties = action->parameterProperties().deepCopy();
        bool isChanged = false;
        const auto restore = [&](Dictionary current, const Dictionary& was, const Dictionary& became) {
            for (const QString& key : was.keys()) {
                // If the removal turned a setting from "A" to "", it becomes "A" again only while
                // it is still "". Had the user entered "B" since, "B" stays.
                if (was[key] != became[key] && current[key] == became[key]) {
                    current.set(key, was[key].deepCopy());
                    isChanged = true;
                }
            }
        };
        restore(parameters, before[index].parameters, after[index].parameters);
        restore(properties, before[index].properties, after[index].properties);
        if (!isChanged)
            continue;
        // Both dictionaries are in place before the action is told, so it never updates itself
        // from half of the old settings.
        action->setParameterProperties(properties);
        action->setParameters(parameters);
        action->_parametersUpdated();
    }
}

} // namespace

void KTWorkflowController::_reallyRemoveVariable(const VariableRef& variable)
{
    if (!m_workflow || !variable || !m_workflow->containsVariable(variable))
        return;
    // Keeps the workflow alive, and the same one in use, whatever the calls below set off.
    const auto workflow = m_workflow;
    // Has to be read before the removal, after which the variable has no index.
    const qsizetype place = workflow->variables().indexOf(variable);
    // The controls that showed the variable let go of it as it goes.
    const QList<ActionSettings> before = ActionSettings::of(*workflow);
    // Nothing else may come between the two snapshots, or undo would take that change for a result
    // of the removal.
    workflow->removeVariable(variable);
    const QList<ActionSettings> after = ActionSettings::of(*workflow);

    const auto undoManager = _undoManager();
    if (!undoManager)
        return;
    // The step owns the variable, which nothing else may hold after the removal, but refers to the
    // controller and the workflow weakly.
    undoManager->registerUndo(
        [weakSelf = weakFrom(this), bound = std::weak_ptr(workflow), variable, place, before, after] {
            const auto self = weakSelf.lock();
            const auto workflow = bound.lock();
            if (!self || !workflow || workflow->containsVariable(variable))
                return;
            // Another variable may have taken the name or the UUID in the meantime. Undo then
            // leaves the workflow as it is.
            if (workflow->variableWithName(variable->name()) || workflow->containsVariableWithUUID(variable->UUID()))
                return;
            // The very variable, which the steps before this one refer to, rather than the copy that adding makes.
            auto variables = workflow->variables();
            // The list may have become shorter: a variable from index 3 goes to the end, index 2,
            // when only two are left.
            variables.insert(std::min(place, variables.size()), variable);
            workflow->setVariables(variables);
            workflow->updateVariableChildren();
            NotificationCenter::post(KTWorkflowDidAddVariableNotification,
                Dictionary { { "variable", variable }, { "workflow", workflow } });
            workflow->variableWasEdited(variable);
            // Comes last, because the restored settings may refer to the variable, which must be
            // back in the workflow by then.
            restoreSettings(before, after);
            // Redo removes it again.
            if (const auto undoManager = self->_undoManager()) {
                // Redo works on whatever workflow the controller has, hence the test that it is
                // still the same one. The removal takes new snapshots and registers its own undo
                // step, so the two can alternate.
                undoManager->registerUndo([weakSelf, bound, variable] {
                    if (const auto self = weakSelf.lock(); self && self->isBoundTo(bound))
                        self->_reallyRemoveVariable(variable);
                });
            }
        });
    undoManager->setActionName(KTLocalized("Remove Variable"));
}

bool KTWorkflowController::workflowWouldAddVariable(const VariableRef& variable) const
{
    return m_workflow && m_workflow->wouldAddVariable(variable);
}

Dictionary KTWorkflowController::workflowShouldAddVariablesWithPropertyLists(const Array& propertyLists)
{
    if (!m_workflow || propertyLists.isEmpty())
        return {};
    return m_workflow->loadVariablesFromCustomAction(propertyLists);
}

void KTWorkflowController::workflowDidAddVariable(const VariableRef& variable)
{
    // Called directly because `tellDelegate` would pass the controller as the first argument, and
    // this method takes the workflow there.
    if (m_delegate)
        m_delegate->workflowDidAddVariable(workflow(), variable);
}

void KTWorkflowController::showVariablesView()
{
    if (m_delegate)
        m_delegate->showVariablesView();
}

} // namespace kestrune
