/*
 * Answers each date selector with a range of moments or a comparison with a day in the clock's
 * time zone. `evaluate` tries the two tables in turn, then the three selectors that need two
 * dates. The tables differ in the side they test: counted periods take the date from the left,
 * recent ones from the right. Their ranges are half-open, so a moment at the very end is outside.
 */
#include "Platform/Predicates/DateComparisons.h"

#include "Platform/Predicates/GregorianCalendar.h"
#include "Platform/System/Clock.h"

#include <algorithm>

namespace kestrune::DateComparisons {
namespace {

using enum CalendarUnit;

constexpr std::pair<const char*, CalendarUnit> countedPeriods[] = {
    { withinLastDays, Day },
    { withinLastWeeks, Week },
    { withinLastMonths, Month },
    { withinLastYears, Year },
};

/// The present day, week or month, with a number of whole ones before it.
struct RecentPeriod {
    const char* selector;
    QDateTime (GregorianCalendar::*startOf)(const QDateTime&) const;
    CalendarUnit unit;
    int earlierUnits;
};

constexpr RecentPeriod recentPeriods[] = {
    { isToday, &GregorianCalendar::startOfDay, Day, 0 },
    { isSinceYesterday, &GregorianCalendar::startOfDay, Day, 1 },
    { isThisWeek, &GregorianCalendar::startOfWeek, Week, 0 },
    { isWithinLast2Weeks, &GregorianCalendar::startOfWeek, Week, 1 },
    { isThisMonth, &GregorianCalendar::startOfMonth, Month, 0 },
    { isWithinLast2Months, &GregorianCalendar::startOfMonth, Month, 2 },
};

bool liesIn(const Value& date, const QDateTime& start, const QDateTime& end)
{
    return date.isDate() && date.toDate() >= start && date.toDate() < end;
}

} // namespace

bool evaluate(const QString& selector, const Value& left, const Value& right)
{
    // One date is enough at this point, because the other side may be a count or may go unused.
    if (!left.isDate() && !right.isDate())
        return false;
    const GregorianCalendar calendar = GregorianCalendar::current();
    const QDateTime now = Clock::current()->now();

    for (const auto& [name, unit] : countedPeriods) {
        if (selector == QLatin1String(name)) {
            // The lowest qint64 has no positive counterpart, so it is raised by one before the
            // count is negated.
            const qint64 count = std::max(right.toInteger(), -std::numeric_limits<qint64>::max());
            return liesIn(left, calendar.startOfDayAfter(now, -count, unit), now);
        }
    }
    for (const auto& [name, startOf, unit, earlierUnits] : recentPeriods) {
        if (selector == QLatin1String(name)) {
            // On 15 March, "isWithinLast2Months:" starts from 1 March and reaches from 1 January
            // up to, but not including, 1 April.
            const QDateTime start = (calendar.*startOf)(now);
            return liesIn(
                right, calendar.startOfDayAfter(start, -earlierUnits, unit), calendar.startOfDayAfter(start, 1, unit));
        }
    }

    // From here on both sides must be dates. An unknown selector falls through to false at the
    // end.
    if (!left.isDate() || !right.isDate())
        return false;
    if (selector == isSpecificDay)
        return calendar.dayOf(left.toDate()) == calendar.dayOf(right.toDate());
    if (selector == isBefore)
        return left.toDate() < calendar.startOfDay(right.toDate());
    return selector == isAfter && left.toDate() > calendar.startOfFollowingDay(right.toDate());
}

} // namespace kestrune::DateComparisons
