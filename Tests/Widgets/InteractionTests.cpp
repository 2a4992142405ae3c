/*
 * Checks how sheets, file panels and commands behave when a user works with them. Alerts and file
 * panels begin on a window and answer through a callback, so a test fetches the dialog with
 * Sheets::attachedSheet, acts on it and looks at what the callback noted. Commands travel from the
 * widget with the keyboard through its window's responder to the main window, and the first to
 * offer a command gets it. The responders here keep a record, so a test can tell which of them was
 * reached.
 */
#include "Platform/Widgets/Alert.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/ResponderChain.h"
#include "Platform/Widgets/Sheets.h"
#include "Platform/Widgets/Windows.h"
#include "Tests/Support/Views/ViewTesting.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace kestrune {
namespace {

TEST(Sheets, TakeTurnsInEachWindowAndReportTheAnswer)
{
    QWidget window;
    QWidget other;
    showAndActivate(window);
    QList<std::pair<int, bool>> answers;
    const auto note = [&](Alert::Answer answer) { answers.append({ answer.button, answer.isSuppressionChecked }); };
    Alert { "First", "<b>x</b>", { "Yes", "No" }, {}, {}, "Never again" }.begin(&window, note);
    Alert { "Second", "", { "Yes", "No", "Maybe" }, 1 }.begin(&window, note);
    Alert { "Elsewhere" }.begin(&other);
    // Sheets wait in line for each window separately, so this one shows at once while Second has
    // to wait.
    EXPECT_TRUE(Sheets::attachedSheet(other)->isVisible());

    // Both boxes are children of the window from the start, in the order in which they were begun.
    // The waiting one is merely hidden.
    const auto boxes = window.findChildren<QMessageBox*>();
    EXPECT_TRUE(boxes[0]->isVisible() && !boxes[1]->isVisible());
    for (const QLabel* label : boxes[0]->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    boxes[0]->checkBox()->click();
    QTest::keyClick(boxes[0], Qt::Key_Return);
    ASSERT_EQ(Sheets::attachedSheet(window), boxes[1]);
    // Closing the box without a button still gives an answer, here 1, the number that follows the
    // alert's buttons.
    boxes[1]->close();
    EXPECT_THAT(answers, testing::ElementsAre(std::pair(0, true), std::pair(1, false)));
    EXPECT_FALSE(Sheets::attachedSheet(window));
}

TEST(Sheets, AnAlertsButtonsAndBoxEachHaveALetterOfTheirOwn)
{
    QWidget window;
    showAndActivate(window);
    std::optional<Alert::Answer> answer;
    Alert { .message = "Save?", .buttons = { "Save", "Don’t Save", "Cancel", "R&D" }, .suppressionTitle = "Do not ask" }
        .begin(&window, [&](Alert::Answer given) { answer = given; });
    auto* sheet = qobject_cast<QMessageBox*>(Sheets::attachedSheet(window));
    ASSERT_TRUE(sheet);
    QStringList texts;
    for (QAbstractButton* button : sheet->buttons())
        texts.append(button->text());
    // Sorted, so that the order in which the message box lists its buttons does not matter.
    texts.sort();
    EXPECT_EQ(texts, QStringList({ "&Cancel", "&Don’t Save", "&R&&D", "&Save" }));
    // Don’t Save has taken the D, so the box moves on to the N of its next word. In R&D the
    // title's own ampersand is doubled, because Qt would otherwise read it as the mark of a
    // shortcut.
    EXPECT_EQ(sheet->checkBox()->text(), "Do &not ask");

    EXPECT_EQ(sheet->checkBox()->shortcut(), QKeySequence("Alt+N"));
    sheet->buttons().first()->click();
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
}

TEST(Sheets, AWaitEndsWithItsWindow)
{
    auto* window = new QWidget;
    // The timer fires once run is waiting in its event loop, so the window goes away in the middle
    // of the wait. run then has to return 1, the number of Cancel, as no button can be clicked any
    // more.
    QTimer::singleShot(0, [window] { delete window; });
    EXPECT_EQ((Alert { "Save?", "", { "Save", "Cancel" } }.run(window).button), 1);
}

TEST(FilePanel, ChoosesFoldersAndBundlesAndCompletesASavedName)
{
    using enum FilePanel::Mode;
    writeFile(scratchPath("A.workflow/Contents/document.wflow"), "");
    writeFile(scratchPath("Folder/note.txt"), "");
    // chosen is null where the panel must refuse the name, so that paths stays empty. A folder
    // with the extension workflow can be chosen like a file, while a plain folder or another
    // extension cannot. In B v1.2 the .2 does not pass for the extension, so .workflow is still
    // added.
    const struct {
        FilePanel panel;
        const char* typed;
        const char* chosen;
    } cases[] = {
        { { .mode = FilesAndFolders }, "Folder", "Folder" },
        { { .mode = FilesAndFolders }, "Folder/note.txt", "Folder/note.txt" },
        { { .extensions = { "workflow" } }, "A.workflow", "A.workflow" },
        { { .extensions = { "workflow" } }, "Folder", nullptr },
        { { .extensions = { "workflow" } }, "Folder/note.txt", nullptr },
        { { .mode = Save, .extensions = { "workflow" } }, "B v1.2", "B v1.2.workflow" },
    };
    // The binding is a copy, so the directory can be set although the cases are const.
    for (auto [panel, typed, chosen] : cases) {
        QWidget window;
        QStringList paths;
        panel.directory = scratchPath();
        panel.begin(&window, [&](const QStringList& answer) { paths = answer; });
        QDialog* sheet = Sheets::attachedSheet(window);
        // fileNameEdit is the line edit inside Qt's own file dialog. A native dialog would have no
        // such child.
        sheet->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        // Called through QDialog, where accept is public. QFileDialog makes it protected, but its
        // override still runs.
        sheet->accept();
        EXPECT_EQ(paths, chosen ? QStringList(scratchPath(chosen)) : QStringList()) << typed;
    }
}

TEST(FilePanel, StartsAtTheNearestFolderThatExists)
{
    writeFile(scratchPath("Home/note.txt"), "");
    // An existing folder is used as it is, a path with missing levels falls back to Home, and a
    // file gives the folder that holds it.
    for (const char* asked : { "Home", "Home/Documents/Drafts", "Home/note.txt" }) {
        QWidget window;
        FilePanel { .mode = FilePanel::Mode::Save, .directory = scratchPath(asked) }.begin(&window, [](auto) {});
        auto* sheet = static_cast<QFileDialog*>(Sheets::attachedSheet(window));
        EXPECT_EQ(sheet->directory().absolutePath(), scratchPath("Home")) << asked;
        sheet->reject();
    }
}

TEST(FilePanel, WithoutAFolderStartsWhereTheUserLastChoseOrAtHome)
{
    writeFile(scratchPath("Chosen/note.txt"), "");
    // Begins a panel only to read where it starts, then cancels it, so that a call leaves the
    // remembered folder as it was.
    const auto startOfNext = [] {
        QWidget window;
        FilePanel {}.begin(&window, [](auto) {});
        auto* sheet = static_cast<QFileDialog*>(Sheets::attachedSheet(window));
        const QString start = sheet->directory().absolutePath();
        sheet->reject();
        return start;
    };
    {
        QWidget window;
        FilePanel {}.begin(&window, [](auto) {});
        auto* sheet = static_cast<QFileDialog*>(Sheets::attachedSheet(window));
        sheet->setDirectory(scratchPath("Chosen"));
        sheet->selectFile(scratchPath("Chosen/note.txt"));
        static_cast<QDialog*>(sheet)->accept();
    }
    EXPECT_EQ(startOfNext(), scratchPath("Chosen"));
    EXPECT_EQ(startOfNext(), scratchPath("Chosen")) << "cancelling changes nothing";
    // The remembered folder can be gone by the time of the next panel, which then has to fall back
    // to the home folder.
    ASSERT_TRUE(QDir(scratchPath("Chosen")).removeRecursively());
    EXPECT_EQ(startOfNext(), QDir::homePath());
}

/// The row of the item in the panel's list, once the list has read the folder.
QModelIndex rowOf(const QTreeView& list, const QString& name)
{
    QModelIndex row;
    // The dialog reads folders in the background, so the search is repeated until the name turns
    // up. value(0) turns an empty result into an invalid index, which keeps the wait going. After
    // a timeout the check fails and the caller gets that invalid index.
    EXPECT_TRUE(waitUntil([&] {
        row = list.model()->match(list.model()->index(0, 0, list.rootIndex()), Qt::DisplayRole, name).value(0);
        return row.isValid();
    }));
    return row;
}

TEST(FilePanel, NamesItsFilterAndStartsAtASizeThatShowsItsColumns)
{
    writeFile(scratchPath("Drafts/Report.workflow/Contents/document.wflow"), "");
    writeFile(scratchPath("Drafts/notes.txt"), QByteArray(900, 'x'));
    // More than the list can show, so that it needs its scroll bar.
    for (int number = 1; number <= 40; ++number)
        writeFile(scratchPath(QString("Drafts/Old %1.txt").arg(number)), "");
    const FilePanel panel {
        .directory = scratchPath("Drafts"), .extensions = { "workflow", "txt" }, .typeName = "Documents"
    };
    QWidget window;
    panel.begin(&window, [](auto) {});
    auto* sheet = static_cast<QFileDialog*>(Sheets::attachedSheet(window));
    EXPECT_EQ(sheet->nameFilters(), QStringList("Documents (*.workflow *.txt)"));

    const QTreeView& list = *sheet->findChild<QTreeView*>("treeView");
    for (const char* name : { "Report.workflow", "notes.txt" }) {
        const QModelIndex row = rowOf(list, name);
        // These columns have to show their whole text. Column 0, the name, is not checked.
        for (const int column : { 1, 2, 3 }) {
            EXPECT_LT(list.fontMetrics().horizontalAdvance(row.siblingAtColumn(column).data().toString()),
                list.header()->sectionSize(column))
                << name << " " << column;
        }
    }
    // The scroll bar takes width from the viewport, so the columns' total is compared only once
    // the bar is there.
    EXPECT_TRUE(waitUntil([&] { return list.verticalScrollBar()->isVisible(); }));
    EXPECT_LE(list.header()->length(), list.viewport()->width());

    // The widths the user gives the columns, and the size the user gives the panel, are kept for the next.
    list.header()->resizeSection(3, 40);
    sheet->resize(sheet->width() + 100, sheet->height() + 50);
    const QSize chosen = sheet->size();
    sheet->reject();
    // A dialog left to deleteLater stays until an event loop or a call like this one deletes it.
    // It makes way for the second panel here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    panel.begin(&window, [](auto) {});
    sheet = static_cast<QFileDialog*>(Sheets::attachedSheet(window));
    EXPECT_EQ(sheet->size(), chosen);
    // The header is looked up again, because list belonged to the first sheet.
    EXPECT_EQ(sheet->findChild<QTreeView*>("treeView")->header()->sectionSize(3), 40);
    sheet->reject();
}

TEST(FilePanel, MayBeKeptFromMakingFolders)
{
    for (const bool canCreate : { true, false }) {
        QWidget window;
        FilePanel { .directory = scratchPath(), .canCreateFolders = canCreate }.begin(&window, [](auto) {});
        QDialog* sheet = Sheets::attachedSheet(window);
        EXPECT_EQ(sheet->findChild<QToolButton*>("newFolderButton")->isEnabled(), canCreate);
        sheet->reject();
    }
}

struct Document final : Responder {
    std::optional<Command> commandNamed(const QString& name) override
    {
        // Returning nothing lets the search go on to the next responder.
        if (name != CommandName::Undo)
            return std::nullopt;
        // The first function carries the command out, and the second renames the item and tells
        // whether it is enabled. Both hold this, so the document must outlive its attachment.
        return Command { [this](QObject*) { --changes; },
            [this](QAction& item) {
                item.setText("Undo Move");
                return changes > 0;
            } };
    }
    int changes = 1;
};

TEST(ResponderChain, StartsAtTheKeyboardAndValidatesItems)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    Document document;
    // Declared after the document, so that it ends first.
    Subscription attachment = ResponderChain::attach(window, document);
    QMenu menu;
    QAction* undo = ResponderChain::addItem(menu, "Undo", CommandName::Undo);
    showAndActivate(window);

    QTest::keyClicks(field, "a");
    // The field has the keyboard and something to undo, so it takes the command and the document
    // keeps its 1 change.
    undo->trigger();
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(document.changes, 1);
    // Now the field has nothing left to undo, so the first of these two reaches the document and
    // takes changes from 1 to 0. At 0 the document's check says no, so the second does nothing and
    // changes does not become -1.
    undo->trigger();
    undo->trigger();
    EXPECT_EQ(document.changes, 0);

    // Opening the menu is what validates its items, so the title and the enabled state are looked
    // at while it is open.
    menu.popup({});
    EXPECT_EQ(undo->text(), "Undo Move");
    EXPECT_FALSE(undo->isEnabled());
    // Hiding the menu enables the item again. Qt ignores the shortcut of a disabled action, so a
    // stale state would block the next undo.
    menu.hide();
    EXPECT_TRUE(undo->isEnabled());
    // The field's typing is no move of the document's.
    QTest::keyClicks(field, "b");
    menu.popup({});
    // The field now takes the command, so the title set by the document has to give way to the
    // item's own.
    EXPECT_EQ(undo->text(), "Undo");
    EXPECT_TRUE(undo->isEnabled());
    menu.hide();
    undo->trigger();
    EXPECT_EQ(field->text(), "");
    attachment.cancel();
    // The document is detached and the field's typing is undone, so nobody is left to take the
    // command.
    EXPECT_FALSE(ResponderChain::send(CommandName::Undo));
}

/// Counts the commands that reach it.
class Counter final : public Responder {
public:
    explicit Counter(QStringList names) : m_names(std::move(names)) { }

    std::optional<Command> commandNamed(const QString& name) override
    {
        // A name outside the list is passed over, so a test can see it travel further along the
        // chain. The command below copies the name, since it may run after the argument is gone.
        if (!m_names.contains(name))
            return std::nullopt;
        return Command { [this, name](QObject*) { received.append(name); } };
    }

    QStringList received;

private:
    QStringList m_names;
};

TEST(ResponderChain, LeadsFromAPanelToTheMainWindowWithItsShortcuts)
{
    QMainWindow window;
    // The pane below offers find as well, which shows that the nearer responder wins.
    Counter document({ "saveDocument", "find" });
    const Subscription toWindow = ResponderChain::attach(window, document);
    QMenu* menu = window.menuBar()->addMenu("File");
    for (const auto& [title, command, shortcut] : { std::tuple("Save", "saveDocument", "Ctrl+S"),
             std::tuple("Find", "find", "Ctrl+F"), std::tuple("Undo", CommandName::Undo, "Ctrl+Z") })
        ResponderChain::addItem(*menu, title, command)->setShortcut(QString(shortcut));
    int runs = 0;
    // Run is a plain action that was not added through the responder chain, yet its shortcut has
    // to work from the panel too.
    QObject::connect(menu->addAction("Run"), &QAction::triggered, [&] { ++runs; });
    menu->actions().last()->setShortcut(QString("Ctrl+R"));
    window.setCentralWidget(new QLineEdit);
    showAndActivate(window);

    QWidget panel(nullptr, Qt::Tool);
    auto* field = new QLineEdit(&panel);
    Counter pane({ "find" });
    const Subscription toPanel = ResponderChain::attach(panel, pane);
    // A tool window counts as active as soon as it is shown, but it is not the active window yet.
    const auto panelIsActive = [&] { return QTest::qWaitFor([&] { return QApplication::activeWindow() == &panel; }); };
    Windows::orderFrontPanel(panel);
    ASSERT_TRUE(panelIsActive());
    field->setFocus();

    // What the panel takes itself stays there: its own commands, and the keys its field uses.
    QTest::keyClicks(field, "ab");
    // The panel has no use for S and R, so they reach the main window. F is taken by the pane, and
    // Z by the line edit, which undoes its ab.
    for (const Qt::Key key : { Qt::Key_S, Qt::Key_R, Qt::Key_F, Qt::Key_Z })
        QTest::keyClick(field, key, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(document.received, QStringList { "saveDocument" });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(pane.received, QStringList { "find" });

    // A window that shows a sheet takes nothing from the panel.
    Sheets::begin(&window, std::make_unique<QDialog>());
    // The panel is made active again, so that the key below is tried from the same place as
    // before.
    panel.activateWindow();
    ASSERT_TRUE(panelIsActive());
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    // Still 1 from before: Ctrl+S in the panel reaches nobody now, and a direct send reports that
    // by returning false.
    EXPECT_EQ(document.received.size(), 1);
    EXPECT_FALSE(ResponderChain::send("saveDocument", nullptr, field));
}

TEST(ResponderChain, LeadsToTheMainWindowWhenNothingHasTheKeyboard)
{
    QMainWindow window;
    Counter document({ "saveDocument" });
    const Subscription attachment = ResponderChain::attach(window, document);
    QAction* save = ResponderChain::addItem(*window.menuBar()->addMenu("File"), "Save", "saveDocument");
    showAndActivate(window);

    // A dialog that had the keyboard goes, and nothing gives it back to the window.
    auto dialog = std::make_unique<QDialog>();
    showAndActivate(*dialog);
    dialog.reset();
    // Makes sure of the starting point. With an active window the command would take its usual
    // way, and the test would say nothing about the fallback to the main window.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    EXPECT_TRUE(ResponderChain::validate(*save));
    save->trigger();
    EXPECT_EQ(document.received, QStringList { "saveDocument" });
}

} // namespace
} // namespace kestrune
