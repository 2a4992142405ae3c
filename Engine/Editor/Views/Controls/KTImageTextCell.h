#pragma once

#include "Engine/Editor/Views/Controls/KTTextFieldCell.h"

namespace kestrune {

/// A text cell that draws the item's icon (`Qt::DecorationRole`) before its text, always at the small size.
class KTImageTextCell : public KTTextFieldCell {
public:
    static constexpr int ImageSide = 16;

    using KTTextFieldCell::KTTextFieldCell;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace kestrune
