#pragma once

#include "Engine/Library/Views/Chooser/KTPersonalityTile.h"

#include <QListWidget>

namespace kestrune {

/// The chooser's grid of kinds. The user can change the selected one, but never leave none selected. Return goes on to
/// the window's default button.
class KTPersonalityCollectionView : public QListWidget {
public:
    explicit KTPersonalityCollectionView(QWidget* parent = nullptr);

    const KTPersonalityTile::Items& chooserItems() const { return m_items; }
    /// The first becomes the selected one.
    void setChooserItems(const KTPersonalityTile::Items& items);
    /// Null when none is selected.
    std::shared_ptr<KTPersonalityChooserItem> selectedChooserItem() const;

    QSize sizeHint() const override;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent*) const override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    KTPersonalityTile::Items m_items;
};

} // namespace kestrune
