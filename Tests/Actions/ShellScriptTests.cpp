#include "Engine/Actions/KTShellScriptAction.h"
#include "Engine/Actions/KTShellScriptOutput.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/ChildProcess.h"
#include "Platform/System/FileDescriptor.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Actions/ActionTesting.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <thread>

namespace kestrune {
namespace {

using namespace std::chrono_literals;

const TestActionInfo givesData { .provides = { TypeId::CocoaData } };

template <class T = KTShellScriptAction>
std::shared_ptr<T> shellAction(const QByteArray& script, const TestActionInfo& info = {})
{
    auto action = makeAction<T>(info);
    action->setBundle(Bundle::atPath(writeShellActionBundle(scratchPath(), info, script)));
    action->setBundlePath(action->bundle()->path());
    return action;
}

/// The items of what a program printed, as the action's output gives them.
Value itemsOf(const Value& output)
{
    const auto printed = output.as<KTShellScriptOutput>();
    return printed ? Value(printed->items()) : output;
}

/// Waits for a script to write a process's number into the file.
pid_t awaitProcessNumber(const QString& path)
{
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(path) && readFile(path).endsWith('\n'); }));
    return readFile(path).trimmed().toInt();
}

/// Whether the process is in that state, by its letter; a process that is gone is in every state.
bool isInState(pid_t process, char state)
{
    QFile status(QString("/proc/%1/stat").arg(process));
    return !status.open(QIODevice::ReadOnly) || status.readAll().contains(QByteArray(") ") + state + ' ');
}

/// An orphan stays a zombie where nobody reaps it.
bool hasEnded(pid_t process)
{
    return isInState(process, 'Z');
}

// Each item is written as the bytes it stands for, and ends with a line feed; a list in a list gives its items.
TEST(ShellScript, InputBecomesBytes)
{
    const QString latin = FileNames::text("caf\xe9.txt");
    const std::pair<Value, QByteArray> cases[] = {
        { Array { "a", "é" }, "a\né\n" },
        { "a\n", "a\n" },
        { "x\r\ny", "x\r\ny\n" },
        { QByteArray("\0\xff", 2), QByteArray("\0\xff", 2) },
        { Array(), "" },
        { Value(), "" },
        { Array { 1, "a", 2.5, true }, "1\na\n2.5\n1\n" },
        { Array { Array { "a" }, Array { "b", "c" } }, "a\nb\nc\n" },
        // An empty item is kept; a text that ends its lines itself, as a typed one may, gets no empty line after it.
        { Array { "a", "", "" }, "a\n\n\n" },
        { Array { "a\nb\n", "c" }, "a\nb\nc\n" },
        { Array { latin, QString(QChar(0)) }, QByteArray("caf\xe9.txt\n\0\n", 11) },
        { FileNames::urlForPath("/tmp/" + latin), "/tmp/caf\xe9.txt\n" },
        { Descriptor::list({ Descriptor::text("d"), Descriptor::text("e") }), "d\ne\n" },
    };
    const auto action = shellAction("cat", givesData);
    for (const auto& [input, bytes] : cases)
        EXPECT_EQ(action->runWithInput(input, nullptr), Value(bytes)) << input;
}

// Decoded once, losslessly: what is not UTF-8, and NUL, are characters of their own.
TEST(ShellScript, OutputBecomesItems)
{
    const std::pair<QByteArray, Value> cases[] = {
        { "one\ntwo\n", Array { "one", "two" } },
        { "one\n\ntwo", Array { "one", "", "two" } },
        { "", Array { "" } },
        { "two \351\n", Array { FileNames::text("two \351") } },
        { "a\xc3", Array { FileNames::text("a\xc3") } },
        { QByteArray("a\0b", 3), Array { QString("a") + QChar(0) + "b" } },
    };
    const auto action = shellAction("cat");
    for (const auto& [bytes, output] : cases) {
        const Value printed = action->runWithInputKeepingOutput(bytes, nullptr);
        EXPECT_EQ(printed.as<KTShellScriptOutput>()->bytes(), bytes);
        EXPECT_EQ(itemsOf(printed), output);
        EXPECT_EQ(action->runWithInput(bytes, nullptr), output);
    }

    action->runWithInputLoopParent(Array { "a", "b" });
    EXPECT_EQ(action->output(), Value(Array { "a", "b" }));
}

// What one shell action printed is the next one's input as it was printed, whatever the bytes, as a pipe passes it.
// Taken as items, it differs only in the line end that the last item is given where it has none.
TEST(ShellScript, PrintedBytesReachTheNextScriptAsTheyAre)
{
    const QByteArray printed[] = { "two \351\n", QByteArray("a\0b\n\0", 6), "no end", "\n\n" };
    for (const QByteArray& bytes : printed) {
        const Value output = shellAction("cat")->runWithInputKeepingOutput(bytes, nullptr);
        EXPECT_EQ(shellAction("cat", givesData)->runWithInput(output, nullptr), Value(bytes));
        EXPECT_EQ(shellAction("cat", givesData)->runWithInput(itemsOf(output), nullptr),
            Value(bytes.endsWith('\n') ? bytes : bytes + '\n'));
    }
}

TEST(ShellScript, ASubclassChoosesSeparatorsAndLineEndings)
{
    struct Whole : KTShellScriptAction {
        QString inputFieldSeparator() const override { return ";"; }
        std::optional<QString> outputFieldSeparator() const override { return std::nullopt; }
        bool remapLineEndings() const override { return true; }
    };
    EXPECT_EQ(shellAction<Whole>("cat")->runWithInput(Array { "x\r\ny", "z" }, nullptr), Value(Array { "x\n\ny;z;" }));
}

TEST(ShellScript, ParametersReachTheEnvironment)
{
    qputenv("inherited", "yes");
    // Each name is set once; given two, the shell would pick one.
    const auto action = shellAction(
        R"(echo "$inherited $HOME $n $r $flag $date $sneaked $BUNDLE_PATH"; echo "$list"; env | grep -c -e ^HOME= -e ^BUNDLE_PATH=)",
        { .parameters = { { "HOME", "$(mine)" }, { "n", -3 }, { "r", 0.00001 }, { "flag", true },
              { "date", QDateTime({ 2014, 5, 14 }, { 12, 0 }, Qt::UTC) }, { "list", Array { "a", false } },
              { "sneaked=in", "" }, { "BUNDLE_PATH", "lost" } } });
    EXPECT_EQ(action->runWithInput({}, nullptr),
        Value(Array { "yes $(mine) -3 0.00001 1 2014-05-14T12:00:00Z  " + action->bundlePath(), "a", "0", "2" }));
}

TEST(ShellScript, Failures)
{
    const auto expectFailure = [](const auto& action, const QString& message, qint64 number) {
        Error error;
        EXPECT_TRUE(action->runWithInput({}, &error).isNil());
        EXPECT_EQ(error.code(), KTActionFailedError);
        EXPECT_THAT(error.details()[ErrorKey::ScriptMessage].toString().toStdString(),
            testing::EndsWith(message.toStdString()));
        EXPECT_EQ(error.details()[ErrorKey::ScriptNumber], number);
    };
    expectFailure(shellAction("echo out; echo bad >&2; exit 3"), "bad\n", 3);
    expectFailure(shellAction("kill -KILL $$"), "The script was ended by signal 9.", 137);
    expectFailure(
        shellAction("", { .provides = { TypeId::CocoaPath } }), "Shell scripts can output Text or Data.", -1703);

    // An item that cannot be written is never left out: the program does not start.
    const QString started = scratchPath("started");
    const auto cannotWrite = shellAction(": >\"$file\"", { .parameters = { { "file", started } } });
    Error error;
    EXPECT_TRUE(cannotWrite->runWithInput(Array { "a", Dictionary { { "k", "v" } } }, &error).isNil());
    EXPECT_EQ(error.details()[ErrorKey::ScriptNumber], -1700);
    EXPECT_THAT(
        error.details()[ErrorKey::ScriptMessage].toString().toStdString(), testing::HasSubstr("cannot be given"));
    EXPECT_FALSE(QFile::exists(started));

    const auto missing = shellAction("");
    QFile::remove(missing->bundlePath() + "/Contents/Resources/main.command");
    expectFailure(missing, "No such file or directory.", ENOENT);
}

TEST(ShellScript, AProgramThatLeadsOutOfItsBundleIsNotRun)
{
    // The link appears after the action was made from its bundle.
    const QString mark = scratchPath("mark");
    const QString outside = scratchPath("outside.command");
    writeFile(outside, "#!/bin/sh\ntouch '" + mark.toUtf8() + "'\n");
    QFile::setPermissions(outside, QFile::permissions(outside) | QFile::ExeOwner);
    const auto action = shellAction("");
    const QString program = action->bundle()->path() + "/Contents/Resources/main.command";
    for (const QString& target : { outside, scratchPath("absent.command") }) {
        QFile::remove(program);
        ASSERT_TRUE(QFile::link(target, program));
        Error error;
        EXPECT_TRUE(action->runWithInput({}, &error).isNil());
        EXPECT_EQ(error.code(), KTActionDamagedError) << target.toStdString();
    }
    EXPECT_FALSE(QFile::exists(mark));

    // A link that stays within the bundle is followed.
    QFile::remove(program);
    QFile::rename(outside, action->bundle()->path() + "/Contents/Resources/real.command");
    ASSERT_TRUE(QFile::link("real.command", program));
    EXPECT_TRUE(action->runWithInput({}, nullptr).isArray());
    EXPECT_TRUE(QFile::exists(mark));
}

TEST(ShellScript, LargeInputAndOutputBlockNeitherSide)
{
    const QByteArray input = QByteArray("0123456789").repeated(5'000'000);
    const Value output = shellAction("head -c 1000000 /dev/zero >&2; cat", givesData)->runWithInput(input, nullptr);
    EXPECT_TRUE(output.toData() == input);

    std::signal(SIGPIPE, SIG_DFL);
    EXPECT_EQ(shellAction("echo unread")->runWithInput(input, nullptr), Value(Array { "unread" }));
}

TEST(ShellScript, StoppingReachesTheChildrenWhileInputIsBeingWritten)
{
    const QString file = scratchPath("child");
    const auto action = shellAction("sleep 1000 & echo $! >\"$file\"; wait", { .parameters = { { "file", file } } });
    auto output
        = std::async(std::launch::async, [&] { return action->runWithInput(QByteArray(5'000'000, 'x'), nullptr); });
    const pid_t child = awaitProcessNumber(file);

    action->_stop();
    EXPECT_TRUE(output.get().isNil());
    EXPECT_TRUE(waitUntil([&] { return hasEnded(child); }));

    QFile::remove(file);
    EXPECT_TRUE(action->runWithInput({}, nullptr).isNil());
    EXPECT_FALSE(QFile::exists(file));
}

TEST(ChildProcess, AProgramThatIgnoresSignalsIsKilled)
{
    const QString file = scratchPath("pid");
    writeFile(file, "");
    ChildProcess process({ .program = "/bin/sh",
        .arguments = { "-c", "trap '' INT TERM; echo $$ >\"$0\"; sleep 1000", file },
        .interruptGrace = 10ms,
        .terminateGrace = 10ms });
    auto running = std::async(std::launch::async, [&] { return process.run(); });
    awaitProcessNumber(file);

    process.stop();
    const ChildProcess::Result result = running.get().value();
    EXPECT_TRUE(result.wasStopped);
    EXPECT_EQ(result.signal, SIGKILL);
}

TEST(ChildProcess, AStoppedProgramIsInterruptedToo)
{
    const QString file = scratchPath("pid");
    writeFile(file, "");
    ChildProcess process({ .program = "/bin/sh",
        .arguments = { "-c", "trap 'exit 5' INT; echo $$ >\"$0\"; kill -STOP $$", file },
        .interruptGrace = std::chrono::milliseconds(patienceInMilliseconds()),
        .terminateGrace = 10ms });
    auto running = std::async(std::launch::async, [&] { return process.run(); });
    const pid_t program = awaitProcessNumber(file);
    EXPECT_TRUE(waitUntil([&] { return isInState(program, 'T'); }));

    process.stop();
    const ChildProcess::Result result = running.get().value();
    EXPECT_TRUE(result.wasStopped);
    EXPECT_EQ(result.exitStatus, 5);
}

TEST(ChildProcess, WaitsForTheOutputOfBackgroundJobsButNotForTheirErrors)
{
    const auto run = [](const QString& script) { return ChildProcess({ "/bin/sh", { "-c", script } }).run().value(); };
    EXPECT_EQ(run("(sleep 0.1; echo late) &").output, "late\n");

    const ChildProcess::Result result = run("sleep 1000 >/dev/null & echo $!; echo warning >&2");
    const pid_t job = result.output.trimmed().toInt();
    ASSERT_GT(job, 0);
    EXPECT_EQ(result.errors, "warning\n");
    EXPECT_FALSE(hasEnded(job));
    kill(job, SIGKILL);
}

// The program inherits this process's environment as it is, whether or not it is text and even when there is none.
TEST(ChildProcessDeathTest, SetsVariablesInWhateverEnvironmentItInherits)
{
    const auto expectEnvironment = [](char** inherited, const QByteArray& expected) {
        environ = inherited;
        const QByteArray output
            = ChildProcess({ "/usr/bin/env", {}, { { "A", "1" }, { "B", "2" }, { "A", "3" } } }).run().value().output;
        std::fputs(output.constData(), stderr);
        std::_Exit(output == expected ? 0 : 1);
    };
    char notText[] = "KEPT=\xff";
    char bare[] = "BARE";
    char bareButSet[] = "B";
    char set[] = "A=0";
    std::array inherited { notText, bare, bareButSet, set, static_cast<char*>(nullptr) };
    EXPECT_EXIT(expectEnvironment(inherited.data(), "KEPT=\xff\nBARE\nB=2\nA=3\n"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(expectEnvironment(nullptr, "B=2\nA=3\n"), testing::ExitedWithCode(0), "");
}

std::atomic<int> endedPrograms = 0;

// Where this process can open few more files, a run either fails before its program starts or runs it to its end.
TEST(ChildProcessDeathTest, AtTheLimitOfOpenFilesARunFailsBeforeItsProgramStarts)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "The sanitizers' checks open files of their own, and would find none left.";
#endif
    const auto runWithFewFilesLeft = [] {
        std::signal(SIGCHLD, [](int) { ++endedPrograms; });
        const rlimit limit { 256, 256 };
        setrlimit(RLIMIT_NOFILE, &limit);
        int finished = 0;
        for (std::size_t left = 0; left < 12; ++left) {
            std::vector<FileDescriptor> taken;
            while (FileDescriptor file { open("/dev/null", O_RDONLY | O_CLOEXEC) })
                taken.push_back(std::move(file));
            taken.resize(taken.size() - left);
            finished += ChildProcess({ "/bin/true" }).run().has_value();
        }
        // The signal of the last program's end may still be on its way.
        for (int wait = 0; wait < 1000 && endedPrograms != finished; ++wait)
            std::this_thread::sleep_for(1ms);
        std::fprintf(stderr, "%d of %d programs that started finished\n", finished, endedPrograms.load());
        std::_Exit(finished > 0 && finished == endedPrograms ? 0 : 1);
    };
    EXPECT_EXIT(runWithFewFilesLeft(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kestrune
