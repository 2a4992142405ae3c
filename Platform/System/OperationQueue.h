#pragma once

#include <QList>

#include <memory>

namespace kestrune {

class Operation;

/// Starts each operation at once on a thread of its own, and holds it until it has finished. The threads are shared
/// by all queues and used again. Operations go on when their queue is destroyed.
///
/// Safe on any thread.
class OperationQueue {
public:
    OperationQueue();

    void addOperation(const std::shared_ptr<Operation>& operation);
    /// Those that have not finished, oldest first.
    QList<std::shared_ptr<Operation>> operations() const;
    void cancelAllOperations();

private:
    struct Members;
    std::shared_ptr<Members> m_members;
};

} // namespace kestrune
