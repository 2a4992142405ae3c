/*
 * Keeps one process-wide table of handlers by notification name and calls them when that name is
 * posted. Subscribing adds an entry under a running number, and the returned subscription switches
 * the entry off and removes it. Posting copies the entries under the lock and calls them after
 * releasing it.
 */
#include "Platform/Objects/NotificationCenter.h"

#include "Platform/System/MainThread.h"

#include <map>
#include <mutex>

namespace kestrune {
namespace {

struct Observer {
    NotificationCenter::Handler handler;
    Delivery delivery;
    std::atomic<bool> isActive = true;
};

struct Observers {
    std::mutex mutex;
    // For each name, by the time of subscribing.
    std::map<QString, std::map<quint64, std::shared_ptr<Observer>>> byName;
    quint64 nextNumber = 0;
};

Observers& observers()
{
    // Never destroyed, so subscriptions that end during static destruction still find it.
    static auto& observers = *new Observers;
    return observers;
}

void deliver(const std::shared_ptr<Observer>& observer, const Notification& notification)
{
    // A queued call passes through here again, so the flag is checked when it runs.
    if (observer->delivery == Delivery::MainThread && !MainThread::isCurrent())
        MainThread::post([=] { deliver(observer, notification); });
    else if (observer->isActive)
        observer->handler(notification);
}

} // namespace

Subscription NotificationCenter::observe(const QString& name, Handler handler, Delivery delivery)
{
    const std::shared_ptr<Observer> observer(new Observer { std::move(handler), delivery });
    const std::lock_guard lock(observers().mutex);
    const quint64 number = observers().nextNumber++;
    observers().byName[name].emplace(number, observer);

    return Subscription([name, number, observer] {
        // Switched off first, because a post may already be working through its own copy.
        observer->isActive = false;
        const std::lock_guard lock(observers().mutex);
        observers().byName[name].erase(number);
    });
}

void NotificationCenter::post(const QString& name, const Value& object, const Dictionary& details)
{
    std::unique_lock lock(observers().mutex);
    const auto found = observers().byName.find(name);
    if (found == observers().byName.end())
        return;
    // Copied so that handlers can subscribe, cancel or post without a deadlock.
    const auto recipients = found->second;
    lock.unlock();

    const Notification notification { name, object, details };
    for (const auto& [number, observer] : recipients)
        deliver(observer, notification);
}

} // namespace kestrune
