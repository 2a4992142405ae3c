/*
 * Replaces criteria that depend on the present day with comparisons against fixed values. The
 * conversion first asks _getDatesForPredicate for two ends, which become a range or its
 * complement; kinds without two ends are compared with a single value, and durations with bounds
 * half a second to either side. Ranges include their start and not their end, so neighbouring days
 * meet without sharing a moment. The methods use the calendar and moment held by the instance,
 * whereas the free functions at the end ask for the current calendar at each call.
 */
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"

#include "Platform/System/Clock.h"

namespace kestrune {
namespace {

using Type = _KTPredicateType;
using enum PredicateOperator;

Predicate inside(const QString& keyPath, const Value& start, const Value& end)
{
    return Predicate::allOf(
        { Predicate::compare(keyPath, GreaterOrEqual, start), Predicate::compare(keyPath, Less, end) });
}

// The complement of inside, with the same ends: between 29.5 and 30.5, the value 29.5 counts as
// inside and 30.5 as outside.
Predicate outside(const QString& keyPath, const Value& start, const Value& end)
{
    return Predicate::anyOf(
        { Predicate::compare(keyPath, Less, start), Predicate::compare(keyPath, GreaterOrEqual, end) });
}

/// Durations are entered in whole seconds, and stand for all that round to them.
std::optional<Predicate> compareSeconds(const QString& keyPath, PredicateOperator type, double seconds)
{
    // For 30 seconds the bounds are 29.5 and 30.5, so Less means below 29.5, LessOrEqual below
    // 30.5 and Greater from 30.5 up. For 0 the lower bound is held at 0, as no duration is
    // negative.
    const double low = std::max(seconds - 0.5, 0.0);
    const double high = seconds + 0.5;
    switch (type) {
    case Less:
    case LessOrEqual:
        return Predicate::compare(keyPath, Less, type == Less ? low : high);
    case Greater:
    case GreaterOrEqual:
        return Predicate::compare(keyPath, GreaterOrEqual, type == Greater ? high : low);
    case Equal:
        return inside(keyPath, low, high);
    case NotEqual:
        return outside(keyPath, low, high);
    default:
        return {};
    }
}

} // namespace

_KTPredicateUtilities::_KTPredicateUtilities(GregorianCalendar calendar, QDateTime currentDate)
    : m_calendar(std::move(calendar))
    , m_currentDate(std::move(currentDate))
{
}

// The time is read once here, so a conversion that keeps to one instance cannot straddle midnight.
_KTPredicateUtilities _KTPredicateUtilities::predicateUtilities()
{
    return { GregorianCalendar::current(), Clock::current()->now() };
}

// Meant for the six kinds that carry a count and a unit, three of which count backwards. On the
// 10th, a count of 3 days gives midnight of the 7th for WithinLast and of the 13th for WithinNext.
QDateTime _KTPredicateUtilities::_getDateAtMidnightBeginningTheDayForPredicate(const Predicate& predicate) const
{
    const auto type = typeForPredicate(predicate);
    const bool isPast = type == Type::WithinLast || type == Type::NotWithinLast || type == Type::OnDayAgo;
    const qint64 count = countForPredicate(predicate);
    return m_calendar.startOfDayAfter(m_currentDate, isPast ? -count : count, calendarUnitForPredicate(predicate));
}

std::optional<_KTPredicateUtilities::Interval> _KTPredicateUtilities::_getDatesForPredicate(
    const Predicate& predicate) const
{
    const auto type = typeForPredicate(predicate);
    if (!type)
        return {};

    const auto dayOf = [&](const QDateTime& date) {
        return Interval { m_calendar.startOfDay(date), m_calendar.startOfFollowingDay(date) };
    };
    switch (*type) {
    case Type::Today:
        return dayOf(m_currentDate);
    case Type::ThisWeek: {
        const QDateTime start = m_calendar.startOfWeek(m_currentDate);
        // Counted from the start of the week and not from now, so that the end is the start of the
        // next week.
        return Interval { start, m_calendar.startOfDayAfter(start, 1, CalendarUnit::Week) };
    }
    case Type::OnDate:
        return dayOf(valueForPredicate(predicate).toDate());
    case Type::WithinNext:
    case Type::NotWithinNext:
        return Interval { m_calendar.startOfDay(m_currentDate),
            _getDateAtMidnightBeginningTheDayForPredicate(predicate) };
    // Today's midnight is the end that is left out: on the 10th, the last 3 days cover the 7th,
    // 8th and 9th.
    case Type::WithinLast:
    case Type::NotWithinLast:
        return Interval { _getDateAtMidnightBeginningTheDayForPredicate(predicate),
            m_calendar.startOfDay(m_currentDate) };
    case Type::OnDayFromNow:
    case Type::OnDayAgo:
        return dayOf(_getDateAtMidnightBeginningTheDayForPredicate(predicate));
    default:
        return {};
    }
}

std::optional<Predicate> _KTPredicateUtilities::convertPredicateToScriptingBridgeCompatiblePredicate(
    const Predicate& predicate) const
{
    // This test must come before keyPathForPredicate, which throws for a predicate of no known
    // kind.
    const auto type = typeForPredicate(predicate);
    if (!type)
        return {};

    const QString keyPath = keyPathForPredicate(predicate);
    if (const auto interval = _getDatesForPredicate(predicate)) {
        // The complement takes in today for NotWithinLast, because today begins exactly where that
        // interval ends.
        const bool isNegated = type == Type::NotWithinNext || type == Type::NotWithinLast;
        return (isNegated ? outside : inside)(keyPath, interval->start, interval->end);
    }
    switch (*type) {
    case Type::AfterDate:
        return Predicate::compare(
            keyPath, GreaterOrEqual, m_calendar.startOfDay(valueForPredicate(predicate).toDate()));
    case Type::BeforeDate:
        return Predicate::compare(keyPath, Less, m_calendar.startOfFollowingDay(valueForPredicate(predicate).toDate()));
    case Type::Bytes:
        // The operator is kept, and the stored count and unit give way to one number of bytes.
        return Predicate::compare(keyPath, predicate.asComparison()->type, byteCountForPredicate(predicate));
    case Type::Seconds:
        return compareSeconds(
            keyPath, predicate.asComparison()->type, static_cast<double>(countForPredicate(predicate)));
    // Number, Date and String are what is left, and their comparisons need no expansion.
    default:
        return predicate;
    }
}

QDateTime _KTMidnightOfDate(const QDateTime& date)
{
    return GregorianCalendar::current().startOfDay(date);
}

QDateTime _KTMidnightFollowingDate(const QDateTime& date)
{
    return GregorianCalendar::current().startOfFollowingDay(date);
}

QDateTime _KTDateByAddingDays(const QDateTime& date, qint64 days)
{
    return GregorianCalendar::current().add(date, days, CalendarUnit::Day);
}

QDateTime _KTDateByAddingYears(const QDateTime& date, qint64 years)
{
    return GregorianCalendar::current().add(date, years, CalendarUnit::Year);
}

// For 15 May 1980 and a reference of 10 March 2024, 43 whole years have passed, which gives 15 May
// 2023. The result may therefore lie in the calendar year before the reference.
QDateTime _KTDateThisYear(const QDateTime& date, const QDateTime& reference)
{
    return _KTDateByAddingYears(date, GregorianCalendar::current().wholeYearsBetween(date, reference));
}

} // namespace kestrune
