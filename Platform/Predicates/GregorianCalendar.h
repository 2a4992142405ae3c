#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace kestrune {

/// The numbers are stored. Any other is a unit of no length.
enum class CalendarUnit { Year = 4, Month = 8, Day = 16, Week = 256 };

/// Days, weeks, months and years in one time zone. Weeks begin on Sunday. Safe on any thread.
class GregorianCalendar {
public:
    explicit GregorianCalendar(const QTimeZone& zone) : m_zone(zone) { }
    /// In the clock's time zone.
    static GregorianCalendar current();

    QDate dayOf(const QDateTime& date) const;
    QDateTime startOfDay(const QDateTime& date) const;
    QDateTime startOfFollowingDay(const QDateTime& date) const;
    QDateTime startOfWeek(const QDateTime& date) const;
    QDateTime startOfMonth(const QDateTime& date) const;

    /// Keeps the time of day. A day that the month lacks runs over into the next: 31 March less a month is 3 March.
    QDateTime add(const QDateTime& date, qint64 count, CalendarUnit unit) const;
    /// The start of the day to which `add` leads.
    QDateTime startOfDayAfter(const QDateTime& date, qint64 count, CalendarUnit unit) const;
    /// Negative when `to` is the earlier.
    int wholeYearsBetween(const QDateTime& from, const QDateTime& to) const;

private:
    QTimeZone m_zone;
};

} // namespace kestrune
