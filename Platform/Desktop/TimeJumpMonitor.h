#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kestrune {

/// Calls its handler when the system's time is set and when the machine wakes up. Timers count neither, so whoever
/// waits for a date must then count again. Main thread only.
class TimeJumpMonitor {
public:
    explicit TimeJumpMonitor(std::function<void()> handler);
    TimeJumpMonitor(const TimeJumpMonitor&) = delete;
    TimeJumpMonitor& operator=(const TimeJumpMonitor&) = delete;
    ~TimeJumpMonitor();

private:
    void arm() const;

    const int m_timer;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace kestrune
