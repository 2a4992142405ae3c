/*
 * Helpers shared by the tests of boxes, to find a control inside a widget and to make an action
 * around a given settings widget.
 */
#pragma once

#include "Tests/Editor/EditorTesting.h"

#include <QAbstractButton>

namespace kestrune {

template <class T = QAbstractButton> T& child(const QWidget& parent, const QString& name = {})
{
    // The default name is null, which matches a T of whatever name, at any depth.
    T* found = parent.findChild<T*>(name);
    if (!found)
        throw std::logic_error("There is no widget " + name.toStdString());
    return *found;
}

/// An action whose view the test makes.
inline std::shared_ptr<TestAction> actionWithView(QWidget* widget, const TestActionInfo& info = {})
{
    struct View : KTActionSettingsView {
        explicit View(QWidget* widget) : owned(widget) { }
        QWidget* widget() const override { return owned.get(); }
        KTActionBox* enclosingActionView() const override { return KTActionView::enclosingActionView(*owned); }
        // Owned here even while a box is the widget's parent, so a box must release it before it
        // goes.
        std::unique_ptr<QWidget> owned;
    };
    auto action = TestAction::create(info);
    action->setView(std::make_unique<View>(widget));
    return action;
}

} // namespace kestrune
