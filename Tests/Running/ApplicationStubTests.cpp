/*
 * Drives an application stub through queued runs, reloads, failed loads and its link to a monitor
 * process, then tries a saved application as a real program. Most tests share a fixture whose
 * document is already loaded and whose clock stands still until a test advances it, so the wait
 * before quitting costs no real time. A recording subclass collects what the stub reports. The
 * scripts are real processes, so a test first waits for the queue to empty and only then moves the
 * clock.
 */
#include "Engine/Core/KTErrors.h"
#include "Engine/Workflow/Running/KTApplicationStub.h"
#include "Engine/Workflow/Running/KTLauncherMessages.h"
#include "Platform/System/FileWrapper.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Sockets/SocketListener.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/Support/ManualClock.h"

#include <QFile>
#include <QProcess>

#include <csignal>

#include <dlfcn.h>
#include <sys/stat.h>

namespace kestrune {
namespace {

using namespace std::chrono_literals;

// Replaces the stub's reactions with records that a test can compare. The output is taken as soon
// as a run completes, since the workflow may be reloaded for the next input. terminate() only sets
// a flag, because really quitting would end the test process.
class TestStub : public KTApplicationStub {
public:
    Array outputs;
    QList<Error> failures;
    QStringList notifications;
    bool hasQuit = false;

    bool isApplicationStubDelegate() const override { return true; }
    void runCompleted() override { outputs.append(workflow()->output()); }
    void delayedRunDidFail(const Error& error) override { failures.append(error); }
    void actionNotification(const Notification& notification) override { notifications.append(notification.name); }
    Value passedFiles() const override { return Array { "passed" }; }
    void terminate() override { hasQuit = true; }
};

// The members depend on being initialised in this order: the document is written and the clock set
// up before the stub loads, and the count of pending calls needs all three.
struct ApplicationStub : testing::Test {
    /// Until the queue is empty and the wait before quitting has begun.
    bool waitForLastRun()
    {
        // An idle queue is not enough. The wait before quitting shows as a pending call beyond
        // those in otherCalls, and time advanced before it begins would not count towards it.
        return waitUntil([&] { return stub->runner()->isIdle() && clock.pendingCalls() > otherCalls; });
    }

    QString path = writeDocument("Shout.app", Array { shellEntry("tr a-z A-Z") });
    ManualClock clock;
    std::shared_ptr<TestStub> stub = KTApplicationStub::create<TestStub>();
    /// Those that loading the action leaves behind.
    qsizetype otherCalls = stub->loadWorkflowAtPath(path) ? clock.pendingCalls() : -1;
};

TEST_F(ApplicationStub, QueuesInputReloadsForItAndQuitsFiveSecondsAfterTheLastRun)
{
    EXPECT_TRUE(stub->runWorkflowAtPath(path, Array { "a" }));
    // Keeps "a" from finishing before "b" is asked for, so that "b" has to be queued.
    stub->runner()->pause();
    EXPECT_TRUE(stub->runWorkflowAtPath(path, Array { "b" }));
    // "b" is still waiting when the document changes, so the new script must run it: "b!" and not
    // "B".
    writeDocument("Shout.app", Array { shellEntry("sed 's/$/!/'") });
    ASSERT_TRUE(waitForLastRun());
    clock.advance(4s);

    // One second of the earlier wait is left. The two seconds that follow would use it up, so
    // hasQuit stays false only if this request has called that wait off.
    stub->runWorkflowAtPath(path, Array { "c" });
    clock.advance(2s);
    // Counted afresh with "c" under way, so that only the wait begun after its run satisfies
    // waitForLastRun().
    otherCalls = clock.pendingCalls();
    ASSERT_TRUE(waitForLastRun());
    EXPECT_EQ(stub->outputs, (Array { Array { "A" }, Array { "b!" }, Array { "c!" } }));
    clock.advance(4s);
    EXPECT_FALSE(stub->hasQuit);
    clock.advance(1s);
    EXPECT_TRUE(stub->hasQuit);
}

TEST_F(ApplicationStub, AFailedReloadMovesOnToTheNextInput)
{
    // "a" runs with the document that the fixture loaded. "b" and "c" are still queued when the
    // file is spoilt, so each fails to reload, which makes two failures, and the wait before
    // quitting must begin all the same.
    for (const char* item : { "a", "b", "c" })
        stub->runWorkflowAtPath(path, Array { item });
    writeFile(path + "/Contents/document.wflow", "garbage");
    ASSERT_TRUE(waitForLastRun());
    EXPECT_EQ(stub->failures.size(), 2);
    clock.advance(5s);
    EXPECT_TRUE(stub->hasQuit);
}

TEST_F(ApplicationStub, RefusesWhatCannotBeLoaded)
{
    const std::pair<QString, qint64> cases[] = {
        { scratchPath("nothing"), 4 },
        { writeFile(scratchPath("garbage"), "garbage"), KTDamagedDocumentError },
        { writePropertyList(scratchPath("newer"), Dictionary { { "KTDocumentVersion", "3" } }), KTNewerDocumentError },
        { writeDocument("missing.app", Array { actionEntry("test.Missing") }), KTActionNotFoundError },
    };
    for (const auto& [document, code] : cases) {
        Error error;
        // Each case gets a new stub, so nothing loaded for an earlier one can affect the result.
        EXPECT_FALSE(KTApplicationStub::create()->runWorkflowAtPath(document, {}, &error));
        EXPECT_EQ(error.code(), code);
    }

    const Dictionary newerAction = shellEntry("true");
    // This relies on the nested dictionary being shared and not copied: the new version must show
    // up inside newerAction.
    newerAction["action"].toDictionary().set("KTActionVersion", "99.0");
    ASSERT_TRUE(stub->loadWorkflowAtPath(writeDocument("warned.app", Array { newerAction })));
    EXPECT_EQ(stub->workflow()->loadingErrors().size(), 1);
}

TEST_F(ApplicationStub, TheOlderEntryRunsThePassedFilesAndHearsOfEachAction)
{
    // Without the fixture's workflow, the output can only come from the dictionary's own action,
    // where cat hands on what passedFiles() returns.
    stub->setWorkflow(nullptr);
    stub->launchWithDictionary(Dictionary { { "actions", Array { shellEntry("cat") } } });
    ASSERT_TRUE(waitForLastRun());
    EXPECT_EQ(stub->outputs.firstObject(), Value(Array { "passed" }));
    EXPECT_EQ(stub->notifications, (QStringList { "RunStarted", "RunCompleted" }));
}

TEST_F(ApplicationStub, TellsTheMonitorAndObeysItsStop)
{
    std::shared_ptr<SocketConnection> monitor;
    QStringList heard;
    const auto received = [&](const Value& message) {
        heard.append(formatString("%@ %@ %.1f", message[KTLauncherKey::Event], message[KTLauncherKey::WorkflowName],
            message[KTLauncherKey::Progress].toReal()));
        // The fourth message announces the second action, the long sleep, with one of two actions
        // done and so a progress of 0.5. Stopping there proves that the stop cuts a run short.
        if (heard.size() == 4)
            monitor->send(Dictionary { { KTLauncherKey::Event, KTLauncherEvent::Stop } });
    };
    const auto listener = SocketListener::listen(KTKestruneLauncherName, [&](const auto& connection) {
        // Kept beyond this callback, because the stop is sent through it later.
        monitor = connection;
        monitor->start({ received, [](const Error&) {} });
    });
    ASSERT_TRUE(
        stub->loadWorkflowAtPath(writeDocument("Slow.app", Array { shellEntry(":"), shellEntry("sleep 100") })));
    stub->setDisplayInMenuBar(true);
    stub->runWorkflowWithInput({});

    ASSERT_TRUE(waitUntil([&] { return heard.size() == 5; }));
    EXPECT_EQ(heard,
        (QStringList { "workflowRunnerWillRun Slow 0.0", "workflowRunnerWillRunAction Slow 0.0",
            "workflowRunnerDidRunAction Slow 0.5", "workflowRunnerWillRunAction Slow 0.5",
            "workflowRunnerDidStop Slow 0.0" }));
    monitor->close();
    EXPECT_TRUE(waitUntil([&] { return !stub->launcher(); }));
    stub->runner()->waitForStoppedActions();
}

TEST_F(ApplicationStub, StartsTheMonitorOnlyWhereItIsInstalledAndThereIsADisplay)
{
    // The clock stands still, so none of this can wait for time to pass.
    stub->connectToLauncher();
    EXPECT_FALSE(stub->launcher());

    qputenv("DISPLAY", ":nowhere");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    {
        const CapturedLog log;
        // Holds for this block only; the connection after it needs the real folder again.
        const auto moved = Locations::replace(Folder::System, scratchPath("System"));
        stub->connectToLauncher();
        EXPECT_FALSE(stub->launcher());
        EXPECT_TRUE(log.contains("Tessimar is missing or damaged"));
    }
    stub->connectToLauncher();
    ASSERT_TRUE(stub->launcher());
    // This second connection serves to learn the monitor's process, so that it can be killed and
    // the stub be seen to notice.
    const auto launcher = SocketConnection::connectTo(KTKestruneLauncherName);
    ASSERT_TRUE(launcher && signalProcess(launcher->peerProcessId(), SIGKILL));
    EXPECT_TRUE(waitUntil([&] { return !stub->launcher(); }));
}

TEST(SavedApplication, RunsItsArgumentsAndThoseOfASecondLaunch)
{
    // The first run waits at a gate, so that the application is certainly there for the second launch.
    const QString gate = scratchPath("gate");
    const QString started = scratchPath("started");
    // Only the first run can make the folder, so only it waits at the gate. For the second, mkdir
    // fails and the script goes straight to printing the files it is given.
    const QString document = writeDocument("a.workflow",
        Array { shellEntry(QString("mkdir '%1' 2>/dev/null && cat '%2'; xargs -d '\\n' cat").arg(started, gate)) });
    ASSERT_EQ(::mkfifo(QFile::encodeName(gate).constData(), 0600), 0);
    const QString application = scratchPath("My Tool.app");
    const auto workflow = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(document));
    Error error;
    const auto bundle = workflow->fileWrapperForWritingReturningSavedPropertyList(
        nullptr, KTApplicationDocumentType, nullptr, &error);
    ASSERT_TRUE(bundle && bundle->write(application, &error)) << error;
    const QString program = application + "/Contents/Linux/ApplicationStub";
    // A copy of the stub finds the libraries by no path relative to itself: it has a link to the library that saved it.
    Dl_info library {};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&KTErrorWithMessage), &library), 0);
    EXPECT_EQ(QFileInfo(application + "/Contents/Linux/libKestrune.so.1").canonicalFilePath(),
        QFileInfo(QFile::decodeName(library.dli_fname)).canonicalFilePath());

    QProcess first;
    first.start(program, { writeFile(scratchPath("one"), "first\n") });
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(started); })) << first.readAllStandardError().toStdString();
    writeFile(scratchPath("elsewhere/two"), "second\n");
    // The shell takes the words after its script as $0 and $1. The file is named relative to the
    // second launch's folder, so the name must be resolved there before the running application
    // gets it.
    const ProgramResult second
        = runProgram("/bin/sh", { "-c", "cd \"$1\" && exec \"$0\" two", program, scratchPath("elsewhere") });
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output, "");
    // Opening the gate for writing and closing it again gives the waiting cat its end of file.
    runProgram("/bin/sh", { "-c", ": > \"$0\"", gate });

    ASSERT_TRUE(first.waitForFinished(60'000));
    EXPECT_EQ(first.readAllStandardOutput(), "first\nsecond\n");
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
} // namespace kestrune
