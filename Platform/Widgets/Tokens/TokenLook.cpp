/*
 * Measures and paints a token as a rounded label, with an arrow at its end if it has a menu.
 * Measuring, painting and finding the menu's area share the same proportions of the token's
 * height, so a change to one of them must suit all three. The fill is chosen first from the state
 * and the palette, and the colour of the text and arrow then follows from the fill. Nothing is
 * kept between calls.
 */
#include "Platform/Widgets/Tokens/TokenLook.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <cmath>

namespace kestrune {

namespace {

// In units of the token's height, so that it scales with the font.
constexpr qreal padding = 0.45;
constexpr qreal arrowWidth = 0.6;
constexpr qreal maximumTextWidth = 13;

// A font that was set in pixels reports a point size of -1, so it is scaled by its pixels instead.
QFont labelFont(QFont font)
{
    constexpr qreal scale = 0.9;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(qRound(font.pixelSize() * scale));
    return font;
}

// A translucent fill is mixed with its backdrop first, since the eye sees the mixture. An opaque
// grey of 0.5 has a luminance of about 0.22 and gets white text. At an alpha of 0.35 on white it
// becomes 0.825, about 0.65 in luminance, and gets black.
QColor textColorOn(const QColor& fill, const QColor& backdrop)
{
    const auto linear = [&](float front, float back) { return std::pow(std::lerp(back, front, fill.alphaF()), 2.2); };
    const double luminance = 0.2126 * linear(fill.redF(), backdrop.redF())
        + 0.7152 * linear(fill.greenF(), backdrop.greenF()) + 0.0722 * linear(fill.blueF(), backdrop.blueF());
    return luminance > 0.25 ? Qt::black : Qt::white;
}

QColor fillColor(const TokenLook& look, const QPalette& palette, TokenLook::State state)
{
    QColor accent = palette.color(QPalette::Active, QPalette::Highlight);
    if (state == TokenLook::State::Selected)
        return look.selectedColor.isValid() ? look.selectedColor : accent;
    if (state == TokenLook::State::InButton && look.buttonColor.isValid())
        return look.buttonColor;
    // Only the unselected accent is translucent: the selected one has been returned above. A
    // button without a colour of its own ends up here too.
    accent.setAlphaF(0.35f);
    return look.color.isValid() ? look.color : accent;
}

void drawArrow(QPainter& painter, QPointF centre, qreal size, const QColor& color)
{
    painter.setPen(QPen(color, size / 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF(
        { centre + QPointF(-size, -size / 2), centre + QPointF(0, size / 2), centre + QPointF(size, -size / 2) }));
}

} // namespace

QSizeF TokenLook::size(const QFont& font) const
{
    const qreal height = QFontMetricsF(font).height();
    const qreal textWidth = std::min(QFontMetricsF(labelFont(font)).horizontalAdvance(text), maximumTextWidth * height);
    // At a height of 20, a text of 40.3 with a menu needs 70.3, which gives 72. `draw` takes off
    // 30 again and has 42 left, so rounding does not shorten a text that fits.
    return { std::ceil(textWidth + (2 * padding + (hasMenu ? arrowWidth : 0)) * height) + 1, height };
}

void TokenLook::draw(
    QPainter& painter, const QRectF& rect, const QFont& font, const QPalette& palette, State state) const
{
    const qreal height = rect.height();
    const QColor fill = fillColor(*this, palette, state);
    const QColor ink = textColorOn(fill, palette.color(state == State::InButton ? QPalette::Button : QPalette::Base));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (palette.currentColorGroup() == QPalette::Disabled)
        painter.setOpacity(0.55);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Drawn one unit short at each side, which keeps neighbouring tokens apart.
    painter.drawRoundedRect(rect.adjusted(1, 0, -1, 0), height / 2, height / 2);

    const QRectF label = rect.adjusted(padding * height, 0, -(padding + (hasMenu ? arrowWidth : 0)) * height, 0);
    const QFont smaller = labelFont(font);
    painter.setFont(smaller);
    painter.setPen(ink);
    painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
        QFontMetricsF(smaller).elidedText(text, Qt::ElideMiddle, label.width()));
    if (hasMenu)
        drawArrow(painter, { label.right() + 0.4 * height, rect.center().y() }, 0.17 * height, ink);
    painter.restore();
}

QRectF TokenLook::menuRect(const QRectF& rect) const
{
    // Begins where the label ends and includes the padding, so it is 21 wide at a height of 20.
    // Without a menu it is empty and contains no point.
    const qreal width = hasMenu ? (padding + arrowWidth) * rect.height() : 0;
    return { rect.right() - width, rect.top(), width, rect.height() };
}

} // namespace kestrune
