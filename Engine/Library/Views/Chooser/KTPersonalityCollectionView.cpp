/*
 * Keeps a list of chooser items and a grid with one tile for each, in the same order: row n stands
 * for entry n, both when it is painted and when it is selected. List and rows may therefore only
 * change together, in setChooserItems().
 */
#include "Engine/Library/Views/Chooser/KTPersonalityCollectionView.h"

#include "Engine/Library/KTPersonalityChooserItem.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace kestrune {
namespace {

constexpr int ColumnCount = 4;
constexpr int RowCount = 2;
constexpr int Spacing = 4;

} // namespace

KTPersonalityCollectionView::KTPersonalityCollectionView(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new KTPersonalityTile(m_items, this));
    setViewMode(IconMode);
    setMovement(Static);
    setResizeMode(Adjust);
    setSpacing(Spacing);
    setSelectionRectVisible(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void KTPersonalityCollectionView::setChooserItems(const KTPersonalityTile::Items& items)
{
    // The old rows go first, since a row without an entry in the list could not be painted.
    clear();
    m_items = items;
    for (const auto& chooserItem : items) {
        auto* tile = new QListWidgetItem(chooserItem->imageTitle(), this);
        tile->setData(Qt::AccessibleDescriptionRole, chooserItem->templateDescription());
    }
    // With no items this row does not exist, and none is selected.
    setCurrentRow(0);
}

std::shared_ptr<KTPersonalityChooserItem> KTPersonalityCollectionView::selectedChooserItem() const
{
    // With no selection the default index has row -1, for which value() returns null.
    return m_items.value(selectedIndexes().value(0).row());
}

QSize KTPersonalityCollectionView::sizeHint() const
{
    // Room for 4 by 2 tiles, each with its spacing. With a frame of 1 the border is 2 * (1 + 4) =
    // 10.
    const QSize cell = KTPersonalityTile::size(fontMetrics()) + QSize(Spacing, Spacing);
    // The layout keeps room for a scroll bar even while there is none.
    const int border = 2 * (frameWidth() + Spacing);
    return { ColumnCount * cell.width() + border + verticalScrollBar()->sizeHint().width(),
        RowCount * cell.height() + border };
}

QItemSelectionModel::SelectionFlags KTPersonalityCollectionView::selectionCommand(
    const QModelIndex& index, const QEvent*) const
{
    // A click beside the tiles changes nothing, and modifier keys cannot extend or clear the
    // selection.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

void KTPersonalityCollectionView::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    // The selected tile is drawn in the colours of the selection only while its window is active.
    if (event->type() == QEvent::ActivationChange)
        viewport()->update();
}

void KTPersonalityCollectionView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        event->ignore();
    else
        QListWidget::keyPressEvent(event);
}

} // namespace kestrune
