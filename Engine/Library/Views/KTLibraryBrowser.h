#pragma once

#include "Engine/Library/KTAssetKind.h"

#include <QWidget>

namespace kestrune {

class KTDescriptionViewController;
class KTLibraryOutlineView;
class KTLibraryTableView;
class KTSmartGroup;
class KTSplitView;

/// The stored forms of the groups that are dragged.
inline constexpr char kKTKestruneGroupPboardType[] = "kKTKestruneGroupPboardType";

// The keys of the selection in the pane's restorable state: index paths of groups, and rows of assets.
inline constexpr char kKTLibraryWindowControllerStateSavingActionsTreeControllerIndexPaths[]
    = "KTLibraryWindowControllerStateSavingActionsTreeControllerIndexPaths";
inline constexpr char kKTLibraryWindowControllerStateSavingActionsArrayControllerIndexes[]
    = "KTLibraryWindowControllerStateSavingActionsArrayControllerIndexes";
inline constexpr char kKTLibraryWindowControllerStateSavingVariablesTreeControllerIndexPaths[]
    = "KTLibraryWindowControllerStateSavingVariablesTreeControllerIndexPaths";
inline constexpr char kKTLibraryWindowControllerStateSavingVariablesArrayControllerIndexes[]
    = "KTLibraryWindowControllerStateSavingVariablesArrayControllerIndexes";

/// One tab of the library pane: the groups, the assets of the selected ones, and the description of the selected asset.
class KTLibraryBrowser : public QWidget {
public:
    explicit KTLibraryBrowser(const KTAssetKind& kind, QWidget* parent = nullptr);
    ~KTLibraryBrowser() override;

    KTLibraryOutlineView& outlineView() const { return *m_outline; }
    KTLibraryTableView& tableView() const { return *m_table; }
    KTSplitView& majorSplitView() const { return *m_majorSplitView; }

    /// Wide enough for the groups column at its breadth and for the widest name in the list beside it.
    QSize sizeHint() const override;

    /// Lists only the assets that match every word, whatever their case and accents, and selects the first.
    void search(const QString& text);
    /// What the search lists, for a filter of the host's own: the words are separated by blanks.
    Predicate predicateForSearchString(const QString& searchString) const;
    void doDoubleClickInTableView();

    // Commands for the selected groups, or assets.

    /// Inside the parent if that can take one, else at the end. The user is then given its name to edit.
    void addGroup(const KTGroup::Ptr& parent = nullptr);
    void addSmartGroup();
    bool canEditGroup() const;
    void editGroup();
    bool canRemoveGroups() const;
    void removeGroups();
    void removeSelectedAssets();

    // Drags of assets. A null group stands for a new one.

    /// Where the assets were let go: on a group's row, or on the list of the group's assets.
    enum class DropView { Outline, Table };

    const QString& assetPasteboardType() const { return m_kind.pasteboardType; }
    void dragSelectedAssets(const QPixmap& picture);
    bool canTakeAssets(const QMimeData& pasteboard, const KTGroup::Ptr& group) const;
    /// False when nothing was taken.
    bool takeAssets(const QMimeData& pasteboard, const KTGroup::Ptr& group, DropView view);

    // The selection.

    Dictionary encodeRestorableState() const;
    void restoreState(const Dictionary& state);

private:
    void reloadAssets();
    void filterAssets();
    void displayDescription();
    KTGroup::Ptr createUntitledGroup() const;
    void beginEditingSmartGroup(const std::shared_ptr<KTSmartGroup>& group, bool isNew);
    const char* groupsStateKey() const;
    const char* assetsStateKey() const;

    const KTAssetKind& m_kind;
    /// The library may replace its tree while the pane shows this one.
    const std::shared_ptr<KTLibraryTree> m_keptTree;
    KTLibraryTree& m_tree;
    KTLibraryOutlineView* m_outline;
    KTLibraryTableView* m_table;
    KTDescriptionViewController* m_description;
    KTSplitView* m_minorSplitView;
    KTSplitView* m_majorSplitView;

    /// Those of the selected groups, in order, before the search.
    KTSearchIndex m_assets;
    QStringList m_searchWords;
    /// Only while the table's own drag is under way.
    KTGroup::Assets m_draggedAssets;
    KTGroup::List m_draggedGroups;
    Subscription m_treeObservation;
};

} // namespace kestrune
