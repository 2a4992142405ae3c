#pragma once

#include "Platform/System/Image.h"

#include <QIcon>

class QPainter;

// Loads and draws an `Image`. Main thread only.
//
// A picture is read when it is first drawn, and rendered for the pixel ratio of what it is drawn on. One that cannot be
// read, or that the icon theme lacks, is drawn as a folder, document or application of our own; only the null image
// draws nothing. "currentColor" in an SVG, and all of a bundle's picture whose name ends in "Template", take the
// palette's text colour.

namespace kestrune {

/// For buttons, menus and item views. Cheap: nothing is read yet.
QIcon iconFor(const Image& image);

/// In points: the size that the image asks for, else the picture's own.
QSize displaySize(const Image& image);

/// The picture, as large as fits into `size` points with its proportions kept.
QPixmap pixmapFor(const Image& image, QSize size, qreal pixelRatio);

/// Draws the picture centred in the rectangle, as large as fits.
void drawImage(QPainter& painter, const QRectF& rect, const Image& image, qreal opacity = 1);

} // namespace kestrune
