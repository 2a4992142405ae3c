/*
 * Puts a clock in place of the process's own whose time moves only through advance. Delayed calls
 * wait in a map sorted by due time, and advanceTo runs those that fall due on the caller's thread,
 * outside the lock, so that they can use the clock themselves.
 */
#include "Tests/Support/ManualClock.h"

#include <map>
#include <mutex>

namespace kestrune {

class ManualClock::Source : public Clock, public std::enable_shared_from_this<Source> {
public:
    explicit Source(const QDateTime& now) : m_now(now) { }

    QDateTime now() const override
    {
        const std::lock_guard lock(m_mutex);
        return m_now;
    }

    QTimeZone timeZone() const override { return now().timeZone(); }

    Subscription callAfter(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        const std::lock_guard lock(m_mutex);
        // A negative delay counts as none. The number keeps calls due at the same moment apart,
        // and in the order they were asked for.
        const std::pair place(m_now.addMSecs(std::max<qint64>(delay.count(), 0)), m_nextNumber++);
        m_calls.emplace(place, std::move(work));
        return Subscription([self = shared_from_this(), place] {
            std::unique_lock lock(self->m_mutex);
            // A call that has already run is no longer found, and nothing happens. One that is
            // found is destroyed after the unlocking, as what it captured may use this clock when
            // it goes.
            const auto removed = self->m_calls.extract(place);
            lock.unlock();
        });
    }

    void advanceTo(const QDateTime& time)
    {
        std::unique_lock lock(m_mutex);
        // The first call is looked up anew each time: when advancing by 10 s, a call at 4 s that
        // asks for another 5 s later has that one run too, at 9 s.
        while (!m_calls.empty() && m_calls.begin()->first.first <= time) {
            auto call = m_calls.extract(m_calls.begin());
            m_now = call.key().first;
            lock.unlock();
            // The function is moved out and destroyed within this statement, so its captures are
            // gone before the lock is taken again.
            std::exchange(call.mapped(), nullptr)();
            lock.lock();
        }
        m_now = time;
    }

    qsizetype pendingCalls() const
    {
        const std::lock_guard lock(m_mutex);
        return std::ssize(m_calls);
    }

private:
    mutable std::mutex m_mutex;
    QDateTime m_now;
    std::map<std::pair<QDateTime, int>, std::function<void()>> m_calls;
    int m_nextNumber = 0;
};

ManualClock::ManualClock(const QDateTime& now)
    : m_source(std::make_shared<Source>(now))
    , m_replacement(Clock::replace(m_source))
{
}

void ManualClock::advance(std::chrono::milliseconds duration)
{
    m_source->advanceTo(m_source->now().addMSecs(duration.count()));
}

qsizetype ManualClock::pendingCalls() const
{
    return m_source->pendingCalls();
}

} // namespace kestrune
