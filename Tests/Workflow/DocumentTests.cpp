/*
 * Saves workflows to a scratch folder, opens them again and checks both the object and the
 * property list on disk. Most documents are written by hand, which allows content that a workflow
 * would not produce itself: unknown keys, uninstalled actions, wrong types and broken text. The
 * other concern is failure: a document that cannot be opened must yield a fitting error, and a
 * save that fails must leave the old document in place.
 */
#include "Engine/Actions/KTPlaceholderAction.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/Kinds/KTWorkflowMetaData.h"
#include "Engine/Workflow/Kinds/KTWorkflowPersonality.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/FileWrapper.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Workflow/WorkflowFixture.h"

#include <QFileInfo>

#include <csignal>
#include <sys/resource.h>

namespace kestrune {
namespace {

// The property list's place inside a bundle. A plain .wflow file is itself the property list and
// is written without this suffix.
constexpr char DocumentPath[] = "/Contents/document.wflow";

class Document : public WorkflowFixture {
protected:
    // Both actions must be installed before a document naming them is opened; otherwise they would
    // load as placeholders.
    Document()
    {
        installShellAction({ .name = "A", .parameters = { { "text", "default" } } }, "cat");
        installShellAction({ .name = "B" }, "cat");
    }

    // The smallest entry for an action, with no UUID and no parameters. The name need not be
    // installed: element("Missing") gives an entry that cannot be resolved.
    static Dictionary element(const QString& name)
    {
        return { { "action", Dictionary { { "BundleIdentifier", "test." + name }, { "ActionName", name } } } };
    }

    static QUrl url(const QString& name) { return QUrl::fromLocalFile(scratchPath(name)); }
    // Reads the file directly instead of through a workflow, so a test sees what is on disk.
    static Value saved(const QString& name) { return PropertyList::readFile(scratchPath(name) + DocumentPath); }

    // Writes the document as a bundle and replaces the fixture's workflow with what was opened.
    // After a failure the workflow is null, so a test has to assert the result before it goes on
    // to use it.
    bool open(const QString& name, const Value& document)
    {
        writePropertyList(scratchPath(name) + DocumentPath, document);
        workflow = KTWorkflow::createWithContentsOfURL(url(name), &error);
        return workflow != nullptr;
    }

    // Keeps its value from one call to the next, so a loop has to clear it before each attempt
    // whose error it checks.
    Error error;
};

TEST_F(Document, WhatIsWrittenIsReadBack)
{
    workflow->_addActionWithBundleIdentifier("test.A")->parameters().set("text", "edited");
    workflow->_addActionWithBundleIdentifier("test.B")->setDisabled(true);
    const auto variable
        = workflow->addVariable(std::make_shared<KTVariable>("Greeting", KTVariableIdentifier::Text, "hello"));
    workflow->setOwningApplication("Tavrin");
    ASSERT_TRUE(workflow->writeToURL(url("My Job.workflow"), &error)) << error;
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    // One connector for two actions: the link from A to B is saved although B is disabled.
    EXPECT_EQ(saved("My Job.workflow")["connectors"].toDictionary().size(), 1);
    EXPECT_EQ(PropertyList::readFile(scratchPath("My Job.workflow/Contents/Info.plist"))["CFBundleName"], "My Job");

    workflow = KTWorkflow::createWithFileWrapper(*FileWrapper::read(scratchPath("My Job.workflow")));
    ASSERT_TRUE(isChain("AB"));
    // Loading adds actions, sets parameters and connects, yet none of this may count as an edit.
    EXPECT_FALSE(workflow->hasUnsavedChanges());
    EXPECT_THAT(workflow->loadingErrors(), testing::IsEmpty());
    EXPECT_EQ(action('A')->parameters()["text"], "edited");
    EXPECT_TRUE(action('B')->isDisabled());
    EXPECT_EQ(workflow->variableNameForUUID(variable->UUID()), "Greeting");
    EXPECT_EQ(workflow->owningApplication(), "Tavrin");
    EXPECT_EQ(workflow->_workflowMetaData()->documentSaveName(), "My Job");

    action('A')->parameters().set("text", "again");
    EXPECT_TRUE(workflow->hasUnsavedChanges());
    // Reads into a workflow that already has content. If the old content were kept, the chain
    // would be "ABAB" and there would be two variables.
    ASSERT_TRUE(workflow->readFromURL(url("My Job.workflow")));
    EXPECT_TRUE(isChain("AB")) << "reverting replaces what was there";
    ASSERT_EQ(workflow->variables().size(), 1);

    workflow->removeVariable(workflow->variables().first());
    // With the last variable gone the key is left out altogether, not written as an empty list.
    EXPECT_FALSE(workflow->propertyListReturningError()->containsKey("variables"));
}

TEST_F(Document, WhatIsNotUnderstoodSurvivesTwoSaves)
{
    // No action with this identifier is installed, so its parameters can only survive if the
    // placeholder carries the whole entry.
    const Dictionary missing { { "BundleIdentifier", "test.Missing" }, { "ActionName", "M" }, { "UUID", "1" },
        { "ActionParameters", Dictionary { { "depth", 3 } } } };
    const Dictionary kind { { "workflowTypeIdentifier", "test.hologram" }, { "beam", 2 } };
    const QString extra = writeFile(scratchPath("Odd.workflow/Contents/Notes/readme"), "keep me");
    ASSERT_TRUE(open("Odd.workflow",
        Dictionary { { "KTDocumentVersion", "2" }, { "future", true }, { "workflowMetaData", kind },
            { "actions", Array { element("A"), Dictionary { { "action", missing } } } } }));

    // The second round saves what was loaded from the first save, which catches content that is
    // kept once but lost when it passes through the program's own output. Each round also repeats
    // the loading error, so the placeholder must not turn into an ordinary action.
    for (int save = 0; save < 2; ++save) {
        EXPECT_EQ(workflow->_workflowPersonality(), nullptr);
        EXPECT_TRUE(Value(action('M')).is<KTPlaceholderAction>());
        ASSERT_EQ(workflow->loadingErrors().size(), 1);
        EXPECT_EQ(workflow->loadingErrors().first().code(), KTActionNotFoundError);
        ASSERT_TRUE(workflow->writeToURL(workflow->fileURL(), &error)) << error;
        workflow = KTWorkflow::createWithContentsOfURL(url("Odd.workflow"));
    }

    const Value document = saved("Odd.workflow");
    EXPECT_EQ(document["future"], true);
    EXPECT_EQ(document["workflowMetaData"], kind);
    // Goes key by key, which allows the saved entry to have gained further keys.
    for (const auto& [key, value] : missing)
        EXPECT_EQ(document["actions"].toArray()[1]["action"][key], value);
    EXPECT_EQ(readFile(extra), "keep me");
}

TEST_F(Document, VersionsAreComparedAsText)
{
    // Version "3" sorts after "2", which opens, and is refused. "10" also sorts before "2", since
    // the first characters decide, and so it opens although its number is larger.
    EXPECT_FALSE(open("New.workflow", Dictionary { { "KTDocumentVersion", "3" } }));
    EXPECT_EQ(error.code(), KTNewerDocumentError);
    EXPECT_THAT(error.description().toStdString(), testing::HasSubstr("“New.workflow”"));
    EXPECT_EQ(error.recoverySuggestion(), "Upgrade to a newer version of OS");

    ASSERT_TRUE(open("Ten.workflow", Dictionary { { "KTDocumentVersion", "10" } }));
    EXPECT_EQ(workflow->version(), "10");
}

TEST_F(Document, AVersion1NameBecomesTheComment)
{
    const Dictionary renamed = element("A");
    // A dictionary taken out of a value shares its content with it, so this change reaches the
    // entry inside the constant.
    renamed["action"].toDictionary().set("ActionName", "My name");
    // A document without a version is treated like version 1. From version 2 on, the name is no
    // longer taken for a comment, which stays empty.
    for (const auto& [version, comment] : { std::pair(Value(), "My name"), { "1", "My name" }, { "2", "" } }) {
        ASSERT_TRUE(
            open("Old.workflow", Dictionary { { "KTDocumentVersion", version }, { "actions", Array { renamed } } }));
        EXPECT_EQ(workflow->actions().first()->comment(), comment) << version;
    }
}

TEST_F(Document, GarbageIsDamaged)
{
    // Five kinds of damage: XML that breaks off, a bundle without its document, a list at the top
    // level, actions that are not a list, and a variable that is not a dictionary.
    writeFile(scratchPath("Garbage.workflow") + DocumentPath, "<plist><dict><key>");
    writeFile(scratchPath("Hollow.workflow/Contents/Info.plist"), "");
    writePropertyList(scratchPath("List.wflow"), Array());
    writePropertyList(scratchPath("Actions.wflow"), Dictionary { { "actions", "none" } });
    writePropertyList(scratchPath("Variables.wflow"), Dictionary { { "variables", Array { 1 } } });
    for (const char* name :
        { "Garbage.workflow", "Hollow.workflow", "List.wflow", "Actions.wflow", "Variables.wflow" }) {
        // Without this, the code left by the previous name would satisfy the check for the next
        // one.
        error = {};
        EXPECT_EQ(KTWorkflow::createWithContentsOfURL(url(name), &error), nullptr) << name;
        EXPECT_EQ(error.code(), KTDamagedDocumentError) << name;
    }

    EXPECT_EQ(KTWorkflow::createWithContentsOfURL(url("Absent.workflow"), &error), nullptr);
    // A missing file keeps the system's own error code and is not reported as damage.
    EXPECT_EQ(error.code(), ENOENT);
}

// Each entry, even an empty one, becomes an action that takes memory and time: a document of a million of them must be
// refused before that is spent, and one of as many as a workflow can have opens. One of more is not saved, since it
// could not be opened again, and the document stays as it was.
TEST_F(Document, TooManyActionsAreRefusedBeforeTheyAreLoaded)
{
    // Puts the text together directly, so that the test itself need not build a million
    // dictionaries.
    const auto emptyActions = [](qsizetype count) {
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                          "<key>KTDocumentVersion</key><string>2</string><key>actions</key><array>";
        for (qsizetype index = 0; index < count; ++index)
            text += "<dict/>";
        return text + "</array></dict></plist>";
    };
    writeFile(scratchPath("Many.workflow") + DocumentPath, emptyActions(1'000'000));
    writeFile(scratchPath("Enough.workflow") + DocumentPath, emptyActions(10'000));

    EXPECT_EQ(KTWorkflow::createWithContentsOfURL(url("Many.workflow"), &error), nullptr);
    EXPECT_EQ(error.code(), KTDamagedDocumentError);
    EXPECT_THAT(error.failureReason().toStdString(), testing::HasSubstr("10000 actions"));
    const auto enough = KTWorkflow::createWithContentsOfURL(url("Enough.workflow"), &error);
    ASSERT_TRUE(enough) << error;
    EXPECT_EQ(enough->actions().size(), 10'000);

    // The workflow in memory accepts action number 10,001; the limit is applied when it is saved.
    // Reopening then finds 10,000, which shows that the refused save did not touch the file.
    enough->_addActionWithBundleIdentifier("test.A");
    EXPECT_FALSE(enough->writeToURL(url("Enough.workflow"), &error));
    EXPECT_THAT(error.failureReason().toStdString(), testing::HasSubstr("10000 actions"));
    const auto reopened = KTWorkflow::createWithContentsOfURL(url("Enough.workflow"), &error);
    ASSERT_TRUE(reopened) << error;
    EXPECT_EQ(reopened->actions().size(), 10'000);
}

/// Calls the function with each value of the tree in turn replaced by each of several of the wrong type.
void corruptEachValue(const Value& tree, const std::function<void()>& check)
{
    // Changes the tree in place and puts the original back before it descends, so there is one
    // wrong value at a time. For { "a": [1] } the function makes four calls with "a" replaced and
    // four with the number in it replaced, eight in all.
    const auto corrupt = [&](const Value& original, const std::function<void(const Value&)>& set) {
        for (const Value& wrong : { Value(7), Value("text"), Value(Array { 7 }), Value(Dictionary { { "k", 7 } }) }) {
            set(wrong);
            check();
        }
        set(original);
        corruptEachValue(original, check);
    };
    // Relies on toDictionary and toArray giving access to the tree's own content, and on their
    // being empty for other types, which ends the recursion at a plain value.
    for (const auto& entry : tree.toDictionary())
        corrupt(entry.value, [&](const Value& value) { tree.toDictionary().set(entry.key, value); });
    for (qsizetype index = 0; index < tree.toArray().size(); ++index)
        corrupt(tree.toArray()[index], [&](const Value& value) { tree.toArray().replace(index, value); });
}

TEST_F(Document, AValueOfTheWrongTypeAnywhereIsDamageOrOpensAndSaves)
{
    workflow->_addActionWithBundleIdentifier("test.A");
    workflow->_addActionWithBundleIdentifier("test.B");
    workflow->addVariable(std::make_shared<KTVariable>("Greeting", KTVariableIdentifier::Text, "hello"));
    // The deep copy keeps the replacements away from any dictionaries that the workflow still
    // holds.
    const Dictionary document = workflow->propertyListReturningError()->deepCopy();

    corruptEachValue(document, [&] {
        error = {};
        // A wrong value may be tolerated, but then the result must also be fit to save. The error
        // for newer documents is allowed because the version is replaced too: "text" sorts after
        // "2". A failed assertion leaves just this lambda, so the remaining values are still
        // tried.
        if (const auto opened = KTWorkflow::createWithPropertyList(document, &error)) {
            ASSERT_TRUE(opened->propertyListReturningError(&error)) << error << Value(document);
        } else {
            ASSERT_THAT(error.code(), testing::AnyOf(KTDamagedDocumentError, KTNewerDocumentError));
        }
    });
}

TEST_F(Document, WithoutMetaDataTheExtensionNamesTheKind)
{
    ASSERT_TRUE(open("Tool.app", Dictionary()));
    // The document says nothing about its kind, so .app decides. An extension that stands for no
    // kind leaves the personality null, and the document opens all the same.
    EXPECT_EQ(workflow->_workflowPersonality(), KTWorkflowPersonality::applicationWorkflowPersonality());
    EXPECT_EQ(workflow->_workflowMetaData()->documentSaveName(), "Tool");
    EXPECT_FALSE(workflow->hasUnsavedChanges());

    ASSERT_TRUE(open("Tool.other", Dictionary()));
    EXPECT_EQ(workflow->_workflowPersonality(), nullptr);
}

TEST_F(Document, APlainFileIsReadAndSavedAsABundle)
{
    writePropertyList(scratchPath("Plain.workflow"), Dictionary { { "actions", Array { element("A") } } });
    ASSERT_TRUE(workflow->readFromURL(url("Plain.workflow"), &error)) << error;
    // Saving puts a folder where the plain file was. The checks below look inside the bundle, so
    // they would find nothing if the file had been rewritten as it stood.
    ASSERT_TRUE(workflow->writeToURL(url("Plain.workflow"), &error)) << error;
    EXPECT_EQ(saved("Plain.workflow")["actions"].toArray().size(), 1);
    EXPECT_EQ(saved("Plain.workflow")["workflowMetaData"]["workflowTypeIdentifier"], KTWorkflowTypeIdentifierWorkflow);
}

TEST_F(Document, TheDigestFollowsTheContentAlone)
{
    const Dictionary document { { "actions", Array { element("A"), element("B"), element("Missing") } } };
    ASSERT_TRUE(open("Job.workflow", document));
    const QString digest = workflow->_propertyListDigest();
    EXPECT_THAT(digest.toStdString(), testing::MatchesRegex("[0-9a-f]{40}"));
    // The entries have no UUID, yet the loaded action has one. The digest must therefore not
    // depend on identifiers made up while loading, or the second opening would give another.
    EXPECT_FALSE(action('A')->UUID().isEmpty());

    ASSERT_TRUE(open("Job.workflow", document));
    EXPECT_EQ(workflow->_propertyListDigest(), digest);
    action('A')->parameters().set("text", "edited");
    EXPECT_NE(workflow->_propertyListDigest(), digest);
    // Content that cannot be saved has no digest, rather than one of what could be written.
    action('B')->parameters().set("unsaved", Value(std::make_shared<Object>()));
    EXPECT_TRUE(workflow->_propertyListDigest().isEmpty());
}

TEST_F(Document, SavedConnectorsCanBeLoaded)
{
    start(lettered("ABC"));
    Dictionary connectors = (*workflow->propertyListReturningError())["connectors"].toDictionary();
    // An entry that leads to a point no action has must be passed over without harming the others.
    connectors.set("stray", Dictionary { { "from", action('C')->UUID() }, { "to", "nobody - nobody" } });
    // Loading an empty set drops the existing links, which proves that the chain checked
    // afterwards comes from the dictionary.
    workflow->loadConnectors({});
    EXPECT_EQ(outputOf(action('A'))->connector(), nullptr);
    workflow->loadConnectors(connectors);
    EXPECT_TRUE(isChain("ABC"));
}

TEST_F(Document, AFailedSaveLeavesTheOldDocument)
{
    struct Throwing : KTBundleAction {
        // Fails while the property list is being put together, before anything is written. The
        // text of the exception becomes the reason in the error.
        void writeToDictionary(Dictionary) override { throw std::runtime_error("no entry"); }
    };
    ASSERT_TRUE(open("Job.workflow", Dictionary { { "actions", Array { element("A") } } }));
    const Value before = saved("Job.workflow");

    const auto throwing = KTAction::create<Throwing>();
    workflow->addAction(throwing);
    EXPECT_FALSE(workflow->writeToURL(workflow->fileURL(), &error));
    EXPECT_EQ(error.code(), KTActionPropertiesError);
    EXPECT_EQ(error.failureReason(), "no entry");
    // With this action still there, the next save would fail on it again and never reach the disk.
    workflow->removeAction(throwing);

    // To a writer, a limit on the size of files is a disk that fills up.
    std::signal(SIGXFSZ, SIG_IGN);
    // The signal is ignored because by default it ends the process; a write beyond the limit then
    // fails with EFBIG. The hard limit is kept as it was, since an ordinary process could not
    // raise it again.
    rlimit unlimited {};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit small { 100, unlimited.rlim_max };
    setrlimit(RLIMIT_FSIZE, &small);
    const bool wasWritten = workflow->writeToURL(workflow->fileURL(), &error);
    // The limit holds for the whole process, so it is lifted before the checks, whose output may
    // go to a file as well.
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_FALSE(wasWritten);
    EXPECT_EQ(error.code(), EFBIG);
    EXPECT_TRUE(workflow->hasUnsavedChanges());
    EXPECT_EQ(saved("Job.workflow"), before);
}

TEST_F(Document, AnApplicationIsSavedWithItsStubOrNotAtAll)
{
    const QString stub = scratchPath("Debug/Application Stub.app/Contents");
    // The stub names its executable, but the file itself is not there yet. This makes the first
    // save fail, and the empty document written by open must still be in place afterwards.
    writePropertyList(stub + "/Info.plist", Dictionary { { "CFBundleExecutable", "Stub" } });
    writeFile(stub + "/Resources/icon.svg", "icon");
    UserDefaults::standard().set("KTDebugDirectory", scratchPath("Debug"));

    ASSERT_TRUE(open("Tool.app", Dictionary()));
    EXPECT_FALSE(workflow->writeToURL(url("Tool.app"), &error));
    EXPECT_EQ(error.domain(), KTErrorDomain);
    EXPECT_EQ(saved("Tool.app"), Dictionary());

    // Completes the stub under the name given in its Info.plist. The save now copies the program
    // with its permission to run, along with the resources.
    writeExecutable(stub + "/Linux/Stub", "#!/bin/sh\n");
    ASSERT_TRUE(workflow->writeToURL(url("Tool.app"), &error)) << error;
    EXPECT_TRUE(QFileInfo(scratchPath("Tool.app/Contents/Linux/Stub")).isExecutable());
    EXPECT_EQ(readFile(scratchPath("Tool.app/Contents/Resources/icon.svg")), "icon");

    // The kind follows the new extension: the same workflow, saved as a .workflow, takes no
    // program along.
    ASSERT_TRUE(workflow->writeToURL(url("Copy.workflow")));
    EXPECT_FALSE(QFileInfo::exists(scratchPath("Copy.workflow/Contents/Linux")));
}

} // namespace
} // namespace kestrune
