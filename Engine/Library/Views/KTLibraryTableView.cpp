/*
 * Lists assets through a small model and passes keys, double clicks and drops on to the browser.
 * `setAssets` swaps the whole list and carries the selection over by asset, while `selectedRows`
 * and `selectRows` work by position and so hold just for the current list. Drops go to the one
 * group selected in the outline; with none or several selected, they are refused.
 */
#include "Engine/Library/Views/KTLibraryTableView.h"

#include "Engine/Library/Views/KTFocusedSelection.h"
#include "Engine/Library/Views/KTLibraryBrowser.h"
#include "Engine/Library/Views/KTLibraryOutlineView.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QKeyEvent>
#include <QStyle>

#include <set>

namespace kestrune {

class KTLibraryTableView::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const KTGroup::Assets& assets() const { return m_assets; }

    void setAssets(const KTGroup::Assets& assets)
    {
        beginResetModel();
        m_assets = assets;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_assets.size()); }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Rows can be dragged but are not marked as drop targets, since the view's own handlers
        // decide on drops for the list as a whole.
        return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const Object& asset = *m_assets.at(index.row());
        if (role == Qt::DisplayRole)
            return asset.valueForKey("name").toString();
        if (role != Qt::DecorationRole)
            return {};
        // Without an image under this key the row gets an empty icon.
        const auto icon = asset.valueForKey("icon").as<Image>();
        return icon ? iconFor(*icon) : QIcon();
    }

private:
    KTGroup::Assets m_assets;
};

KTLibraryTableView::KTLibraryTableView(KTLibraryBrowser& browser) : m_browser(browser), m_model(new Model(this))
{
    setModel(m_model);
    new KTFocusedSelection(*this);
    setFrameShape(NoFrame);
    setIconSize({ 16, 16 });
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideMiddle);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(ExtendedSelection);
    setDragDropMode(DragDrop);
    connect(this, &QListView::doubleClicked, this, [this] { m_browser.doDoubleClickInTableView(); });
}

const KTGroup::Assets& KTLibraryTableView::assets() const
{
    return m_model->assets();
}

void KTLibraryTableView::setAssets(const KTGroup::Assets& newAssets)
{
    if (newAssets == assets())
        return;
    const KTGroup::Assets selected = selectedAssets();
    const std::set<KTGroup::Asset> kept(selected.begin(), selected.end());
    // Resetting a model drops the selection without a signal. Clearing it first lets listeners
    // hear that the old rows are no longer selected.
    clearSelection();
    m_model->setAssets(newAssets);

    // Assets are matched by identity, not by name: with b and c selected in a, b, c, the new list
    // c, d, b selects rows 0 and 2.
    QList<qsizetype> rows;
    for (qsizetype row = 0; row < newAssets.size(); ++row) {
        if (kept.contains(newAssets[row]))
            rows.append(row);
    }
    selectRows(rows);
}

QList<qsizetype> KTLibraryTableView::selectedRows() const
{
    QList<qsizetype> rows;
    for (const QModelIndex& index : selectedIndexes())
        rows.append(index.row());
    // `selectedIndexes` promises no order.
    std::ranges::sort(rows);
    return rows;
}

KTGroup::Assets KTLibraryTableView::selectedAssets() const
{
    KTGroup::Assets selected;
    for (const qsizetype row : selectedRows())
        selected.append(assets().at(row));
    return selected;
}

void KTLibraryTableView::selectRows(const QList<qsizetype>& rows)
{
    // `value` gives null for a row outside the list, negative ones included, so a single bad row
    // leaves the selection as it was. An empty list does the same and does not clear it.
    if (rows.isEmpty() || std::ranges::any_of(rows, [this](qsizetype row) { return !assets().value(row); }))
        return;
    QItemSelection selection;
    for (const qsizetype row : rows)
        selection.select(m_model->index(int(row)), m_model->index(int(row)));
    // `NoUpdate` moves the current row without touching the selection, which the next call then
    // replaces in one step.
    selectionModel()->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QSize KTLibraryTableView::sizeHint() const
{
    QSize size = QListView::sizeHint();
    // Only the widest row is measured, so that the list still asks for the other rows' icons as they are drawn.
    QModelIndex widest;
    // Below any real width, so that a list whose names are all empty still has a row to measure.
    // An empty list keeps the base class's width.
    int widestAdvance = -1;
    for (int row = 0; row < m_model->rowCount({}); ++row) {
        const QModelIndex index = m_model->index(row);
        if (const int advance = fontMetrics().horizontalAdvance(index.data().toString()); advance > widestAdvance) {
            widest = index;
            widestAdvance = advance;
        }
    }
    if (widest.isValid()) {
        size.setWidth(sizeHintForIndex(widest).width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
            + 2 * frameWidth());
    }
    return size;
}

void KTLibraryTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        m_browser.doDoubleClickInTableView();
    else if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        m_browser.removeSelectedAssets();
    else
        QListView::keyPressEvent(event);
}

void KTLibraryTableView::startDrag(Qt::DropActions)
{
    // The picture shows the current row alone, even when several are dragged.
    logExceptions([this] { m_browser.dragSelectedAssets(viewport()->grab(visualRect(currentIndex()))); });
}

void KTLibraryTableView::dragEnterEvent(QDragEnterEvent* event)
{
    // Entering is judged like moving, so the first answer already depends on the selected group.
    dragMoveEvent(event);
}

void KTLibraryTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // A row that is let go in its own list would leave the nested group that holds it, with nothing to show for it.
    const KTGroup::Ptr group = m_browser.outlineView().selectedGroup();
    const bool takes = group && Drag::source() != this && m_browser.canTakeAssets(*event->mimeData(), group);
    Drag::answer(*event, takes ? Qt::CopyAction : Qt::IgnoreAction);
}

void KTLibraryTableView::dropEvent(QDropEvent* event)
{
    // Stays false when no single group is selected or when taking the assets throws, and the drop
    // is then answered as ignored.
    bool tookSome = false;
    if (const KTGroup::Ptr group = m_browser.outlineView().selectedGroup())
        logExceptions(
            [&] { tookSome = m_browser.takeAssets(*event->mimeData(), group, KTLibraryBrowser::DropView::Table); });
    Drag::answer(*event, tookSome ? Qt::CopyAction : Qt::IgnoreAction);
}

} // namespace kestrune
