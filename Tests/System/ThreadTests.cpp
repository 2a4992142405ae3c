#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Completion.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/Termination.h"
#include "Tests/Support/Testing.h"

#include <QCoreApplication>

#include <csignal>
#include <future>
#include <thread>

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

} // namespace
} // namespace kestrune
