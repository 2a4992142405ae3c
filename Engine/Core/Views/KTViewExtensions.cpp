#include "Engine/Core/Views/KTViewExtensions.h"

#include "Platform/Objects/Assertion.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace kestrune {

bool canInsertVariable(const QLineEdit& field)
{
    return !field.isReadOnly();
}

void constrainToSuperviewWithInset(QWidget& view, int inset)
{
    QWidget* parent = view.parentWidget();
    if (!requireParameter(parent != nullptr, "view.parentWidget()"))
        return;
    // Views that are pinned to one parent lie over one another, in the one cell of a grid.
    auto* grid = qobject_cast<QGridLayout*>(parent->layout());
    if (!grid)
        grid = new QGridLayout(parent);
    grid->setContentsMargins(inset, inset, inset, inset);
    grid->addWidget(&view, 0, 0);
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

    const QSize decoration = frame.size() - window.size();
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
