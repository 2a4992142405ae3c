/*
 * Builds one closed outline from a box's bounds, once, in the constructor. The header and footer
 * paths are that outline cut by a rectangle, and draw() fills and strokes the same outline, so
 * drawing and hit testing agree on the shape. The margins keep the panel inside the bounds, and
 * the tab reaches into the lower one.
 */
#include "Engine/Editor/Views/Boxes/KTActionShape.h"

#include "Engine/Editor/Views/Controls/KTEditorLook.h"

#include <QPainter>
#include <QPalette>

namespace kestrune {
namespace {

constexpr qreal CornerRadius = 5;
constexpr int SeparatorInset = 8;

QPainterPath clipped(const QPainterPath& path, const QRect& rect)
{
    QPainterPath clip;
    clip.addRect(rect);
    return path.intersected(clip);
}

} // namespace

KTActionShape::KTActionShape(const QRect& bounds, bool showsInputConnection, bool showsOutputConnection)
    : m_bounds(bounds)
{
    // Through the middle of the outermost pixels, where a thin line is sharp.
    const QRectF frame = QRectF(actionFrameForBounds(bounds)).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal middle = frame.center().x();
    // Angles run counterclockwise from three o'clock, so a sweep of -90 rounds a corner clockwise,
    // while the notch's sweep of 180 passes through the lowest point and dips into the panel.
    // arcTo() also draws the straight edge up to where each arc starts.
    const auto arc = [this](qreal x, qreal y, qreal radius, qreal start, qreal sweep) {
        m_outline.arcTo(x - radius, y - radius, 2 * radius, 2 * radius, start, sweep);
    };
    const QRectF corners = frame.adjusted(CornerRadius, CornerRadius, -CornerRadius, -CornerRadius);

    m_outline.moveTo(frame.left(), corners.top());
    arc(corners.left(), corners.top(), CornerRadius, 180, -90);
    if (showsInputConnection)
        arc(middle, frame.top(), ConnectionRadius, 180, 180);
    arc(corners.right(), corners.top(), CornerRadius, 90, -90);
    arc(corners.right(), corners.bottom(), CornerRadius, 0, -90);
    if (showsOutputConnection) {
        // For bounds of 200 by 100 at the origin the edge lies at y = 87.5 and the tip at (100,
        // 97.5), still inside the bounds.
        m_outline.lineTo(middle + ConnectionRadius, frame.bottom());
        m_outline.lineTo(middle, frame.bottom() + TabDepth);
        m_outline.lineTo(middle - ConnectionRadius, frame.bottom());
    }
    arc(corners.left(), corners.bottom(), CornerRadius, 270, -90);
    m_outline.closeSubpath();
}

QRect KTActionShape::actionFrameForBounds(const QRect& bounds)
{
    return bounds.adjusted(HorizontalMargin, VerticalMargin, -HorizontalMargin, -VerticalMargin);
}

QPainterPath KTActionShape::headerPath(int headerHeight) const
{
    return clipped(m_outline, QRect(m_bounds.topLeft(), QSize(m_bounds.width(), VerticalMargin + headerHeight)));
}

QPainterPath KTActionShape::footerPath(int footerHeight) const
{
    // With a height of 100 and a footer of 20 the cut starts at 68, and it runs on to 100 so that
    // the tab is included.
    return clipped(m_outline, m_bounds.adjusted(0, m_bounds.height() - VerticalMargin - footerHeight, 0, 0));
}

void KTActionShape::draw(QPainter& painter, const QPalette& palette, const Look& look) const
{
    const QColor base = KTPanelColor(palette);
    const QColor text = palette.color(QPalette::Text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(m_outline, base);

    if (!look.isCollapsed && !look.isDisabled) {
        const QRect frame = actionFrameForBounds(m_bounds).adjusted(SeparatorInset, 0, -SeparatorInset, 0);
        const QColor color = KTBlendColors(base, text, 0.15);
        painter.fillRect(frame.x(), frame.y() + look.headerHeight - 1, frame.width(), 1, color);
        if (look.footerHeight > 0)
            painter.fillRect(frame.x(), frame.bottom() - look.footerHeight, frame.width(), 1, color);
    }

    QPen pen(look.isPlaceholder ? QColor(Qt::red) : KTBlendColors(base, text, 0.3), 1);
    // Selection replaces the placeholder's red as well.
    if (look.isSelected)
        pen = QPen(palette.color(QPalette::Highlight), 2);
    painter.strokePath(m_outline, pen);
    painter.restore();
}

} // namespace kestrune
