/*
 * Carries an operation to its finish and then calls its handlers, with an atomic exchange in
 * `start` that lets only one caller run `main`.
 */
#include "Platform/System/Operation.h"

#include "Platform/Objects/Exception.h"

namespace kestrune {

void Operation::start()
{
    if (isCancelled() && !isExecuting()) {
        finish();
        return;
    }
    State expected = State::Waiting;
    if (!m_state.compare_exchange_strong(expected, State::Executing))
        return;

    const bool didReturn = logExceptions([this] { main(); });
    // An exception finishes a concurrent operation too, since `main` may not have got as far as
    // arranging for `finish`.
    if (!didReturn || !isConcurrent())
        finish();
}

void Operation::cancel()
{
    m_isCancelled = true;
}

void Operation::whenFinished(std::function<void()> handler)
{
    {
        const std::lock_guard lock(m_mutex);
        // Asked under the lock with which `finish` takes the handlers away; otherwise one added
        // just after that would never be called.
        if (!isFinished()) {
            m_finishHandlers.push_back(std::move(handler));
            return;
        }
    }
    handler();
}

void Operation::finish()
{
    // A handler may let go of the last reference.
    const auto keepAlive = shared_from_this();
    std::vector<std::function<void()>> handlers;
    {
        const std::lock_guard lock(m_mutex);
        m_state = State::Finished;
        handlers.swap(m_finishHandlers);
    }
    for (const auto& handler : handlers)
        logExceptions(handler);
}

} // namespace kestrune
