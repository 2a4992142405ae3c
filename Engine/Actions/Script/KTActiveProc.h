#pragma once

#include "Platform/Objects/Subscription.h"
#include "Platform/Scripting/Script.h"

#include <atomic>

namespace kestrune {

class Completion;
class KTAction;
class KTActionRunner;

/// Lets a runner pause and cancel one execution of an action's script. On the main thread it also serves events, so
/// that the application stays alive while the script runs.
class KTActiveProc : public std::enable_shared_from_this<KTActiveProc> {
public:
    static std::shared_ptr<KTActiveProc> create(const KTAction& action);

    /// With `abandonsSends`, stopping also ends a request that an application is working on.
    ScriptHooks hooks(bool abandonsSends);
    /// Makes a paused script look at the runner again. From any thread.
    void wake();

private:
    bool shouldWait() const;
    void waitWhilePaused();

    std::shared_ptr<KTActionRunner> m_runner;
    /// Kept here because the action forgets that it was stopped as soon as the next run begins.
    std::atomic<bool> m_wasStopped = false;
    Subscription m_stopSubscription;
    std::mutex m_mutex;
    std::shared_ptr<Completion> m_wakening;
};

} // namespace kestrune
