#pragma once

#include "Platform/Objects/Subscription.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <memory>

namespace kestrune {

/// The time, the time zone and delayed calls. This class is the real clock; a test puts another in its place.
class Clock {
public:
    virtual ~Clock() = default;

    static std::shared_ptr<Clock> current();
    static Subscription replace(std::shared_ptr<Clock> clock);

    /// In `timeZone`.
    virtual QDateTime now() const;
    virtual QTimeZone timeZone() const;

    /// Does the work on the main thread after the delay, unless the subscription has ended. From any thread.
    virtual Subscription callAfter(std::chrono::milliseconds delay, std::function<void()> work);
};

} // namespace kestrune
