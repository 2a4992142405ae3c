#pragma once

#include "Engine/Editor/Views/Controls/KTImageTextCell.h"

namespace kestrune {

/// Draws an item as a large icon beside two lines: its title, and below that a fainter one, such as its summary.
class KTDescriptionImageTextCell : public KTImageTextCell {
public:
    /// The role under which the model has the second line.
    static constexpr int InfoStringRole = Qt::UserRole + 1;

    using KTImageTextCell::KTImageTextCell;

    void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kestrune
