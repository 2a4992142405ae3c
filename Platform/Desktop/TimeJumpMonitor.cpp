#include "Platform/Desktop/TimeJumpMonitor.h"

#include "Platform/Objects/Exception.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

namespace kestrune {

TimeJumpMonitor::TimeJumpMonitor(std::function<void()> handler)
    : m_timer(timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_timer < 0)
        return;
    arm();
    m_notifier = std::make_unique<QSocketNotifier>(m_timer, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this, handler = std::move(handler)] {
        arm();
        logExceptions(handler);
    });
}

TimeJumpMonitor::~TimeJumpMonitor()
{
    m_notifier.reset();
    if (m_timer >= 0)
        close(m_timer);
}

void TimeJumpMonitor::arm() const
{
    // The timer never goes off. It is there to be cancelled by a jump, which makes it readable until it is set again.
    itimerspec never {};
    never.it_value.tv_sec = std::numeric_limits<time_t>::max();
    timerfd_settime(m_timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr);
}

} // namespace kestrune
