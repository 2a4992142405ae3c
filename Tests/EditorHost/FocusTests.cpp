/*
 * Checks which window has the keyboard while the editor changes and while sheets come and go. A
 * filter on the whole application collects the windows that get shown, and the focus window is
 * asked of Qt. The window under test must be active before anything is measured, so each test
 * begins with showAndActivate.
 */
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/EditorHost/EditorTesting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QWindow>

namespace kestrune {
namespace {

/// Names the windows of their own that widgets open while it lasts.
class WindowWatch : public QObject {
public:
    WindowWatch() { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    QStringList shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Child widgets get Show events too, and isWindow leaves them out. One class name and
        // object name is kept per event, so a window shown twice is listed twice.
        if (event->type() == QEvent::Show && widget && widget->isWindow())
            shown.append(QString(widget->metaObject()->className()) + " " + widget->objectName());
        // False passes the event on to its receiver, so that watching does not change what
        // happens.
        return false;
    }
};

TEST(EditorFocus, StaysInTheWindowWhenABoxIsAdded)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    // Created after the editor window is up, so that its own Show event is not in the list.
    const WindowWatch watch;
    ASSERT_TRUE(window.controller()._addActionWithBundleIdentifier("com.vantrel.Kestrune.FilterFiles"));
    // Several turns, because one event may queue another that opens a window or moves the focus
    // later.
    for (int turn = 0; turn < 8; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(watch.shown, QStringList());
    EXPECT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
}

TEST(EditorFocus, ComesBackToTheWindowWhenASheetCloses)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    Alert { "Question", "", { "Yes", "No" } }.begin(&window);
    auto* sheet = qobject_cast<QMessageBox*>(Sheets::attachedSheet(window));
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    sheet->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == sheet->windowHandle(); }));
    {
        // A window that goes away leaves the keyboard to none, as a window system without a manager does.
        QWidget passing;
        showAndActivate(passing);
    }
    // The sheet must be answered while no window has the focus; otherwise its return could come
    // from the window system and prove nothing about the editor.
    ASSERT_TRUE(waitUntil([] { return !QGuiApplication::focusWindow(); }));
    sheet->buttons().first()->click();
    EXPECT_TRUE(waitUntil([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
}

} // namespace
} // namespace kestrune
