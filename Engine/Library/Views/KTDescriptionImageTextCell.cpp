/*
 * Paints a row as an icon with two lines of text beside it, and reports the size that such a row
 * needs. Drawing and measuring both take the second line's font from the same helper, so the
 * height that a view reserves agrees with what is drawn. Positions are worked out left to right
 * and mirrored just before use.
 */
#include "Engine/Library/Views/KTDescriptionImageTextCell.h"

#include <QApplication>
#include <QPainter>

namespace kestrune {
namespace {

constexpr int LargeImageSide = 32;
constexpr int Margin = 3;

QFont infoFont(QFont font)
{
    // A font whose size was set in pixels reports -1 here and keeps its size. Otherwise 12 points
    // become 11.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 11 / 12);
    return font;
}

void drawLine(QPainter& painter, const QRect& line, const QString& text)
{
    painter.drawText(line, Qt::AlignLeading | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(text.simplified(), Qt::ElideRight, line.width()));
}

} // namespace

void KTDescriptionImageTextCell::paint(
    QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const
{
    QStyleOptionViewItem option = given;
    initStyleOption(&option, index);
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
    // Flips a left-to-right rectangle within the row when the layout runs right to left.
    const auto mirrored = [&](const QRect& rect) { return QStyle::visualRect(option.direction, option.rect, rect); };

    QRect frame = option.rect.adjusted(Margin, 0, -Margin, 0);
    if (!option.icon.isNull()) {
        option.icon.paint(painter,
            mirrored(
                QStyle::alignedRect(Qt::LeftToRight, Qt::AlignVCenter, { LargeImageSide, LargeImageSide }, frame)));
        frame.setLeft(frame.left() + LargeImageSide + Margin);
    }

    const int titleHeight = option.fontMetrics.height();
    const int infoHeight = QFontMetrics(infoFont(option.font)).height();
    // Centres the two lines as one block: in a row 40 high with lines of 16 and 14, the title
    // starts 5 below the top.
    const int top = frame.top() + (frame.height() - titleHeight - infoHeight) / 2;
    const bool isSelected = option.state.testFlag(QStyle::State_Selected);
    // The palette's colours are looked up in its current group, so this must precede the pen.
    option.palette.setCurrentColorGroup(option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive);

    painter->save();
    painter->setPen(option.palette.color(isSelected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    drawLine(*painter, mirrored({ frame.left(), top, frame.width(), titleHeight }), option.text);
    painter->setOpacity(isSelected ? 1 : 0.6);
    painter->setFont(infoFont(option.font));
    drawLine(*painter, mirrored({ frame.left(), top + titleHeight, frame.width(), infoHeight }),
        index.data(InfoStringRole).toString());
    painter->restore();
}

QSize KTDescriptionImageTextCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int textHeight = option.fontMetrics.height() + QFontMetrics(infoFont(option.font)).height();
    // Replaces the base cell's image side with the larger one in the width. Text 30 high still
    // gives 32 + 6 = 38, while text 36 high gives 42.
    return { KTImageTextCell::sizeHint(option, index).width() + LargeImageSide - ImageSide,
        std::max(LargeImageSide, textHeight) + 2 * Margin };
}

} // namespace kestrune
