/*
 * Paints one tile of the chooser: an icon in a box, with a title of up to two centred lines below.
 * paint() has layOutTitle() break and measure the title, passes the line rectangles to
 * selectionPath() for the highlight, then draws the icon and the text on top. size() reserves both
 * lines whatever the title's length, so that tiles of one font are equally high.
 */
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

struct TitleLine {
    QString text;
    /// What the text covers.
    QRectF rect;
};

/// Centred lines, broken between words, within the frame's width. A word too wide for it, or a title that needs more
/// lines than the tile has, is cut short with an ellipsis.
QList<TitleLine> layOutTitle(const QString& title, const QFont& font, const QRectF& frame)
{
    QTextLayout layout(title, font);
    layout.beginLayout();
    QList<TitleLine> lines;
    while (lines.size() < MostTitleLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where the line breaks, so it must be set before the text length is
        // read.
        line.setLineWidth(frame.width());
        const bool isLastShown = lines.size() == MostTitleLines - 1;
        // The last line takes all the remaining text, so that the elision below has something to
        // cut and shows an ellipsis.
        lines.append({ title.mid(line.textStart(), isLastShown ? -1 : line.textLength()).trimmed() });
    }
    layout.endLayout();

    const QFontMetricsF metrics(font);
    for (qsizetype index = 0; index < lines.size(); ++index) {
        TitleLine& line = lines[index];
        line.text = metrics.elidedText(line.text, Qt::ElideRight, frame.width());
        const double width = metrics.horizontalAdvance(line.text);
        line.rect = { frame.center().x() - width / 2, frame.top() + double(index) * metrics.lineSpacing(), width,
            metrics.height() };
    }
    return lines;
}

} // namespace

QSize KTPersonalityTile::size(const QFontMetrics& metrics)
{
    // One gap lies above the icon box, one between it and the title, and two below. With a text
    // height of 16 the tile is 84 + 32 + 16 = 132 high.
    return { Width, int(IconBoxSize.height()) + MostTitleLines * metrics.height() + 4 * Gap };
}

QSize KTPersonalityTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return size(option.fontMetrics);
}

QRectF KTPersonalityTile::iconRect(const QRectF& iconBox, double dimension, QSizeF inset)
{
    // An inset width of 0 centres the icon, while another counts from the left; the inset height
    // counts from the bottom. In the box of 88 by 84, an icon of 64 with no inset starts 12 from
    // the left and 20 from the top.
    const double left = iconBox.left() + (inset.width() == 0 ? (iconBox.width() - dimension) / 2 : inset.width());
    return { std::floor(left), iconBox.bottom() - std::floor(inset.height()) - dimension, dimension, dimension };
}

// Meant for one or two lines: only the first, last, narrowest and widest are looked at, so a
// larger MostTitleLines would need another outline here.
QPainterPath KTPersonalityTile::selectionPath(const QList<QRectF>& lines)
{
    const auto padded = [](const QRectF& text) { return text.adjusted(-TitlePadding, -1, TitlePadding, 1); };
    const auto outline = [](const QRectF& rect) {
        QPainterPath path;
        path.addRoundedRect(rect, CornerRadius, CornerRadius);
        return path;
    };
    if (lines.isEmpty())
        return {};
    const auto [narrow, wide] = std::ranges::minmax(lines, {}, &QRectF::width);
    const QRectF both = lines.first() | lines.last();
    // Lines of nearly equal width share one rounded box. Beyond that, each side steps by more than
    // CornerRadius, which keeps the radius below above zero.
    if (int(wide.width() - narrow.width()) <= 2 * CornerRadius)
        return outline(padded(both));

    const QRectF wideLine = padded(wide);
    const QRectF column = padded({ narrow.left(), both.top(), narrow.width(), both.height() });
    QPainterPath stepped = outline(wideLine).united(outline(column));
    // Where the outline steps in or out, it curves into the narrower part rather than meeting it at a corner.
    const bool isWideFirst = wide == lines.first();
    const double step = column.left() - wideLine.left();
    // The wide line's own rounded corner uses up CornerRadius of the step. Widths of 80 and 60
    // give a step of 10 and a radius of 2; 100 and 60 give 20 and 8.
    const double radius = std::min<double>(CornerRadius, step - CornerRadius);
    const double edge = isWideFirst ? wideLine.bottom() : wideLine.top();
    const double away = isWideFirst ? radius : -radius;
    for (const double side : { column.left() - radius, column.right() + radius }) {
        // A square set in the angle, less a circle around its outer corner, leaves the curved
        // filling.
        QPainterPath corner;
        corner.addRect(
            QRectF(QPointF(side, edge), QPointF(side < column.left() ? column.left() : column.right(), edge + away))
                .normalized());
        QPainterPath hollow;
        hollow.addEllipse(QPointF(side, edge + away), radius, radius);
        stepped = stepped.united(corner.subtracted(hollow));
    }
    return stepped;
}

void KTPersonalityTile::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    KTPersonalityChooserItem& item = *m_items.at(index.row());
    const QRectF tile = option.rect;
    const QRectF iconBox({ tile.center().x() - IconBoxSize.width() / 2, tile.top() + Gap }, IconBoxSize);
    const QList<TitleLine> lines = layOutTitle(
        item.imageTitle(), option.font, tile.adjusted(TitlePadding, IconBoxSize.height() + 2 * Gap, -TitlePadding, 0));

    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QColor titleColor = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
        QColor grey = titleColor;
        grey.setAlphaF(0.18F);
        painter->setPen(Qt::NoPen);
        painter->setBrush(grey);
        painter->drawRoundedRect(iconBox, CornerRadius, CornerRadius);
        // In an inactive window the title keeps its colour, and its background stays grey like the
        // icon box.
        if (option.state & QStyle::State_Active) {
            painter->setBrush(option.palette.highlight());
            titleColor = option.palette.color(QPalette::HighlightedText);
        }
        QList<QRectF> covered;
        for (const TitleLine& line : lines)
            covered.append(line.rect);
        painter->drawPath(selectionPath(covered));
    }
    drawImage(*painter, iconRect(iconBox, item.imageDimension(), item.imageInset()), item.imageRepresentation());
    painter->setPen(titleColor);
    painter->setFont(option.font);
    for (const TitleLine& line : lines)
        painter->drawText(line.rect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, line.text);
    painter->restore();
}

} // namespace kestrune
