#pragma once

#include <QPainterPath>

namespace kestrune {

QRectF KTRectFromPoints(const QPointF& first, const QPointF& second);

/// A rectangle whose left and right ends are half ovals, `radius` wide. For filling.
QPainterPath KTRoundedRectPath(const QRectF& rect, qreal radius);

/// The outline of a rectangle with round corners.
QPainterPath bezierPathWithRect(const QRectF& rect, qreal cornerRadius);

} // namespace kestrune
