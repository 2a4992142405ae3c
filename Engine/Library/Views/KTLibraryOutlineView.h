#pragma once

#include "Engine/Library/KTLibraryTree.h"

#include <QTreeWidget>

namespace kestrune {

class KTLibraryBrowser;

/// Shows the groups of one of the library's trees and follows their changes. The user renames, expands and drags groups
/// here; what keys and drops do is the browser's to say.
class KTLibraryOutlineView : public QTreeWidget {
public:
    KTLibraryOutlineView(KTLibraryTree& tree, KTLibraryBrowser& browser);

    /// From the top down.
    KTGroup::List selectedGroups() const;
    /// Null unless exactly one is selected.
    KTGroup::Ptr selectedGroup() const;
    /// Expands its ancestors and scrolls to it.
    void selectGroup(const KTGroup::Ptr& group, bool byExtendingSelection);
    void editGroupName(const KTGroup::Ptr& group);
    QRect rectOfGroup(const KTGroup::Ptr& group) const { return visualItemRect(itemForGroup(group)); }

    /// Brings the rows up to date. A row whose group has stayed in its place stays too, with its selection.
    void reload();

    /// As wide as the widest group's row, so that a larger font does not cut the names short.
    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QStringList mimeTypes() const override;

private:
    class Item;
    /// Onto a group, or with an index into a gap among its children. A null group is the top level.
    struct DropTarget {
        KTGroup::Ptr group;
        std::optional<qsizetype> index;
    };

    static KTGroup::Ptr groupOf(const QTreeWidgetItem* item);
    QTreeWidgetItem* itemForGroup(const KTGroup::Ptr& group) const;
    void reloadChildren(QTreeWidgetItem& parent, const KTGroup::List& groups);
    void itemWasEdited(QTreeWidgetItem* item);
    DropTarget targetAt(QPoint point) const;
    std::optional<DropTarget> targetForDraggedGroups(QPoint point) const;
    KTGroup::Ptr groupForDroppedAssets(QPoint point) const;

    KTLibraryTree& m_tree;
    KTLibraryBrowser& m_browser;
    /// Only while this view's own drag is under way.
    KTGroup::List m_draggedGroups;
    bool m_isReloading = false;
};

} // namespace kestrune
