#pragma once

#include "Platform/Objects/Value.h"

#include <vector>

namespace kestrune {

/// Seconds from the last request to the calls.
inline constexpr double kKTDelayedUpdateInterval = 5.0;

/// One pending call. Two are the same when they have the same updater, the same selector and the same argument.
struct KTDelayedUpdaterInfo {
    std::shared_ptr<const void> updater;
    /// Names the call among those of its updater.
    QString selector;
    Value argument;
    std::function<void(const Value& argument)> call;

    bool operator==(const KTDelayedUpdaterInfo& other) const;
};

/// Gathers writes that can wait. Equal requests become one call, which is made five seconds after the last request
/// of any kind, or when the process ends. Main thread only.
class KTDelayedUpdateManager {
public:
    static KTDelayedUpdateManager& sharedManager();
    /// For tests only: drops the pending calls without making them, as a new process would have none.
    static void resetSharedForTesting();

    /// The updater and the argument are held until the call is made.
    void addUpdater(std::shared_ptr<const void> updater, const QString& selector, const Value& object,
        std::function<void(const Value& object)> call);
    void removeUpdater(std::shared_ptr<const void> updater, const QString& selector, const Value& object);

    void startDelayedUpdate();
    void cancelDelayedUpdate();
    /// Makes the pending calls now. Requests that they make wait for the next time.
    void performDelayedUpdates();

private:
    KTDelayedUpdateManager();

    std::vector<KTDelayedUpdaterInfo> m_updaters;
    Subscription m_timer;
    Subscription m_suddenTerminationDisabled;
    Subscription m_applicationWillTerminate;
};

} // namespace kestrune
