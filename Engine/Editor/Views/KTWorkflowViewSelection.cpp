// The selection of a KTWorkflowView, by call, mouse and keyboard.

#include "Engine/Editor/Views/KTWorkflowView.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kestrune {

namespace {

// Both encodeRestorableState and restoreState use this key, so states saved under it can no longer
// be read once it changes.
constexpr char SelectionStateKey[] = "KTWorkflowViewStateSavingSelectedActionViewsIndexSet";

/// The topmost control that takes the keyboard, the leftmost of a row; else the view itself.
QWidget* firstControlIn(QWidget& view)
{
    // Takes controls at any depth. The test for the TabFocus bit leaves out those that can be
    // focused by a click alone.
    QList<QWidget*> controls = view.findChildren<QWidget*>();
    controls.removeIf([&](const QWidget* control) {
        return !(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled() || !control->isVisibleTo(&view);
    });
    // The pair compares y before x. Corners are mapped to the view first, because controls with
    // different parents have positions that cannot be compared directly.
    const auto first = std::ranges::min_element(controls, {}, [&](const QWidget* control) {
        const QPoint corner = control->mapTo(&view, QPoint());
        return std::pair(corner.y(), corner.x());
    });
    return first == controls.end() ? &view : *first;
}

} // namespace

KTWorkflowView::ActionViews KTWorkflowView::selectedActionViews() const
{
    // m_selection is a set without an order; the map sorts the boxes by their place in the
    // workflow, on which callers rely when they take the first and last.
    std::map<qsizetype, KTActionView*> byIndex;
    for (KTActionView* box : m_selection)
        byIndex.emplace(indexOfSubview(box), box);
    ActionViews boxes;
    for (const auto& [index, box] : byIndex)
        boxes.append(box);
    return boxes;
}

KTActionView* KTWorkflowView::onlySelectedActionView() const
{
    return m_selection.size() == 1 ? *m_selection.begin() : nullptr;
}

/// Answers whether that is a change.
bool KTWorkflowView::markSelected(KTActionView* box)
{
    // Refuses a box that is not in this view. Nothing is reported from here: callers do that once,
    // after the last of their changes.
    if (m_selection.contains(box) || indexOfSubview(box) < 0)
        return false;
    m_selection.insert(box);
    box->setSelected(true);
    return true;
}

// Tells the controller, if there is one, then the observers of the notification, then assistive
// technology. Call it after m_selection and the boxes agree, since listeners may read the
// selection at once.
void KTWorkflowView::reportSelectionChange()
{
    if (const auto controller = workflowController())
        controller->workflowViewSelectionDidChange(*this);

    const auto reference = std::make_shared<KTWorkflowViewReference>();
    reference->view = this;
    NotificationCenter::post(
        KTWorkflowViewSelectionChangedNotification, Dictionary { { "KTWorkflowView", reference } });

    QAccessibleEvent event(this, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&event);
}

void KTWorkflowView::selectActionView(KTActionView* box, bool byExtendingSelection)
{
    // When boxes were selected, this already reports a change, so listeners hear of an empty
    // selection before they hear of the new one.
    if (!byExtendingSelection)
        deselectAll();
    selectActionViews({ box });
}

// Unlike selectActionViews, this adds the box without scrolling to it.
void KTWorkflowView::_selectActionView(KTActionView* box)
{
    if (markSelected(box))
        reportSelectionChange();
}

void KTWorkflowView::selectActionViews(const ActionViews& boxes)
{
    const KTActionView* lastAdded = nullptr;
    for (KTActionView* box : boxes) {
        if (markSelected(box))
            lastAdded = box;
    }
    if (lastAdded) {
        // Scrolls to the last box that was newly selected. When all were selected before, there is
        // neither a scroll nor a report.
        scrollToAction(lastAdded->action());
        reportSelectionChange();
    }
}

void KTWorkflowView::selectAndFocus(KTActionView* box)
{
    selectActionView(box, false);
    box->setFocus();
}

// Both ends are included: 2 and 4 take three boxes from index 2. Adds to the selection without
// clearing it, and both indexes must be valid.
void KTWorkflowView::selectRange(qsizetype first, qsizetype last)
{
    selectActionViews(actionViews().sliced(first, last - first + 1));
}

void KTWorkflowView::selectAll()
{
    selectActionViews(actionViews());
}

void KTWorkflowView::deselectAll()
{
    // The set is emptied before any box is told, so whoever asks during the loop or the report
    // finds nothing selected.
    const QSet<KTActionView*> selection = std::exchange(m_selection, {});
    for (KTActionView* box : selection)
        box->setSelected(false);
    if (!selection.isEmpty())
        reportSelectionChange();
}

// Does not report the change; setRubberBandRect does so itself after handling all boxes.
void KTWorkflowView::deselectActionView(KTActionView* box)
{
    if (m_selection.remove(box))
        box->setSelected(false);
}

void KTWorkflowView::extendSelectionToActionView(KTActionView* box)
{
    const qsizetype target = indexOfSubview(box);
    if (target < 0)
        return;
    if (m_selection.isEmpty())
        return _selectActionView(box);

    // The topmost selected box is the anchor. With 2 and 4 selected, a target of 6 selects 2 to 6;
    // a target of 0 selects 0 to 2 and leaves 4 selected, as selectRange only adds.
    const qsizetype first = indexOfSubview(selectedActionViews().constFirst());
    selectRange(std::min(first, target), std::max(first, target));
    // Must come after selectRange, which scrolls to the lowest box it added; the last request is
    // the one that counts.
    scrollToAction(box->action());
    // The settings view itself takes no keys, so they still reach this view.
    QWidget* settings = box->action()->isViewLoaded() ? box->action()->view() : nullptr;
    (settings && settings->isVisibleTo(box) ? settings : box)->setFocus();
}

// Replaces the selection by one unbroken range that ends or begins at the box. With 2 and 5
// selected, a target of 1 gives 1 to 5, a target of 3 gives 2 to 3 and a target of 7 gives 2 to 7.
void KTWorkflowView::selectAllToAction(KTActionView* box)
{
    const qsizetype target = indexOfSubview(box);
    if (target < 0)
        return;
    qsizetype first = -1;
    qsizetype last = -1;
    for (const KTActionView* selected : selectedActionViews()) {
        // The box itself is no anchor. If it is the only one selected, first stays -1 and the
        // range is that box alone.
        if (selected == box)
            continue;
        const qsizetype index = indexOfSubview(selected);
        first = first < 0 ? index : std::min(first, index);
        last = std::max(last, index);
    }
    // The bounds have to be worked out before this, which empties the set they come from.
    deselectAll();
    if (first < 0)
        selectRange(target, target);
    else if (target <= first)
        selectRange(target, last);
    else
        selectRange(first, target);
}

void KTWorkflowView::selectNextActionAfterIndex(qsizetype index)
{
    if (m_boxes.isEmpty())
        return;
    // Picks the box at the index itself, or the nearest one there is: with three boxes left, index
    // 3 selects the one at 2.
    selectAndFocus(boxAt(std::clamp<qsizetype>(index, 0, m_boxes.size() - 1)));
}

void KTWorkflowView::makeActionViewFirstResponder(KTActionView* box)
{
    const ActionRef action = box->action();
    // Settings that are not loaded, are folded away or belong to a disabled action cannot use the
    // keyboard, so the box takes it instead.
    const bool showsSettings = action->isViewLoaded() && action->view() && !box->isCollapsed() && !action->isDisabled();
    (showsSettings ? firstControlIn(*action->view()) : box)->setFocus();
}

Dictionary KTWorkflowView::encodeRestorableState() const
{
    Array indexes;
    // Positions are stored, not identities, so the state fits only a workflow whose actions are
    // still in the same order.
    for (const KTActionView* box : selectedActionViews())
        indexes.append(indexOfSubview(box));
    return { { SelectionStateKey, indexes } };
}

void KTWorkflowView::restoreState(const Dictionary& state)
{
    ActionViews boxes;
    for (const Value& index : state[SelectionStateKey].toArray())
        boxes.append(boxAt(index.toInteger()));
    // One index without a box rejects the whole state. The check comes before deselectAll, so the
    // current selection then stays as it was.
    if (boxes.isEmpty() || boxes.contains(nullptr))
        return;
    deselectAll();
    selectActionViews(boxes);
}

// The mouse

void KTWorkflowView::mousePressEvent(QMouseEvent* event)
{
    closeDetailsWindow();
    if (event->button() != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers keys = event->modifiers();
    // Ctrl keeps what is selected, so that a band can add to it.
    if (!keys.testFlag(Qt::ControlModifier))
        deselectAll();
    // With Meta held no band starts, and later moves do nothing. Alt makes a band that takes boxes
    // out of the selection, which has something to work on when Ctrl is held as well.
    if (!keys.testFlag(Qt::MetaModifier))
        m_rubberBand = RubberBand { .origin = event->pos(), .deselects = keys.testFlag(Qt::AltModifier) };
}

void KTWorkflowView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_rubberBand)
        return;
    const QPoint point = event->pos();
    // Back at its origin the band gets a null rectangle, which intersects nothing, so it lets go
    // of the boxes it had reached. A span of two equal points would still cover one pixel.
    setRubberBandRect(point == m_rubberBand->origin ? QRect() : QRect::span(m_rubberBand->origin, point));
    // Follows the pointer, so a drag past the edge scrolls and the band can reach boxes that were
    // out of sight.
    scrollRectToVisible(QRect(point, point));
}

void KTWorkflowView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_rubberBand && event->button() == Qt::LeftButton) {
        // The selection was made during the drag; all that is left is to wipe the drawn band.
        update(m_rubberBand->rect);
        m_rubberBand.reset();
    }
}

void KTWorkflowView::setRubberBandRect(const QRect& rect)
{
    // Only a drag that began on the background has a band.
    if (!m_rubberBand)
        return;
    RubberBand& band = *m_rubberBand;
    // Repaints the old and the new area together, or a shrinking band would leave its outline
    // behind.
    update(std::exchange(band.rect, rect) | rect);
    const QSet<KTActionView*> before = m_selection;
    for (KTActionView* box : actionViews()) {
        if (!box->geometry().intersects(rect)) {
            // band.boxes holds what the band covers now. Just the boxes it had covered are
            // deselected when it draws back, so those kept by Ctrl that it never reached stay
            // selected.
            if (band.boxes.remove(box))
                deselectActionView(box);
            continue;
        }
        band.boxes.insert(box);
        if (band.deselects)
            deselectActionView(box);
        else
            markSelected(box);
    }
    // Compares whole sets, so a move of the mouse that changes several boxes makes one report and
    // a move that changes none makes no report.
    if (m_selection != before)
        reportSelectionChange();
}

// The keyboard

void KTWorkflowView::keyPressEvent(QKeyEvent* event)
{
    // A key that one of an action's controls had no use for must not delete the action.
    const QWidget* focus = window()->focusWidget();
    const bool isForControl = focus && focus != this && (focus->focusPolicy() & Qt::TabFocus) && isAncestorOf(focus)
        && !dynamic_cast<const KTActionView*>(focus);
    // Returning without ignore() leaves the event accepted, so it does not go on to the scroll
    // area either.
    if (isForControl)
        return;

    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (KTActionView* box = onlySelectedActionView())
            makeActionViewFirstResponder(box);
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Runs inside logExceptions because Qt does not support exceptions that leave an event
        // handler.
        logExceptions([this] { deleteActionViews(); });
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        moveSelection(event->key() == Qt::Key_Up ? Up : Down, event->modifiers().testFlag(Qt::ShiftModifier));
        break;
    default:
        // The scroll area turns pages.
        event->ignore();
    }
}

void KTWorkflowView::moveSelection(Direction direction, bool extends)
{
    const qsizetype lastIndex = m_boxes.size() - 1;
    if (lastIndex < 0)
        return;
    const ActionViews selected = selectedActionViews();
    // With nothing selected, Up starts at the bottom box and Down at the top one.
    if (selected.isEmpty())
        return selectAndFocus(boxAt(direction == Up ? lastIndex : 0));

    const qsizetype first = indexOfSubview(selected.first());
    const qsizetype last = indexOfSubview(selected.last());
    // The direction is itself the step added to the index. With 2 to 4 selected, Up counts from 2
    // and Down from 4; at either end of the workflow the clamp keeps the index where it is.
    const qsizetype next = std::clamp<qsizetype>((direction == Up ? first : last) + direction, 0, lastIndex);
    if (!extends)
        return selectAndFocus(boxAt(next));
    // Covers everything from the old first to the old last box as well, so gaps in the selection
    // are filled.
    selectRange(std::min(first, next), std::max(last, next));
    // Replaces the target that selectRange may have set, so the view follows the end that moved.
    scrollToAction(boxAt(next)->action());
}

} // namespace kestrune
