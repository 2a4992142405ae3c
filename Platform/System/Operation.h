#pragma once

#include "Platform/Objects/Object.h"

#include <mutex>
#include <vector>

namespace kestrune {

/// One piece of work for an `OperationQueue`. It goes from waiting through executing to finished and never back; one
/// that is cancelled while it waits finishes without executing.
///
/// Held by `std::shared_ptr`. Safe on any thread; no lock is held while a handler or the work runs.
class Operation : public Object {
public:
    bool isExecuting() const { return m_state == State::Executing; }
    bool isFinished() const { return m_state == State::Finished; }
    bool isCancelled() const { return m_isCancelled; }

    /// Whether the operation stays executing after `main` has returned, until it calls `finish`.
    virtual bool isConcurrent() const { return false; }

    /// Does the work on this thread. Only the first call counts.
    void start();
    /// Marks the operation. Work that has begun ends early only if it looks at the mark.
    virtual void cancel();

    /// Calls the handler once, on the thread that finishes the operation, or at once when it has finished. Handlers
    /// are called in the order in which they were given.
    void whenFinished(std::function<void()> handler);

protected:
    /// The work. An exception that escapes is logged and finishes the operation.
    virtual void main() = 0;
    /// Only the first call counts.
    void finish();

private:
    enum class State { Waiting, Executing, Finished };

    std::atomic<State> m_state = State::Waiting;
    std::atomic<bool> m_isCancelled = false;
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_finishHandlers;
};

} // namespace kestrune
