/*
 * Shows a tree's groups as rows, and turns edits, keys and drags on them into changes of the tree
 * or calls to the browser. `reload` brings the rows in step with the tree; `groupOf` leads from a
 * row to its group and `itemForGroup` back again by position, so a lookup needs rows that are up
 * to date. `startDrag` fills `m_draggedGroups`, and the drop handlers read that list to tell a
 * drag of groups from one of assets.
 */
#include "Engine/Library/Views/KTLibraryOutlineView.h"

#include "Engine/Library/Views/KTFocusedSelection.h"
#include "Engine/Library/Views/KTLibraryBrowser.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

namespace kestrune {

// Ties a row to its group. Icon and editability are read once, when the row is made;
// `reloadChildren` renews just the name and the expansion of a row that stays.
class KTLibraryOutlineView::Item : public QTreeWidgetItem {
public:
    explicit Item(KTGroup::Ptr shown) : group(std::move(shown))
    {
        setIcon(0, iconFor(group->icon()));
        setFlags(flags().setFlag(Qt::ItemIsEditable, !group->isReadOnly()));
    }

    const KTGroup::Ptr group;
};

KTLibraryOutlineView::KTLibraryOutlineView(KTLibraryTree& tree, KTLibraryBrowser& browser)
    : m_tree(tree)
    , m_browser(browser)
{
    setHeaderHidden(true);
    new KTFocusedSelection(*this);
    setFrameShape(NoFrame);
    setIconSize({ 16, 16 });
    setIndentation(14);
    setTextElideMode(Qt::ElideMiddle);
    setSelectionMode(ExtendedSelection);
    setEditTriggers(SelectedClicked | EditKeyPressed);
    setDragDropMode(DragDrop);
    reload();

    const auto noteExpansion = [this](QTreeWidgetItem* item) {
        if (!m_isReloading)
            groupOf(item)->setIsExpanded(item->isExpanded());
    };
    connect(this, &QTreeWidget::itemExpanded, this, noteExpansion);
    connect(this, &QTreeWidget::itemCollapsed, this, noteExpansion);
    connect(this, &QTreeWidget::itemChanged, this, &KTLibraryOutlineView::itemWasEdited);
}

KTGroup::Ptr KTLibraryOutlineView::groupOf(const QTreeWidgetItem* item)
{
    return item ? static_cast<const Item*>(item)->group : nullptr;
}

QTreeWidgetItem* KTLibraryOutlineView::itemForGroup(const KTGroup::Ptr& group) const
{
    // Climbs to the top level and comes down again by position: the second child of the third
    // top-level group is `invisibleRootItem()->child(2)->child(1)`. Null when a row on the way is
    // missing.
    const KTGroup::Ptr parent = m_tree.parentOf(*group);
    const QTreeWidgetItem* parentItem = parent ? itemForGroup(parent) : invisibleRootItem();
    return parentItem ? parentItem->child(int(m_tree.indexOf(group))) : nullptr;
}

void KTLibraryOutlineView::reload()
{
    // Held over the whole recursion, since `setText` and `setExpanded` emit the signals by which
    // the user's edits are written to the groups.
    const QScopedValueRollback reloading(m_isReloading, true);
    reloadChildren(*invisibleRootItem(), m_tree.groups());
}

QSize KTLibraryOutlineView::sizeHint() const
{
    QSize size = QTreeWidget::sizeHint();
    size.setWidth(sizeHintForColumn(0) + 2 * frameWidth());
    return size;
}

// Takes rows A, B, C to groups A, C, D thus: A stays, B is deleted as it is not among the groups
// still to come, C has slid into row 1 and stays, D is inserted at row 2. A group that moves up,
// as C does in C, A, B, gets a new row, and its old one is deleted at the end.
void KTLibraryOutlineView::reloadChildren(QTreeWidgetItem& parent, const KTGroup::List& groups)
{
    for (int row = 0; row < groups.size() || row < parent.childCount();) {
        if (parent.child(row)
            && !groups.sliced(std::min<qsizetype>(row, groups.size())).contains(groupOf(parent.child(row)))) {
            delete parent.child(row);
            continue;
        }
        // In range: a row that passed the check above has its group among those left, and where
        // there is no row, the loop condition promises a group.
        const KTGroup::Ptr& group = groups[row];
        if (groupOf(parent.child(row)) != group)
            parent.insertChild(row, new Item(group));
        QTreeWidgetItem& item = *parent.child(row++);
        item.setText(0, group->name());
        reloadChildren(item, group->childGroups());
        item.setExpanded(group->isExpanded());
    }
}

void KTLibraryOutlineView::itemWasEdited(QTreeWidgetItem* item)
{
    if (m_isReloading)
        return;
    if (const QString name = item->text(0).trimmed(); !name.isEmpty())
        groupOf(item)->setName(name);
    // Puts the group's own name back into the row, whose text differs from it after a blank entry
    // or when blanks were trimmed.
    reload();
}

KTGroup::List KTLibraryOutlineView::selectedGroups() const
{
    KTGroup::List groups;
    for (QTreeWidgetItemIterator item(const_cast<KTLibraryOutlineView*>(this), QTreeWidgetItemIterator::Selected);
         *item; ++item)
        groups.append(groupOf(*item));
    return groups;
}

KTGroup::Ptr KTLibraryOutlineView::selectedGroup() const
{
    const KTGroup::List groups = selectedGroups();
    return groups.size() == 1 ? groups.first() : nullptr;
}

void KTLibraryOutlineView::selectGroup(const KTGroup::Ptr& group, bool byExtendingSelection)
{
    if (QTreeWidgetItem* item = itemForGroup(group)) {
        scrollToItem(item);
        setCurrentItem(
            item, 0, byExtendingSelection ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    }
}

void KTLibraryOutlineView::editGroupName(const KTGroup::Ptr& group)
{
    selectGroup(group, false);
    editItem(itemForGroup(group));
}

void KTLibraryOutlineView::keyPressEvent(QKeyEvent* event)
{
    // The field in which a name is edited passes its Return on.
    const int key = state() == EditingState ? 0 : event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        m_browser.editGroup();
    else if (key == Qt::Key_Delete || key == Qt::Key_Backspace)
        m_browser.removeGroups();
    else
        QTreeWidget::keyPressEvent(event);
}

// Drags

void KTLibraryOutlineView::startDrag(Qt::DropActions)
{
    // A group that is dragged together with an ancestor travels inside it.
    const KTGroup::List selected = selectedGroups();
    // Filtered against `selected`, because `groups` changes meanwhile. When a group and its child
    // are both selected, just the group remains.
    KTGroup::List groups = selected;
    groups.removeIf([&](const auto& group) {
        return std::ranges::any_of(
            group->ancestors(), [&](const auto& ancestor) { return selected.contains(ancestor); });
    });
    if (groups.isEmpty() || !std::ranges::all_of(groups, &KTGroup::isUserGroup))
        return;

    Array forms;
    for (const auto& group : std::as_const(groups))
        forms.append(group->propertyListRepresentation());
    auto pasteboard = std::make_unique<QMimeData>();
    Pasteboard::setPropertyList(*pasteboard, kKTKestruneGroupPboardType, forms);

    // Holds the groups themselves while the drag runs, for `dropEvent` to move; the pasteboard
    // carries their stored forms.
    const QScopedValueRollback dragged(m_draggedGroups, groups);
    Drag::run(*this, std::move(pasteboard), viewport()->grab(rectOfGroup(groups.first())), {}, Qt::MoveAction);
}

// Qt draws where a drop would land only for the types that it is told of.
QStringList KTLibraryOutlineView::mimeTypes() const
{
    return { Pasteboard::mimeTypeFor(kKTKestruneGroupPboardType),
        Pasteboard::mimeTypeFor(m_browser.assetPasteboardType()) };
}

KTLibraryOutlineView::DropTarget KTLibraryOutlineView::targetAt(QPoint point) const
{
    const KTGroup::Ptr group = groupOf(itemAt(point));
    if (!group)
        return { nullptr, m_tree.groups().size() };

    // The margin within which Qt draws a line between two rows.
    const QRect row = rectOfGroup(group);
    // In a row 22 high the margin is 4: the top 4 and the bottom 4 pixels mean the gaps above and
    // below, the 14 between them the group itself. Low rows keep a margin of 2, and tall ones stop
    // at 12.
    const int margin = std::clamp(qRound(row.height() / 5.5), 2, 12);
    if (point.y() - row.top() < margin)
        return { m_tree.parentOf(*group), m_tree.indexOf(group) };
    if (row.bottom() - point.y() < margin)
        return { m_tree.parentOf(*group), m_tree.indexOf(group) + 1 };
    return { group, std::nullopt };
}

std::optional<KTLibraryOutlineView::DropTarget> KTLibraryOutlineView::targetForDraggedGroups(QPoint point) const
{
    if (m_draggedGroups.isEmpty())
        return std::nullopt;

    // What cannot take the groups sends them to its own place, among its siblings.
    const auto refuses = [this](const KTGroup::Ptr& group) {
        return group->isReadOnly() || std::ranges::any_of(group->lineage(), [this](const auto& link) {
            return m_draggedGroups.contains(link);
        });
    };
    DropTarget target = targetAt(point);
    // Each turn climbs one level, to the gap before the group that refuses, and the top level ends
    // the climb. A drop onto a read-only group at index 3 of the top level thus lands at index 3
    // there.
    while (target.group && refuses(target.group))
        target = { m_tree.parentOf(*target.group), m_tree.indexOf(target.group) };
    return target;
}

/// Null for a new group.
KTGroup::Ptr KTLibraryOutlineView::groupForDroppedAssets(QPoint point) const
{
    const KTGroup::Ptr group = groupOf(itemAt(point));
    return group && !group->isReadOnly() ? group : nullptr;
}

void KTLibraryOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    // The base class does its own tracking of the drag first; its answer is then replaced by this
    // view's.
    QTreeWidget::dragEnterEvent(event);
    if (!m_draggedGroups.isEmpty())
        Drag::answer(*event, Qt::MoveAction);
    else
        Drag::answer(*event, m_browser.canTakeAssets(*event->mimeData(), nullptr) ? Qt::CopyAction : Qt::IgnoreAction);
}

void KTLibraryOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidget::dragMoveEvent(event);
    const QPoint point = event->position().toPoint();
    if (targetForDraggedGroups(point))
        Drag::answer(*event, Qt::MoveAction);
    else if (m_browser.canTakeAssets(*event->mimeData(), groupForDroppedAssets(point)))
        Drag::answer(*event, Qt::CopyAction);
    else
        Drag::answer(*event, Qt::IgnoreAction);
}

void KTLibraryOutlineView::dropEvent(QDropEvent* event)
{
    // The base class would hand the data to the model, so it is not called, and what it does to
    // end a drag is done here: scrolling, state and the drawn drop line.
    stopAutoScroll();
    setState(NoState);
    viewport()->update();

    const QPoint point = event->position().toPoint();
    Qt::DropAction result = Qt::IgnoreAction;
    logExceptions([&] {
        if (const auto target = targetForDraggedGroups(point)) {
            m_tree.moveGroups(m_draggedGroups, target->group, target->index);
            for (const auto& group : std::as_const(m_draggedGroups))
                selectGroup(group, group != m_draggedGroups.first());
            // Set after the work, so that a move that throws is not answered as done.
            result = Qt::MoveAction;
        } else if (m_browser.takeAssets(
                       *event->mimeData(), groupForDroppedAssets(point), KTLibraryBrowser::DropView::Outline)) {
            result = Qt::CopyAction;
        }
    });
    Drag::answer(*event, result);
}

} // namespace kestrune
