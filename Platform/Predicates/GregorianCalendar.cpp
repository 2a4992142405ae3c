/*
 * Does calendar arithmetic on local days and turns the result back into a moment. To shift a date,
 * its day in the zone is found, `moved` shifts that day, and the time of day or the start of the
 * day is put on afterwards. No day is taken as 24 hours, so one on which the clocks change still
 * counts as one.
 */
#include "Platform/Predicates/GregorianCalendar.h"

#include "Platform/System/Clock.h"

#include <algorithm>

namespace kestrune {
namespace {

QDate moved(QDate day, qint64 count, CalendarUnit unit)
{
    // Counts come from files. This many years are still within the range of a date.
    constexpr qint64 limit = 10'000'000;
    const int steps = static_cast<int>(std::clamp(count, -limit, limit));
    // Months and years are added to the first of the month, which no month lacks, so Qt has no day
    // to cut back. 31 March less a month is 1 February plus 30 days: 3 March, or 2 March in a leap
    // year.
    const QDate firstOfMonth = day.addDays(1 - day.day());
    switch (unit) {
    case CalendarUnit::Day:
        return day.addDays(steps);
    case CalendarUnit::Week:
        return day.addDays(7 * qint64(steps));
    case CalendarUnit::Month:
        return firstOfMonth.addMonths(steps).addDays(day.day() - 1);
    case CalendarUnit::Year:
        return firstOfMonth.addYears(steps).addDays(day.day() - 1);
    }
    return day;
}

} // namespace

GregorianCalendar GregorianCalendar::current()
{
    return GregorianCalendar(Clock::current()->timeZone());
}

QDate GregorianCalendar::dayOf(const QDateTime& date) const
{
    return date.toTimeZone(m_zone).date();
}

QDateTime GregorianCalendar::startOfDay(const QDateTime& date) const
{
    return dayOf(date).startOfDay(m_zone);
}

QDateTime GregorianCalendar::startOfFollowingDay(const QDateTime& date) const
{
    return startOfDayAfter(date, 1, CalendarUnit::Day);
}

QDateTime GregorianCalendar::startOfWeek(const QDateTime& date) const
{
    // Qt numbers Monday 1 to Sunday 7, so the remainder is 0 on a Sunday, and a Wednesday goes
    // back 3 days.
    return startOfDayAfter(date, -(dayOf(date).dayOfWeek() % 7), CalendarUnit::Day);
}

QDateTime GregorianCalendar::startOfMonth(const QDateTime& date) const
{
    return startOfDayAfter(date, 1 - dayOf(date).day(), CalendarUnit::Day);
}

QDateTime GregorianCalendar::add(const QDateTime& date, qint64 count, CalendarUnit unit) const
{
    const QDateTime local = date.toTimeZone(m_zone);
    const QDate day = moved(local.date(), count, unit);
    const QDateTime result(day, local.time(), m_zone);
    // The time does not exist on a day on which the clocks skip it.
    return result.isValid() ? result : day.startOfDay(m_zone).addMSecs(local.time().msecsSinceStartOfDay());
}

QDateTime GregorianCalendar::startOfDayAfter(const QDateTime& date, qint64 count, CalendarUnit unit) const
{
    return moved(dayOf(date), count, unit).startOfDay(m_zone);
}

int GregorianCalendar::wholeYearsBetween(const QDateTime& from, const QDateTime& to) const
{
    const int years = dayOf(to).year() - dayOf(from).year();
    // The difference of the year numbers is one too far until the anniversary is reached. From 10
    // June 2000 to 1 March 2024 it is 24, but 10 June 2024 is still to come, so the answer is 23.
    // The other way round, -24 becomes -23.
    const QDateTime anniversary = add(from, years, CalendarUnit::Year);
    if (years > 0 && anniversary > to)
        return years - 1;
    return years < 0 && anniversary < to ? years + 1 : years;
}

} // namespace kestrune
