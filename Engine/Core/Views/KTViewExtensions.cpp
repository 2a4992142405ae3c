/*
 * Helpers for placing widgets and for telling whether a field takes a variable. Pinning a view
 * installs an event filter on its parent, which sets the view's geometry again at each resize.
 * Fitting a window to a screen is done once per call.
 */
#include "Engine/Core/Views/KTViewExtensions.h"

#include "Platform/Objects/Assertion.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>

namespace kestrune {

bool canInsertVariable(const QWidget& field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&field))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&field))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&field))
        return !plain->isReadOnly();
    return false;
}

namespace {

/// Keeps a view at a distance from the edges of its parent. A child of the view, so that it ends with the view.
class Pin : public QObject {
public:
    Pin(QWidget& view, int inset) : QObject(&view), m_view(view), m_inset(inset)
    {
        view.parentWidget()->installEventFilter(this);
        // Sets the geometry at once, without waiting for the first resize.
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_view.parentWidget() && event->type() == QEvent::Resize)
            follow();
        // The event is only watched, so the parent still handles it.
        return false;
    }

private:
    void follow()
    {
        if (QWidget* parent = m_view.parentWidget())
            m_view.setGeometry(parent->rect().adjusted(m_inset, m_inset, -m_inset, -m_inset));
    }

    QWidget& m_view;
    const int m_inset;
};

} // namespace

void constrainToSuperviewWithInset(QWidget& view, int inset)
{
    if (!requireParameter(view.parentWidget() != nullptr, "view.parentWidget()"))
        return;
    // A copy of the list, since deleting a child changes the view's own. Earlier pins must go, or
    // two insets would compete at each resize.
    const QObjectList children = view.children();
    for (QObject* child : children) {
        if (dynamic_cast<Pin*>(child))
            delete child;
    }
    new Pin(view, inset);
}

void constrainToSuperview(QWidget& view)
{
    constrainToSuperviewWithInset(view, 0);
}

void constrainToScreen(QWidget& window, const QScreen* screen, bool adjustWidth, bool adjustHeight)
{
    const QRect visible = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    QRect frame = window.frameGeometry();
    if (visible.contains(frame))
        return;

    // resize() takes the size without the window's frame and move() the position with it, so the
    // difference is kept for the end.
    const QSize decoration = frame.size() - window.size();
    // QRect::bottom() is the last row inside, hence the 1. With rows 0 to 799, a frame 300 high at
    // 700 moves to 500. The outer max() lets the top edge win when the frame is too high.
    frame.moveTop(std::max(visible.top(), std::min(frame.top(), visible.bottom() + 1 - frame.height())));
    frame.moveLeft(std::max(visible.left(), std::min(frame.left(), visible.right() + 1 - frame.width())));
    if (adjustHeight)
        frame.setHeight(std::min(frame.height(), visible.height()));
    if (adjustWidth)
        frame.setWidth(std::min(frame.width(), visible.width()));

    window.resize(frame.size() - decoration);
    window.move(frame.topLeft());
}

} // namespace kestrune
