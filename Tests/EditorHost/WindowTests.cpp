/*
 * Tests the whole editor window: closing, saving, undo, selection, layout, logging of runs and its
 * work with the library. Calls such as close, save and revert can wait inside a sheet, so a User
 * is set up beforehand to press the buttons from a timer, while the file panel is replaced by a
 * function that returns a path. Runs end while events are processed, and the tests wait for the
 * closing row of the log. Undo is checked both by the boxes in the view and by whether the window
 * counts as modified, which depends on where the document was last saved.
 */
#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Library/Views/KTLibraryPanel.h"
#include "Engine/Library/Views/KTLibraryViewController.h"
#include "Engine/Variables/Views/KTTokenField.h"
#include "Hosts/Editor/EditorApplication.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Hosts/Editor/RunLog.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/EditorHost/EditorTesting.h"

#include <QActionGroup>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTimer>

namespace kestrune {
namespace {

/// Presses the buttons with these titles, each in the next sheet that has it.
class User {
public:
    // The timer has no interval, so it fires whenever the event loop is otherwise idle, including
    // the loop of a sheet that blocks the test. The window is captured by reference and must
    // outlive this object.
    User(QWidget& window, QStringList buttons) : m_buttons(std::move(buttons))
    {
        m_timer.callOnTimeout([this, &window] {
            const QDialog* sheet = Sheets::attachedSheet(window);
            for (auto* button : sheet ? sheet->findChildren<QPushButton*>() : QList<QPushButton*>()) {
                // Compares with the first title left, so the buttons are pressed in the order
                // given. The ampersand of a mnemonic is dropped, which makes &Save match Save.
                if (!m_buttons.isEmpty() && button->text().remove(u'&') == m_buttons.first()) {
                    // Removed before the click, since the click may bring up the next sheet. The
                    // return ends the walk over buttons that the click may have destroyed along
                    // with their sheet.
                    m_buttons.removeFirst();
                    return button->click();
                }
            }
        });
        m_timer.start();
    }
    // A title still in the list belongs to a question that never came, and that fails the test
    // even if the final state looks right.
    ~User() { EXPECT_EQ(m_buttons, QStringList()) << "were never offered"; }

private:
    QStringList m_buttons;
    QTimer m_timer;
};

// Reads the first column of the top rows and leaves out anything nested below them.
QStringList rowsOf(const RunLog& log)
{
    QStringList rows;
    for (int row = 0; row < log.topLevelItemCount(); ++row)
        rows.append(log.topLevelItem(row)->text(0));
    return rows;
}

TEST(EditorWindow, StaysOpenUntilItsChangesAreSavedOrGivenUp)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    EXPECT_FALSE(window.isWindowModified());
    addShellAction(window.document(), "echo kept");
    EXPECT_TRUE(window.isWindowModified());

    // Captured by reference, so each assignment below changes what the panel returns next. Empty
    // stands for a cancelled panel.
    QStringList choice;
    const Subscription panel = FilePanel::replace([&](const FilePanel&) { return choice; });
    const auto closes = [&](const QStringList& buttons) {
        // Lives for a single attempt to close, so its destructor checks the buttons of that
        // attempt before the next one begins.
        const User user(window, buttons);
        return window.close();
    };
    EXPECT_FALSE(closes({ "Cancel" }));
    EXPECT_FALSE(closes({ "Save" })) << "the panel was cancelled";
    // Nothing can be created in this folder, so the save fails and a second sheet appears, which
    // the OK answers.
    choice = { "/proc/Nowhere.workflow" };
    EXPECT_FALSE(closes({ "Save", "OK" })) << "the save failed";
    choice = { scratchPath("Kept.workflow") };
    // The earlier attempts must have left the window and its document usable, since the same
    // window now saves and closes.
    EXPECT_TRUE(closes({ "Save" }));
    EXPECT_EQ(runKestrune({ "run", choice[0] }).output, "kept\n");
}

TEST(EditorWindow, UndoesAndRevertsAndOpensADocumentOnce)
{
    const auto saved = newDocument();
    addShellAction(*saved, "echo one");
    ASSERT_TRUE(saved->saveAs(scratchPath("One.workflow")));

    EditorApplication editor;
    EditorWindow* window = editor.openDocument(scratchPath("One.workflow"));
    ASSERT_TRUE(window);
    showAndActivate(*window);
    // The extra dot and slash name the same package in another way, which must lead back to the
    // open window and not to a second one.
    EXPECT_EQ(editor.openDocument(scratchPath("./One.workflow/")), window);
    EXPECT_FALSE(window->document().hasUnsavedChanges());

    addShellAction(window->document(), "cat");
    // The action was added through the document and not through the view, and undo must cover it
    // all the same.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->workflowView().actionViews().size(), 1);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->workflowView().actionViews().size(), 2);

    // Has to exist before revert is called, because the question comes up during that call.
    const User user(*window, { "Revert" });
    window->revert();
    // The redo left two actions, so a count of one shows that the content came from the file
    // again.
    EXPECT_EQ(window->workflowView().actionViews().size(), 1);
    EXPECT_FALSE(window->isWindowModified());
}

TEST(EditorWindow, UndoingBackToTheSavedStateLeavesNothingUnsaved)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    const Subscription panel
        = FilePanel::replace([](const FilePanel&) { return QStringList { scratchPath("Marked.workflow") }; });
    const auto press = [&](Qt::KeyboardModifiers keys) { QTest::keyClick(&window, Qt::Key_Z, keys); };
    // The names stand for the modifiers alone; press adds the Z.
    const Qt::KeyboardModifiers undo = Qt::ControlModifier, redo = Qt::ControlModifier | Qt::ShiftModifier;

    addShellAction(window.document(), "echo one");
    // Marks the state with one action as saved. The checks that follow measure the distance from
    // that point in both directions.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(window.isWindowModified());
    addShellAction(window.document(), "echo two");
    EXPECT_TRUE(window.isWindowModified());
    press(undo);
    EXPECT_FALSE(window.isWindowModified()) << "back where it was saved";
    press(redo);
    EXPECT_TRUE(window.isWindowModified());
    // The first undo goes from two actions to one, the saved state; the second goes on to none,
    // which differs from the file again.
    press(undo);
    press(undo);
    EXPECT_TRUE(window.isWindowModified()) << "before the saved state";
    press(redo);
    EXPECT_FALSE(window.isWindowModified());

    // A new edit made after undoing can never lead back to the saved state.
    press(undo);
    // This edit takes the place of the redo step that led back to the saved action. After the next
    // undo the workflow is empty, while the file still holds one action.
    addShellAction(window.document(), "echo three");
    press(undo);
    EXPECT_EQ(window.workflowView().actionViews().size(), 0);
    EXPECT_TRUE(window.isWindowModified());
}

TEST(EditorWindow, AnEditThatCannotBeUndoneKeepsTheDocumentUnsaved)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    const Subscription panel
        = FilePanel::replace([](const FilePanel&) { return QStringList { scratchPath("Kept.workflow") }; });
    addShellAction(window.document(), "echo one");
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(window.isWindowModified());

    // Whether the document was saved or already had changes when the edit came.
    for (const bool isEditedFirst : { false, true }) {
        // Says in a failure message which of the two passes it belongs to.
        SCOPED_TRACE(isEditedFirst ? "edited first" : "saved");
        if (isEditedFirst)
            addShellAction(window.document(), "echo two");
        // Sets the comment on the action itself, which leaves no undo step. The undo below
        // therefore takes away echo two, even in the second pass, where the comment came later.
        window.document().workflow()->actions().first()->setComment(isEditedFirst ? "Second" : "First");
        // Gives whatever the change has queued a turn to run before the next edit or undo.
        QCoreApplication::processEvents();
        if (!isEditedFirst)
            addShellAction(window.document(), "echo two");
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        // One box is left in both passes. Going by the undo steps alone, the first pass would seem
        // to be back at the save, but the comment is still different from the file.
        EXPECT_EQ(window.workflowView().actionViews().size(), 1);
        EXPECT_TRUE(window.isWindowModified()) << "the comment is not saved";
    }
    // Saving writes the comment as well and sets a new point of return, so one edit and one undo
    // lead to an unmodified document again.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.isWindowModified());
    addShellAction(window.document(), "echo three");
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(window.isWindowModified()) << "back where it was saved again";
}

TEST(EditorWindow, RenamingAnActionCanBeUndone)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    addShellAction(window.document(), "cat");
    const auto action = window.document().workflow()->actions().first();
    // Lets the new box settle before it is selected and renamed.
    QCoreApplication::processEvents();
    window.workflowView().selectAll();
    // The key goes to the window, while the letters go to the field that has the focus afterwards.
    // Return confirms the name.
    QTest::keyClick(&window, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "Copy it");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(action->comment(), "Copy it");

    KTActionView& box = *window.workflowView().actionViews().first();
    // Kept for the end of the test, where redo has to bring back exactly this title.
    const QString renamed = box.title();
    EXPECT_TRUE(renamed.contains("Copy it")) << renamed.toStdString();

    // Adding the action is an undo step of its own from before, so this one undo must take back
    // the comment and no more.
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(action->comment(), "");
    EXPECT_EQ(window.document().workflow()->actions().size(), 1) << "only the name was undone";
    // Without a comment the title is the action's plain name, so the box has to follow the undo
    // and not keep the old text.
    EXPECT_EQ(box.title(), action->name()) << "the box shows the name it has again";
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(action->comment(), "Copy it");
    EXPECT_EQ(box.title(), renamed);
}

TEST(EditorWindow, OpensADocumentWithTheActionsSelectedThatWereWhenItClosed)
{
    const auto saved = newDocument();
    for (const char* source : { "echo a", "echo b", "echo c" })
        addShellAction(*saved, source);
    ASSERT_TRUE(saved->saveAs(scratchPath("Selected.workflow")));

    // Turns the selection into positions, because the reopened window has new boxes and pointers
    // to the old ones could not be compared.
    const auto selectedIndexes = [](const KTWorkflowView& view) {
        QList<qsizetype> indexes;
        for (KTActionView* box : view.selectedActionViews())
            indexes.append(view.actionViews().indexOf(box));
        return indexes;
    };
    EditorApplication editor;
    EditorWindow* window = editor.openDocument(scratchPath("Selected.workflow"));
    ASSERT_TRUE(window);
    showAndActivate(*window);
    // Selects the second and third of three boxes, positions 1 and 2. Leaving out the first tells
    // a restored selection from one of everything.
    window->workflowView().selectActionViews(window->workflowView().actionViews().mid(1));
    ASSERT_TRUE(window->close());
    // The window may leave the application's list after close has returned. Opening the file
    // sooner could give back the old window, as an open document is not opened twice.
    ASSERT_TRUE(waitUntil([&] { return editor.windows().isEmpty(); }));

    window = editor.openDocument(scratchPath("Selected.workflow"));
    ASSERT_TRUE(window);
    EXPECT_EQ(selectedIndexes(window->workflowView()), (QList<qsizetype> { 1, 2 }));
}

TEST(EditorWindow, StartsWithinTheScreenWithPanesThatCanBeUsed)
{
    // As another window, narrowed by the user, left them.
    UserDefaults::standard().set("NSSplitView Library Expanded Position", 12);
    // Both positions are stored before the window is built and are far too small to work with, so
    // the sizes below show that such values are not taken as they are.
    UserDefaults::standard().set("NSSplitView Log Expanded Position", 4);
    EditorWindow window(newDocument());
    showAndActivate(window);
    const QRect room = window.screen()->availableGeometry();
    // With room left for the title bar and borders that a window manager puts around it.
    const int titleBar = window.fontMetrics().height();
    EXPECT_LE(window.frameGeometry().width() + titleBar / 2, room.width());
    EXPECT_LE(window.frameGeometry().height() + titleBar, room.height());

    const int libraryWidth = window.library().width();
    // Below its minimum size hint the library could not show its own controls; the next check
    // limits it from the other side.
    EXPECT_GE(libraryWidth, window.library().minimumSizeHint().width());
    EXPECT_LE(libraryWidth, window.width() / 2) << "the workflow keeps half the window";
    const int line = window.log().fontMetrics().height();
    EXPECT_GE(window.log().height(), 3 * line);

    // The log can be given most of the height.
    auto* logSplit = qobject_cast<QSplitter*>(window.log().parentWidget());
    ASSERT_TRUE(logSplit);
    // Handle 0 of a QSplitter is never shown; handle 1 is the one between the first two panes.
    QSplitterHandle* handle = logSplit->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // Smaller y values lie higher up, so the handle is dragged up by 150 and then 300 pixels,
    // which makes the log below it taller.
    QTest::mouseMove(handle, grip - QPoint(0, 150));
    QTest::mouseMove(handle, grip - QPoint(0, 300));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 300));
    EXPECT_GT(window.log().height(), 10 * line);
}

TEST(EditorWindow, SavesANameThatIsStillBeingTypedButNotOverAnotherWindowsDocument)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    addShellAction(window.document(), "cat");
    const Subscription panel
        = FilePanel::replace([](const FilePanel&) { return QStringList { scratchPath("A.workflow") }; });
    QCoreApplication::processEvents();
    // Opens the field for the name and leaves it open: no Return follows the typing.
    window.workflowView().renameActionView();
    QTest::keyClicks(QApplication::focusWidget(), "unconfirmed");
    ASSERT_TRUE(window.save());
    // Looks into the file itself, since the name could otherwise be in the window without having
    // been saved.
    EXPECT_TRUE(readFile(scratchPath("A.workflow/Contents/document.wflow")).contains("unconfirmed"));

    EditorWindow other(newDocument());
    showAndActivate(other);
    // The panel gives the second window the same path, which the first still has open. The save
    // must be refused with a sheet, and the OK closes it so that save can return.
    const User user(other, { "OK" });
    EXPECT_FALSE(other.save());
}

TEST(EditorWindow, InstallsAServiceUnderTheNameGiven)
{
    EditorWindow window(newDocument(KTWorkflowTypeIdentifierServicesMenu));
    showAndActivate(window);
    addShellAction(window.document(), "cat");
    // Saving this kind asks in a sheet of its own, and a second sheet reports the outcome. No name
    // is typed, so the service keeps the one that was offered.
    const User user(window, { "Install", "OK" });
    EXPECT_TRUE(window.save());
    // Asks the command-line program, which runs apart from the editor, so the service must really
    // be installed.
    EXPECT_EQ(runKestrune({ "service" }).output, "Untitled\n");
}

TEST(EditorWindow, LogsARunUpToTheActionThatFails)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    // The second script writes to standard error and exits with 3, so the third action must never
    // start.
    for (const char* source : { "echo a", "echo bad >&2; exit 3", "cat" })
        addShellAction(window.document(), source);

    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(window.log()).endsWith("Workflow failed"); }));
    const QStringList rows = rowsOf(window.log());
    // Two of the three actions have a row: the one that worked and the one that failed.
    EXPECT_EQ(rows.count("Run Shell Script"), 2);
    EXPECT_THAT(rows.join(u'\n').toStdString(), testing::HasSubstr("bad"));
    // The failure is already in the log, which is visible, so no sheet may cover the window as
    // well.
    EXPECT_FALSE(Sheets::attachedSheet(window)) << "the log is in sight, and says it all";
}

TEST(EditorWindow, LogsAFailureThatLeftNoStandardError)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    // Fails without a word on standard error, so the log has to supply a message of its own.
    addShellAction(window.document(), "exit 3");
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(window.log()).endsWith("Workflow failed"); }));
    const QStringList rows = rowsOf(window.log());
    EXPECT_TRUE(rows.contains("The action encountered an error.")) << rows.join(u'|').toStdString();
    // The exit status must not be shown to the user as a bare number in brackets.
    EXPECT_FALSE(rows.join(u'\n').contains("(3)"));
}

TEST(EditorWindow, KeepsTextThatOnlyLooksLikeATokenWhenTheFieldIsLeft)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    const auto action = window.document().workflow()->_addActionWithBundleIdentifier("com.vantrel.GetSpecifiedText");
    ASSERT_TRUE(action);
    auto* field = action->view()->findChild<KTTokenField*>();
    ASSERT_TRUE(field);
    // The first text looks like a token as a whole and the second has one in the middle, so
    // splitting and joining are both tried.
    for (const QString& typed : { QString("$(date)"), QString("at $(date) now") }) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Tab);
        // Leaving the field is what makes it take over its text, so the test first makes sure that
        // the Tab did move the focus.
        EXPECT_NE(QApplication::focusWidget(), field);
        EXPECT_EQ(field->stringValue(), typed);
        window.document().workflow()->updateParameters();
        // The value is stored as a list of pieces. Joined, they must give the typed text again,
        // with nothing dropped or turned into a variable, wherever it was divided.
        EXPECT_EQ(action->parameterProperties()[field->observedParameterKey()][KTParameterPropertyKey::TokenizedValue]
                      .toArray()
                      .join(),
            typed);
    }
}

TEST(EditorWindow, TheLibrarysArrangementsAreChoices)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    QList<QAction*> arrangements;
    // The menu items are found by the start of their text, as the library holds other actions as
    // well.
    for (QAction* item : window.library().findChildren<QAction*>()) {
        if (item->text().startsWith("Arrange Actions by"))
            arrangements.append(item);
    }
    ASSERT_EQ(arrangements.size(), 2);
    for (QAction* item : arrangements) {
        // A group that is exclusive lets one item be checked at a time. Sharing the same group
        // makes the two arrangements alternatives to each other.
        ASSERT_TRUE(item->actionGroup()) << "drawn as a check of its own";
        EXPECT_TRUE(item->actionGroup()->isExclusive());
        EXPECT_EQ(item->actionGroup(), arrangements[0]->actionGroup());
    }
}

TEST(EditorWindow, TakesWhatIsPickedOnEitherTabOfTheLibrary)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    // Types into the search of the tab in front, then presses Return twice. The focus is read
    // again for each key, because the first Return may move it.
    const auto pick = [&](const char* search) {
        window.library().find();
        QTest::keyClicks(QApplication::focusWidget(), search);
        for (int press = 0; press < 2; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The mixed case also shows that the search does not depend on capitals.
    pick("run SHELL");
    window.library().displayVariables();
    // The same keys now have to add a variable and no further action, as the counts below confirm.
    pick("computer name");

    const auto workflow = window.document().workflow();
    ASSERT_EQ(workflow->actions().size(), 1);
    EXPECT_EQ(workflow->actions().first()->name(), "Run Shell Script");
    EXPECT_EQ(workflow->variableNames(), QStringList { "Computer name" });
}

TEST(EditorWindow, TakesItsShortcutsWhileTheLibraryPanelHasTheKeyboard)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    addShellAction(window.document(), "echo a");
    // Supplies the path for Ctrl+S, which is pressed in the panel further down.
    const Subscription savePanel
        = FilePanel::replace([](const FilePanel&) { return QStringList { scratchPath("Panel.workflow") }; });

    // There is one shared panel and it outlasts this test, which is why it is closed at the end.
    KTLibraryPanel& panel = KTLibraryPanel::sharedLibraryPanel();
    panel.displayActions();
    // Until the panel is the active window, the focus widget could still be one of the editor's,
    // and the shortcuts would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &panel; }));
    QWidget* search = QApplication::focusWidget();
    ASSERT_TRUE(search && search->window() == &panel);
    QTest::keyClicks(search, "shell");
    // Sent to the panel's search field, yet the editor window has to be the one that runs its
    // workflow.
    QTest::keyClick(search, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return rowsOf(window.log()).endsWith("Workflow completed"); }));
    QTest::keyClick(search, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(window.document().path(), scratchPath("Panel.workflow"));
    EXPECT_EQ(QApplication::focusWidget(), search) << "the panel keeps the keyboard";
    panel.close();
}

} // namespace
} // namespace kestrune
