/*
 * Tests the action that filters files by a predicate, first by running it with a stored predicate
 * and then through its editor. Both tests use the same small tree and the same criteria, folders
 * whose name contains "report". The second follows the criteria from the editor into a saved
 * document, through runs of the command-line program, and back into a reopened editor.
 */
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/PredicateEditorSupport/Views/_KTPredicateEditor.h"
#include "Platform/System/Files.h"
#include "Platform/Widgets/PredicateEditor/PredicateRowView.h"
#include "Tests/ActionViews/ActionViewTesting.h"

#include <QComboBox>
#include <QDir>
#include <QToolButton>

namespace kestrune {
namespace {

using enum PredicateOperator;

constexpr char Identifier[] = "com.vantrel.Kestrune.FilterFiles";

/// Folders and files of which some are reports.
QString reports()
{
    // Three folders match the criteria below: "2014 Reports", "Old report" and "notes/reporting".
    // The file notes/report.txt matches by name but not by kind.
    QString folder = scratchPath("Work");
    for (const char* path : { "2014 Reports/q1.txt", "Old report/a.txt", "notes/report.txt", "notes/reporting/b.txt" })
        writeFile(Files::join(folder, path), "");
    return folder;
}

// The 3 is what the editor stores for the choice "folder", as the last test's comparison with this
// predicate shows. Ignoring case is what lets "2014 Reports" match "report".
Predicate folderNamedReport()
{
    return Predicate::allOf({ Predicate::compare("kind", Equal, 3),
        Predicate::compare("name", Contains, "report", IgnoringCaseAndDiacritics) });
}

// Frees the expected values from the place of the scratch folder, and keeps the order of the
// paths.
QStringList relativeTo(const QString& folder, const Value& paths)
{
    QStringList names = paths.toStringList();
    for (QString& name : names)
        name = QDir(folder).relativeFilePath(name);
    return names;
}

TEST(FilterFiles, KeepsTheFilesAndSearchesTheFoldersThatItIsGiven)
{
    const QString folder = reports();
    const auto action = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(Identifier);
    // The predicate is set on a copy, not on the action that the registry handed out.
    const auto filter = action->realAction()->copy();
    filter->parameters().set("predicate", *folderNamedReport().archive());

    // A given folder is searched but is no candidate itself, so "2014 Reports" is missing from the
    // result although it matches. The given file is a candidate and fails by kind, and the path
    // that does not exist causes no error.
    const TestRun run({ filter },
        Array { folder + "/notes", folder + "/2014 Reports", folder + "/notes/report.txt", folder + "/gone" });
    run.runToEnd();
    EXPECT_EQ(run.recorder->error, Error());
    EXPECT_EQ(relativeTo(folder, run.workflow->output()), QStringList({ "notes/reporting" }));

    // What is given twice, or inside another folder that is given, is kept once.
    const TestRun overlapping({ filter }, Array { folder + "/Old report", folder, folder + "/notes", folder });
    // "Old report" does come out here, because the search of the folder around it finds it.
    overlapping.runToEnd();
    EXPECT_EQ(relativeTo(folder, overlapping.workflow->output()),
        QStringList({ "2014 Reports", "Old report", "notes/reporting" }));

    // A predicate that cannot be unarchived has to end the run with an error, not pass everything
    // or nothing.
    filter->parameters().set("predicate", QByteArray("damaged"));
    const TestRun damaged({ filter }, Array { folder });
    damaged.runToEnd();
    EXPECT_EQ(damaged.recorder->error.failureReason(), "The criteria of the action “Filter Files” cannot be read.");
}

// Opens a document and reaches the predicate editor in the view of its first action. Rows and
// columns count from 0, and row 0 is the line that says "All of the following are true".
struct FilterFilesView : testing::Test {
    // May be called again within a test, which then works on the newly opened document. Its
    // assertions leave only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void open(const QString& path)
    {
        workflow = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(path));
        action = firstAction(*workflow);
        ASSERT_TRUE(action && action->view());
        editor = Form::outlet<_KTPredicateEditor>(*action->view(), "predicateEditor");
        ASSERT_TRUE(editor);
        showAndActivate(*action->view());
    }

    QStringList rows() const { return rowTexts(*editor); }

    QWidget* control(int row, int column) const { return editor->rowViews().at(row)->controls().at(column); }

    void choose(int row, int column, const QString& title) const
    {
        auto* choice = qobject_cast<QComboBox*>(control(row, column));
        // Looks for the title first, because a combo box that is not editable silently ignores a
        // text that it does not have.
        ASSERT_TRUE(choice && choice->findText(title) >= 0) << title.toStdString();
        choice->setCurrentText(title);
    }

    std::shared_ptr<KTWorkflow> workflow;
    std::shared_ptr<KTBundleAction> action;
    _KTPredicateEditor* editor = nullptr;
};

TEST_F(FilterFilesView, RunsWhatWasMadeInTheEditorWithoutAView)
{
    const QString folder = reports();
    ASSERT_NO_FATAL_FAILURE(open(writeDocument("Reports.workflow", { actionEntry(Identifier) })));
    EXPECT_EQ(rows(), QStringList({ "All|of the following are true", "Any content|contains|" }));

    // The order matters: the row starts with a text to fill in, and only the choice of "Kind"
    // gives it a third control that offers "folder".
    choose(1, 0, "Kind");
    choose(1, 2, "folder");
    // The button of row 1 puts the new row right below it, as row 2.
    QTest::mouseClick(editor->rowViews()[1]->findChild<QToolButton*>("add"), Qt::LeftButton);
    choose(2, 0, "Name");
    QTest::keyClicks(control(2, 2), "report");
    const QStringList made = rows();
    EXPECT_EQ(made, QStringList({ "All|of the following are true", "Kind|is|folder", "Name|contains|report" }));

    const QString path = scratchPath("Made.workflow");
    ASSERT_TRUE(workflow->writeToURL(QUrl::fromLocalFile(path)));
    // The same document has to give the same files with and without a separate runner process.
    for (const QStringList& options : { QStringList { "run" }, QStringList { "run", "--runner-process" } }) {
        const ProgramResult result = runKestrune(options + QStringList { path, folder });
        EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
        EXPECT_EQ(relativeTo(folder, Array(QString::fromUtf8(result.output).split(u'\n', Qt::SkipEmptyParts))),
            QStringList({ "2014 Reports", "Old report", "notes/reporting" }))
            << options.join(u' ').toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(open(path));
    EXPECT_EQ(rows(), made);
    EXPECT_EQ(std::dynamic_pointer_cast<_KTPredicateEditorAction>(action)->predicate(), folderNamedReport());
    // Filling the editor from the stored predicate must not count as an edit.
    EXPECT_FALSE(workflow->hasUnsavedChanges());
}

} // namespace
} // namespace kestrune
