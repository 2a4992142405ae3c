/*
 * Uses a concurrent operation that ends only when finish is called to check when an operation's
 * end is announced and when the queue lets go of it.
 */
#include "Platform/System/Completion.h"
#include "Platform/System/Operation.h"
#include "Platform/System/OperationQueue.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

class LingeringOperation : public Operation {
public:
    bool isConcurrent() const override { return true; }
    using Operation::finish;

    // Completed by main, so a test can wait until the work has begun, or see that it never did.
    Completion started;

private:
    void main() override { started.complete(); }
};

TEST(Operations, AConcurrentOperationStaysUntilItFinishesOnce)
{
    OperationQueue queue;
    const auto operation = std::make_shared<LingeringOperation>();
    int notices = 0;
    operation->whenFinished([&] { ++notices; });
    queue.addOperation(operation);
    operation->started.wait();
    queue.cancelAllOperations();
    // Cancelling a running operation only marks it: it goes on executing and keeps its place in
    // the queue until finish.
    EXPECT_TRUE(operation->isCancelled() && operation->isExecuting());
    EXPECT_EQ(queue.operations().size(), 1);

    operation->finish();
    // The repeated call must announce nothing, so notices stays at 1.
    operation->finish();
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(queue.operations().isEmpty());
}

TEST(Operations, OneCancelledBeforeItStartsLeavesTheQueueWithoutRunning)
{
    OperationQueue queue;
    const auto operation = std::make_shared<LingeringOperation>();
    operation->cancel();
    queue.addOperation(operation);

    Completion end;
    operation->whenFinished([&] { end.complete(); });
    end.wait();
    // Polled, because the finish notice may come before the queue has dropped the operation.
    EXPECT_TRUE(waitUntil([&] { return queue.operations().isEmpty(); }));
    EXPECT_FALSE(operation->started.isComplete());
}

} // namespace
} // namespace kestrune
