#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

class QEventLoop;

namespace kestrune {

/// Something that happens once, for which any thread can wait. The main thread goes on serving events while it waits.
class Completion {
public:
    /// From any thread. The waiter may destroy the completion as soon as it wakes.
    void complete();
    bool isComplete() const;

    /// False when the time, as the `Clock` counts it, ran out first.
    bool wait(std::optional<std::chrono::milliseconds> timeout = {});

private:
    void wakeWaiters();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<QEventLoop*> m_loops;
    bool m_isComplete = false;
};

} // namespace kestrune
