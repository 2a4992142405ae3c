#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QFont;
class QPainter;
class QPalette;

namespace kestrune {

/// A token as it is drawn: a rounded label. Its text is black or white, whichever reads better on its colour.
struct TokenLook {
    enum class State { Normal, Selected, InButton };

    QString text;
    /// A colour that is not valid is derived from the palette.
    QColor color = {};
    QColor selectedColor = {};
    /// As the title of a closed pop-up button.
    QColor buttonColor = {};
    /// Adds an arrow at the trailing end.
    bool hasMenu = false;

    /// For a token that stands in text of that font. It is as high as a line.
    QSizeF size(const QFont& font) const;
    /// A text that is too long for the rectangle loses its middle.
    void draw(QPainter& painter, const QRectF& rect, const QFont& font, const QPalette& palette, State state) const;
    /// The part of the token in which a click opens its menu.
    QRectF menuRect(const QRectF& rect) const;
};

} // namespace kestrune
