#pragma once

#include "Platform/System/ThreadSanitizer.h"

#include <utility>

// Work passes between our threads through Qt: the thread pool's queue, and the event queue of the main thread. Both
// order everything the sending thread did before the hand-off before everything the receiving thread does with the
// work, by locks inside Qt. Qt is not built with the thread sanitizer, so the sanitizer cannot see those locks, and
// reports each read of what the sender wrote as a race. `HandedOver` tells it of the hand-off, and without the
// sanitizer it is only the work.

namespace kestrune {

/// Work given to Qt to be done, or destroyed, on another thread. Each copy or move releases at its own address once it
/// is made, so the last one, the one Qt keeps, releases after everything the sender did. Calling and destroying
/// acquire at that address before they touch the work. The address is the object's own because the receiver must
/// find it without reading anything the sender wrote.
///
/// Made and moved on the sending thread; called or destroyed on the receiving one.
template <class Work> class HandedOver {
public:
    explicit HandedOver(Work work) : m_work(std::move(work)) { release(); }
    HandedOver(const HandedOver& other) : m_work(other.m_work) { release(); }
    HandedOver(HandedOver&& other) noexcept : m_work(std::move(other.m_work)) { release(); }
    HandedOver& operator=(const HandedOver&) = delete;
    HandedOver& operator=(HandedOver&&) = delete;
    // The work is destroyed after this body, and so after the acquire: work that Qt drops unrun dies in order too.
    ~HandedOver() { acquire(); }

    decltype(auto) operator()()
    {
        acquire();
        return m_work();
    }

private:
    void release() const
    {
#ifdef KESTRUNE_THREAD_SANITIZER
        __tsan_release(const_cast<HandedOver*>(this));
#endif
    }

    void acquire() const
    {
#ifdef KESTRUNE_THREAD_SANITIZER
        __tsan_acquire(const_cast<HandedOver*>(this));
#endif
    }

    Work m_work;
};

} // namespace kestrune
