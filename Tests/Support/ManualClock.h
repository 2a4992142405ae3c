#pragma once

#include "Platform/System/Clock.h"

namespace kestrune {

/// While it lives, time stands still until the test moves it.
class ManualClock {
public:
    /// The time zone is that of the date.
    explicit ManualClock(const QDateTime& now = QDateTime({ 2014, 5, 14 }, { 12, 0 }, Qt::UTC));

    /// Makes the delayed calls that fall due, in order. On the main thread.
    void advance(std::chrono::milliseconds duration);
    qsizetype pendingCalls() const;

private:
    class Source;

    std::shared_ptr<Source> m_source;
    Subscription m_replacement;
};

} // namespace kestrune
