/*
 * Works the editor window by keys, as someone without a mouse would. The small helpers send each
 * key to the widget that has the focus at that moment, so a test follows the focus from pane to
 * pane and one wrong step sends the keys that follow elsewhere. The tests cover the Tab order of
 * the library, the look of panes with and without the keyboard, and one full pass of building,
 * running and saving a workflow. They need an active window first, since without one there is no
 * focus widget to receive a key.
 */
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Library/Views/KTLibraryViewController.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Hosts/Editor/RunLog.h"
#include "Platform/Widgets/FilePanel.h"
#include "Tests/EditorHost/EditorTesting.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kestrune {
namespace {

QWidget* focus()
{
    return QApplication::focusWidget();
}

// Looks up the focus once for the whole text, whereas press looks it up for each key.
void type(const QString& keys)
{
    QTest::keyClicks(focus(), keys);
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(focus(), key, modifiers);
}

/// Picks the first action that the search finds, as a person at the keyboard would.
void addFromLibrary(const QString& search)
{
    // The check below makes sure that the search field took the focus, as the text would otherwise
    // land in another pane.
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(qobject_cast<QLineEdit*>(focus()));
    type(search);
    // The two Returns add one action between them, and the second goes to whatever has the focus
    // after the first.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
}

bool isWithin(const QWidget* widget, const QWidget& pane)
{
    // isAncestorOf does not count a widget as its own ancestor, so the pane itself is compared
    // separately. With no focus widget the answer is false.
    return widget && (widget == &pane || pane.isAncestorOf(widget));
}

QString sourceOf(const std::shared_ptr<KTAction>& action)
{
    return action->parameters()["source"].toString();
}

TEST(Keyboard, TabLeadsFromTheSearchStraightToTheLists)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    press(Qt::Key_F, Qt::ControlModifier);
    type("Filter Files");
    for (const char* list : { "the groups", "the actions" }) {
        press(Qt::Key_Tab);
        // The strings merely label a failure. What shows that the second list holds the actions is
        // the Return below, which adds the one searched for.
        EXPECT_TRUE(qobject_cast<QAbstractItemView*>(focus()) && isWithin(focus(), window.library())) << list;
    }
    press(Qt::Key_Return);
    ASSERT_EQ(window.document().workflow()->actions().size(), 1);
    EXPECT_EQ(window.document().workflow()->actions().first()->name(), "Filter Files");
}

TEST(Keyboard, TheListsAndTheWorkflowShowWhetherTheyHaveIt)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    // Leaves one action in the workflow, and its box selected, which the comparison of the two
    // pictures relies on.
    addFromLibrary("run shell");
    KTWorkflowView& view = window.workflowView();
    ASSERT_EQ(view.selectedActionViews().size(), 1);
    KTActionView& box = *view.selectedActionViews().first();
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);

    // The search has the keyboard: no list, and no box, looks as if it had.
    press(Qt::Key_F, Qt::ControlModifier);
    QList<QAbstractItemView*> lists = window.library().findChildren<QAbstractItemView*>();
    // Hidden lists and lists without a selection show no highlight, so their colours would say
    // nothing.
    lists.removeIf(
        [](const QAbstractItemView* list) { return !list->isVisible() || !list->selectionModel()->hasSelection(); });
    ASSERT_GE(lists.size(), 2) << "the groups and the actions";
    // Taken while the search has the keyboard, to be compared at the end with the same box once
    // the workflow view has it.
    const QImage unfocusedBox = box.grab().toImage();
    for (const QAbstractItemView* list : lists)
        EXPECT_NE(list->palette().color(QPalette::Active, QPalette::Highlight), highlight);

    for (const QAbstractItemView* list : lists) {
        // The limit of 40 turns a broken Tab order into a failed check instead of an endless loop.
        for (int step = 0; step < 40 && focus() != list; ++step)
            press(Qt::Key_Tab);
        ASSERT_EQ(focus(), list) << "Tab never reached a list of the library";
        EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Highlight), highlight);
    }
    for (int step = 0; step < 40 && focus() != &view; ++step)
        press(Qt::Key_Tab);
    ASSERT_EQ(focus(), &view);
    for (const QAbstractItemView* list : lists)
        EXPECT_NE(list->palette().color(QPalette::Active, QPalette::Highlight), highlight);
    // Lets updates queued by the change of focus run before the second picture is taken.
    QCoreApplication::processEvents();
    EXPECT_NE(box.grab().toImage(), unfocusedBox) << "the selected box looks the same with the keyboard";
}

TEST(Keyboard, TabGoesFromTheSearchToTheGroupsAndThenTheActions)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    // Both passes use one window, so the second also shows that the order holds after a switch
    // from actions to variables.
    for (const bool showsVariables : { false, true }) {
        SCOPED_TRACE(showsVariables ? "variables" : "actions");
        if (showsVariables)
            window.library().displayVariables();
        press(Qt::Key_F, Qt::ControlModifier);
        QWidget* search = focus();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(search));
        press(Qt::Key_Tab);
        const auto* groups = qobject_cast<QAbstractItemView*>(focus());
        ASSERT_TRUE(groups && isWithin(groups, window.library())) << "the groups come next";
        press(Qt::Key_Tab);
        const auto* items = qobject_cast<QAbstractItemView*>(focus());
        ASSERT_TRUE(items && items != groups && isWithin(items, window.library())) << "then what is in them";
        // Two steps forward, two steps back: the groups and then the search are passed in reverse.
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focus(), search);
    }
}

TEST(Keyboard, BuildsRunsAndSavesAWorkflow)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    // The save at the end gets this path at once, so no dialog waits for an answer.
    const Subscription panel
        = FilePanel::replace([](const FilePanel&) { return QStringList { scratchPath("Typed.workflow") }; });

    addFromLibrary("run shell");
    addFromLibrary("run shell");
    const auto workflow = window.document().workflow();
    ASSERT_EQ(workflow->actions().size(), 2);

    // Tab goes round every pane, the workflow among them, and back.
    KTWorkflowView& view = window.workflowView();
    // Remembers where the adding left the focus, so that the way back can be checked against it.
    QWidget* start = focus();
    bool reachedWorkflow = false;
    for (int step = 0; step < 40 && !reachedWorkflow; ++step) {
        press(Qt::Key_Tab);
        reachedWorkflow |= focus() == &view;
    }
    ASSERT_TRUE(reachedWorkflow) << "Tab never reached the workflow";
    for (int step = 0; step < 40 && focus() != start; ++step)
        press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), start) << "Shift+Tab goes back the same way";
    // The way back ended at the start, so the view needs the keyboard again before the arrows can
    // reach it.
    for (int step = 0; step < 40 && focus() != &view; ++step)
        press(Qt::Key_Tab);
    ASSERT_EQ(focus(), &view);

    // The arrows move the selection, which starts at the action added last.
    const auto selection = [&] { return view.selectedActionViews(); };
    ASSERT_EQ(selection(), KTWorkflowView::ActionViews { view.actionViews().last() });
    // With two boxes, Up goes from the last to the first and Down returns, so Delete then removes
    // the second action and leaves the first.
    press(Qt::Key_Up);
    ASSERT_EQ(selection(), KTWorkflowView::ActionViews { view.actionViews().first() });
    press(Qt::Key_Down);
    ASSERT_EQ(selection(), KTWorkflowView::ActionViews { view.actionViews().last() });
    press(Qt::Key_Delete);
    ASSERT_EQ(workflow->actions().size(), 1);
    EXPECT_EQ(focus(), &view);

    // The keys that follow are meant for the remaining box, which has to be visible before it can
    // take the focus.
    ASSERT_TRUE(waitUntil([&] { return view.actionViews().first()->isVisible(); }));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_TRUE(isWithin(focus(), *view.actionViews().first())) << "Return goes into the action's settings";
    // Other controls of the action may come before the script, so up to five Tabs are allowed for.
    for (int step = 0; step < 5 && !qobject_cast<QPlainTextEdit*>(focus()); ++step) {
        press(Qt::Key_Tab);
    }
    ASSERT_TRUE(qobject_cast<QPlainTextEdit*>(focus())) << "Tab reaches the script";
    // Selects what the script field holds, so that the typed text replaces it and becomes the
    // whole source.
    press(Qt::Key_A, Qt::ControlModifier);
    type("echo typed");

    press(Qt::Key_R, Qt::ControlModifier);
    // The run goes on while events are processed, so its end is read from the last row of the log.
    // The count is tested first because an empty log has no last row.
    ASSERT_TRUE(waitUntil([&] {
        const RunLog& log = window.log();
        return log.topLevelItemCount()
            && log.topLevelItem(log.topLevelItemCount() - 1)->text(0) == "Workflow completed";
    }));
    EXPECT_EQ(sourceOf(workflow->actions().first()), "echo typed");
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window.document().path(), scratchPath("Typed.workflow"));
    EXPECT_FALSE(window.isWindowModified());
    // Running the saved file in a separate program shows that the typed script reached the disk
    // and not just the window.
    EXPECT_EQ(runKestrune({ "run", scratchPath("Typed.workflow") }).output, "typed\n");
}

} // namespace
} // namespace kestrune
