#include "Platform/System/Completion.h"

#include "Platform/System/Clock.h"
#include "Platform/System/MainThread.h"

#include <QCoreApplication>

namespace kestrune {

void Completion::complete()
{
    // Waking happens under the lock, so that a waiter cannot destroy this object before the last use of it.
    const std::lock_guard lock(m_mutex);
    m_isComplete = true;
    m_changed.notify_all();
    if (m_mainThreadWaits > 0)
        MainThread::post([] {});
}

bool Completion::isComplete() const
{
    const std::lock_guard lock(m_mutex);
    return m_isComplete;
}

bool Completion::wait(std::optional<std::chrono::milliseconds> timeout)
{
    if (QCoreApplication::instance() && MainThread::isCurrent())
        return serveEvents(timeout);

    std::unique_lock lock(m_mutex);
    const auto hasCompleted = [this] { return m_isComplete; };
    if (timeout)
        return m_changed.wait_for(lock, *timeout, hasCompleted);
    m_changed.wait(lock, hasCompleted);
    return true;
}

bool Completion::serveEvents(std::optional<std::chrono::milliseconds> timeout)
{
    bool hasTimedOut = false;
    const Subscription timer
        = timeout ? Clock::current()->callAfter(*timeout, [&] { hasTimedOut = true; }) : Subscription();

    // Not a QEventLoop, which would give up as soon as the application is asked to quit.
    std::unique_lock lock(m_mutex);
    ++m_mainThreadWaits;
    while (!m_isComplete && !hasTimedOut) {
        lock.unlock();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        lock.lock();
    }
    --m_mainThreadWaits;
    return m_isComplete;
}

} // namespace kestrune
