/*
 * Tests KTWorkspace, whose runWorkflowAtPath starts a runner process, waits for it and returns the
 * workflow's output, or nil and an error. While that call waits, the main thread keeps handling
 * events, and the tests make use of it: a posted block or an observer's reaction acts in the
 * middle of a run. Scripts put in the runner's place show what happens with one that exits, stays
 * silent or sends nonsense. Two Transcripts, one taken in process and one from the runner process,
 * are compared line by line, and the quiet kind shows which outputs are sent at all.
 */
#include "Engine/Actions/KTAction.h"
#include "Engine/Conversion/KTConversion.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/Remote/KTWorkspace.h"
#include "Platform/Objects/Archive.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Locations.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/Sockets/SocketConnection.h"
#include "Platform/System/UserDefaults.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/Support/ManualClock.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <csignal>
#include <future>
#include <sys/wait.h>
#include <thread>

using namespace kestrune;
using namespace std::chrono_literals;

namespace {

/// Puts the program in the place of the runner.
void installRunner(const QByteArray& program)
{
    // The workspace looks for its runner in the folder that KTDebugDirectory names, so a later run
    // starts this program instead of the built one.
    writeExecutable(scratchPath("debug/Kestrune Runner.app/Contents/Linux/Kestrune Runner"), program);
    UserDefaults::standard().set("KTDebugDirectory", scratchPath("debug"));
}

QString identitiesOf(const KTConversionPath& path)
{
    QStringList identities;
    for (const auto& action : path)
        identities.append(action->name() + " (" + action->bundleIdentifier() + ")");
    return identities.join(", ");
}

/// Notes every callback of a run with what it is given, so that two runs can be compared line by line.
class Transcript : public KTWorkflowRunnerDelegate {
public:
    QStringList lines;
    /// Whether each action that was reported run held an output then.
    QList<bool> heldOutputs;

    void workflowRunnerWillRun(KTRunner&) override { lines.append("willRun"); }
    void workflowRunnerWillStop(KTRunner&) override { lines.append("willStop"); }
    void workflowRunnerWillPause(KTRunner&) override { lines.append("willPause"); }
    void workflowRunnerDidPause(KTRunner&) override { lines.append("didPause"); }
    void workflowRunnerDidResumeWithAction(KTRunner&, const std::shared_ptr<KTAction>& action) override
    {
        lines.append("didResume " + (action ? action->UUID() : QString()));
    }
    void workflowRunnerDidRun(KTRunner& runner) override
    {
        // The workflow's own output is read from the runner, because this callback is not given
        // it.
        lines.append("didRun " + runner.workflow()->output().description());
    }
    void workflowRunnerDidStop(KTRunner&) override { lines.append("didStop"); }
    void workflowRunnerDidError(KTRunner&, const Error& error) override
    {
        lines.append("didError " + QString::number(error.code()));
    }
    void workflowRunnerDidFinish(KTRunner&) override { lines.append("didFinish"); }
    void workflowRunnerWillRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override
    {
        lines.append("will " + action->UUID() + ' ' + action->name());
    }
    void workflowRunnerProgressDidChange(KTRunner&, double progress, const std::shared_ptr<KTAction>& action) override
    {
        lines.append(QString("progress %1 %2").arg(progress).arg(action ? action->UUID() : QString()));
    }
    void workflowRunnerDidLogMessage(
        KTRunner&, const QString& message, KTLogLevel level, const std::shared_ptr<KTAction>&) override
    {
        lines.append(QString("log %1 %2").arg(level).arg(message));
    }
    void workflowRunnerDidRunAction(KTRunner&, const std::shared_ptr<KTAction>& action) override
    {
        lines.append("did " + action->UUID());
        heldOutputs.append(!action->output().isNil());
    }
    void workflowRunnerDidRunActionWithUUID(KTRunner&, const QString& uuid, const Value& output) override
    {
        lines.append("output " + uuid + ' ' + output.description());
    }
    void workflowRunnerWillRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion) override
    {
        lines.append("willConvert " + conversion->inputType() + " to " + conversion->outputType() + " by "
            + identitiesOf(conversion->preferredPath()));
    }
    void workflowRunnerDidRunConversion(KTRunner&, const std::shared_ptr<KTConversion>& conversion) override
    {
        lines.append("didConvert " + conversion->inputType() + " to " + conversion->outputType() + " by "
            + identitiesOf(conversion->pathTaken()));
    }
};

/// Is sent no action's output.
class QuietTranscript : public Transcript {
public:
    QuietTranscript() { ignoreActionOutputs(); }
};

QStringList transcriptInProcess(const QString& path, const Value& input, const std::shared_ptr<Transcript>& transcript)
{
    const auto workflow = KTWorkflow::createWithContentsOfURL(QUrl::fromLocalFile(path));
    const auto runner = std::make_shared<KTWorkflowRunner>();
    runner->setWorkflow(workflow);
    workflow->setInput(input);
    runner->setDelegate(transcript);
    runner->run();
    // run may return before the workflow has ended, so the event loop is turned until the last
    // callback has come.
    EXPECT_TRUE(waitUntil([&] { return transcript->lines.contains("didFinish"); }));
    runner->waitForStoppedActions();
    return transcript->lines;
}

QStringList transcriptInRunnerProcess(
    const QString& path, const Value& input, const std::shared_ptr<Transcript>& transcript)
{
    const auto workspace = std::make_shared<KTWorkspace>();
    workspace->setObserver(transcript);
    Error error;
    // Blocks until the run is over, so the lines are complete when they are returned.
    workspace->runWorkflowAtPath(path, input, &error);
    EXPECT_EQ(error, Error());
    return transcript->lines;
}

class Workspace : public testing::Test {
protected:
    Value run(const QString& path, const Value& input = {})
    {
        error = {};
        return workspace->runWorkflowAtPath(path, input, &error);
    }

    const std::shared_ptr<KTWorkspace> workspace = std::make_shared<KTWorkspace>();
    const QString upperCase = writeDocument("upper.workflow", Array { shellEntry("tr a-z A-Z") });
    Error error;
};

} // namespace

TEST_F(Workspace, ReturnsTheOutputOfEachRunToAnyThread)
{
    // Two million characters do not fit into a socket's buffer and so travel in several pieces.
    // The comparison stands in EXPECT_TRUE because a failing EXPECT_EQ would print both texts.
    const QString large(2'000'000, u'x');
    EXPECT_TRUE(run(upperCase, Array { large }) == Value(Array { large.toUpper() }));
    EXPECT_EQ(run(upperCase + "/Contents/document.wflow", Array { "a", "b" }), Value(Array { "A", "B" }));
    EXPECT_EQ(error, Error());

    auto output = std::async(std::launch::async,
        [this] { return KTWorkflow::runWorkflowAtURL(QUrl::fromLocalFile(upperCase), Array { "c" }); });
    // The main thread must go on handling events while the other thread waits for its run; get
    // alone would block it. The zero timeout only asks whether the result is there.
    ASSERT_TRUE(waitUntil([&] { return output.wait_for(0s) == std::future_status::ready; }));
    EXPECT_EQ(output.get(), Value(Array { "C" }));
}

TEST_F(Workspace, GivesTheErrorOfADocumentThatCannotBeRun)
{
    const auto plain
        = [](const char* name, const Dictionary& document) { return writePropertyList(scratchPath(name), document); };
    const Array actions { shellEntry("echo ran") };
    // A list of actions that is a text counts as damaged, like a file that cannot be parsed; "3"
    // is too new, yet "10" runs below, as versions are not compared as numbers.
    const std::pair<QString, qint64> cases[] = {
        { scratchPath("nothing"), 4 },
        { writeFile(scratchPath("garbage"), "garbage"), KTDamagedDocumentError },
        { plain("wrong type", { { "actions", "text" } }), KTDamagedDocumentError },
        { plain("newer", { { "KTDocumentVersion", "3" }, { "actions", actions } }), KTNewerDocumentError },
        { writeDocument("missing", Array { actionEntry("test.Missing") }), KTGeneralError },
        { writeDocument("fails", Array { shellEntry("exit 3") }), KTActionFailedError },
    };
    for (const auto& [path, code] : cases) {
        EXPECT_TRUE(run(path).isNil());
        EXPECT_TRUE(error && error.code() == code) << qPrintable(path) << ": " << error;
        // Not even the error of a failed action carries this key when it comes back from the
        // workspace.
        EXPECT_FALSE(error.details().containsKey(KTActionErrorKey));
    }
    EXPECT_EQ(run(plain("ten", { { "KTDocumentVersion", "10" }, { "actions", actions } })), Value(Array { "ran" }));
}

TEST_F(Workspace, ReturnsNothingForADocumentWithNothingToRun)
{
    const Dictionary disabled = shellEntry("echo ran");
    disabled["action"].toDictionary().set("Disabled", true);
    // A disabled action counts like no action at all: the output is nil, and no error is set.
    for (const Array& actions : { Array(), Array { disabled } }) {
        EXPECT_TRUE(run(writeDocument("idle", actions)).isNil());
        EXPECT_EQ(error, Error());
    }
}

TEST_F(Workspace, ReportsARunnerThatIsEndedInMidRunAndCanRunAgain)
{
    // KILL ends the runner without a chance to act, TERM lets it close down by itself; both have
    // to come back as the same general error.
    for (const char* script : { "kill -KILL $PPID", "kill -TERM $PPID; exec sleep 100" }) {
        const auto started = std::chrono::steady_clock::now();
        EXPECT_TRUE(run(writeDocument("kills", Array { shellEntry(script) })).isNil());
        EXPECT_EQ(error.domain(), KTErrorDomain);
        EXPECT_EQ(error.code(), KTGeneralError);
        // The runner that is told to quit stops its action, and does not wait for the sleep to end.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 50s);
    }
    EXPECT_EQ(run(upperCase, Array { "a" }), Value(Array { "A" }));
}

TEST_F(Workspace, ReportsARunnerThatIsMissingOrExitsWithoutAWord)
{
    {
        const auto texts = _KTKestruneFrameworkBundle();
        const auto system = Locations::replace(Folder::SystemLibrary, scratchPath("empty"));
        run(upperCase);
        EXPECT_EQ(error.description(), "Kestrune Runner could not be started.");
    }
    // An exit code of 0 is no success here: the runner went without reporting a finished workflow.
    installRunner("#!/bin/sh\nexit 0\n");
    run(upperCase);
    EXPECT_EQ(error, Error(KTErrorDomain, 0));
}

TEST_F(Workspace, RefusesAStrangerAndEndsARunnerThatIsLate)
{
    ManualClock clock;
    const QString arguments = scratchPath("arguments");
    // Writes down its arguments, each followed by a semicolon, and then sleeps without ever
    // connecting, which leaves the host waiting.
    installRunner("#!/bin/sh\nprintf '%s;' \"$@\" >'" + arguments.toUtf8() + "'\nexec sleep 100\n");
    // What the runner should get as its single argument, and the name under which the stranger
    // connects.
    const QString name = Bundle::mainBundle()->path() + "/" + workspace->UUID();
    // If the block below were not run, this would stay 0, and kill with 0 succeeds on the test's
    // own process group, so the last check would fail.
    pid_t child = 0;

    // Posted before the run because run holds the main thread; the block is carried out from
    // inside it, once the process has been started.
    MainThread::post([&] {
        child = static_cast<pid_t>(workspace->runnerInterface()->processId());
        EXPECT_TRUE(waitUntil([&] { return QFileInfo(arguments).size() > 0; }));
        // Connects from the test's own process, not from the one the workspace started, so it must
        // be cut off without a message.
        const auto stranger = SocketConnection::connectTo(name);
        stranger->start({ [](const Value&) { ADD_FAILURE() << "A stranger was sent the document."; } });
        EXPECT_TRUE(waitUntil([&] { return !stranger->isOpen(); }));
        // The limit is 30 seconds: at 29 there is no error yet, and one more second ends the run.
        clock.advance(29s);
        EXPECT_EQ(workspace->error(), Error());
        clock.advance(1s);
    });
    run(upperCase);

    EXPECT_EQ(error.description(), "Kestrune Runner did not start the workflow in time.");
    EXPECT_EQ(readFile(arguments), name.toUtf8() + ";");
    EXPECT_NE(::kill(child, 0), 0);
}

TEST_F(Workspace, EndsARunnerThatTalksNonsense)
{
    // Three ways to be wrong: bytes that are no archive, an archive of a text, and a dictionary
    // whose action number 99 fits none in a workflow of one action.
    const QByteArray messages[] = { "no archive", *Archive::encode("no dictionary"),
        *Archive::encode(Dictionary { { "name", "didRunAction" }, { "state", 1 }, { "action", 99 } }) };
    for (const QByteArray& message : messages) {
        // Sleeps after its one message, so it ends in time only if the host kills it, as the log
        // must show.
        installRunner(QString(R"(#!/usr/bin/env python3
import glob, os, socket, time
os.chdir("%1")
host = socket.socket(socket.AF_UNIX)
host.connect(glob.glob("*.socket")[0])
message = bytes.fromhex("%2")
host.sendall(len(message).to_bytes(4, "big") + message)
time.sleep(1000)
)")
                          .arg(Locations::path(Folder::Runtime), message.toHex())
                          .toUtf8());
        const CapturedLog log;
        run(upperCase);
        EXPECT_EQ(error, Error(KTErrorDomain, 0));
        EXPECT_TRUE(log.contains("ended by signal 9"));
    }
}

TEST_F(Workspace, ReadsWhatARunnerSentBeforeActingOnItsExit)
{
    // The host looks away until the runner has finished, and so finds the exit and the messages at the same time.
    const auto recorder = std::make_shared<RunRecorder>();
    recorder->reaction = [this](const QString& event) {
        // WNOWAIT waits for the exit but leaves the status to be collected, so the workspace can
        // still find it. The wait sits in a callback and thereby keeps the main thread from
        // reading messages.
        siginfo_t info {};
        if (event == "willRun")
            ::waitid(P_PID, workspace->runnerInterface()->processId(), &info, WEXITED | WNOWAIT | __WALL);
    };
    workspace->setObserver(recorder);
    EXPECT_EQ(run(upperCase, Array { "a" }), Value(Array { "A" }));
    EXPECT_EQ(error, Error());
}

TEST_F(Workspace, IsStoppedFromAnotherThreadWithAnErrorTooLongToSendAtOnce)
{
    // The rest of a message that the socket cannot take at once is written from the main thread's event loop.
    const Error stop("test", 1, QString(1'000'000, u'x'));
    // The test owns what the thread uses. Once the main thread has started a process, the thread sanitizer no longer
    // sees that thread hand over, and a thread that destroyed what the main thread had read would be reported.
    std::shared_ptr<KTRunner> runner;
    std::thread stopper;
    const auto recorder = std::make_shared<RunRecorder>();
    recorder->reaction = [&](const QString& event) {
        // The space matters: "will " begins the event of an action, while "willRun" must not start
        // the thread. Assigning to a thread that is still joinable would end the program, so the
        // document has a single action.
        if (!event.startsWith("will "))
            return;
        runner = workspace->runnerInterface()->runner();
        stopper = std::thread([&] { runner->stopWithError(stop); });
    };
    workspace->setObserver(recorder);
    EXPECT_TRUE(run(writeDocument("sleeps", Array { shellEntry("exec sleep 30") })).isNil());
    ASSERT_TRUE(stopper.joinable());
    stopper.join();
    EXPECT_EQ(error.domain(), "test");
    EXPECT_EQ(error.code(), 1);
    EXPECT_TRUE(error.description() == stop.description());
}

// The observer of a run in the runner process is told all that the delegate of a run in process is told: each
// action's output with its UUID and each conversion with its path, with the same values and in the same order.
TEST_F(Workspace, TellsItsObserverEveryCallbackOfARunInProcess)
{
    // The list takes URLs and the shells take text, so there is a conversion before and one after
    // the list. That makes three outputs and, with a will and a did for each conversion, four
    // conversion lines.
    const QString document = writeDocument("urls.workflow",
        Array { shellEntry("echo https://example.org/$(cat)"), actionEntry("com.vantrel.Kestrune.URLList"),
            shellEntry("sed 's/^/got /'") });
    const Value input = Array { "page" };

    const QStringList local = transcriptInProcess(document, input, std::make_shared<Transcript>());
    // Checked on the local side first, or two transcripts that both lack these lines would pass as
    // equal.
    EXPECT_EQ(local.filter(QRegularExpression("^output ")).size(), 3) << qPrintable(local.join('\n'));
    EXPECT_EQ(local.filter(QRegularExpression("^(will|did)Convert .+ by .+")).size(), 4)
        << qPrintable(local.join('\n'));
    const QStringList remote = transcriptInRunnerProcess(document, input, std::make_shared<Transcript>());
    EXPECT_EQ(remote, local);

    // One that asks for no output is sent none on either road, and the runner process does not send them either:
    // the workflow's own comes at the end, as its "did run" shows.
    const auto quietLocal = std::make_shared<QuietTranscript>();
    const auto quietRemote = std::make_shared<QuietTranscript>();
    const QStringList withoutOutputs = local.filter(QRegularExpression("^(?!output )"));
    EXPECT_EQ(transcriptInProcess(document, input, quietLocal), withoutOutputs);
    EXPECT_EQ(transcriptInRunnerProcess(document, input, quietRemote), withoutOutputs);
    // In process the action holds its output whether or not it is reported; the action on the
    // host's side holds none, since none was sent.
    EXPECT_EQ(quietLocal->heldOutputs, QList<bool>({ true, true, true }));
    EXPECT_EQ(quietRemote->heldOutputs, QList<bool>({ false, false, false }));
}
