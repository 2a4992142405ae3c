/*
 * Drives a KTRunnerInterface, the side that starts a runner process and talks with it, through a
 * Follower that notes the callbacks. Runs go on while waitUntil turns the event loop, and the
 * events are read after hasExited is set, when the messages have been handled. One test puts a
 * Python script in the runner's place to see the answers as bytes. The loop tests run the whole
 * program in both ways, so that an action that steers or reads the loop must see the same in
 * either process.
 */
#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Conversion/KTConversion.h"
#include "Engine/Workflow/Remote/KTRunnerInterface.h"
#include "Engine/Workflow/Remote/KTRunnerMessages.h"
#include "Platform/Objects/Archive.h"
#include "Platform/System/Locations.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Running/RunTesting.h"

#include <QtEndian>

#include <csignal>
#include <filesystem>

using namespace kestrune;

namespace {

QString namesOf(const KTConversionPath& path)
{
    QStringList names;
    for (const auto& action : path)
        names.append(action->name());
    return names.join(", ");
}

/// Notes the callbacks of a run in the runner process.
class Follower : public KTRunnerInterfaceDelegate {
public:
    QString UUID() const override { return "2C5A1E0B-7D4F-4E2A-9B6C-3F8D0A1B2C3D"; }
    void workflowRunnerDidRunActionWithUUID(KTRunner&, const QString& uuid, const Value& output) override
    {
        events.append(uuid + " gave " + output.description());
    }
    void workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion) override
    {
        events.append(formatString("will convert %@ to %@ by %@", conversion->inputType(), conversion->outputType(),
            namesOf(conversion->preferredPath())));
    }
    void workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion) override
    {
        events.append("did convert by " + namesOf(conversion->pathTaken()));
    }
    void workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>&) override { ++actionsStarted; }
    void kestruneRunnerDied() override { hasExited = true; }

    QStringList events;
    int actionsStarted = 0;
    bool hasExited = false;
};

Dictionary entryWithUUID(Dictionary entry, const QString& uuid)
{
    // Both levels are copied before they are changed, because dictionaries share their contents
    // and the caller's entry would change too.
    Dictionary action = entry["action"].toDictionary().copy();
    action.set("UUID", uuid);
    entry = entry.copy();
    entry.set("action", action);
    return entry;
}

class RunnerInterface : public testing::Test {
protected:
    // The members are declared below but initialised before this body runs, so both objects exist
    // here.
    RunnerInterface() { interface->setDelegate(follower); }

    const std::shared_ptr<Follower> follower = std::make_shared<Follower>();
    const std::shared_ptr<KTRunnerInterface> interface = std::make_shared<KTRunnerInterface>();
};

} // namespace

TEST_F(RunnerInterface, SendsBackEachOutputWithItsActionAndEachConversionWithItsPath)
{
    // Fixed UUIDs let the outputs be told apart by name. The shell turns page into a text with the
    // address, and the list takes URLs, which forces one conversion between them.
    const QString document = writeDocument("urls.workflow",
        Array { entryWithUUID(shellEntry("echo https://example.org/$(cat)"), "SHELL"),
            entryWithUUID(actionEntry("com.vantrel.Kestrune.URLList"), "LIST") });
    ASSERT_TRUE(interface->runWorkflowAtPath(document, Array { "page" }));
    ASSERT_TRUE(waitUntil([&] { return follower->hasExited; }));

    const QString conversion = "com.vantrel.cocoa.string to com.vantrel.cocoa.url by Convert com.vantrel.cocoa.string "
                               "to a com.vantrel.cocoa.url";
    EXPECT_EQ(follower->events,
        (QStringList { "SHELL gave (\"https://example.org/page\")", "will convert " + conversion,
            "did convert by Convert com.vantrel.cocoa.string to a com.vantrel.cocoa.url",
            "LIST gave (https://example.org/page)" }));
}

TEST_F(RunnerInterface, AnswersWhatTheRunnerProcessIsToldOfTheRun)
{
    const QString document = writeDocument("echo.workflow", Array { shellEntry("cat") });
    const Array input { "a", "b" };
    ASSERT_TRUE(interface->runWorkflowAtPath(document, input));
    EXPECT_EQ(interface->path(), document);
    EXPECT_EQ(interface->propertyList()["actions"].toArray().size(), 1);
    EXPECT_EQ(interface->input(), Value(input));
    EXPECT_EQ(Archive::decode(interface->archivedInputData().value()), Value(input));
    EXPECT_EQ(interface->UUID(), follower->UUID());
    EXPECT_EQ(interface->delegate(), follower);
    ASSERT_TRUE(waitUntil([&] { return follower->hasExited; }));

    // The same interface runs again once the first process has exited; with no input there is
    // nothing to archive.
    ASSERT_TRUE(interface->runWorkflowAtPath(document, Value()));
    EXPECT_FALSE(interface->archivedInputData());
    ASSERT_TRUE(waitUntil([&] { return follower->hasExited; }));

    // "10" passes where "3" does not, so the versions are not compared as numbers; a document that
    // names none passes too.
    const std::pair<Value, bool> versions[]
        = { { "1", true }, { "2", true }, { "10", true }, { "3", false }, { Value(), true } };
    for (const auto& [version, accepted] : versions) {
        Dictionary propertyList { { "actions", Array() } };
        if (!version.isNil())
            propertyList.set("KTDocumentVersion", version);
        EXPECT_EQ(KTRunnerInterface::checkDocumentVersion(propertyList), accepted) << version;
    }
}

TEST_F(RunnerInterface, AnswersTheQuestionsOfTheProcess)
{
    // A runner that asks two questions, and writes down the answers as they came.
    QString asks;
    for (const char* question : { "path", "UUID", "no such question" }) {
        asks += Archive::encode(Dictionary { { "name", "ask" }, { "question", question } })->toHex() + ' ';
    }
    const QString answers = scratchPath("answers");
    // The script takes the runner's place. It changes into the runtime folder and connects by the
    // bare name, as a Unix socket address has room for only about a hundred bytes. A message is a
    // length of four bytes, highest first, and then its archive; the first one from the host is
    // read and dropped before the questions start.
    writeExecutable(scratchPath("debug/Kestrune Runner.app/Contents/Linux/Kestrune Runner"),
        QString(R"(#!/usr/bin/env python3
import glob, os, socket
os.chdir("%1")
host = socket.socket(socket.AF_UNIX)
host.connect(glob.glob("*.socket")[0])
def receive():
    size = int.from_bytes(host.recv(4, socket.MSG_WAITALL), "big")
    return host.recv(size, socket.MSG_WAITALL)
receive()
with open("%2", "wb") as answers:
    for ask in "%3".split():
        message = bytes.fromhex(ask)
        host.sendall(len(message).to_bytes(4, "big") + message)
        answer = receive()
        answers.write(len(answer).to_bytes(4, "big") + answer)
)")
            .arg(Locations::path(Folder::Runtime), answers, asks)
            .toUtf8());
    UserDefaults::standard().set("KTDebugDirectory", scratchPath("debug"));

    const QString document = writeDocument("echo.workflow", Array { shellEntry("cat") });
    ASSERT_TRUE(interface->runWorkflowAtPath(document, {}));
    ASSERT_TRUE(waitUntil([&] { return follower->hasExited; }));

    QList<Value> received;
    // An answer is read as its length and then its bytes. Had the host closed instead of answering
    // the last question, the script would have written a length of 0 alone; those four bytes end
    // the loop, and the list would be one short.
    for (QByteArray bytes = readFile(answers); bytes.size() > 4;) {
        const qsizetype size = qFromBigEndian<quint32>(bytes.constData());
        received.append(Archive::decode(bytes.mid(4, size)).value_or(Value())[KTRunnerMessage::Key::AnswerValue]);
        bytes.remove(0, 4 + size);
    }
    EXPECT_EQ(received, (QList<Value> { document, follower->UUID(), Value() }));
}

TEST_F(RunnerInterface, ReturnsFromInvalidatingOnceTheProcessHasEnded)
{
    ASSERT_TRUE(interface->runWorkflowAtPath(writeDocument("sleep.workflow", Array { shellEntry("sleep 100") }), {}));
    ASSERT_TRUE(waitUntil([&] { return follower->actionsStarted == 1; }));
    const qint64 process = interface->processId();
    // kill takes 0 and negative ids for process groups, so a missing id must stop the test here.
    ASSERT_GT(process, 0);
    const auto started = std::chrono::steady_clock::now();
    interface->invalidateConnection();
    // An exited process that nobody has collected can still be signalled, so ESRCH shows that it
    // was collected too. errno has to be read before another call changes it.
    EXPECT_EQ(::kill(static_cast<pid_t>(process), 0), -1);
    EXPECT_EQ(errno, ESRCH);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(LoopAction, RestartsItsWorkflowInProcessAndInTheRunnerProcess)
{
    const QString library = Locations::path(Folder::UserLibrary, "Kestrune/Repeat Workflow.action");
    std::filesystem::create_directories(Locations::path(Folder::UserLibrary, "Kestrune").toStdString());
    std::filesystem::copy(examplePath("Repeat Workflow.action").toStdString(), library.toStdString(),
        std::filesystem::copy_options::recursive);
    // Three passes in all put three x before each line: a becomes xxxa, and tr makes it XXXA.
    const QString document = writeDocument("repeat.workflow",
        Array { shellEntry("sed s/^/x/"), actionEntry("org.example.RepeatWorkflow", { { "times", 3 } }),
            shellEntry("tr a-z A-Z") });

    for (const QStringList& options : { QStringList { "run" }, QStringList { "run", "--runner-process" } }) {
        const auto result = runKestrune(options + QStringList { document, "a", "b" });
        EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
        EXPECT_EQ(result.output, "XXXA\nXXXB\n") << options.join(' ').toStdString();
    }
}

TEST(LoopAction, ItsActionsReadWhereTheLoopIsInTheRunnerProcessToo)
{
    const QString library = Locations::path(Folder::UserLibrary, "Kestrune/Loop Reader.action");
    std::filesystem::create_directories(Locations::path(Folder::UserLibrary, "Kestrune").toStdString());
    std::filesystem::copy(fixturePath("Loop Reader.action").toStdString(), library.toStdString(),
        std::filesystem::copy_options::recursive);
    // The second action appends to the text of the first. For a, the first was handed the whole
    // list, hence 0/3/3/3, and the second one item, hence 0/3/3/1; when the loop comes round with
    // b, the first is handed one item as well and writes 1/3/3/1.
    const QString document
        = writeDocument("reader.workflow", Array { actionEntry("test.LoopReader"), actionEntry("test.LoopReader") });

    for (const QStringList& options : { QStringList { "run" }, QStringList { "run", "--runner-process" } }) {
        const auto result = runKestrune(options + QStringList { document, "a", "b", "c" });
        EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
        EXPECT_EQ(result.output, "a 0/3/3/3 0/3/3/1\nb 1/3/3/1 1/3/3/1\nc 2/3/3/1 2/3/3/1\n")
            << options.join(' ').toStdString();
    }
}
