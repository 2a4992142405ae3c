/*
 * Drives the shared update manager with a hand-moved clock and counts how often it calls back. The
 * manager is one object for the whole process, so each test ends with its requests either called
 * or withdrawn. While a request waits, sudden termination must stay off.
 */
#include "Engine/Core/KTDelayedUpdateManager.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Termination.h"
#include "Tests/Support/ManualClock.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

using namespace std::chrono_literals;

class DelayedUpdates : public testing::Test {
protected:
    void request(const Value& argument)
    {
        manager.addUpdater(updater, "write", argument, [this](const Value&) { ++calls; });
    }

    ManualClock clock;
    KTDelayedUpdateManager& manager = KTDelayedUpdateManager::sharedManager();
    std::shared_ptr<int> updater = std::make_shared<int>();
    int calls = 0;
};

TEST_F(DelayedUpdates, EqualRequestsMakeOneCallFiveSecondsAfterTheLast)
{
    for (int count = 0; count < 3; ++count) {
        request({});
        // Requests come at 0, 4999 and 9998 ms, and each puts the call off again, so it falls due
        // at 14998 ms, one past the loop's end.
        clock.advance(4999ms);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Termination::isSuddenTerminationEnabled());
    clock.advance(1ms);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Termination::isSuddenTerminationEnabled());
}

TEST_F(DelayedUpdates, ArgumentsCountByIdentityAndQuittingMakesTheCalls)
{
    // Two arrays equal in content are still two requests, unlike the repeated {} above.
    request(Array());
    request(Array());
    NotificationCenter::post(ApplicationWillTerminateNotification);
    EXPECT_EQ(calls, 2);
}

TEST_F(DelayedUpdates, ARequestMadeByACallWaitsAndCanBeWithdrawn)
{
    // The callback only queues "write", so calls stays 0 and one request is still pending.
    manager.addUpdater(updater, "first", {}, [this](const Value&) { request({}); });
    clock.advance(5s);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Termination::isSuddenTerminationEnabled());

    manager.removeUpdater(updater, "write", {});
    EXPECT_EQ(clock.pendingCalls(), 0);
    EXPECT_TRUE(Termination::isSuddenTerminationEnabled());
}

} // namespace
} // namespace kestrune
