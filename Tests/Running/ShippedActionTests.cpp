/*
 * Runs the actions that ship with the engine inside small workflows and checks what they give and
 * what they pass on. The helpers at the top take an action from the registry, copy it and set its
 * parameters; outputOf then runs a workflow, expects no error and answers its output. Shell
 * scripts often stand at the end, because what they print shows exactly which data reached them.
 * Some tests also write documents or files and read them back.
 */
#include "Engine/Actions/KTShellScriptAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Running/RunTesting.h"

#include <filesystem>

namespace kestrune {
namespace {

const QString Prefix = "com.vantrel.Kestrune.";

// The identifier must belong to an installed action, as the result of the lookup is used directly.
std::shared_ptr<KTAction> shipped(const QString& identifier, const Dictionary& parameters = {})
{
    const auto action = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier);
    // The registry shares its action, so parameters are set on a copy and do not leak into other
    // tests.
    auto copy = action->realAction()->copy();
    copy->parameters().addEntries(parameters);
    return copy;
}

std::shared_ptr<KTAction> text(const QString& enteredText)
{
    return shipped("com.vantrel.GetSpecifiedText", Dictionary { { "enteredText", enteredText } });
}

std::shared_ptr<KTAction> shell(const QString& source)
{
    return shipped("com.vantrel.RunShellScript", Dictionary { { "source", source } });
}

std::shared_ptr<KTAction> runWorkflow(const QString& path)
{
    return shipped(Prefix + "ExecuteWorkflow", Dictionary { { "documentPath", path } });
}

// The recorder keeps its error from one run to the next, so after a run that was meant to fail a
// test has to clear it before calling this.
Value outputOf(const TestRun& run)
{
    run.runToEnd();
    EXPECT_EQ(run.recorder->error, Error());
    return run.workflow->output();
}

/// A shell action of its own bundle, which declares the types given, or none.
std::shared_ptr<KTAction> shellOfTypes(const QString& name, const QStringList& types, const QByteArray& script)
{
    const TestActionInfo info { .name = name, .accepts = types, .provides = types };
    const auto action = std::make_shared<KTShellScriptAction>();
    setUpTestAction(*action, info);
    // The types are declared in a bundle written for this one action, which is why the shipped
    // shell action's own bundle is not used.
    action->setBundle(Bundle::atPath(writeShellActionBundle(scratchPath(), info, script)));
    action->setBundlePath(action->bundle()->path());
    return action;
}

/// Takes single items, and gives each as a list of one.
std::shared_ptr<TestAction> singleToList(const QString& name)
{
    const TestActionInfo info {
        .name = name, .container = KTSingleContainer, .extra = Dictionary { { "Application", "Editor" } }
    };
    // Reads the first entry of its item, because in a loop B receives the list of one that A made.
    return TestAction::create(
        info, [name](const Value& item) -> Value { return Array { item.toList().value(0).toString() + name }; });
}

// Two actions that take single items repeat for each; a shell action after them reads every item they made.
TEST(ShippedActions, WhatFollowsALoopGetsEveryItemAsOneList)
{
    const auto first = singleToList("A");
    const TestRun run({ first, singleToList("B"), shell("cat") }, Array { "a", "b", "c" });
    // The lists of one from the three turns are joined into a flat list, not nested, and cat
    // prints each item as a line.
    EXPECT_EQ(outputOf(run), Value(Array { "aAB", "bAB", "cAB" }));
    EXPECT_EQ(first->output(), Value(Array { "aA", "bA", "cA" }));
}

// Declaring "*", a shell action provides texts wherever it stands; declaring no type, it passes its input on, as
// every action that declares none does. Neither fails for want of a type when it is first or alone.
TEST(ShippedActions, AnUntypedShellActionRunsFirstAloneAndAfterAnother)
{
    for (const QStringList& types : { QStringList(), QStringList { "*" } }) {
        // Adds the types to the name, as in "First" and "First*", so that each bundle has a name
        // of its own.
        const auto untyped
            = [&](const char* place) { return shellOfTypes(place + types.join(QString()), types, "cat; echo more"); };
        // Without types the input comes out as it went in and the printed "more" is not used; with
        // "*" the printed lines are the output, so "x" gives "x" and "more".
        const auto more = [&](QStringList items) { return Value(Array(types.isEmpty() ? items : items << "more")); };
        EXPECT_EQ(outputOf(TestRun({ untyped("Alone") })), more({ "x" }));
        EXPECT_EQ(outputOf(TestRun({ untyped("First"), shell("tr a-z A-Z") })),
            Value(Array(types.isEmpty() ? QStringList { "X" } : QStringList { "X", "MORE" })));
        EXPECT_EQ(outputOf(TestRun({ text("in"), untyped("After") }, Value())), more({ "in" }));
    }
}

// Whoever is told that an action ran gets its items, the shell action's as any other's, while the next shell action
// still reads the bytes as they were printed: here without a line end that items would have been given.
TEST(ShippedActions, ARunReportsAShellActionsItemsAndPassesItsBytesOn)
{
    // The shell's printf expands the escapes and prints three bytes: the letter a, a line end and
    // the byte 351 octal.
    const auto printing = shell("printf 'a\\n\\351'");
    const auto counting = shell("wc -c");
    const TestRun run({ printing, counting }, Value());
    // The count of 3 proves that the bytes came through untouched. Lines rebuilt from the items
    // would end with a line end and count 4.
    EXPECT_EQ(outputOf(run), Value(Array { "3" }));
    using Report = std::pair<QString, Value>;
    // The recorder is told of two items for the same output, split at the line end.
    EXPECT_EQ(run.recorder->outputs,
        QList<Report>(
            { { printing->UUID(), Array { "a", FileNames::text("\351") } }, { counting->UUID(), Array { "3" } } }));
}

// A file whose name is not UTF-8, listed by the user, is saved into the document and read back as the bytes of its
// name, which XML can spell only in the encoded form, and the action hands on the file itself.
TEST(ShippedActions, ListedFilesKeepANameThatIsNotUtf8)
{
    const QString latin = scratchPath(FileNames::text("caf\xe9.txt"));
    // Created through a shell, whose printf can spell the raw byte. The folder is passed as an
    // argument and appears in the script as $0.
    ASSERT_EQ(runProgram("/bin/sh", { "-c", R"sh(: >"$0"/"$(printf 'caf\351.txt')")sh", scratchPath() }).exitCode, 0);
    const auto workflow = KTWorkflow::create();
    workflow->addActions({ shipped(Prefix + "SpecifiedFiles", Dictionary { { "fileNames", Array { latin } } }) });
    const QUrl document = QUrl::fromLocalFile(scratchPath("Names.workflow"));
    ASSERT_TRUE(workflow->writeToURL(document));
    EXPECT_THAT(Files::read(document.toLocalFile() + "/Contents/document.wflow").value_or("").toStdString(),
        testing::HasSubstr("utf-16be-base64"));

    const auto read = KTWorkflow::createWithContentsOfURL(document);
    ASSERT_TRUE(read);
    const auto files = read->actions().value(0);
    ASSERT_TRUE(files);
    // Compared as bytes, since the name must survive exactly and not just look alike as text.
    EXPECT_EQ(FileNames::bytes(files->parameters()["fileNames"].toStringList().value(0)), FileNames::bytes(latin));
    // A copy is run, as the action that was read belongs to the other workflow.
    EXPECT_EQ(outputOf(TestRun({ files->copy() }, Value())), Value(Array { latin }));
}

// A host that reads only the workflow's output lets what a shell action printed go once the next has used it; any
// other keeps every action's output.
TEST(ShippedActions, PrintedBytesHandedOnAreLetGoOnlyForAHostThatReadsTheWorkflowOutput)
{
    for (const bool readsOnlyTheWorkflowOutput : { false, true }) {
        const auto first = shell("echo one; echo two");
        const auto second = shell("sort -r");
        const TestRun run({ first, second, shell("tr a-z A-Z") });
        run.recorder->readsOnlyWorkflowOutput = readsOnlyTheWorkflowOutput;
        EXPECT_EQ(outputOf(run), Value(Array { "TWO", "ONE" }));
        // Both shell actions before the last lose their output in one case and keep it in the
        // other, while the result of the workflow is the same.
        EXPECT_EQ(first->output().isNil(), readsOnlyTheWorkflowOutput);
        EXPECT_EQ(second->output().isNil(), readsOnlyTheWorkflowOutput);
    }
}

TEST(ShippedActions, SpecifiedItemsFollowTheInput)
{
    // Text with a line end stays one item, and the empty text adds nothing, so the input "x" is
    // followed by a single item.
    EXPECT_EQ(outputOf(TestRun({ text("a\nb"), text("") })), Value(Array { "x", "a\nb" }));

    // The first entry of each row tells whether it is ticked; only the ticked address is given.
    const Array list { Array { true, "One", "https://example.org/1" },
        Array { false, "Two", "https://example.org/2" } };
    EXPECT_EQ(outputOf(TestRun({ shipped(Prefix + "URLList", Dictionary { { "URLlist", list } }) }, Value())),
        Value(Array { QUrl("https://example.org/1") }));

    const QString file = writeFile(Locations::path(Folder::Home, "a b.txt"), "");
    const auto files = shipped(Prefix + "SpecifiedFiles");
    // The same file is added twice and comes out once. The path that does not exist is left out of
    // the output with a message in the log, and the run does not fail.
    files->performMessage(KTActionMessage::AddFileNames, Array { file, "/no/such/file", file });
    const TestRun run({ files }, Value());
    EXPECT_TRUE(run.runToEnd().contains("log 2 “/no/such/file” does not exist."));
    EXPECT_EQ(run.workflow->output(), Value(Array { file }));
}

TEST(ShippedActions, TracksReachAShellActionAsTheirFiles)
{
    const QString application = Locations::path(Folder::UserApplications, "Melvary.app");
    // The folder must exist and hold the application before the tracks are used, as they refer to
    // it by the name "Melvary".
    std::filesystem::create_directories(application.toStdString());
    std::filesystem::copy(fixturePath("ConversionMediaApplication.app").toStdString(), application.toStdString(),
        std::filesystem::copy_options::recursive);
    const QStringList songs { writeFile(Locations::path(Folder::Music, "a b.mp3"), {}),
        writeFile(Locations::path(Folder::Music, "c.mp3"), {}) };
    // Each track is a reference by ID into the application, with the path of the song as its ID.
    // The script receives the paths, so cat prints the two files.
    Descriptor tracks = Descriptor::list();
    for (const QString& song : songs)
        tracks.append(
            Descriptor::specifier("cFlT", KeyForm::ID, Descriptor::text(song), Descriptor::application("Melvary")));
    const auto library = TestAction::create(
        { .accepts = {}, .provides = { "com.vantrel.melvary.track-object" } }, [=](const Value&) { return tracks; });

    EXPECT_EQ(outputOf(TestRun({ library, shell("cat") }, Value())), Value(Array(songs)));
}

TEST(ShippedActions, RunShellScriptAnswersItsMessages)
{
    const auto action = shell("");
    EXPECT_TRUE(action->performMessage(KTActionMessage::ShellInfo)->toDictionary().containsKey("/bin/sh"));
    // A bare name is enough for the shell. The items reach the script as lines on its standard
    // input, and each printed line becomes an item again.
    action->performMessage(KTActionMessage::SetShell, "perl");
    action->performMessage(KTActionMessage::SetSource, "print uc while <STDIN>");
    EXPECT_EQ(action->runWithInput(Array { "a", "b" }, nullptr), Value(Array { "A", "B" }));

    Error error;
    action->performMessage(KTActionMessage::SetShell, "/no/such/shell");
    // A shell that cannot be started gives nil and fills in the error.
    EXPECT_TRUE(action->runWithInput({}, &error).isNil());
    EXPECT_TRUE(error);
}

TEST(ShippedActions, AStoredValueComesBackWithItsType)
{
    const QString file = writeFile(scratchPath("a.txt"), "");
    const auto set = shipped(Prefix + "Set_Value_of_Variable");
    const auto get = shipped(Prefix + "Get_Value_of_Variable");
    const auto passThrough = TestAction::create({ .accepts = {}, .provides = {} });
    const auto last = TestAction::create({ .accepts = { TypeId::ScriptAlias } });
    const auto files = shipped(Prefix + "SpecifiedFiles", Dictionary { { "fileNames", Array { file } } });
    // Stands between storing and reading, and gives nil under a type of its own. What the last
    // action receives can therefore come only from the variable, with the type it had when it was
    // stored.
    const auto other
        = TestAction::create({ .provides = { TypeId::ScriptAlias } }, [](const Value&) { return Value(); });
    const TestRun run({ files, set, other, get, passThrough, last }, Value());
    // Both actions must select this one variable; its UUID is known only now, so they are set up
    // after the run has been built.
    const auto variable = run.workflow->addVariable(std::make_shared<KTVariable>(KTVariableIdentifier::Storage));
    for (const auto& action : { set, get })
        action->performMessage(KTActionMessage::SelectVariableMenuItemWithUUID, variable->UUID());

    // The stored path is turned into an alias for the last action, even though an action that
    // declares no types stands in between.
    EXPECT_EQ(outputOf(run), Value(Descriptor::list({ *Descriptor::alias(file) })));
    // Storing a value also hands it on, so the action after it still gets the file.
    EXPECT_EQ(other->inputs(), QList<Value> { Array { file } });
}

TEST(ShippedActions, AVariableThatWasSetReachesALaterScript)
{
    const auto set = shipped(Prefix + "Set_Value_of_Variable");
    const auto script = shell("");
    const TestRun run({ text("b"), set, script }, Array { "a" });
    const auto variable = run.workflow->addVariable(std::make_shared<KTVariable>(KTVariableIdentifier::Text));
    // The variable's placeholder is replaced by its value before the script runs. The items "a"
    // and "b" are joined by a line end, so echo prints "<a" and "b>".
    script->parameters().set("source", "echo '<" + variable->UUIDWithVariableForm() + ">'");
    EXPECT_TRUE(run.runToEnd().contains("didError")) << "no variable is chosen yet";

    // The failed run above left its error on the recorder, and outputOf expects none.
    run.recorder->error = {};
    set->parameters().set("variableUUID", variable->UUID());
    EXPECT_EQ(outputOf(run), Value(Array { "<a", "b>" }));
}

TEST(ShippedActions, EveryShellFindsTheRunsFolderUnderOneName)
{
    // Each script first makes sure that the folder exists, then prints the last part of its path,
    // which is the identifier of the action.
    const std::pair<const char*, QString> scripts[] = {
        { "/bin/sh", R"(test -d "$TEMPORARY_ITEMS_PATH" && echo "${TEMPORARY_ITEMS_PATH##*/}")" },
        { "/bin/bash", R"(test -d "$TEMPORARY_ITEMS_PATH" && echo "${TEMPORARY_ITEMS_PATH##*/}")" },
        { "/usr/bin/python3", "import os\nprint(os.path.basename(os.environ['TEMPORARY_ITEMS_PATH']))" },
    };
    for (const auto& [program, source] : scripts) {
        const auto script = shell(source);
        script->parameters().set("shell", program);
        EXPECT_EQ(outputOf(TestRun({ script })), Value(Array { "com.vantrel.RunShellScript" })) << program;
    }
}

TEST(ShippedActions, RunWorkflowPassesDataThroughAnother)
{
    writeDocument("inner.workflow", Array { shellEntry("tr a-z A-Z") });
    const auto scriptText = TestAction::create({ .provides = { TypeId::ScriptText } },
        [](const Value& input) -> Value { return Descriptor::fromValue(input); });
    const TestRun run({ scriptText, runWorkflow("inner.workflow"), text("y") });
    // The inner document is given by name only, so the outer workflow needs a location next to it
    // from which the name can be resolved.
    run.workflow->setFileURL(QUrl::fromLocalFile(scratchPath("outer.workflow")));
    // The second pass shows that the inner workflow can be run again from the same action.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(outputOf(run), Value(Array { "X", "y" }));
}

TEST(ShippedActions, RunWorkflowSaysWhyTheOtherFailed)
{
    // A workflow whose only action runs that same workflow; it has to fail with a reason rather
    // than call itself forever.
    const Dictionary itself { { "documentPath", "endless.workflow" } };
    // The reason must tell what went wrong inside: the text from standard error with the exit
    // status, as in "No luck (3)", a missing action, the endless call, or a document without
    // actions.
    const std::pair<QString, const char*> cases[] = {
        { writeDocument("fails.workflow", Array { shellEntry("printf 'No luck' >&2; exit 3") }), "No luck (3)" },
        { writeDocument("missing.workflow", Array { actionEntry("test.Missing") }), "could not be located" },
        { writeDocument("endless.workflow", Array { actionEntry(Prefix + "ExecuteWorkflow", itself) }), "without end" },
        { writeDocument("empty.workflow", {}), "nothing to run" },
    };
    for (const auto& [path, reason] : cases) {
        const TestRun run({ runWorkflow(path) });
        run.runToEnd();
        EXPECT_THAT(run.recorder->error.failureReason().toStdString(), testing::HasSubstr(reason));
    }
}

} // namespace
} // namespace kestrune
