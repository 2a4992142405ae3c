#pragma once

#include <QPainterPath>
#include <QStyledItemDelegate>

namespace kestrune {

class KTPersonalityChooserItem;

/// Draws a kind in the chooser's grid: its icon above its title, each with a highlight of its own while it is selected.
class KTPersonalityTile : public QStyledItemDelegate {
public:
    using Items = QList<std::shared_ptr<KTPersonalityChooserItem>>;

    static constexpr int Width = 125;

    /// The list has an item for each row of the view, and outlives the delegate's use.
    KTPersonalityTile(const Items& items, QObject* parent) : QStyledItemDelegate(parent), m_items(items) { }

    static QSize size(const QFontMetrics& metrics);
    /// The inset counts from the box's bottom left corner. With no inset width the icon is centred.
    static QRectF iconRect(const QRectF& iconBox, double dimension, QSizeF inset);
    /// The highlight behind one or two lines of text: a single shape when they are about as wide, else a stepped one.
    static QPainterPath selectionPath(const QList<QRectF>& lines);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override;

private:
    const Items& m_items;
};

} // namespace kestrune
