#include "Platform/System/OperationQueue.h"

#include "Platform/System/HandedOver.h"
#include "Platform/System/Operation.h"

#include <QThreadPool>

namespace kestrune {
namespace {

QThreadPool& threads()
{
    // Never destroyed, so that the end of the process does not wait for work that ignores its cancellation. Without a
    // limit, because an operation may wait for another.
    static QThreadPool* const pool = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(std::numeric_limits<int>::max());
        return created;
    }();
    return *pool;
}

} // namespace

struct OperationQueue::Members {
    std::mutex mutex;
    QList<std::shared_ptr<Operation>> operations;
};

OperationQueue::OperationQueue() : m_members(std::make_shared<Members>()) { }

void OperationQueue::addOperation(const std::shared_ptr<Operation>& operation)
{
    {
        const std::lock_guard lock(m_members->mutex);
        m_members->operations.append(operation);
    }
    operation->whenFinished([members = m_members, finished = operation.get()] {
        const std::lock_guard lock(members->mutex);
        members->operations.removeIf([finished](const auto& member) { return member.get() == finished; });
    });
    threads().start(HandedOver([operation] { operation->start(); }));
}

QList<std::shared_ptr<Operation>> OperationQueue::operations() const
{
    const std::lock_guard lock(m_members->mutex);
    // A list of its own. One that shared the queue's elements would let the thread that came to hold the last reference
    // change them in place after a relaxed read of the count, which orders nothing against the other thread's reads.
    return { m_members->operations.cbegin(), m_members->operations.cend() };
}

void OperationQueue::cancelAllOperations()
{
    for (const auto& operation : operations())
        operation->cancel();
}

} // namespace kestrune
