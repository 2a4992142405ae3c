/*
 * Tests the table in which actions keep lists of files or URLs. The fixture opens a document with
 * one action and finds the table in its view; the tests act on the table and read the outcome from
 * the action's parameters. Drags, modifier keys and the file panel are replaced by the test's own
 * answers, each held in a Subscription until the test ends.
 */
#include "Engine/BuiltinActions/Views/KTGetItemsTableView.h"
#include "Platform/Widgets/Drag.h"
#include "Platform/Widgets/FilePanel.h"
#include "Platform/Widgets/ModifierKeys.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/ActionViews/ActionViewTesting.h"

#include <QApplication>
#include <QDropEvent>

namespace kestrune {
namespace {

struct ItemList : testing::Test {
    void load(const QString& identifier, const Dictionary& parameters)
    {
        workflow = openDocument({ actionEntry("com.vantrel.Kestrune." + identifier, parameters) });
        action = firstAction(*workflow);
        ASSERT_TRUE(action->view());
        table = Form::outlet<KTGetItemsTableView>(*action->view(), "itemsTableView");
        showAndActivate(*action->view());
    }

    void loadFiles() { load("SpecifiedFiles", { { "fileNames", Array { "/a", "/b", "/c", "/d", "/e" } } }); }
    // Joins the paths without their slashes, so that order and duplicates show in one short word:
    // /a, /b, /c reads "abc".
    QString files() const { return action->parameters()["fileNames"].toArray().join().remove(u'/'); }

    void selectFirstTwo() const
    {
        // A range from row 0 to row 1 that replaces the selection. The tests select anew after
        // each change of the rows.
        table->selectionModel()->select({ table->model()->index(0, 0), table->model()->index(1, 0) },
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Plays a drag onto the table and answers the drop action that the table settled on, or
    // IgnoreAction if it refuses the drag on entry.
    Qt::DropAction dropBefore(int row, const QMimeData& contents) const
    {
        // One pixel below the row's upper edge, so that the drop falls before the row and not
        // after it.
        const QPoint point = table->visualRect(table->model()->index(row, 0)).topLeft() + QPoint(5, 1);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        // The event carries no modifier keys; a test that wants them held replaces ModifierKeys
        // instead.
        QDragEnterEvent enter(point, offered, &contents, Qt::LeftButton, {});
        QApplication::sendEvent(table->viewport(), &enter);
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent drop(point, offered, &contents, Qt::LeftButton, {});
        QApplication::sendEvent(table->viewport(), &drop);
        return drop.dropAction();
    }

    std::shared_ptr<KTWorkflow> workflow;
    std::shared_ptr<KTBundleAction> action;
    KTGetItemsTableView* table = nullptr;
};

TEST_F(ItemList, RowsAreMovedCopiedAndDeleted)
{
    ASSERT_NO_FATAL_FAILURE(loadFiles());
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    // Stands in for the system's drag loop: whatever the table starts to drag is dropped at once
    // before row 4.
    const Subscription mouse
        = Drag::replace([&](const QMimeData& rows, Qt::DropActions) { return dropBefore(4, rows); });
    selectFirstTwo();
    table->startDrag({});
    // The rows a and b moved in front of e, which was row 4.
    EXPECT_EQ(files(), "cdabe");

    const Subscription keys = ModifierKeys::replace(Qt::AltModifier);
    selectFirstTwo();
    table->startDrag({});
    // With Alt held the same drop copies: c and d stay at the front and appear again before e.
    EXPECT_EQ(files(), "cdabcde");

    selectFirstTwo();
    // Delete with Control does nothing and leaves the selection alone, so that Backspace below
    // still removes c and d.
    QTest::keyClick(table, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(files(), "cdabcde");
    QTest::keyClick(table, Qt::Key_Backspace);
    EXPECT_EQ(files(), "abcde");
    selectFirstTwo();
    clickButton(*action->view(), "Remove");
    EXPECT_EQ(files(), "cde");
}

TEST_F(ItemList, FilesFromElsewhereAreCopiedInAndMarkTheDocument)
{
    ASSERT_NO_FATAL_FAILURE(loadFiles());
    const Subscription keys = ModifierKeys::replace(Qt::AltModifier);
    QMimeData contents;
    contents.setText("not a file");
    EXPECT_EQ(dropBefore(1, contents), Qt::IgnoreAction);
    // The text stays in the contents beside the URLs, so a drag is taken as soon as it holds
    // files, whatever else it holds.
    contents.setUrls({ QUrl::fromLocalFile("/x") });
    EXPECT_EQ(dropBefore(1, contents), Qt::CopyAction);
    EXPECT_TRUE(workflow->hasUnsavedChanges());

    const Subscription chooser = FilePanel::replace([](const FilePanel&) { return QStringList("/y"); });
    clickButton(*action->view(), "Add…");
    // The drop put x before row 1, between a and b, while the file from the panel went to the end.
    EXPECT_EQ(files(), "axbcdey");
    EXPECT_EQ(table->model()->rowCount(), 7);
}

TEST_F(ItemList, URLsAreAddedThroughThePanelAndEditedInPlace)
{
    ASSERT_NO_FATAL_FAILURE(load("URLList", { { "URLlist", Array() } }));
    // Cancel comes first, so that the check at the start of the second pass shows that it left the
    // document unchanged.
    for (const char* button : { "Cancel", "Add" }) {
        EXPECT_FALSE(workflow->hasUnsavedChanges());
        clickButton(*action->view(), "Add…");
        QDialog* sheet = Sheets::attachedSheet(*table);
        ASSERT_TRUE(sheet);
        QTest::keyClicks(Form::findOutlet(*sheet, "address"), "example.org");
        clickButton(*sheet, button);
    }
    // Column 0 carries the check mark and column 1 the title. They are stored as the first two
    // values of the entry's triple, whose third is the address.
    table->model()->setData(table->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    table->model()->setData(table->model()->index(0, 1), "Title");
    EXPECT_EQ(action->parameters()["URLlist"], Array { Value(Array { false, "Title", "example.org" }) });

    // Return in a field adds, as the panel's default button does.
    clickButton(*action->view(), "Add…");
    QWidget* address = Form::findOutlet(*Sheets::attachedSheet(*table), "address");
    ASSERT_TRUE(address);
    QTest::keyClicks(address, "example.net");
    QTest::keyClick(address, Qt::Key_Return);
    ASSERT_EQ(table->model()->rowCount(), 2);
    // Entry 1 is the new one, and its value 2 is the address.
    EXPECT_EQ(action->parameters()["URLlist"].toArray()[1].toArray()[2], Value("example.net"));
}

} // namespace
} // namespace kestrune
