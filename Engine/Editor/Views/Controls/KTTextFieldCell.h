#pragma once

#include <QStyledItemDelegate>

namespace kestrune {

/// Draws and edits one line of text in an item view, at the top of its row or centred in it.
class KTTextFieldCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool verticallyCentered() const { return m_isVerticallyCentered; }
    void setVerticallyCentered(bool isCentered) { m_isVerticallyCentered = isCentered; }
    /// The frame as it is, unless the text is centred.
    QRect adjustFrameToVerticallyCenterText(const QRect& frame, const QFontMetrics& metrics) const;

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool m_isVerticallyCentered = false;
};

} // namespace kestrune
