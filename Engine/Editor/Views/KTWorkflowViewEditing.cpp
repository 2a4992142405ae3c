// The editing commands of a KTWorkflowView, and their menu items.

#include "Engine/Editor/Views/KTWorkflowView.h"

#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/UndoManager.h"
#include "Platform/System/Clock.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Beep.h"
#include "Platform/Widgets/Clipboard.h"

#include <QAction>

namespace kestrune {

using namespace std::chrono_literals;

namespace {

using ActionViews = KTWorkflowView::ActionViews;

constexpr auto scrollDelayAfterMove = 300ms;

bool isPlaceholder(const KTActionView* box)
{
    return dynamic_cast<const KTPlaceholderAction*>(box->action().get());
}

bool isDisabled(const KTActionView* box)
{
    return box->action()->isDisabled();
}

// toggleActionViewsResults() and canToggleResults() both ask this, so the title of the menu item
// agrees with what the command does.
bool couldShowResults(const KTActionView* box)
{
    return !box->isShowingResultsView() && !isDisabled(box) && !box->isCollapsed();
}

// Takes its own copy of the list, so the caller's keeps its placeholders.
ActionViews withoutPlaceholders(ActionViews boxes)
{
    boxes.removeIf(isPlaceholder);
    return boxes;
}

} // namespace

/// Beeps when it is not.
bool KTWorkflowView::requireEditable() const
{
    // For commands that act on the selection or on everything. Those given a single box test
    // _isEditable() themselves and stay silent.
    if (!_isEditable())
        Beep::play();
    return _isEditable();
}

/// A control stores what was typed into it when it loses the keyboard.
void KTWorkflowView::endEditing()
{
    setFocus();
}

// Deleting

void KTWorkflowView::deleteActionView(KTActionView* box)
{
    // A negative index means that the box is not, or no longer, in this view.
    if (_isEditable() && indexOfSubview(box) >= 0)
        removeActionsOf({ box });
}

void KTWorkflowView::deleteActionViews()
{
    if (requireEditable())
        removeActionsOf(selectedActionViews());
}

void KTWorkflowView::deleteAll()
{
    if (requireEditable())
        removeActionsOf(actionViews());
}

void KTWorkflowView::removeActionsOf(const ActionViews& boxes)
{
    if (boxes.isEmpty())
        return;
    // From here on the work is done with actions, which outlive the boxes that are about to go.
    const Actions actions = actionsOf(boxes);
    // This must come before the parameters are updated below. In the other order, text still being
    // typed would be missing from the action, and so from the box that undo makes.
    endEditing();
    // Undo makes a new box of what the action knows.
    for (const ActionRef& action : actions)
        logExceptions([&] { action->_updateParameters(); });

    // Several actions are handed over from the bottom up: A, B, C as C, B, A. Taken in that order,
    // no removal shifts the place of one still to come.
    if (actions.size() == 1)
        workflow()->removeAction(actions.first());
    else
        workflow()->removeActions(Actions(actions.rbegin(), actions.rend()));
    modified();
}

// Moving

void KTWorkflowView::moveActionViewUp(KTActionView* box)
{
    moveOnePlace({ box }, Up);
}

void KTWorkflowView::moveActionViewDown(KTActionView* box)
{
    moveOnePlace({ box }, Down);
}

void KTWorkflowView::moveActionViewsUp()
{
    moveOnePlace(selectedActionViews(), Up);
}

void KTWorkflowView::moveActionViewsDown()
{
    moveOnePlace(selectedActionViews(), Down);
}

bool KTWorkflowView::canMove(const ActionViews& boxes, Direction direction) const
{
    if (!_isEditable() || boxes.isEmpty())
        return false;
    // The box that leads the move decides for all: the first on the way up, the last on the way
    // down. With boxes 0 and 3 selected nothing moves up, not even box 3.
    const qsizetype foremost = indexOfSubview(direction == Up ? boxes.first() : boxes.last());
    // The test for a negative index is not redundant. A box that is not in the view has -1, and
    // one place down from there is 0, where there may well be a box.
    return foremost >= 0 && boxAt(foremost + direction);
}

void KTWorkflowView::moveOnePlace(const ActionViews& boxes, Direction direction)
{
    if (!canMove(boxes, direction))
        return Beep::play();

    // Every box shifts by one, so gaps in the selection stay. Moving boxes 1 and 3 up gives
    // sources 1, 3 and targets 0, 2.
    IndexSet sources, targets;
    for (const KTActionView* box : boxes) {
        sources.insert(indexOfSubview(box));
        targets.insert(indexOfSubview(box) + direction);
    }
    if (boxes.size() == 1)
        workflow()->moveActionAtIndex(*sources.begin(), *targets.begin());
    else
        workflow()->moveActionsAtIndexes(sources, targets);

    // The scroll waits for 300 ms and then looks for the action, not the box it had. The weak
    // pointer does not keep a deleted action alive in the meantime, and lock() gives null for it.
    m_delayedScroll = Clock::current()->callAfter(scrollDelayAfterMove,
        [this, topmost = std::weak_ptr(boxes.first()->action())] { scrollToAction(topmost.lock()); });
}

// Enabling

void KTWorkflowView::enableActionView(KTActionView* box)
{
    if (_isEditable())
        setActionsEnabled({ box->action() }, true);
}

void KTWorkflowView::disableActionView(KTActionView* box)
{
    if (_isEditable())
        setActionsEnabled({ box->action() }, false);
}

// The boxes need not be the selection, so this does not beep either.
void KTWorkflowView::enableActionViews(const ActionViews& boxes)
{
    if (_isEditable())
        setActionsEnabled(actionsOf(boxes), true);
}

void KTWorkflowView::disableActionViews(const ActionViews& boxes)
{
    if (_isEditable())
        setActionsEnabled(actionsOf(boxes), false);
}

void KTWorkflowView::toggleActionViewsEnabled()
{
    const ActionViews boxes = selectedActionViews();
    // One disabled box is enough to enable them all. Only a selection without any gets disabled,
    // so a mixed one takes two calls to become disabled.
    if (requireEditable())
        setActionsEnabled(actionsOf(boxes), std::ranges::any_of(boxes, isDisabled));
}

// The inverse names actions and not boxes: an action that is deleted and brought back has a new box.
void KTWorkflowView::setActionsEnabled(const Actions& actions, bool isEnabled)
{
    // Only the actions whose state really changes, since the undo reverses exactly these. If one
    // of three was disabled and all get enabled, undo disables that one and leaves the other two
    // alone.
    Actions changed;
    for (const ActionRef& action : actions) {
        // An action whose isDisabled() equals the wanted isEnabled is in the opposite state and
        // has to change. An action without a box here is skipped.
        if (KTActionView* box = viewForAction(action); box && action->isDisabled() == isEnabled) {
            box->setActionEnabled(isEnabled);
            changed.append(action);
        }
    }

    const auto undoManager = _undoManager();
    if (!undoManager || changed.isEmpty())
        return;
    // During an undo the same call registers its own inverse, which becomes the redo. The undo
    // manager may outlive the view, hence the QPointer.
    undoManager->registerUndo([self = QPointer(this), changed, isEnabled] {
        if (self)
            self->setActionsEnabled(changed, !isEnabled);
    });
    // The name must stay that of the first change. Undoing "Enable Action" comes through here with
    // false and would otherwise rename it "Disable Action".
    if (undoManager->isUndoing() || undoManager->isRedoing())
        return;
    // Counts the actions asked for and not those that changed: three selected boxes of which one
    // changes still give the plural.
    if (actions.size() < 2)
        undoManager->setActionName(isEnabled ? KTLocalized("Enable Action") : KTLocalized("Disable Action"));
    else
        undoManager->setActionName(isEnabled ? KTLocalized("Enable Actions") : KTLocalized("Disable Actions"));
}

// The clipboard

bool KTWorkflowView::copyActions(const ActionViews& boxes, QMimeData& pasteboard)
{
    // Placeholders are left out silently. If nothing else was selected the result is false without
    // an alert, unlike a failure to write further down.
    const Actions actions = actionsOf(withoutPlaceholders(boxes));
    if (actions.isEmpty() || !workflow())
        return false;

    // Stays empty if fromActions() throws, so an exception and a failed write lead to the same
    // alert.
    std::optional<KTPasteboardActions> content;
    logExceptions([&] { content = KTPasteboardActions::fromActions(actions, workflow()->UUID()); });
    if (content && content->write(pasteboard))
        return true;
    Alert { .message = KTLocalized("Cannot copy one or more of the selected actions.") }.begin(this);
    return false;
}

/// Null when there is nothing to copy.
std::unique_ptr<QMimeData> KTWorkflowView::copyActions(const ActionViews& boxes)
{
    auto pasteboard = std::make_unique<QMimeData>();
    return copyActions(boxes, *pasteboard) ? std::move(pasteboard) : nullptr;
}

bool KTWorkflowView::pasteWithPasteboard(const QMimeData& pasteboard)
{
    // Without an index the place is left to the controller. A drop passes the index of its gap
    // instead.
    return addActionsInPasteboard(pasteboard, std::nullopt);
}

bool KTWorkflowView::addActionsInPasteboard(const QMimeData& pasteboard, std::optional<qsizetype> index)
{
    const auto content = KTPasteboardActions::read(pasteboard);
    const auto controller = workflowController();
    // The result is the controller's answer, so content that was read but not accepted also counts
    // as a failure.
    return content && controller && controller->workflowShouldAddActionsWithDefinitions(content->definitions, index);
}

bool KTWorkflowView::copySelectionToClipboard()
{
    if (m_selection.isEmpty())
        Beep::play();
    // The data is put together first and replaces the clipboard only when complete. A copy that
    // fails leaves the earlier contents there.
    auto pasteboard = copyActions(selectedActionViews());
    if (!pasteboard)
        return false;
    Clipboard::setContents(std::move(pasteboard));
    return true;
}

void KTWorkflowView::copy()
{
    copySelectionToClipboard();
}

void KTWorkflowView::cut()
{
    // Nothing is removed unless it has reached the clipboard.
    if (!requireEditable() || !copySelectionToClipboard())
        return;
    // The copy left the placeholders out, so they must stay in the workflow too, or cutting would
    // lose them.
    removeActionsOf(withoutPlaceholders(selectedActionViews()));
    setFocus();
}

void KTWorkflowView::paste()
{
    if (requireEditable())
        pasteWithPasteboard(Clipboard::contents());
}

void KTWorkflowView::duplicateActionView(KTActionView* box)
{
    if (_isEditable())
        duplicate({ box });
}

void KTWorkflowView::duplicateActionViews()
{
    if (requireEditable())
        duplicate(selectedActionViews());
}

void KTWorkflowView::duplicate(const ActionViews& boxes)
{
    // Goes the way of copy and paste, but through a pasteboard of its own, so what the user has on
    // the clipboard survives.
    if (const auto pasteboard = copyActions(boxes))
        addActionsInPasteboard(*pasteboard, std::nullopt);
}

// Commands that the boxes carry out

void KTWorkflowView::toggleActionViewsResults()
{
    const ActionViews boxes = selectedActionViews();
    // Decided once, before the loop. Each box that opens its results changes the answer, and
    // asking again midway could hide those of the next. If one of two boxes shows its results,
    // both do after the first call and neither after the second.
    const bool shows = std::ranges::any_of(boxes, couldShowResults);
    for (KTActionView* box : boxes)
        shows ? box->showResults() : box->hideResults();
}

void KTWorkflowView::toggleActionViewInputIgnored()
{
    if (KTActionView* box = onlySelectedActionView(); requireEditable() && box)
        box->toggleInputIgnored();
}

void KTWorkflowView::renameActionView()
{
    // Without exactly one selected box there is nothing to act on, and the command does nothing.
    // It does not rely on the menu item having been disabled.
    if (KTActionView* box = onlySelectedActionView())
        box->rename();
}

void KTWorkflowView::showActionViewInTavrin()
{
    if (KTActionView* box = onlySelectedActionView())
        box->showInTavrin();
}

void KTWorkflowView::showActionViewInLibrary()
{
    if (KTActionView* box = onlySelectedActionView())
        box->showInLibrary();
}

void KTWorkflowView::collapseAll()
{
    for (KTActionView* box : actionViews())
        box->setCollapsedQuietly(true);
}

void KTWorkflowView::expandAll()
{
    // A disabled box has no button to collapse it again.
    for (KTActionView* box : actionViews()) {
        if (!isDisabled(box))
            box->setCollapsedQuietly(false);
    }
}

// Menu items

namespace {

using View = KTWorkflowView;

// What enables each item. Some also give it its title.

bool hasSelection(const View& view, QAction&)
{
    return !view.selectedActionViews().isEmpty();
}

bool hasOneSelected(const View& view, QAction&)
{
    return view.selectedActionViews().size() == 1;
}

bool canEditSelection(const View& view, QAction& item)
{
    return view._isEditable() && hasSelection(view, item);
}

bool canRename(const View& view, QAction& item)
{
    return view._isEditable() && hasOneSelected(view, item);
}

bool canPaste(const View& view, QAction&)
{
    // Narrower than what can be dropped: only actions enable the item, not variables or other
    // data.
    return view._isEditable() && Pasteboard::offers(Clipboard::contents(), KTActionsPboardType);
}

bool canDeleteAll(const View& view, QAction&)
{
    return view._isEditable() && !view.actionViews().isEmpty();
}

bool canDuplicate(const View& view, QAction& item)
{
    // One placeholder in the selection disables the item, although copyActions() would merely skip
    // it.
    return canEditSelection(view, item) && std::ranges::none_of(view.selectedActionViews(), isPlaceholder);
}

bool canMoveUp(const View& view, QAction& item)
{
    // canEditSelection() has to be asked first. A selection means that there is at least one box,
    // which constFirst() relies on. The rest is the rule of canMove(): a selected first box holds
    // back the whole selection.
    return canEditSelection(view, item) && !view.actionViews().constFirst()->isSelected();
}

bool canMoveDown(const View& view, QAction& item)
{
    return canEditSelection(view, item) && !view.actionViews().constLast()->isSelected();
}

bool canToggleEnabled(const View& view, QAction& item)
{
    // The same question that toggleActionViewsEnabled() asks, so title and effect agree. The title
    // is set even when the item ends up disabled.
    const bool enables = std::ranges::any_of(view.selectedActionViews(), isDisabled);
    item.setText(enables ? KTLocalized("Enable") : KTLocalized("Disable"));
    return canEditSelection(view, item);
}

bool canToggleResults(const View& view, QAction& item)
{
    const ActionViews boxes = view.selectedActionViews();
    const bool shows = std::ranges::any_of(boxes, couldShowResults);
    item.setText(shows ? KTLocalized("Show Results") : KTLocalized("Hide Results"));
    // all_of() is true for an empty list, so without a selection the item is disabled. Whether the
    // workflow is editable does not matter here, as results can be shown and hidden either way.
    return !std::ranges::all_of(boxes, isDisabled) && !std::ranges::all_of(boxes, &KTActionView::isCollapsed);
}

bool canToggleInput(const View& view, QAction& item)
{
    // Null unless exactly one box is selected, which also keeps constFirst() from an empty list.
    // The title then falls back to "Ignore Input".
    const auto action = hasOneSelected(view, item) ? view.selectedActionViews().constFirst()->action() : nullptr;
    item.setText(action && action->ignoresInput() ? KTLocalized("Accept Input") : KTLocalized("Ignore Input"));
    return view._isEditable() && action && action->canIgnoreInput();
}

} // namespace

std::optional<Command> KTWorkflowView::commandNamed(const QString& name)
{
    struct Entry {
        void (View::*perform)();
        // An entry without this function is enabled at any time.
        bool (*validate)(const View& view, QAction& item) = nullptr;
    };
    // Built on the first call and shared by all views. That works because the entries hold
    // pointers to members and no view; the view is bound only in the Command below.
    static const QHash<QString, Entry> entries {
        { CommandName::Copy, { &View::copy, hasSelection } },
        { CommandName::Cut, { &View::cut, canEditSelection } },
        { CommandName::Paste, { &View::paste, canPaste } },
        { CommandName::SelectAll, { &View::selectAll } },
        { CommandName::Delete, { &View::deleteActionViews, canEditSelection } },
        { "deleteActionViews", { &View::deleteActionViews, canEditSelection } },
        { "deleteAll", { &View::deleteAll, canDeleteAll } },
        { "deselectAll", { &View::deselectAll } },
        { "duplicateActionViews", { &View::duplicateActionViews, canDuplicate } },
        { "moveActionViewsUp", { &View::moveActionViewsUp, canMoveUp } },
        { "moveActionViewsDown", { &View::moveActionViewsDown, canMoveDown } },
        { "toggleActionViewsEnabled", { &View::toggleActionViewsEnabled, canToggleEnabled } },
        { "toggleActionViewsResults", { &View::toggleActionViewsResults, canToggleResults } },
        { "toggleActionViewInputIgnored", { &View::toggleActionViewInputIgnored, canToggleInput } },
        { "renameActionView", { &View::renameActionView, canRename } },
        { "showActionViewInTavrin", { &View::showActionViewInTavrin, hasOneSelected } },
        { "showActionViewInLibrary", { &View::showActionViewInLibrary, hasOneSelected } },
        { "collapseAll", { &View::collapseAll } },
        { "expandAll", { &View::expandAll } },
    };

    // A name that is not in the table gives nullopt, which tells the caller that this view has no
    // such command.
    const auto entry = entries.constFind(name);
    if (entry == entries.cend())
        return std::nullopt;
    // Both functions hold a plain pointer to this view, so a Command must not be used after the
    // view is gone.
    return Command {
        .perform = [this, perform = entry->perform](QObject*) { std::invoke(perform, this); },
        .validate = [this, validate = entry->validate](QAction& item) { return !validate || validate(*this, item); },
    };
}

} // namespace kestrune
