/*
 * Places the text and its editor by the same flag, so that the text does not jump when editing
 * begins.
 */
#include "Engine/Editor/Views/Controls/KTTextFieldCell.h"

#include <QWidget>

namespace kestrune {

QRect KTTextFieldCell::adjustFrameToVerticallyCenterText(const QRect& frame, const QFontMetrics& metrics) const
{
    // A frame 30 high with text 16 high is inset by 7 at both ends. Text taller than the frame
    // gives 0, not a larger frame.
    const int inset = m_isVerticallyCentered ? std::max(0, (frame.height() - metrics.height()) / 2) : 0;
    return frame.adjusted(0, inset, 0, -inset);
}

void KTTextFieldCell::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // The editor's own frame needs room around the text.
    const QRect text = adjustFrameToVerticallyCenterText(editor->geometry(), option.fontMetrics);
    editor->setGeometry(text.adjusted(0, -2, 0, 2) & editor->geometry());
}

void KTTextFieldCell::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Drops the model's vertical alignment, as two vertical flags would conflict.
    option->displayAlignment &= Qt::AlignHorizontal_Mask;
    option->displayAlignment |= m_isVerticallyCentered ? Qt::AlignVCenter : Qt::AlignTop;
}

} // namespace kestrune
