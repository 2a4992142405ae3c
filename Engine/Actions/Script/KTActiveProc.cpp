/*
 * Turns a runner's pause and an action's stop into hooks that the script calls as it runs. The
 * `active` hook serves events, then blocks in waitWhilePaused on a fresh Completion until wake
 * completes it, and the state is tested again after each wakening.
 */
#include "Engine/Actions/Script/KTActiveProc.h"

#include "Engine/Actions/KTAction.h"
#include "Platform/System/Completion.h"
#include "Platform/System/MainThread.h"

#include <QCoreApplication>

namespace kestrune {

namespace {

void serveEvents()
{
    if (MainThread::isCurrent())
        QCoreApplication::processEvents();
}

} // namespace

std::shared_ptr<KTActiveProc> KTActiveProc::create(const KTAction& action)
{
    auto proc = std::make_shared<KTActiveProc>();
    proc->m_runner = action.runner();
    // Holds the proc weakly, since the proc itself owns this subscription.
    proc->m_stopSubscription = action.whenStopped([weak = proc->weak_from_this()] {
        if (const auto self = weak.lock()) {
            // Set before the wakening, or the waiting script could look again and still find
            // itself merely paused.
            self->m_wasStopped = true;
            self->wake();
        }
    });
    return proc;
}

ScriptHooks KTActiveProc::hooks(bool abandonsSends)
{
    ScriptHooks hooks;
    hooks.active = [self = shared_from_this()]() -> qint64 {
        serveEvents();
        self->waitWhilePaused();
        return self->m_wasStopped ? qint64(ScriptErrorNumber::UserCancelled) : 0;
    };
    if (abandonsSends) {
        hooks.shouldAbandonSend = [self = shared_from_this()]() -> bool {
            serveEvents();
            return self->m_wasStopped;
        };
    }
    return hooks;
}

void KTActiveProc::wake()
{
    // Taken out under the lock, so that no two calls complete the same wakening.
    std::unique_lock lock(m_mutex);
    const auto wakening = std::exchange(m_wakening, nullptr);
    lock.unlock();
    if (wakening)
        wakening->complete();
}

bool KTActiveProc::shouldWait() const
{
    return m_runner && m_runner->isRunPaused() && !m_wasStopped;
}

void KTActiveProc::waitWhilePaused()
{
    while (shouldWait()) {
        const auto wakening = std::make_shared<Completion>();
        {
            const std::lock_guard lock(m_mutex);
            m_wakening = wakening;
        }
        // The run may have gone on just before there was anything to wake.
        if (shouldWait())
            wakening->wait();
    }
}

} // namespace kestrune
