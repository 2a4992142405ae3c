/*
 * Gives the tests of action views their common steps: write a document and open it, take its first
 * action, install a shell action with a form of the test's own, and press a button by its title.
 * An action has to be installed before a document that names it is opened.
 */
#pragma once

#include "Platform/Widgets/Form.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QPushButton>

namespace kestrune {

inline std::shared_ptr<KTWorkflow> openDocument(const Array& entries)
{
    return KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(writeDocument("Test.workflow", entries)));
}

inline std::shared_ptr<KTBundleAction> firstAction(const KTWorkflow& workflow)
{
    // A first action of another class comes back as null.
    return std::dynamic_pointer_cast<KTBundleAction>(workflow.actions().first());
}

/// Installs a shell action whose form holds the widgets, and answers the path of its bundle.
inline QString installActionWithForm(const TestActionInfo& info, const QByteArray& script, const QByteArray& widgets)
{
    QString path = installShellAction(info, script);
    writeFile(path + "/Contents/Resources/main.nib",
        "<ui version='4.0'><widget class='QWidget' name='view'>" + widgets + "</widget></ui>");
    return path;
}

inline void clickButton(const QWidget& view, const QString& title)
{
    const auto buttons = view.findChildren<QPushButton*>();
    // Without the marks of their mnemonics.
    const auto button = std::ranges::find_if(
        buttons, [&](const QPushButton* each) { return QString(each->text()).remove(u'&') == title; });
    // A failed assertion leaves only this function; a caller that must stop too wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(button, buttons.end()) << qPrintable(title);
    (*button)->click();
}

} // namespace kestrune
