// A KTWorkflowView as the destination of drags.

#include "Engine/Editor/Views/KTWorkflowView.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/ModifierKeys.h"

#include <QAbstractItemView>
#include <QDropEvent>

namespace kestrune {

namespace {

// addVariablesInPasteboard() chooses between these two.
constexpr char GetVariableAction[] = "com.vantrel.Kestrune.Get_Value_of_Variable";
constexpr char SetVariableAction[] = "com.vantrel.Kestrune.Set_Value_of_Variable";

/// A drag this close to the top or the bottom of what is visible scrolls.
constexpr int scrollMargin = 16;
/// So much of the last box counts as below it. It may have no footer, and a view that scrolls has no room after it.
constexpr int endMargin = 12;

// contentOf() and concludeDrop() both choose the type here, so what was judged when the drag came
// in is also what gets dropped.
QString preferredType(const QMimeData& pasteboard)
{
    return Pasteboard::availableType(pasteboard, KTWorkflowController::pasteboardTypes());
}

} // namespace

void KTWorkflowView::dragViewStarted()
{
    // These are the actions that a move will shift. dragOperation() offers a move only while there
    // are some, so a drag that did not begin in this view can at most copy.
    m_draggedActions = actionsOf(selectedActionViews());
}

void KTWorkflowView::dragViewEnded()
{
    // Also needed when the drag ends outside this view or is given up, as dropEvent() does not run
    // then.
    m_draggedActions.clear();
    setDraggingIndex(std::nullopt);
}

void KTWorkflowView::dragEnterEvent(QDragEnterEvent* event)
{
    // Read once and kept for the whole drag. The moves that follow are many, and dragOperation()
    // then needs only this result and the keys.
    m_dragContent = contentOf(*event->mimeData());
    if (m_dragContent == DragContent::Unusable || !_isEditable())
        return event->ignore();
    endEditingShowWhenRunItems();
    // Qt reports the moves only of a drag that was let in, and with another key held a drop may be possible.
    Drag::answer(*event, dragOperation() == Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
}

void KTWorkflowView::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::DropAction operation = dragOperation();
    // Without a possible operation there is no index either, so the gap closes as soon as the keys
    // rule out a drop, and opens again when they allow one.
    setDraggingIndex(operation == Qt::IgnoreAction ? std::nullopt : dropIndexAt(point));
    Drag::answer(*event, m_draggingIndex ? operation : Qt::IgnoreAction);
    // The rectangle reaches 16 pixels above and below the pointer. At y = 100 it spans 84 to 116,
    // and so leaves a visible part that ends at 110 before the pointer does.
    scrollRectToVisible(QRect(point, point).adjusted(0, -scrollMargin, 0, scrollMargin));
}

void KTWorkflowView::dragLeaveEvent(QDragLeaveEvent*)
{
    // m_draggedActions stays, because the drag may come back and still be a move.
    setDraggingIndex(std::nullopt);
}

void KTWorkflowView::dropEvent(QDropEvent* event)
{
    const Qt::DropAction operation = dragOperation();
    // Taken before the reset on the next line, which closes the gap before the workflow changes.
    const auto index = m_draggingIndex;
    setDraggingIndex(std::nullopt);

    bool didSomething = false;
    // If concludeDrop() throws, didSomething is still false and the source is told that nothing
    // was accepted. A source that heard "move" might delete its data.
    if (index && operation != Qt::IgnoreAction)
        logExceptions([&] { didSomething = concludeDrop(*event->mimeData(), operation, *index); });
    // Not before this point: concludeDrop() moves these very actions.
    m_draggedActions.clear();
    Drag::answer(*event, didSomething ? operation : Qt::IgnoreAction);
}

KTWorkflowView::DragContent KTWorkflowView::contentOf(const QMimeData& pasteboard) const
{
    const QString type = preferredType(pasteboard);
    if (type == KTActionsPboardType) {
        const auto actions = KTPasteboardActions::read(pasteboard);
        if (!actions || !workflow())
            return DragContent::Unusable;
        // The UUID travels with the actions and tells whether they came from this workflow. That
        // decides what the Alt key means in dragOperation().
        return actions->workflowUUID == workflow()->UUID() ? DragContent::OwnActions : DragContent::OtherActions;
    }
    // Variables and errors are read here already, so that an empty or unreadable list is turned
    // away on entry and not at the drop.
    const bool isUnusable = type.isEmpty()
        || (type == KTVariablesPboardType && KTPasteboardVariables::read(pasteboard).isEmpty())
        || (type == KTActionErrorsPboardType && KTPasteboardErrors::read(pasteboard).isEmpty());
    return isUnusable ? DragContent::Unusable : DragContent::Data;
}

Qt::DropAction KTWorkflowView::dragOperation() const
{
    if (m_dragContent == DragContent::Unusable || !_isEditable())
        return Qt::IgnoreAction;
    // "Move" would tell the source of the data to delete it.
    if (m_dragContent == DragContent::Data)
        return Qt::CopyAction;
    // Alt reverses the default. Actions of this workflow move, and with Alt are copied. Actions of
    // another are copied, and with Alt would move, which the last line allows only if this view
    // has dragged actions. The two sides are equal for own actions with Alt and for others without
    // it, the two cases that copy.
    if ((m_dragContent == DragContent::OwnActions) == ModifierKeys::current().testFlag(Qt::AltModifier))
        return Qt::CopyAction;
    return m_draggedActions.isEmpty() ? Qt::IgnoreAction : Qt::MoveAction;
}

// Between a box's title and its footer, and in the gap that has opened, the index stays what it was.
std::optional<qsizetype> KTWorkflowView::dropIndexAt(QPoint point) const
{
    const ActionViews boxes = actionViews();
    // The test for an empty workflow has to come first, since first() and last() need a box.
    if (boxes.isEmpty() || boxes.first()->isBelowPoint(point))
        return 0;
    // The point is tested 12 pixels lower than it is. One that lies 5 pixels above the bottom edge
    // of the last box counts as 7 below it, and gives the index after the last box.
    if (boxes.last()->isAbovePoint(point + QPoint(0, endMargin)))
        return boxes.size();

    for (qsizetype index = 0; index < boxes.size(); ++index) {
        const KTActionView* box = boxes[index];
        if (!box->geometry().contains(point))
            continue;
        // An index names a gap and not a box. Over the title of box 1 it is 1, before that box,
        // and over its footer it is 2, after it.
        if (box->headerContainsPoint(point))
            return index;
        if (box->footerContainsPoint(point))
            return index + 1;
    }
    // Before any index was set this is empty, and dragMoveEvent() then refuses the drop at that
    // point.
    return m_draggingIndex;
}

void KTWorkflowView::setDraggingIndex(std::optional<qsizetype> index)
{
    // exchange() stores the new index and returns the old one. The layout is redone only when they
    // differ, as most moves of the pointer change nothing.
    if (std::exchange(m_draggingIndex, index) != index)
        invalidateActionLayout();
}

bool KTWorkflowView::concludeDrop(const QMimeData& pasteboard, Qt::DropAction operation, qsizetype index)
{
    const QString type = preferredType(pasteboard);
    if (type == KTActionsPboardType && operation == Qt::MoveAction) {
        // Dropping actions where they already are leaves the list equal to this copy, and the drop
        // is then reported as having done nothing.
        const Actions before = workflow()->actions();
        workflow()->moveActions(m_draggedActions, index);
        return workflow()->actions() != before;
    }
    if (type == KTActionsPboardType)
        return addActionsInPasteboard(pasteboard, index);
    if (type == KTVariablesPboardType)
        return addVariablesInPasteboard(pasteboard, index);
    // Errors are the one type left for the code below. Other data goes to the controller, which
    // makes actions of it.
    if (type != KTActionErrorsPboardType)
        return workflowController()->addActionsWithDataFromPasteboard(pasteboard, index);

    // Dropped errors add nothing to the workflow. The first is shown, and showing it counts as a
    // successful drop.
    const QList<Error> errors = KTPasteboardErrors::read(pasteboard);
    if (!errors.isEmpty())
        Alert::forError(errors.first()).begin(this);
    return !errors.isEmpty();
}

bool KTWorkflowView::addVariablesInPasteboard(const QMimeData& pasteboard, qsizetype index)
{
    const auto controller = workflowController();
    KTWorkflow::Variables added;
    // A variable that could not be added is kept as null, so the counts below can tell a partial
    // success from a failure.
    for (const Value& element : KTPasteboardVariables::readElements(pasteboard))
        added.append(controller->addVariable(element.as<KTVariable>()));

    const auto variable = added.value(0);
    // Without a first variable no action is added, but later ones may have gone in. One null of
    // two gives 1 < 2, true. A single null gives 1 < 1 and an empty list 0 < 0, both false.
    if (!variable)
        return added.count(nullptr) < added.size();

    // A variable dragged out of a list or table gets the action that reads it. From elsewhere it
    // gets the one that sets it, provided that it is editable. Only the first variable gets an
    // action, however many were dropped.
    const bool isFromList = qobject_cast<QAbstractItemView*>(Drag::source());
    const char* identifier = !isFromList && variable->isEditable() ? SetVariableAction : GetVariableAction;
    if (const ActionRef action = controller->addActionWithBundleID(identifier, index))
        action->performMessage(KTActionMessage::SelectVariableMenuItemWithUUID, variable->UUID());
    // True even if no action could be made, because the variable itself has been added.
    return true;
}

} // namespace kestrune
