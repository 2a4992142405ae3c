/*
 * Collects deferred calls in a list and runs them together from a timer that restarts with each
 * request. While calls are pending it also holds a subscription that disables sudden termination,
 * so that the process can still make them at exit. The timer and the termination notification both
 * lead to performDelayedUpdates, which empties the list first.
 */
#include "Engine/Core/KTDelayedUpdateManager.h"

#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Termination.h"

namespace kestrune {

bool KTDelayedUpdaterInfo::operator==(const KTDelayedUpdaterInfo& other) const
{
    // The function itself takes no part in the comparison, so equal requests are expected to do
    // the same work.
    return updater == other.updater && selector == other.selector && argument.isIdenticalTo(other.argument);
}

KTDelayedUpdateManager::KTDelayedUpdateManager()
    : m_applicationWillTerminate(NotificationCenter::observe(
        ApplicationWillTerminateNotification, [this](const Notification&) { performDelayedUpdates(); }))
{
}

KTDelayedUpdateManager& KTDelayedUpdateManager::sharedManager()
{
    // Allocated once and never deleted, so it outlives the destruction of static objects.
    static auto& manager = *new KTDelayedUpdateManager;
    return manager;
}

void KTDelayedUpdateManager::resetSharedForTesting()
{
    KTDelayedUpdateManager& manager = sharedManager();
    manager.m_updaters.clear();
    manager.m_timer = {};
    manager.m_suddenTerminationDisabled = {};
}

void KTDelayedUpdateManager::addUpdater(std::shared_ptr<const void> updater, const QString& selector,
    const Value& object, std::function<void(const Value& object)> call)
{
    if (m_updaters.empty())
        m_suddenTerminationDisabled = Termination::disableSuddenTermination();
    KTDelayedUpdaterInfo info { std::move(updater), selector, object, std::move(call) };
    // A repeated request keeps its old place and its first function, yet still restarts the timer
    // below: requests at 0 and 3 seconds lead to calls at 8.
    if (std::ranges::find(m_updaters, info) == m_updaters.end())
        m_updaters.push_back(std::move(info));
    startDelayedUpdate();
}

void KTDelayedUpdateManager::removeUpdater(
    std::shared_ptr<const void> updater, const QString& selector, const Value& object)
{
    // No function is needed to find the entry, because equality ignores it.
    std::erase(m_updaters, KTDelayedUpdaterInfo { std::move(updater), selector, object });
    if (m_updaters.empty()) {
        cancelDelayedUpdate();
        m_suddenTerminationDisabled.cancel();
    }
}

void KTDelayedUpdateManager::startDelayedUpdate()
{
    constexpr std::chrono::milliseconds delay(static_cast<int>(kKTDelayedUpdateInterval * 1000));
    m_timer = Clock::current()->callAfter(delay, [this] { performDelayedUpdates(); });
}

void KTDelayedUpdateManager::cancelDelayedUpdate()
{
    m_timer.cancel();
}

void KTDelayedUpdateManager::performDelayedUpdates()
{
    // Moved to a local so that it lasts until the calls are done. A request made by one of them
    // finds the list empty and takes a new subscription, which this one does not disturb.
    const Subscription suddenTerminationDisabled = std::move(m_suddenTerminationDisabled);
    // One write that fails must not cost the others theirs.
    for (const KTDelayedUpdaterInfo& info : std::exchange(m_updaters, {}))
        logExceptions([&] { info.call(info.argument); });
}

} // namespace kestrune
