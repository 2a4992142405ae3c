#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/ChildProcess.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Completion.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/Termination.h"
#include "Tests/Support/Testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <csignal>
#include <future>
#include <thread>
#include <unistd.h>

namespace kestrune {
namespace {

using namespace std::chrono_literals;

TEST(MainThread, ServesOtherThreadsInsideNestedWaitsAndHandsBackExceptions)
{
    Completion finished;
    std::thread worker([&] {
        MainThread::run([] {
            Completion inner;
            std::thread nested([&] {
                EXPECT_TRUE(MainThread::evaluate(MainThread::isCurrent));
                inner.complete();
            });
            inner.wait();
            nested.join();
        });
        EXPECT_THROW(MainThread::run([] { throw Exception("Name", "reason"); }), Exception);
        finished.complete();
    });
    finished.wait();
    worker.join();
}

// A waiter whose work is dropped unrun hears of it while the application lives. Once the application has ended, it
// must not go on at all: it waits for the process to end.
TEST(MainThreadDeathTest, AnswersDroppedWorkAndHoldsItsWaiterWhenTheApplicationHasEnded)
{
    std::atomic<bool> isWaiting = false;
    const auto waitInWorker = [&](int exitCode) {
        std::thread([&, exitCode] {
            isWaiting = true;
            try {
                MainThread::run([] {});
            } catch (const std::future_error&) {
            }
            std::_Exit(exitCode);
        }).detach();
        while (!isWaiting)
            std::this_thread::yield();
        std::this_thread::sleep_for(100ms);
    };

    EXPECT_EXIT(
        {
            waitInWorker(0);
            QCoreApplication::removePostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
            Completion().wait(std::chrono::milliseconds(patienceInMilliseconds()));
            std::_Exit(1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            waitInWorker(1);
            // The test's own application is on the stack of its main function, which this process never returns to.
            QCoreApplication::instance()->~QCoreApplication();
            std::this_thread::sleep_for(500ms);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(Clock, MakesDelayedCallsUnlessTheyAreCancelled)
{
    bool cancelledRan = false;
    Completion called;
    Subscription kept;
    std::thread([&] {
        const Subscription cancelled = Clock::current()->callAfter(0ms, [&] { cancelledRan = true; });
        kept = Clock::current()->callAfter(5ms, [&] { called.complete(); });
    }).join();

    called.wait();
    EXPECT_FALSE(cancelledRan);
    EXPECT_FALSE(Completion().wait(1ms));
}

TEST(TerminationDeathTest, ASignalWaitsForPendingWritesAndOnlyForThem)
{
    const QString marker = scratchPath("written");
    const auto terminate = [&](bool isPending) {
        Subscription pending = Termination::disableSuddenTermination();
        const Subscription writer = NotificationCenter::observe(
            ApplicationWillTerminateNotification, [&](const Notification&) { writeFile(marker, "yes"); });
        if (!isPending)
            pending.cancel();
        std::raise(SIGTERM);
        Completion().wait(30s);
    };

    EXPECT_EXIT(terminate(false), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(readFile(marker), "");
    EXPECT_EXIT(terminate(true), testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(readFile(marker), "yes");
}

/// A set of signals as a program reads it in its own status: "SigBlk" for those it blocks, "SigIgn" those it ignores.
quint64 signalSet(const QByteArray& status, const QString& name)
{
    const QRegularExpression line("^" + name + ":\\s*([0-9a-f]+)$", QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status));
    return match.hasMatch() ? match.captured(1).toULongLong(nullptr, 16) : ~quint64(0);
}

quint64 signalBit(int signal)
{
    return quint64(1) << (signal - 1);
}

// What this process does with the terminating signals, and with the pipe's signal that writing a child's input must not
// raise here, must not reach a program that it starts: the program can be interrupted, and dies of a closed pipe.
TEST(Termination, ProgramsStartWithTheDefaultSignals)
{
    const Subscription pending = Termination::disableSuddenTermination();
    std::vector<Subscription> handlers;
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        handlers.push_back(Termination::handleSignal(signal, [] {}));
    const QStringList status { "/proc/self/status" };

    QProcess process;
    process.start("/bin/cat", status);
    ASSERT_TRUE(process.waitForFinished(patienceInMilliseconds()));
    const QByteArray startedByQt = process.readAllStandardOutput();

    // A child process also leaves behind what this thread blocks and what this process ignores.
    sigset_t blocked;
    sigset_t previouslyBlocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &previouslyBlocked);
    const auto previouslyIgnored = std::signal(SIGUSR2, SIG_IGN);
    const QByteArray startedAsAChild = ChildProcess({ "/bin/cat", status }).run().value().output;
    std::signal(SIGUSR2, previouslyIgnored);
    pthread_sigmask(SIG_SETMASK, &previouslyBlocked, nullptr);

    const quint64 ours = signalBit(SIGINT) | signalBit(SIGTERM) | signalBit(SIGHUP) | signalBit(SIGPIPE);
    // The C library starts a program with the signals that it keeps for itself ignored, and handles them there itself.
    const quint64 theLibrarys = (signalBit(SIGRTMIN) - 1) & ~(signalBit(32) - 1);
    EXPECT_EQ(signalSet(startedByQt, "SigBlk"), 0);
    EXPECT_EQ(signalSet(startedByQt, "SigIgn") & ours, 0);
    EXPECT_EQ(signalSet(startedAsAChild, "SigBlk"), 0);
    EXPECT_EQ(signalSet(startedAsAChild, "SigIgn") & ~theLibrarys, 0);
}

// The guard that ends this process's programs with it lives as long as this process: it must keep no folder in use,
// which could then not be unmounted, nor any file of this process open.
TEST(ChildProcessGuard, HoldsNoFolderAndNoFileOfThisProcess)
{
    const QString folder = scratchPath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder));
    ASSERT_TRUE(ChildProcess({ "/bin/true" }).run());
    ASSERT_TRUE(QDir::setCurrent(before));

    QStringList guards;
    for (const QString& process : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + process + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(kestrune guard)") && fields.value(1).toLongLong() == ::getpid())
            guards.append(process);
    }
    ASSERT_EQ(guards.size(), 1);
    EXPECT_EQ(QFile::symLinkTarget("/proc/" + guards[0] + "/cwd"), QString("/"));
    EXPECT_EQ(QDir("/proc/" + guards[0] + "/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}

} // namespace
} // namespace kestrune
