/*
 * Reads the system's time and zone, and makes delayed calls with single-shot timers that live on
 * the main thread. The timer and the subscription share the state of a delayed call. The timer is
 * created, fired and discarded on the main thread, while ending the subscription first sets a flag
 * on whatever thread that happens.
 */
#include "Platform/System/Clock.h"

#include "Platform/Objects/Exception.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/Replaceable.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace kestrune {
namespace {

Replaceable<std::shared_ptr<Clock>>& currentClock()
{
    static auto& clock = *new Replaceable<std::shared_ptr<Clock>>(std::make_shared<Clock>());
    return clock;
}

void onMainThread(const std::function<void()>& work)
{
    if (MainThread::isCurrent())
        work();
    else
        MainThread::post(work);
}

/// Only the flag is touched by other threads.
struct DelayedCall {
    std::function<void()> work;
    std::atomic<bool> isCancelled = false;
    QPointer<QTimer> timer;

    /// Not `deleteLater`, which in a program that never enters `exec` would pile up and slow every event down.
    void discard()
    {
        work = nullptr;
        delete timer.data();
    }

    void make()
    {
        // Called from the timer's own signal, so its end has to wait.
        std::exchange(timer, nullptr)->deleteLater();
        // Moved out of the member first, so that work which ends its own subscription does not
        // destroy the function while it runs.
        if (const auto due = std::exchange(work, nullptr); !isCancelled)
            logExceptions(due);
    }
};

} // namespace

std::shared_ptr<Clock> Clock::current()
{
    return currentClock().get();
}

Subscription Clock::replace(std::shared_ptr<Clock> clock)
{
    return currentClock().replace(std::move(clock));
}

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

QTimeZone Clock::timeZone() const
{
    return QTimeZone::systemTimeZone();
}

Subscription Clock::callAfter(std::chrono::milliseconds delay, std::function<void()> work)
{
    const auto call = std::make_shared<DelayedCall>();
    call->work = std::move(work);

    onMainThread([call, delay] {
        // The subscription may have ended on another thread before this posted step ran.
        if (call->isCancelled)
            return;
        call->timer = new QTimer(QCoreApplication::instance());
        call->timer->setTimerType(Qt::PreciseTimer);
        call->timer->setSingleShot(true);
        call->timer->callOnTimeout([call] { call->make(); });
        using std::chrono::milliseconds;
        // A delay of -5 ms becomes 0, and one above 2147483647 ms is cut to that.
        call->timer->start(std::clamp(delay, milliseconds(0), milliseconds(std::numeric_limits<int>::max())));
    });

    return Subscription([call] {
        // Set at once, since the timer may still fire before a posted discard is served.
        call->isCancelled = true;
        onMainThread([call] { call->discard(); });
    });
}

} // namespace kestrune
