/*
 * Takes editor documents through saving without a window on screen. The tests get a document from
 * newDocument, fill it, save it and then look at the result from outside: at the files on disk, at
 * the output of what was saved, at the active folder attachments or at the document opened anew.
 * Failed saves count as much as good ones, since they must leave the document's state and the disk
 * as they were.
 */
#include "Engine/Workflow/Kinds/KTFolderActionWorkflowMetaData.h"
#include "Platform/Desktop/FolderActions.h"
#include "Platform/System/Files.h"
#include "Tests/EditorHost/EditorTesting.h"

namespace kestrune {
namespace {

TEST(EditorDocument, SavingUnderANewNameTakesItsOwnFilesAlongAndNoneOfTheReplacedOnes)
{
    const auto document = newDocument();
    addShellAction(*document, "echo one");
    ASSERT_TRUE(document->saveAs(scratchPath("First.workflow")));
    // Both files are put there without the document knowing: notes has to travel to the new place,
    // and stale has to go with the package that is replaced.
    writeFile(scratchPath("First.workflow/Contents/notes"), "mine");
    writeFile(scratchPath("Second.workflow/Contents/stale"), "theirs");

    ASSERT_TRUE(document->saveAs(scratchPath("Second.workflow")));
    EXPECT_EQ(readFile(scratchPath("Second.workflow/Contents/notes")), "mine");
    EXPECT_FALSE(QFile::exists(scratchPath("Second.workflow/Contents/stale")));
    EXPECT_EQ(runKestrune({ "run", document->path() }).output, "one\n");

    // This edit gives the failing save something to lose: afterwards the document must still count
    // it as unsaved and still go by the name of its last good save.
    addShellAction(*document, "cat");
    Error error;
    EXPECT_FALSE(document->saveAs("/proc/Nowhere.workflow", &error));
    EXPECT_TRUE(error);
    EXPECT_EQ(document->displayName(), "Second");
    EXPECT_TRUE(document->hasUnsavedChanges());
}

TEST(EditorDocument, ANewApplicationCanBeStarted)
{
    const auto document = newDocument(KTWorkflowTypeIdentifierApplication);
    addShellAction(*document, "echo started");
    ASSERT_TRUE(document->saveAs(scratchPath("Tool.app")));
    EXPECT_EQ(runProgram(scratchPath("Tool.app/Contents/Linux/ApplicationStub"), {}).output, "started\n");
}

TEST(EditorDocument, AFolderActionNeedsAFolderAndFollowsItWhenSavedAgain)
{
    const auto document = newDocument(KTWorkflowTypeIdentifierFolderAction);
    const QString path
        = Files::join(document->kind()->parentDirectoryURLCreatingIfNecessary(true).toLocalFile(), "Sort.workflow");
    // No folder has been set yet, so the save has to fail before it leaves anything at the path.
    EXPECT_FALSE(document->saveAs(path));
    EXPECT_FALSE(QFile::exists(path));

    auto& metaData = dynamic_cast<KTFolderActionWorkflowMetaData&>(*document->workflow()->_workflowMetaData());
    for (const QString& folder : { scratchPath("one"), scratchPath("two") }) {
        Files::createFolder(folder);
        metaData.setFolderActionFolderPath(folder);
        // The save above failed, so the document has no place of its own until the first pass has
        // gone through saveAs.
        ASSERT_TRUE(document->canSaveInPlace() ? document->save() : document->saveAs(path));
        // The whole list is compared, so the second pass also proves that the attachment to the
        // first folder is gone.
        EXPECT_EQ(FolderActions::activeAttachments(), (FolderActions::Attachments { { folder, { path } } }));
    }
}

TEST(EditorDocument, ADictationCommandIsSavedWithTheIdentifierThatItWasRegisteredUnder)
{
    const auto document = newDocument(KTWorkflowTypeIdentifierDictationCommand);
    const auto metaData = document->workflow()->_workflowMetaData();
    ASSERT_TRUE(metaData->setValueForKey("dictationCommandTitle", "Tidy up"));
    ASSERT_TRUE(document->saveAs(scratchPath("Tidy.app")));

    const auto reopened = EditorDocument::open(scratchPath("Tidy.app"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->workflow()->_workflowMetaData()->metaData().keys(), metaData->metaData().keys());
}

} // namespace
} // namespace kestrune
