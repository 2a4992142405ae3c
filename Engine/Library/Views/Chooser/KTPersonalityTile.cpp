#include "Engine/Library/Views/Chooser/KTPersonalityTile.h"

#include "Engine/Library/KTPersonalityChooserItem.h"
#include "Platform/Widgets/ImageDrawing.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace kestrune {
namespace {

constexpr QSizeF IconBoxSize(88, 84);
constexpr int Gap = 4;
constexpr int TitlePadding = 10;
constexpr int CornerRadius = 8;
constexpr int MostTitleLines = 2;

/// Answers what the text of each line covers.
QList<QRectF> layOutTitle(QTextLayout& title, const QRectF& frame)
{
    title.setTextOption(QTextOption(Qt::AlignHCenter));
    title.beginLayout();
    QList<QRectF> lines;
    while (lines.size() < MostTitleLines) {
        QTextLine line = title.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(frame.width());
        line.setPosition({ frame.left(), lines.isEmpty() ? frame.top() : lines.last().bottom() });
        lines.append(line.naturalTextRect());
    }
    title.endLayout();
    return lines;
}

} // namespace

QSize KTPersonalityTile::size(const QFontMetrics& metrics)
{
    return { Width, int(IconBoxSize.height()) + MostTitleLines * metrics.height() + 4 * Gap };
}

QSize KTPersonalityTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return size(option.fontMetrics);
}

QRectF KTPersonalityTile::iconRect(const QRectF& iconBox, double dimension, QSizeF inset)
{
    const double left = iconBox.left() + (inset.width() == 0 ? (iconBox.width() - dimension) / 2 : inset.width());
    return { std::floor(left), iconBox.bottom() - std::floor(inset.height()) - dimension, dimension, dimension };
}

QPainterPath KTPersonalityTile::selectionPath(const QList<QRectF>& lines)
{
    const auto outline = [](const QRectF& text) {
        QPainterPath path;
        path.addRoundedRect(text.adjusted(-TitlePadding, -1, TitlePadding, 1), CornerRadius, CornerRadius);
        return path;
    };
    if (lines.isEmpty())
        return {};
    const auto [narrow, wide] = std::ranges::minmax(lines, {}, &QRectF::width);
    const QRectF both = lines.first() | lines.last();
    if (int(wide.width() - narrow.width()) <= 2 * CornerRadius)
        return outline(both);

    QPainterPath stepped = outline(wide);
    stepped.addPath(outline({ narrow.left(), both.top(), narrow.width(), both.height() }));
    stepped.setFillRule(Qt::WindingFill);
    return stepped;
}

void KTPersonalityTile::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    KTPersonalityChooserItem& item = *m_items.at(index.row());
    const QRectF tile = option.rect;
    const QRectF iconBox({ tile.center().x() - IconBoxSize.width() / 2, tile.top() + Gap }, IconBoxSize);
    QTextLayout title(item.imageTitle(), option.font);
    const QList<QRectF> lines
        = layOutTitle(title, tile.adjusted(TitlePadding, IconBoxSize.height() + 2 * Gap, -TitlePadding, 0));

    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QColor titleColor = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
        QColor grey = titleColor;
        grey.setAlphaF(0.18F);
        painter->setPen(Qt::NoPen);
        painter->setBrush(grey);
        painter->drawRoundedRect(iconBox, CornerRadius, CornerRadius);
        if (option.state & QStyle::State_Active) {
            painter->setBrush(option.palette.highlight());
            titleColor = option.palette.color(QPalette::HighlightedText);
        }
        painter->drawPath(selectionPath(lines));
    }
    drawImage(*painter, iconRect(iconBox, item.imageDimension(), item.imageInset()), item.imageRepresentation());
    painter->setPen(titleColor);
    title.draw(painter, {});
    painter->restore();
}

} // namespace kestrune
