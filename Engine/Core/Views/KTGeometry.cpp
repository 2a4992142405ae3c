/*
 * Builds rectangles and outlines for drawing, from plain coordinates and with no state.
 */
#include "Engine/Core/Views/KTGeometry.h"

namespace kestrune {

QRectF KTRectFromPoints(const QPointF& first, const QPointF& second)
{
    // The points may be any two opposite corners: (5, 1) and (2, 4) give a rectangle at (2, 1)
    // that is 3 wide and 3 high.
    return QRectF(first, second).normalized();
}

QPainterPath KTRoundedRectPath(const QRectF& rect, qreal radius)
{
    // For a rectangle 100 wide and a radius of 10, the ovals are 20 wide, the middle part runs
    // from 10 to 90, and the second oval is shifted by 80.
    const QRectF oval(rect.topLeft(), QSizeF(2 * radius, rect.height()));
    QPainterPath path;
    // Under the default rule, the places where the shapes overlap would stay empty.
    path.setFillRule(Qt::WindingFill);
    path.addRect(rect.adjusted(radius, 0, -radius, 0));
    path.addEllipse(oval);
    path.addEllipse(oval.translated(rect.width() - oval.width(), 0));
    return path;
}

QPainterPath bezierPathWithRect(const QRectF& rect, qreal cornerRadius)
{
    const QPointF across(cornerRadius, 0);
    const QPointF down(0, cornerRadius);
    QPainterPath path(rect.topLeft() + across);
    // The corner pulls the curve outwards, and the path itself does not reach it.
    const auto turn = [&](const QPointF& corner, const QPointF& end) { path.cubicTo(corner, end, end); };

    turn(rect.topLeft(), rect.topLeft() + down);
    path.lineTo(rect.bottomLeft() - down);
    turn(rect.bottomLeft(), rect.bottomLeft() + across);
    path.lineTo(rect.bottomRight() - across);
    turn(rect.bottomRight(), rect.bottomRight() - down);
    path.lineTo(rect.topRight() + down);
    turn(rect.topRight(), rect.topRight() - across);
    path.lineTo(rect.topLeft() + across);
    return path;
}

} // namespace kestrune
