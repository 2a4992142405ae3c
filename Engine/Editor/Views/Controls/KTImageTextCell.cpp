/*
 * Lets the text cell set up the option first, then fixes the icon's side and its size.
 */
#include "Engine/Editor/Views/Controls/KTImageTextCell.h"

namespace kestrune {

void KTImageTextCell::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    KTTextFieldCell::initStyleOption(option, index);
    option->decorationPosition = QStyleOptionViewItem::Left;
    option->decorationSize = { ImageSide, ImageSide };
}

} // namespace kestrune
