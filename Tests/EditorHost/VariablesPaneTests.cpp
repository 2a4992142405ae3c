/*
 * Exercises the list of variables in the editor window together with what feeds it: the pop-ups of
 * actions, the outline of bindings, the run and the editor for a single variable. Most tests build
 * a whole EditorWindow and compare the list's rows as name=value strings; one puts the list into a
 * plain widget that records the requests to edit. The variable editor is reached through one
 * shared presenter, so a test that opens it has to finish with it or cancel it before the next
 * opening can be judged. A setting decides whether removal asks first, and it is set before that
 * is tested.
 */
#include "Engine/Editor/KTWorkflowController.h"
#include "Engine/Editor/Views/Bindings/KTBindingsPopUpButtonCell.h"
#include "Engine/Editor/Views/Bindings/KTBindingsViewController.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Engine/Editor/Views/KTWorkflowView.h"
#include "Engine/Variables/Views/KTGetSetVariablePopUpButton.h"
#include "Engine/Variables/Views/KTTokenField.h"
#include "Engine/Variables/Views/KTVariableEditing.h"
#include "Engine/Variables/Views/KTVariablesEditorProxyController.h"
#include "Engine/Variables/Views/KTVariablesEditorView.h"
#include "Engine/Variables/Views/KTVariablesEditorWindow.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Hosts/Editor/EditorWindow.h"
#include "Hosts/Editor/KTVariablesViewController.h"
#include "Platform/System/UserDefaults.h"
#include "Platform/Widgets/Sheets.h"
#include "Tests/EditorHost/EditorTesting.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrune {
namespace {

// A missing title ends the helper with a failure, so a negative index never reaches
// chooseItemAtIndex.
void choose(PopUpButton& popUp, const QString& title)
{
    ASSERT_GE(popUp.findText(title), 0) << qPrintable(title);
    popUp.chooseItemAtIndex(popUp.findText(title));
}

// Gives the rows from top to bottom as name=value, so a variable Text that holds old reads
// Text=old.
QStringList rowsOf(const KTVariablesViewController& list)
{
    QStringList rows;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list.topLevelItem(row);
        rows.append(item->text(KTVariablesViewController::NameColumn) + u'='
            + item->text(KTVariablesViewController::ValueColumn));
    }
    return rows;
}

TEST(VariablesPane, ShowsTheVariablesThatTheActionsSetAndThoseBoundToTheirResults)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    EXPECT_FALSE(window.isShowingVariables());
    const auto workflow = window.document().workflow();
    addShellAction(window.document(), "echo passed");
    const auto setter = workflow->_addActionWithBundleIdentifier("com.vantrel.Kestrune.Set_Value_of_Variable");
    const auto getter = workflow->_addActionWithBundleIdentifier("com.vantrel.Kestrune.Get_Value_of_Variable");
    ASSERT_TRUE(setter && getter);

    // Choosing this entry creates the variable, and the pane with the variables has to open by
    // itself.
    choose(*setter->view()->findChild<KTGetSetVariablePopUpButton*>(), "New variable…");
    EXPECT_TRUE(window.isShowingVariables());
    // value(0) gives a null pointer when the list is empty, which the next line turns into a
    // failed check instead of an access out of range.
    const auto text = workflow->variables().value(0);
    ASSERT_TRUE(text);
    choose(*getter->view()->findChild<KTGetSetVariablePopUpButton*>(), text->name());

    // The outline shows the bindings of the one selected action.
    for (KTActionView* box : window.workflowView().actionViews()) {
        if (box->action() == getter)
            window.workflowView().selectActionView(box, false);
    }
    ASSERT_EQ(window.bindings().action(), getter);
    // Takes the second row under the first heading. Its pop-up creates the second variable, the
    // one called Storage below.
    KTBindingsPopUpButtonCell* result = window.bindings().cellForItem(window.bindings().topLevelItem(0)->child(1));
    ASSERT_TRUE(result);
    choose(*result, "New variable…");
    EXPECT_EQ(window.variablesList().topLevelItemCount(), 2);

    window.controller().run();
    // The run proceeds while events are processed, so the values are compared after it has ended.
    ASSERT_TRUE(waitUntil([&] { return !window.controller().isRunning(); }));
    // The text passed goes from the shell action into the setter's variable; the getter reads it
    // back and its result fills Storage. Both rows therefore show the same value.
    EXPECT_EQ(rowsOf(window.variablesList()), QStringList({ text->name() + "=passed", "Storage=passed" }));

    // With no action selected the outline must let go of the getter and lose its headings too.
    window.workflowView().deselectAll();
    EXPECT_FALSE(window.bindings().action());
    EXPECT_EQ(window.bindings().topLevelItemCount(), 0);
}

TEST(VariablesPane, TheBindingsAreNamedAsTheActionNamesThem)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    addShellAction(window.document(), "cat");
    window.workflowView().selectAll();
    QStringList names;
    for (QTreeWidgetItemIterator row(&window.bindings()); *row; ++row) {
        // Rows without a parent are headings; the bindings are the rows below them.
        if ((*row)->parent())
            names.append((*row)->text(0));
    }
    EXPECT_TRUE(names.contains("Shell")) << names.join(u'|').toStdString();
    // Input and Shell are names for people to read, which the loop below holds the others to by
    // their first letter, unlike a key such as source.
    EXPECT_TRUE(names.contains("Input"));
    for (const QString& name : names)
        EXPECT_TRUE(name.front().isUpper()) << name.toStdString();
}

/// Records which variables the list wants edited.
class Editing : public QWidget, public KTVariableEditing {
public:
    // Opens no editor and just notes the request. The click is optional because a request made by
    // key need not have a position.
    void editVariable(const std::shared_ptr<KTVariable>& variable, QWidget*, std::optional<QPoint> click) override
    {
        edited.append({ variable, click });
    }

    QList<std::pair<std::shared_ptr<KTVariable>, std::optional<QPoint>>> edited;
};

TEST(VariablesPane, AddsEditsAndRemoves)
{
    const auto controller = std::make_shared<KTWorkflowController>();
    const auto workflow = KTWorkflow::create();
    controller->setWorkflow(workflow);
    Editing window;
    // Window serves as the receiver of edit requests and, through the layout, as the parent that
    // deletes the list.
    auto* list = new KTVariablesViewController(controller, &window);
    (new QVBoxLayout(&window))->addWidget(list);
    window.resize(400, 300);
    showAndActivate(window);

    list->addVariable();
    ASSERT_EQ(workflow->variables().size(), 1);
    const auto added = workflow->variables().first();
    EXPECT_TRUE(added->isEditable());
    // Adding asks for the new variable to be edited at once. That is the first request; the
    // double-click and Return below make the second and third.
    ASSERT_EQ(window.edited.size(), 1);
    EXPECT_EQ(window.edited[0].first, added);
    EXPECT_EQ(list->selectedVariable(), added);

    added->setName("Renamed");
    added->setValue("new value");
    EXPECT_EQ(rowsOf(*list), QStringList("Renamed=new value"));
    // The rectangle is in the viewport's coordinates, where the double-click is sent. The recorded
    // click is in screen coordinates, hence the mapping in the check below.
    const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(window.edited.size(), 3);
    EXPECT_EQ(window.edited[1].second, list->viewport()->mapToGlobal(row));

    // Without a window the controller cannot ask, and removes at once; with one, it asks first.
    UserDefaults::standard().set(KTSuppressWarningForVariableRemoval, false);
    controller->setWorkflowView(nullptr);
    list->addVariable();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    // The variable just added is the selected one, so Delete takes that and leaves Renamed.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(rowsOf(*list), QStringList("Renamed=new value"));
}

TEST(VariablesPane, ShowsWhatTheVariablesHoldNow)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    const auto workflow = window.document().workflow();
    const auto text = workflow->addVariable(std::make_shared<KTVariable>("Text", KTVariableIdentifier::Text, "old"));
    const auto date = workflow->addVariable(std::make_shared<KTVariable>(KTVariableIdentifier::CurrentDateTemplate));
    KTVariablesViewController& list = window.variablesList();
    // As a run leaves it.
    text->evaluatedValue(true);

    // Worked out here and not written down, since the text depends on the day of the test and on
    // the variable's format.
    const QString today = date->evaluatedStringValue(true);
    ASSERT_FALSE(today.isEmpty());
    EXPECT_EQ(rowsOf(list), QStringList({ "Text=old", date->name() + "=" + today }))
        << "a date shows its value, not its pattern";

    // Return edits the selected variable, so the selection has to come first.
    list.selectVariable(text);
    QTest::keyClick(&list, Qt::Key_Return);
    auto& presenter = KTVariablesEditorProxyController::sharedInstance();
    // The presenter is shared, so its view is used only after the window is known to be open.
    ASSERT_TRUE(presenter.detailsWindowIsVisible());
    KTVariablesEditorView& pane = *presenter.editorView();
    // Selects the old text so that the typing replaces it; otherwise new would be added to it.
    pane.valueField()->selectAll();
    QTest::keyClicks(pane.valueField(), "new");
    pane.doneButton()->click();
    EXPECT_EQ(rowsOf(list).value(0), "Text=new");
}

TEST(VariablesPane, RenamingAndEditingInTheSheetCanBeUndone)
{
    EditorWindow window(newDocument());
    showAndActivate(window);
    const auto workflow = window.document().workflow();
    const auto text = workflow->addVariable(std::make_shared<KTVariable>("Old", KTVariableIdentifier::Text, "one"));
    KTVariablesViewController& list = window.variablesList();
    // The variable is selected for the editor that Return opens; its name field and value field
    // are then both changed in one session.
    list.selectVariable(text);
    QTest::keyClick(&list, Qt::Key_Return);
    auto& presenter = KTVariablesEditorProxyController::sharedInstance();
    ASSERT_TRUE(presenter.detailsWindowIsVisible());
    KTVariablesEditorView& pane = *presenter.editorView();
    auto* name = pane.findChild<QLineEdit*>("nameField");
    name->selectAll();
    QTest::keyClicks(name, "New");
    pane.valueField()->selectAll();
    QTest::keyClicks(pane.valueField(), "two");
    // Name and value are handed over together, so a single undo has to bring both back: New=two
    // becomes Old=one and not Old=two or New=one.
    pane.doneButton()->click();
    ASSERT_EQ(rowsOf(list), QStringList("New=two"));

    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rowsOf(list), QStringList("Old=one"));
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rowsOf(list), QStringList("New=two"));
    // Adding the variable came before the edit and must stay untouched by the single undo.
    EXPECT_EQ(workflow->variables().size(), 1) << "the variable itself was not undone";
}

TEST(VariablesPane, OpensTheEditorBesideTheRowOfTheVariable)
{
    EditorWindow window(newDocument());
    window.resize(700, 560);
    showAndActivate(window);
    KTVariablesViewController& list = window.variablesList();
    list.addVariable();
    list.addVariable();
    auto& presenter = KTVariablesEditorProxyController::sharedInstance();
    // Adding may have opened the editor already. It is closed here so that the checks below see an
    // editor opened by the key or the double-click.
    presenter.cancelDetailsWindow();
    ASSERT_EQ(list.topLevelItemCount(), 2);

    // A row's rectangle is relative to the viewport, while the editor's is in screen coordinates,
    // so the row is moved to the screen for comparison.
    const auto rowOnScreen = [&](int row) {
        const QRect rect = list.visualItemRect(list.topLevelItem(row));
        return QRect(list.viewport()->mapToGlobal(rect.topLeft()), rect.size());
    };
    const auto expectBeside = [&](const QRect& row) {
        ASSERT_TRUE(presenter.detailsWindowIsVisible());
        const QRect editor = presenter.editorWindow()->finalGeometry();
        // The editor must lie wholly below or wholly above the row, so that the row stays
        // readable.
        EXPECT_TRUE(editor.top() > row.bottom() || editor.bottom() < row.top());
        // The nearer pair of edges counts. With the row's bottom at 219 and the editor's top at
        // 222 the gap is 3, which passes; a gap of 5 fails.
        EXPECT_LT(std::min(std::abs(editor.top() - row.bottom()), std::abs(editor.bottom() - row.top())), 5);
        // Closes the editor, or the next call would find this one still visible.
        presenter.cancelDetailsWindow();
    };
    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClick(&list, Qt::Key_Return);
    expectBeside(rowOnScreen(0));
    // The first row was opened by key and this one by mouse, so both ways of opening are held to
    // the same place.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(1)).center());
    expectBeside(rowOnScreen(1));
}

TEST(VariablesPane, RemovingAVariableAsksFirst)
{
    // The setting may have been left on by something earlier, and then no sheet would appear for
    // the test to answer.
    UserDefaults::standard().set(KTSuppressWarningForVariableRemoval, false);
    EditorWindow window(newDocument());
    showAndActivate(window);
    const auto workflow = window.document().workflow();
    KTVariablesViewController& list = window.variablesList();
    list.addVariable();
    ASSERT_EQ(list.topLevelItemCount(), 1);

    const auto answer = [&](const QString& button) {
        QTest::keyClick(&list, Qt::Key_Delete);
        // The sheet has to be attached as soon as the key has been handled, as there is no waiting
        // here.
        auto* sheet = qobject_cast<QMessageBox*>(Sheets::attachedSheet(window));
        ASSERT_TRUE(sheet);
        // Titles are compared without the ampersand that marks a mnemonic. A match clicks and
        // returns, so the failure after the loop is reached when no title fits.
        for (QAbstractButton* each : sheet->buttons()) {
            if (each->text().remove(u'&') == button)
                return each->click();
        }
        FAIL() << "no button " << qPrintable(button);
    };
    // Cancelling comes first, because it must leave the variable in place for the second question.
    answer("Cancel");
    EXPECT_EQ(workflow->variables().size(), 1);
    answer("Remove");
    EXPECT_EQ(workflow->variables().size(), 0);
    EXPECT_EQ(list.topLevelItemCount(), 0);
}

} // namespace
} // namespace kestrune
