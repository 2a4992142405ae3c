#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Completion.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/Termination.h"
#include "Tests/Support/Testing.h"

#include <csignal>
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
