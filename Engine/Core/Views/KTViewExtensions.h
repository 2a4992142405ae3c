#pragma once

class QLineEdit;
class QScreen;
class QWidget;

// Operations on widgets that the library and action bundles share. Main thread only.

namespace kestrune {

bool canInsertVariable(const QLineEdit& field);

/// Keeps all four edges of the view at that distance from those of its parent, which has no layout of its own.
void constrainToSuperviewWithInset(QWidget& view, int inset);
void constrainToSuperview(QWidget& view);

/// Moves the window, and shrinks it where that is allowed, until it lies within the free area of the screen (the
/// primary one for null). A window that stays too large keeps its top left corner in sight.
void constrainToScreen(QWidget& window, const QScreen* screen, bool adjustWidth, bool adjustHeight);

} // namespace kestrune
