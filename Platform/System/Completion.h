#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace kestrune {

/// Something that happens once, for which any thread can wait. The main thread goes on serving events while it waits.
class Completion {
public:
    /// From any thread. The waiter may destroy the completion as soon as it wakes.
    void complete();
    bool isComplete() const;

    /// False when the time ran out first. On the main thread it is the `Clock` that counts it.
    bool wait(std::optional<std::chrono::milliseconds> timeout = {});

private:
    bool serveEvents(std::optional<std::chrono::milliseconds> timeout);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_mainThreadWaits = 0;
    bool m_isComplete = false;
};

} // namespace kestrune
