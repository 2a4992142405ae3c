#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <libical/ical.h>

namespace kestrune {

/// A day or a time as a calendar file writes it: what a clock on the wall shows, and the zone in which that wall
/// stands. Events recur by the wall clock. It may refer to the file's tree, which must then outlive it.
class WallTime {
public:
    /// Invalid.
    WallTime() = default;
    /// The time that a property holds, or one in the property's zone. Invalid when the property is null.
    static WallTime of(icalproperty* property);
    static WallTime of(icalproperty* property, icaltimetype time);
    /// The first property of that kind.
    static WallTime of(icalcomponent* component, icalproperty_kind kind);

    bool isValid() const { return !icaltime_is_null_time(m_reading); }
    bool isWholeDay() const { return m_reading.is_date; }
    /// Without a zone.
    icaltimetype reading() const { return m_reading; }
    QDate day() const { return { m_reading.year, m_reading.month, m_reading.day }; }
    /// A day, or a time without a zone, is the user's.
    QDateTime instant() const;
    /// Whether the clock keeps one offset from Greenwich for ever, as its own does.
    bool hasFixedOffset() const { return !m_definedZone && m_zone.isValid() && !m_zone.hasTransitions(); }

    /// Another reading of the same clock.
    WallTime at(icaltimetype reading) const;
    WallTime plusDays(qint64 days) const;

private:
    icaltimetype m_reading = icaltime_null_time();
    QTimeZone m_zone;
    /// For a zone that only the file knows.
    icaltimezone* m_definedZone = nullptr;
};

/// The date's own reading, in whatever zone it is.
icaltimetype readingOf(const QDateTime& date);

} // namespace kestrune
