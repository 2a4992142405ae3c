/*
 * Checks the registered workflow kinds and what a workflow does with its kind: which label,
 * extension and tile a kind has, which folder it saves into, what a change of kind does to the
 * metadata and the controller, and how the warning on a run is worded. The tests look kinds up by
 * type identifier through one helper. The workflow and the presenter that records messages come
 * from the shared fixture.
 */
#include "Engine/Library/KTPersonalityChooserItem.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/System/Locations.h"
#include "Tests/Workflow/WorkflowFixture.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace kestrune {
namespace {

using testing::ElementsAre;
using Kinds = WorkflowFixture;

// Null for an identifier without a registered kind, so only a registered one may be followed by
// `->`.
KTWorkflowPersonality::Ptr kind(const char* identifier)
{
    return KTWorkflowPersonality::workflowPersonalityForTypeIdentifier(identifier);
}

TEST_F(Kinds, NineAreRegisteredAndThoseInTheChooserHaveATile)
{
    // Collected in the order of registration, so the list below pins that order as well as the
    // labels and extensions.
    QStringList files;
    for (const auto& each : KTWorkflowPersonality::workflowPersonalities()) {
        files << each->displayLabel() + u'.' + each->extension();
        // A copy of the default metadata must still name the kind it came from.
        EXPECT_EQ(each->defaultWorkflowMetaData()->copy()->personality(), each);
        // Has to hold both ways: a kind shown among the templates has a tile, and a hidden one has
        // none. The file name is printed because the loop would not tell which kind failed.
        EXPECT_EQ(each->personalityChooserItem() != nullptr, each->shouldShowInTemplates())
            << files.last().toStdString();
    }
    EXPECT_THAT(files,
        ElementsAre("Workflow.workflow", "Application.app", "Service.workflow", "Script Menu.workflow",
            "Print Plugin.workflow", "Folder Action.workflow", "Calendar Alarm.app", "Picavell Plugin.workflow",
            "Dictation Command.app"));
    EXPECT_EQ(kind(KTWorkflowTypeIdentifierUnknown), nullptr);
    EXPECT_TRUE(kind(KTWorkflowTypeIdentifierFolderAction)->personalityChooserItem()->imageRepresentation());
    EXPECT_TRUE(kind(KTWorkflowTypeIdentifierPrintPlugin)->pluginHeaderViewController());
    EXPECT_FALSE(kind(KTWorkflowTypeIdentifierWorkflow)->pluginHeaderViewController());
    EXPECT_EQ(kind(KTWorkflowTypeIdentifierPrintPlugin)->disableWarningDefaultsKey(),
        "KTSuppressWarningOnRunForKTPrintWorkflowPersonality");
}

TEST_F(Kinds, APlugInIsSavedInItsLibraryFolder)
{
    EXPECT_EQ(kind(KTWorkflowTypeIdentifierApplication)->parentDirectoryURLCreatingIfNecessary(false).toLocalFile(),
        Locations::path(Folder::Documents));

    const QString scripts = Locations::path(Folder::UserLibrary, "Scripts");
    EXPECT_EQ(
        kind(KTWorkflowTypeIdentifierScriptMenu)->parentDirectoryURLCreatingIfNecessary(true).toLocalFile(), scripts);
    // Passing true must leave a real folder behind, not just return its path.
    EXPECT_TRUE(QFileInfo(scripts).isDir());

    Error error;
    // A plain file takes the place of the folder, so the folder cannot be made. The caller then
    // gets an empty URL and a filled error.
    writeFile(Locations::path(Folder::UserLibrary, "PDF Services"), "in the way");
    EXPECT_TRUE(
        kind(KTWorkflowTypeIdentifierPrintPlugin)->parentDirectoryURLCreatingIfNecessary(true, &error).isEmpty());
    EXPECT_TRUE(error);
}

TEST_F(Kinds, ChangingTheKindKeepsTheSaveNameAndTellsTheController)
{
    start(lettered("A"));
    workflow->_workflowMetaData()->setDocumentSaveName("Job");
    // This first call must neither mark the workflow as changed nor send a message, or the exact
    // list of three below would be longer.
    workflow->_setWorkflowPersonality(kind(KTWorkflowTypeIdentifierWorkflow));
    EXPECT_FALSE(workflow->hasUnsavedChanges());

    workflow->_setWorkflowPersonality(kind(KTWorkflowTypeIdentifierPrintPlugin));
    // The order matters: the old header goes before the input type changes, and the new one comes
    // after.
    EXPECT_THAT(presenter->messages, ElementsAre("clearHeader", "inputType A", "updateHeader"));
    EXPECT_TRUE(workflow->hasUnsavedChanges());
    EXPECT_EQ(workflow->_workflowMetaData()->documentSaveName(), "Job");
    // The save name survives the change of kind but is no part of this dictionary, which holds the
    // type identifier alone.
    EXPECT_EQ(workflow->_workflowMetaData()->metaData(),
        (Dictionary { { "workflowTypeIdentifier", KTWorkflowTypeIdentifierPrintPlugin } }));
}

TEST_F(Kinds, MetaDataWithoutAKindKeepsWhatItWasGiven)
{
    const Dictionary saved { { "workflowTypeIdentifier", "test.hologram" }, { "beam", 2 } };
    // The factory refuses a missing kind, while metadata constructed directly accepts one and
    // hands back the whole dictionary, including the key "beam" that belongs to no kind here.
    EXPECT_EQ(KTWorkflowMetaData::workflowMetaDataForPersonality(nullptr, saved), nullptr);

    KTWorkflowMetaData metaData(nullptr);
    metaData.setFromDictionary(saved);
    EXPECT_EQ(metaData.metaData(), saved);
}

TEST_F(Kinds, TheRunWarningNamesTheKindAndAnActionToTestWith)
{
    // The suggestion checked below quotes this action by its name, "Pick".
    installShellAction(
        { .name = "Pick", .extra = { { "CFBundleIdentifier", "com.vantrel.Kestrune.SpecifiedFiles" } } }, "cat");
    EXPECT_FALSE(workflow->_warningMessageDictOnRun());

    workflow->_setWorkflowPersonality(kind(KTWorkflowTypeIdentifierPrintPlugin));
    const Value warning = workflow->_warningMessageDictOnRun();
    EXPECT_EQ(warning[ErrorKey::Description], "This print plugin will not receive input when run inside Kestrune.");
    EXPECT_THAT(warning[ErrorKey::RecoverySuggestion].toString().toStdString(),
        testing::StartsWith("To test this print plugin within Kestrune, add the “Pick” action"));

    // Every kind is tried, as a percent sign, an @ or a backslash left in the text would mean that
    // a placeholder or an escape was not resolved.
    for (const auto& each : KTWorkflowPersonality::workflowPersonalities()) {
        workflow->_setWorkflowPersonality(each);
        const QString suggestion = Value(workflow->_warningMessageDictOnRun())[ErrorKey::RecoverySuggestion].toString();
        EXPECT_FALSE(suggestion.contains(QRegularExpression(R"([%@\\])"))) << suggestion.toStdString();
    }
}

} // namespace
} // namespace kestrune
