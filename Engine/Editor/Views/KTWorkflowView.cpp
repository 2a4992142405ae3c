// How a KTWorkflowView keeps its boxes and its header in step with the workflow and the run.

#include "Engine/Editor/Views/KTWorkflowView.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/Header/KTHeaderViewController.h"
#include "Engine/Editor/Views/KTWidgetWindow.h"
#include "Engine/Variables/Views/KTVariablesEditorController.h"
#include "Engine/Variables/Views/KTVariablesEditorProxyController.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Log.h"

#include <QApplication>

namespace kestrune {

using DisplayState = KTActionView::DisplayState;

KTWorkflowView::KTWorkflowView(QWidget* parent) : QWidget(parent), m_window(std::make_unique<KTWidgetWindow>(*this))
{
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    m_updateTimer.setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, &KTWorkflowView::performPendingUpdates);
    // The selected boxes show whether the keyboard is in the workflow.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // Iterating over a const view of the set keeps Qt from detaching, and so copying, it.
        for (KTActionView* box : std::as_const(m_selection))
            box->update();
    });
}

KTWorkflowView::~KTWorkflowView()
{
    // The boxes go with the view, so none need wait for the event loop. A thousand deletions left queued would make
    // Qt go through the whole queue for each event posted meanwhile and for each box it then deletes.
    m_isClosing = true;
    // Cancelled rather than closed, because closing can be refused, and the shared presenter would
    // then go on showing an editor that this view owns.
    if (auto& presenter = KTVariablesEditorProxyController::sharedInstance(); presenter.view() == this)
        presenter.cancelDetailsWindow();
    // The controller may have been given another view since, and that binding must stay.
    if (const auto controller = workflowController(); controller && controller->workflowView() == this)
        controller->setWorkflowView(nullptr);
    // Done here while the members still exist: removing a box touches the selection and the lists,
    // and the boxes' deleter reads `m_isClosing`.
    removeAllActionViews();
    _clearHeaderView();
}

// Binding

void KTWorkflowView::setWorkflowController(const std::shared_ptr<KTWorkflowController>& controller)
{
    if (const auto old = workflowController(); old && old != controller && old->workflowView() == this)
        old->setWorkflowView(nullptr);
    m_controller = controller;
    // The controller calls back, and that call loads the workflow.
    if (controller && !controller->workflowView())
        return controller->setWorkflowView(this);
    // Reached in the controller's call back, when it already has a view, and for a null
    // controller, which empties this view.
    loadWorkflow(controller ? controller->workflow() : nullptr);
}

std::shared_ptr<KTWorkflow> KTWorkflowView::workflow() const
{
    return m_workflow.lock();
}

void KTWorkflowView::loadWorkflow(const std::shared_ptr<KTWorkflow>& workflow)
{
    // An edit of a variable of another workflow could no longer be committed anywhere.
    if (auto& presenter = KTVariablesEditorProxyController::sharedInstance();
        presenter.view() == this && workflow != this->workflow())
        presenter.cancelDetailsWindow();
    // When the same workflow is loaded again, the editor is only asked to close, so an edit with
    // changes can stay open.
    closeDetailsWindow();
    removeAllActionViews();
    _clearHeaderView();
    // Must be set before the header and the boxes are made, since both look the workflow up
    // through `workflow()`.
    m_workflow = workflow;
    if (!workflow)
        return;

    // The header comes before the boxes so that `restack` can put the first box under it.
    _updateHeaderView();
    for (const ActionRef& action : workflow->actions())
        _addAction(action);
    modified();
    workflow->opened();
    logExceptions([&] { workflow->parametersUpdated(); });
    // Comes last, so that nothing the steps above flagged leaves a freshly loaded workflow marked
    // as changed.
    workflow->setHasUnsavedChanges(false);
}

std::shared_ptr<UndoManager> KTWorkflowView::_undoManager() const
{
    const auto controller = workflowController();
    return controller ? controller->_undoManager() : nullptr;
}

KTWorkflowWindow* KTWorkflowView::workflowWindow()
{
    // A view that has no parent and is not visible offers no window to show alerts in.
    return parentWidget() || isVisible() ? m_window.get() : nullptr;
}

bool KTWorkflowView::showsControllersWorkflow() const
{
    const auto controller = workflowController();
    // Two missing workflows do not count as a match.
    return controller && workflow() && workflow() == controller->workflow();
}

bool KTWorkflowView::_isEditable() const
{
    const auto controller = workflowController();
    // `showsControllersWorkflow` is tested before the controller is used, because it is false when
    // there is no controller.
    return m_isEditable && showsControllersWorkflow() && !controller->isRunning() && !controller->isPaused();
}

// The boxes

KTWorkflowView::ActionViews KTWorkflowView::actionViews() const
{
    ActionViews boxes;
    for (const auto& box : m_boxes)
        boxes.append(box.get());
    return boxes;
}

KTActionView* KTWorkflowView::boxAt(qsizetype index) const
{
    // Callers rely on null for an index outside the list; `removeAllActionViews`, for one, stops
    // at index -1.
    return m_boxes[index].get();
}

KTActionView* KTWorkflowView::viewForAction(const ActionRef& action) const
{
    // Gives null for a null action or one without a box, so callers can pass on the result of a
    // search without testing it first.
    return m_boxesByAction.value(action.get());
}

qsizetype KTWorkflowView::indexOfSubview(const KTActionView* box) const
{
    return m_boxes.indexOf(box);
}

KTWorkflowView::Actions KTWorkflowView::actionsOf(const ActionViews& boxes)
{
    Actions actions;
    for (const KTActionView* box : boxes)
        actions.append(box->action());
    return actions;
}

void KTWorkflowView::addAction(const ActionRef& action)
{
    if (!showsControllersWorkflow())
        return;
    addActionWithoutOpening(action);
    try {
        // The box is already in place, and an action that throws here must not disturb the caller.
        action->_opened();
    } catch (...) {
        Log::message(
            "Error : -[KTWorkflowView addAction:%@] while calling _opened : %@", action, currentExceptionReason());
    }
}

void KTWorkflowView::addActionWithoutOpening(const ActionRef& action)
{
    if (!workflow())
        return;
    _addAction(action);
    modified();
}

void KTWorkflowView::addActions(const Actions& actions)
{
    if (!workflow())
        return;
    for (const ActionRef& action : actions)
        _addAction(action);
    modified();
    // A second pass, so that every action has had its turn at getting a box before the first one
    // is told that it is shown. Each call has its own `try`, so one failing action does not keep
    // the others from being told.
    for (const ActionRef& action : actions) {
        try {
            action->_opened();
        } catch (...) {
            Log::message(
                "Error : -[KTWorkflowView addActions:%@] while calling _opened : %@", action, currentExceptionReason());
        }
    }
}

void KTWorkflowView::redisplayAction(const ActionRef& action)
{
    if (KTActionView* box = viewForAction(action))
        box->update();
}

void KTWorkflowView::invalidateActionView(const ActionRef& action)
{
    if (KTActionView* box = viewForAction(action)) {
        box->updateGeometry();
        invalidateActionLayout();
        box->update();
    }
}

void KTWorkflowView::_addAction(const ActionRef& action)
{
    // A failure ends here, so a loop over many actions goes on with the next. If only
    // `_parametersUpdated` throws, the box stays.
    try {
        insertBox(action);
        action->_parametersUpdated();
    } catch (...) {
        Log::message("Error : -[KTWorkflowView _addAction:%@] : %@", action, currentExceptionReason());
    }
}

void KTWorkflowView::insertBox(const ActionRef& action)
{
    // The workflow may already hold actions whose boxes are still to come, so the place is limited
    // to the end of the list: the action at index 4 becomes box 2 while only two boxes exist. A
    // negative index passes through `std::min` and is turned away below, as is an action that
    // already has a box.
    const qsizetype index = std::min(workflow()->indexOfAction(action.get()), m_boxes.size());
    if (index < 0 || viewForAction(action))
        return;

    auto* box = new KTActionView(action, this);
    // `m_isClosing` is read when the last reference to the box goes, not when the box is made.
    const auto release = [this](KTActionView* removed) {
        if (m_isClosing)
            delete removed;
        else
            removed->deleteLater();
    };
    m_boxes.insert(index, { std::shared_ptr<KTActionView>(box, release) });
    m_boxesByAction.insert(action.get(), box);
    restack(index);
    invalidateActionLayout();
    selectAndFocus(box);
    // The nearest enabled box above now has a new neighbour, which can change how it connects.
    refreshEnabledBoxBefore(index);
}

// A box lies in front of those below it, so that its tab is drawn over the notch of the next.
void KTWorkflowView::restack(qsizetype index)
{
    // `stackUnder` puts the box directly behind the one above, and so still in front of those
    // further down; one call is enough. For the first box the header takes the part of the box
    // above, and without a header the box goes to the very front.
    if (QWidget* above = index > 0 ? boxAt(index - 1) : headerView())
        boxAt(index)->stackUnder(above);
    else
        boxAt(index)->raise();
}

void KTWorkflowView::removeAction(const ActionRef& action)
{
    KTActionView* box = viewForAction(action);
    if (!box)
        return;
    // The index and the selection state are read first, because the box has neither once it is
    // removed.
    const qsizetype index = indexOfSubview(box);
    const bool wasSelected = m_selection.contains(box);
    removeActionView(box);
    refreshEnabledBoxBefore(index);

    // The box that moved up into the gap is selected: after removing box 1 of four, that is the
    // former box 2. Once no box is left there is nothing to select, and since `deselectActionView`
    // tells nobody, the change is reported here.
    if (!m_boxes.isEmpty())
        selectNextActionAfterIndex(index);
    else if (wasSelected)
        reportSelectionChange();
}

void KTWorkflowView::removeActionView(KTActionView* box)
{
    const ActionRef action = box->action();
    const qsizetype index = indexOfSubview(box);
    // The box goes on the way out of here: a closing view deletes it while what this touched of it is still in the
    // cache, and another queues its deletion after that of the action's settings view, which then goes first. Were the
    // box first, Qt would search the whole queue for that pending deletion when it deletes the box's children.
    const auto removed = m_boxes.items().at(index);
    // Or Qt would hand the keyboard to whichever control comes next.
    if (box->isAncestorOf(window()->focusWidget()))
        setFocus();

    // The selection, the rubber band and the map hold plain pointers, which would dangle if the
    // box stayed in any of them.
    deselectActionView(box);
    if (m_rubberBand)
        m_rubberBand->boxes.remove(box);
    m_boxes.removeAt(index);
    m_boxesByAction.remove(action.get());
    invalidateActionLayout();

    // What a closing view has hidden before, or hides with itself, need not be walked through again.
    if (!m_isClosing)
        box->hide();
    // An exception from the action must not keep the box from being told that it has closed.
    logExceptions([&] { action->_closed(); });
    box->_didClose();
}

void KTWorkflowView::removeAllActionViews()
{
    // Works from the end, so no remaining box changes its index; an empty list yields null and
    // ends the loop.
    while (KTActionView* box = boxAt(m_boxes.size() - 1))
        removeActionView(box);
}

void KTWorkflowView::moveActionAtIndex(qsizetype from, qsizetype to)
{
    // This copy keeps the box alive while it is out of the list; without it, `removeAt` would drop
    // the last reference and the box would be deleted.
    const auto box = m_boxes[from];
    if (!box || !m_boxes[to] || !showsControllersWorkflow())
        return;
    // `to` is the index after the move: taking B from 1 to 3 in A B C D first leaves A C D, then
    // gives A C D B.
    m_boxes.removeAt(from);
    m_boxes.insert(to, { box });
    restack(to);
    invalidateActionLayout();
    // Both the place that the box left and the one it came to have a new neighbour below.
    refreshEnabledBoxBefore(from);
    refreshEnabledBoxBefore(to);
}

void KTWorkflowView::modified()
{
    NotificationCenter::post(KTLayoutViewModifiedNotification);
}

// Changes

void KTWorkflowView::refreshActionView(const ActionRef& action)
{
    if (KTActionView* box = viewForAction(action))
        box->refresh();
}

void KTWorkflowView::refreshEnabledBoxBefore(qsizetype index)
{
    // The search goes through the workflow, not the boxes, so disabled actions in between are
    // passed over.
    if (const auto shown = workflow())
        refreshActionView(shown->lastEnabledActionBeforeIndex(index));
}

void KTWorkflowView::actionViewDidChangeConnections(const ActionRef& action)
{
    refreshActionView(action);
}

// A box's input concerns the box itself and the nearest enabled one above, whose output it takes.
void KTWorkflowView::actionViewDidChangeInput(const ActionRef& action)
{
    refreshActionView(action);
    refreshEnabledBoxBefore(indexOfSubview(viewForAction(action)));
}

void KTWorkflowView::actionViewDidChangeOutput(const ActionRef& action)
{
    refreshActionView(action);
    // The counterpart of an input change: here the next enabled box below is the one affected.
    if (const auto shown = workflow())
        refreshActionView(shown->nextEnabledActionAfterIndex(shown->indexOfAction(action.get())));
}

void KTWorkflowView::actionViewWasModified(const ActionRef& action)
{
    // Handled like a changed input, so the box below is not refreshed.
    actionViewDidChangeInput(action);
}

void KTWorkflowView::actionViewWasRenamed(const ActionRef& action)
{
    if (KTActionView* box = viewForAction(action))
        box->setTitle(action->name());
}

// The header

QWidget* KTWorkflowView::headerView() const
{
    return m_headerViewController ? m_headerViewController->view() : nullptr;
}

void KTWorkflowView::_updateHeaderView()
{
    const auto shown = workflow();
    if (!shown)
        return;

    if (!KTHeaderViewController::hasHeaderViewForPersonality(shown->_workflowPersonality().get())) {
        _clearHeaderView();
    } else if (m_headerViewController) {
        m_headerViewController->update();
    } else {
        // The member is set first because `headerView` reads it. An existing controller is updated
        // in place instead, which keeps its widget.
        m_headerViewController = std::make_unique<KTHeaderViewController>();
        m_headerViewController->setWorkflow(shown);
        headerView()->setParent(this);
        // Qt hides a widget when its parent changes, so it has to be shown explicitly.
        headerView()->show();
    }
    // Its connection to the header may have appeared or gone in any of the three cases.
    refreshActionView(shown->_firstActionToConnectToHeaderView());
    invalidateActionLayout();
}

void KTWorkflowView::_clearHeaderView()
{
    // The member is already null while the old controller lets go of the workflow, so `headerView`
    // no longer returns a widget that is about to go.
    if (const auto controller = std::exchange(m_headerViewController, nullptr)) {
        controller->setWorkflow(nullptr);
        invalidateActionLayout();
    }
}

// Variables

KTVariablesEditorController& KTWorkflowView::variablesEditorController()
{
    if (!m_variablesEditorController) {
        m_variablesEditorController = std::make_unique<KTVariablesEditorController>();
        // Whatever the outcome of the edit, its end closes the window. The view owns this
        // controller, so the captured pointer stays valid for as long as the handler does.
        m_variablesEditorController->setEditingEndedHandler([this](bool) { closeDetailsWindow(); });
    }
    return *m_variablesEditorController;
}

void KTWorkflowView::editVariable(
    const std::shared_ptr<KTVariable>& variable, QWidget* control, std::optional<QPoint> mouseClick)
{
    auto& presenter = KTVariablesEditorProxyController::sharedInstance();
    // The presenter is shared by all views, so an editor that is still open has to give way first.
    // If it refuses, nothing has been changed yet.
    if (!variable || (presenter.detailsWindowIsVisible() && !presenter.closeDetailsWindow()))
        return;
    KTVariablesEditorController& controller = variablesEditorController();
    controller.setWorkflow(workflow());
    controller.setVariable(variable);
    presenter.setMouseClick(mouseClick);
    presenter.setControl(control);
    presenter.setView(this);
    presenter.displayDetailsWindow(controller);
}

void KTWorkflowView::closeDetailsWindow()
{
    auto& presenter = KTVariablesEditorProxyController::sharedInstance();
    // Another view's editor is left alone.
    if (presenter.view() == this && presenter.detailsWindowIsVisible())
        presenter.closeDetailsWindow();
}

// The run

void KTWorkflowView::reset()
{
    for (KTActionView* box : actionViews())
        box->setDisplayState(DisplayState::Idle);
}

void KTWorkflowView::endEditingShowWhenRunItems()
{
    // `actionViews` returns a copy, so the loop is unaffected if a toggle changes the list of
    // boxes.
    for (KTActionView* box : actionViews()) {
        if (box->isEditingShowWhenRunItems())
            box->toggleShowWhenRun();
    }
}

void KTWorkflowView::workflowControllerWillRun()
{
    // Clears up before the first action starts: editing of these items ends, and the states left
    // from the last run go back to idle.
    endEditingShowWhenRunItems();
    reset();
}

void KTWorkflowView::workflowControllerWillRunAction(const ActionRef& action)
{
    if (KTActionView* box = viewForAction(action)) {
        box->setDisplayState(DisplayState::Running);
        selectActionView(box, false);
    }
}

void KTWorkflowView::workflowControllerWillStep()
{
    for (KTActionView* box : actionViews()) {
        if (box->displayState() == DisplayState::Running) {
            box->setDisplayState(DisplayState::Idle);
            box->setFocus();
        }
    }
}

void KTWorkflowView::workflowControllerDidRunAction(const ActionRef& action)
{
    if (KTActionView* box = viewForAction(action)) {
        // Either an error number or an error string is enough to count as a failure.
        const bool hasFailed = action->errorNumber() || action->errorString();
        box->setDisplayState(hasFailed ? DisplayState::Failed : DisplayState::Finished);
        box->setFocus();
    }
}

void KTWorkflowView::workflowControllerDidStop()
{
    const auto controller = workflowController();
    for (KTActionView* box : actionViews()) {
        if (box->displayState() == DisplayState::Idle)
            continue;
        const ActionRef running = controller->runningActionForAction(box->action());
        // A box that has already left the running state still becomes stopped if its counterpart
        // in the run says that it was. Without a counterpart, only the box's own state decides.
        if (box->displayState() == DisplayState::Running || (running && running->isStopped())) {
            box->setDisplayState(DisplayState::Stopped);
            box->setFocus();
        }
    }
}

void KTWorkflowView::workflowControllerDidError(const Error& error)
{
    // When the runner process dies, the error names no action.
    for (KTActionView* box : actionViews()) {
        if (box->displayState() == DisplayState::Running)
            box->setDisplayState(DisplayState::Stopped);
    }
    if (KTActionView* box = viewForAction(error.details()[KTActionErrorKey].as<KTAction>())) {
        // If this action was running, the loop above has just marked it as stopped; failed is the
        // state that remains.
        box->setDisplayState(DisplayState::Failed);
        selectActionView(box, false);
    }
}

} // namespace kestrune
