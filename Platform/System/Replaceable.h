#pragma once

#include "Platform/Objects/Subscription.h"

#include <mutex>
#include <utility>

namespace kestrune {

/// A process-wide service that a host, the views library or a test can put another in place of. Safe on any thread.
template <class T> class Replaceable {
public:
    explicit Replaceable(T initial = {}) : m_current(std::move(initial)) { }

    T get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_current;
    }

    /// The earlier service comes back when the subscription ends.
    Subscription replace(T replacement)
    {
        return Subscription([this, previous = exchange(std::move(replacement))] { exchange(previous); });
    }

private:
    T exchange(T replacement)
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_current, std::move(replacement));
    }

    mutable std::mutex m_mutex;
    T m_current;
};

} // namespace kestrune
