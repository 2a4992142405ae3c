#pragma once

class QScreen;
class QWidget;

// Operations on widgets that the library and action bundles share. Main thread only.

namespace kestrune {

/// Whether the user may type into the field: a line, a text or a token field that is not read-only. Any other widget
/// is no field.
bool canInsertVariable(const QWidget& field);

/// Keeps all four edges of the view at that distance from those of its parent, from now on. Each view so pinned
/// follows on its own, whatever else the parent holds, and pinning a view again replaces the distance. The parent's
/// layout, if any, must not hold the view.
void constrainToSuperviewWithInset(QWidget& view, int inset);
void constrainToSuperview(QWidget& view);

/// Moves the window, and shrinks it where that is allowed, until it lies within the free area of the screen (the
/// primary one for null). A window that stays too large keeps its top left corner in sight.
void constrainToScreen(QWidget& window, const QScreen* screen, bool adjustWidth, bool adjustHeight);

} // namespace kestrune
