/*
 * Joins an outline of groups, a table of assets and a description pane over one tree. Selecting
 * groups collects, sorts and indexes their assets, the search words filter that index into the
 * table, and the table's selection determines the description. Edits go to the tree, whose change
 * notice reloads the outline and the table. While a drag from the table runs, its assets and
 * groups are held in members, by which a drop here can tell a move from something brought in from
 * outside.
 */
#include "Engine/Library/Views/KTLibraryBrowser.h"

#include "Application/KTSmartGroup.h"
#include "Application/Views/KTSplitView.h"
#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Library/Views/KTDescriptionViewController.h"
#include "Engine/Library/Views/KTLibraryOutlineView.h"
#include "Engine/Library/Views/KTLibraryTableView.h"
#include "Engine/Library/Views/KTSmartGroupsController.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Beep.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/ModifierKeys.h"
#include "Platform/Widgets/ResponderChain.h"
#include "Platform/Widgets/Sheets.h"

#include <QBoxLayout>
#include <QScopedValueRollback>

namespace kestrune {
namespace {

QString libraryText(const QString& key)
{
    return _KTKestruneFrameworkString("Library", key);
}

} // namespace

// Keeps a shared pointer to the kind's tree beside the plain reference, so the reference holds for
// as long as the browser does.
KTLibraryBrowser::KTLibraryBrowser(const KTAssetKind& kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_keptTree(sharedFrom(&kind.tree()))
    , m_tree(*m_keptTree)
    , m_outline(new KTLibraryOutlineView(m_tree, *this))
    , m_table(new KTLibraryTableView(*this))
    , m_description(new KTDescriptionViewController)
{
    m_outline->setAccessibleName(KTLocalized("Groups"));
    m_table->setAccessibleName(KTLocalized(kind.name));

    using Pane = KTSplitView::CollapsiblePane;
    // At least 170 wide: a size hint of 140 gives 170, one of 210 gives 210.
    const int outlineBreadth = std::max(170, m_outline->sizeHint().width());
    m_minorSplitView
        = new KTSplitView(Qt::Horizontal, m_outline, m_table, Pane::LeftOrTop, outlineBreadth, kind.name + "Minor");
    m_minorSplitView->setChildrenCollapsible(false);
    m_majorSplitView
        = new KTSplitView(Qt::Vertical, m_minorSplitView, m_description, Pane::RightOrBottom, 220, kind.name + "Major");
    // The grip tells that the description can be pulled up, or pushed out of the way.
    m_majorSplitView->setDividerStyle(KTSplitView::DividerStyle::Thick);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_majorSplitView);

    // Another group shows the description of its first asset, unless one that was selected is still listed.
    connect(m_outline, &QTreeWidget::itemSelectionChanged, this, [this] {
        reloadAssets();
        if (m_table->selectedRows().isEmpty())
            m_table->selectRows({ 0 });
    });
    connect(
        m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &KTLibraryBrowser::displayDescription);
    // Reloading may leave no group selected, for example after the selected one was removed. The
    // root then takes over, so that the table still has a group to list.
    m_treeObservation = m_tree.observe("groups", [this](const Change&) {
        m_outline->reload();
        if (m_outline->selectedGroups().isEmpty())
            m_outline->selectGroup(m_tree.root(), false);
        reloadAssets();
    });

    // Comes after the connections, because it is the selection's signal that loads the assets and
    // then fills the description.
    m_outline->selectGroup(m_tree.root(), false);
    m_table->selectRows({ 0 });
}

KTLibraryBrowser::~KTLibraryBrowser()
{
    // The views outlive this part of the object, and report as they empty.
    m_outline->disconnect(this);
    m_table->selectionModel()->disconnect(this);
}

QSize KTLibraryBrowser::sizeHint() const
{
    QSize size = QWidget::sizeHint();
    // Counts the outline at its expanded position, so the preferred width does not depend on
    // whether it is collapsed.
    size.setWidth(m_minorSplitView->expandedPosition() + m_minorSplitView->handleWidth() + m_table->sizeHint().width());
    return size;
}

// The assets

void KTLibraryBrowser::reloadAssets()
{
    const KTGroup::List groups = m_outline->selectedGroups();
    // A single group may bring its own order. Several groups have no order in common, so they are
    // sorted by name, as is a group without one.
    QList<SortDescriptor> order = groups.size() == 1 ? groups.first()->assetSortDescriptors() : QList<SortDescriptor>();
    if (order.isEmpty())
        order = { SortDescriptor::alphabetical("name") };
    // A new index is needed whenever the groups or their contents change. The words of the current
    // search are then applied to it, so a search stays in force from one group to the next.
    m_assets = KTSearchIndex(SortDescriptor::sorted(KTGroup::deepAssetsOf(groups), order), m_kind.searchKeys);
    filterAssets();
}

void KTLibraryBrowser::filterAssets()
{
    m_table->setAssets(m_assets.assetsMatching(m_searchWords));
}

void KTLibraryBrowser::search(const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // Stores the new words and compares the old ones with them. Typing another space between or
    // after words gives the same list, and so leaves the user's selection in the table alone.
    if (std::exchange(m_searchWords, words) == words)
        return;
    filterAssets();
    m_table->selectRows({ 0 });
}

Predicate KTLibraryBrowser::predicateForSearchString(const QString& searchString) const
{
    // Splits the text as search does, but leaves the browser's current search untouched.
    return KTSearchIndex::predicateMatching(searchString.split(u' ', Qt::SkipEmptyParts), m_kind.searchKeys);
}

void KTLibraryBrowser::displayDescription()
{
    const KTGroup::Assets selected = m_table->selectedAssets();
    // One description cannot stand for several assets, so the pane is emptied for these as it is
    // for none.
    if (selected.size() != 1)
        return m_description->setDescriptionViewItem(nullptr);
    const KTDescriptionViewItem item = m_kind.describe(*selected.first());
    m_description->setDescriptionViewItem(&item);
}

void KTLibraryBrowser::doDoubleClickInTableView()
{
    ResponderChain::send(m_kind.addCommand, parent(), this);
}

void KTLibraryBrowser::removeSelectedAssets()
{
    const KTGroup::Assets assets = m_table->selectedAssets();
    const KTGroup::Ptr group = m_outline->selectedGroup();
    // A smart group lists what its criteria find, and nothing can be taken out of it: deleting what it lists would
    // delete a user's actions from the library.
    if (assets.isEmpty() || !group || group->isReadOnly() || std::dynamic_pointer_cast<KTSmartGroup>(group))
        return;
    // The user has earlier ticked the box that turns the question off.
    if (UserDefaults::standard().value(KTSuppressWarningForVariableRemoval).toBool())
        return m_tree.deleteAssets(assets, group);

    const Alert question {
        .message = m_kind.removalQuestion,
        .informativeText = KTLocalized("This cannot be undone."),
        .buttons = { KTLocalized("Remove"), KTLocalized("Cancel") },
        .suppressionTitle = KTLocalized("Do not ask me again"),
    };
    // Holds the assets and the group as they were when the question was put, so a selection that
    // changes in the meantime does not alter what is removed.
    question.begin(this, [&tree = m_tree, assets, group](Alert::Answer answer) {
        // Button 0 is Remove. Cancelling returns before the preference is stored, so a ticked box
        // counts only together with Remove.
        if (answer.button != 0)
            return;
        if (answer.isSuppressionChecked)
            UserDefaults::standard().set(KTSuppressWarningForVariableRemoval, true);
        tree.deleteAssets(assets, group);
    });
}

// The groups

KTGroup::Ptr KTLibraryBrowser::createUntitledGroup() const
{
    return m_kind.createGroup(libraryText("untitled group"));
}

void KTLibraryBrowser::addGroup(const KTGroup::Ptr& parent)
{
    const KTGroup::Ptr group = createUntitledGroup();
    // A read-only parent is passed as null, as if none had been given, so the new group does not
    // end up inside it.
    m_tree.insertGroup(group, parent && !parent->isReadOnly() ? parent : nullptr);
    // The group must be in the tree by now, for the outline to have a row whose name can be
    // edited.
    m_outline->editGroupName(group);
}

void KTLibraryBrowser::addSmartGroup()
{
    const auto group = std::make_shared<KTSmartGroup>(libraryText("untitled smart group"));
    group->setPredicate(Predicate::anyOf({ Predicate::compare("name", PredicateOperator::Equal, "") }));
    m_tree.insertGroup(group, nullptr);
    m_outline->selectGroup(group, false);
    // The group is already in the tree while the sheet is open. Marking it as new makes a
    // cancelled sheet take it out again.
    beginEditingSmartGroup(group, true);
}

bool KTLibraryBrowser::canEditGroup() const
{
    const KTGroup::Ptr group = m_outline->selectedGroup();
    return group && group->isUserGroup();
}

void KTLibraryBrowser::editGroup()
{
    if (!canEditGroup())
        return Beep::play();
    const KTGroup::Ptr group = m_outline->selectedGroup();
    // A smart group is edited in a sheet, with its criteria; any other group just has its name
    // edited in place.
    if (const auto smartGroup = std::dynamic_pointer_cast<KTSmartGroup>(group))
        beginEditingSmartGroup(smartGroup, false);
    else
        m_outline->editGroupName(group);
}

// The sheet edits a copy, so that its several changes reach the tree as one.
void KTLibraryBrowser::beginEditingSmartGroup(const std::shared_ptr<KTSmartGroup>& group, bool isNew)
{
    const auto edited = group->copy();
    auto sheet = std::make_unique<KTSmartGroupsController>();
    sheet->setSmartGroup(edited);
    Sheets::begin(this, std::move(sheet), [&tree = m_tree, group, edited, isNew](int code) {
        // Held to the end of the callback, so that what happens below reaches observers as one
        // change.
        const Subscription update = tree.beginUpdate();
        // Confirming copies the settings into the existing group, which remains the same object
        // for those that hold it. Cancelling needs nothing for an older group, since only the copy
        // was edited.
        if (code == KTSmartGroupsController::Confirmed)
            group->takeSettingsOf(*edited);
        else if (isNew)
            tree.removeGroups({ group });
    });
}

bool KTLibraryBrowser::canRemoveGroups() const
{
    const KTGroup::List groups = m_outline->selectedGroups();
    // The check for an empty list is needed because all_of is true of no elements. One group that
    // is not the user's own rules out the whole selection.
    return !groups.isEmpty() && std::ranges::all_of(groups, &KTGroup::isUserGroup);
}

void KTLibraryBrowser::removeGroups()
{
    if (!canRemoveGroups())
        return Beep::play();
    const KTGroup::List groups = m_outline->selectedGroups();
    const Alert question {
        .message = groups.size() == 1 ? libraryText("Are you sure you want to remove the selected group?")
                                      : libraryText("Are you sure you want to remove the selected groups?"),
        .informativeText = libraryText("This action cannot be undone."),
        .buttons = { KTLocalized("OK"), KTLocalized("Cancel") },
    };
    question.begin(this, [&tree = m_tree, groups](Alert::Answer answer) {
        if (answer.button == 0)
            tree.removeGroups(groups);
    });
}

// Drags

void KTLibraryBrowser::dragSelectedAssets(const QPixmap& picture)
{
    // Both members are set just for the length of this call and restored on each way out. Outside
    // a drag from this table they are empty, which is how takeAssets knows that it has nothing to
    // move.
    const QScopedValueRollback assets(m_draggedAssets, m_table->selectedAssets());
    const QScopedValueRollback groups(m_draggedGroups, m_outline->selectedGroups());
    auto pasteboard = std::make_unique<QMimeData>();
    // Offers a copy only, because takeAssets itself takes moved assets out of their old groups. If
    // the kind cannot write the assets, no drag starts.
    if (m_kind.write(m_draggedAssets, *pasteboard))
        Drag::run(*m_table, std::move(pasteboard), picture, {}, Qt::CopyAction);
}

bool KTLibraryBrowser::canTakeAssets(const QMimeData& pasteboard, const KTGroup::Ptr& group) const
{
    const auto isHeld = [&](const KTGroup::Asset& asset) { return group->containsAsset(asset); };
    // The test for null comes first, since the lambda uses the group. A group that already holds
    // one of the dragged assets refuses them all; with a drag from elsewhere the list is empty and
    // this test does not apply.
    if (group && (group->isReadOnly() || std::ranges::any_of(m_draggedAssets, isHeld)))
        return false;
    return m_kind.canRead(pasteboard);
}

bool KTLibraryBrowser::takeAssets(const QMimeData& pasteboard, const KTGroup::Ptr& group, DropView view)
{
    if (!canTakeAssets(pasteboard, group))
        return false;
    // Groups the additions and removals of a move into one change for the observers.
    Subscription update = m_tree.beginUpdate();
    // A new group is not in the tree until the end of this method, so a drop from which nothing is
    // taken leaves no empty group behind.
    const KTGroup::Ptr target = group ? group : createUntitledGroup();
    // A new group goes after the last one.
    std::optional<KTIndexPath> path;
    if (view == DropView::Outline)
        path = group ? m_tree.indexPathOf(group) : KTIndexPath { m_tree.groups().size() };
    const QList<bool> taken = m_kind.read(pasteboard, *target, path);
    if (!taken.contains(true))
        return false;

    // Holding Alt makes the drop a copy: the assets stay in their old groups as well.
    if (!ModifierKeys::current().testFlag(Qt::AltModifier)) {
        KTGroup::Assets moved;
        for (qsizetype index = 0; index < m_draggedAssets.size(); ++index) {
            // The results match the dragged assets by position. If A, B and C were dragged and the
            // results are true, false, true, then A and C leave their old groups and B stays. A
            // result missing from the end counts as false.
            if (taken.value(index))
                moved.append(m_draggedAssets[index]);
        }
        // The table can list the assets of several groups at once, so they are taken out of each
        // group that was selected when the drag began.
        for (const auto& source : std::as_const(m_draggedGroups))
            m_tree.takeAssets(moved, source);
    }
    if (!group) {
        m_tree.insertGroup(target, nullptr);
        // Ends the update early, so that the outline learns of the new group and has a row for it
        // before its name is edited.
        update.cancel();
        m_outline->editGroupName(target);
    }
    return true;
}

// The selection

const char* KTLibraryBrowser::groupsStateKey() const
{
    // Kinds are told apart by address, not by content. Actions and variables have keys of their
    // own, so both browsers can save into the same dictionary.
    return &m_kind == &KTAssetKind::actions() ? kKTLibraryWindowControllerStateSavingActionsTreeControllerIndexPaths
                                              : kKTLibraryWindowControllerStateSavingVariablesTreeControllerIndexPaths;
}

const char* KTLibraryBrowser::assetsStateKey() const
{
    return &m_kind == &KTAssetKind::actions() ? kKTLibraryWindowControllerStateSavingActionsArrayControllerIndexes
                                              : kKTLibraryWindowControllerStateSavingVariablesArrayControllerIndexes;
}

// Saves positions rather than identities: index paths for the groups, row numbers for the assets.
// After the tree has changed, the same state can lead to other items.
Dictionary KTLibraryBrowser::encodeRestorableState() const
{
    Array paths;
    for (const auto& selected : m_outline->selectedGroups())
        paths.append(Array(m_tree.indexPathOf(selected)));
    Array rows;
    for (const qsizetype row : m_table->selectedRows())
        rows.append(row);
    return { { groupsStateKey(), paths }, { assetsStateKey(), rows } };
}

void KTLibraryBrowser::restoreState(const Dictionary& state)
{
    // The first group found replaces the present selection and later ones extend it. A path that
    // leads to no group is skipped without changing this flag, so the first one that does still
    // replaces.
    bool extends = false;
    for (const Value& stored : state[groupsStateKey()].toArray()) {
        KTIndexPath path;
        for (const Value& index : stored.toArray())
            path.append(index.toInteger());
        if (const KTGroup::Ptr group = m_tree.groupAtIndexPath(path))
            m_outline->selectGroup(group, std::exchange(extends, true));
    }
    QList<qsizetype> rows;
    for (const Value& row : state[assetsStateKey()].toArray())
        rows.append(row.toInteger());
    // Must follow the groups, because selecting those reloads the table and may select its first
    // row.
    m_table->selectRows(rows);
}

} // namespace kestrune
