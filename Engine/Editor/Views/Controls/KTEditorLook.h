#pragma once

#include <QColor>
#include <QFont>

class QPalette;
class QToolButton;
class QWidget;

// What the editor's views share of their appearance. Every colour is made from the palette's, to suit any theme.

namespace kestrune {

class Image;

/// The background, with that fraction of the foreground mixed in.
QColor KTBlendColors(const QColor& background, const QColor& foreground, qreal fraction);
/// The background of an action's box: lighter than the window, in a dark palette too, so that fields show on it.
QColor KTPanelColor(const QPalette& palette);
QFont KTSmallFont(QFont font);
/// One of the library's images, at its own size.
Image KTEditorImage(const QString& name);
/// A button that shows its border only under the pointer. The label is its tool tip and its accessible name.
QToolButton* KTCreateIconButton(const QString& imageName, const QString& label, QWidget* parent);

} // namespace kestrune
