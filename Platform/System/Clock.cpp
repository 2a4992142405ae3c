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

    void discard()
    {
        work = nullptr;
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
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
        if (call->isCancelled)
            return;
        call->timer = new QTimer(QCoreApplication::instance());
        call->timer->setTimerType(Qt::PreciseTimer);
        call->timer->callOnTimeout([call] {
            const auto work = std::move(call->work);
            call->discard();
            if (!call->isCancelled)
                logExceptions(work);
        });
        using std::chrono::milliseconds;
        call->timer->start(std::clamp(delay, milliseconds(0), milliseconds(std::numeric_limits<int>::max())));
    });

    return Subscription([call] {
        call->isCancelled = true;
        onMainThread([call] { call->discard(); });
    });
}

} // namespace kestrune
