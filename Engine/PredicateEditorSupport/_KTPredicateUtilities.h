#pragma once

#include "Platform/Predicates/GregorianCalendar.h"
#include "Platform/Predicates/Predicate.h"
#include "Platform/Stores/ContactSearchElement.h"

namespace kestrune {

/// The kinds of criterion. The numbers are stored.
enum class _KTPredicateType {
    Today = 1,
    ThisWeek = 2,
    OnDate = 3,
    AfterDate = 4,
    BeforeDate = 5,
    WithinNext = 6,
    WithinLast = 7,
    NotWithinNext = 8,
    NotWithinLast = 9,
    OnDayFromNow = 10,
    OnDayAgo = 11,
    Number = 12,
    Date = 13,
    String = 14,
    Bytes = 15,
    Seconds = 16,
};

/// The numbers are stored. Any other counts bytes.
enum class _KTByteUnit { Kilobytes = 1, Megabytes = 2, Gigabytes = 3 };

/// Builds, reads and expands stored predicates.
///
/// "Within the last 3 days" must be measured from the day of the run, so it is stored as a comparison with a dictionary
/// that names the kind of criterion and its parameters. That is never evaluated, but expanded first. An instance holds
/// the moment from which one conversion measures. Safe on any thread.
class _KTPredicateUtilities {
public:
    /// The start is included and the end is not.
    struct Interval {
        QDateTime start;
        QDateTime end;
    };

    _KTPredicateUtilities(GregorianCalendar calendar, QDateTime currentDate);
    /// With the current calendar and date.
    static _KTPredicateUtilities predicateUtilities();

    const GregorianCalendar& calendar() const { return m_calendar; }
    const QDateTime& currentDate() const { return m_currentDate; }

    static Predicate isTodayPredicateWithKeyPath(const QString& keyPath);
    static Predicate isThisWeekPredicateWithKeyPath(const QString& keyPath);
    static Predicate predicateWithKeyPathIsOnDate(const QString& keyPath, const QDateTime& date);
    static Predicate predicateWithKeyPathIsAfterDate(const QString& keyPath, const QDateTime& date);
    static Predicate predicateWithKeyPathIsBeforeDate(const QString& keyPath, const QDateTime& date);
    static Predicate predicateWithKeyPathIsWithinCount(
        const QString& keyPath, qint64 count, CalendarUnit unit, bool isForPastDate);
    static Predicate predicateWithKeyPathIsNotWithinCount(
        const QString& keyPath, qint64 count, CalendarUnit unit, bool isForPastDate);
    static Predicate predicateWithKeyPathIsOnDayOffsetByCount(
        const QString& keyPath, qint64 count, CalendarUnit unit, bool isForPastDate);
    /// These three answer nothing for an operator that does not suit the value.
    static std::optional<Predicate> predicateWithKeyPath(
        const QString& keyPath, PredicateOperator type, const Value& value);
    static std::optional<Predicate> predicateForTimeIntervalWithKeyPath(
        const QString& keyPath, PredicateOperator type, qint64 seconds);
    static std::optional<Predicate> predicateForBytesWithKeyPath(
        const QString& keyPath, PredicateOperator type, qint64 count, _KTByteUnit unit);

    /// Nothing for a predicate of no known kind. A stored kind that contradicts the shape is a programming error.
    static std::optional<_KTPredicateType> typeForPredicate(const Predicate& predicate);
    /// These throw a `GenericException` for a predicate of no known kind.
    static QString keyPathForPredicate(const Predicate& predicate);
    static Value valueForPredicate(const Predicate& predicate);
    static qint64 countForPredicate(const Predicate& predicate);
    static CalendarUnit calendarUnitForPredicate(const Predicate& predicate);
    static _KTByteUnit byteUnitForPredicate(const Predicate& predicate);
    static qint64 byteCountForPredicate(const Predicate& predicate);

    /// The days that a criterion speaks of; nothing for the kinds that have no two ends. "The last 3 days" are those
    /// before today, and "the next 3 days" begin with today.
    std::optional<Interval> _getDatesForPredicate(const Predicate& predicate) const;
    /// A predicate that can be evaluated, or nothing for one of no known kind. "After" and "before" include the day.
    std::optional<Predicate> convertPredicateToScriptingBridgeCompatiblePredicate(const Predicate& predicate) const;
    /// For a property of people, of whose dates only the month and the day count. Nothing for a duration.
    std::optional<ContactSearchElement> convertPredicateToYearlessSearchElement(
        const Predicate& predicate, const QString& property, const QString& label = {}, const QString& key = {}) const;
    /// Texts are compared without regard to case, whatever the comparison's options.
    static std::optional<ContactComparison> searchComparisonForPredicate(const Comparison& comparison);

private:
    static std::optional<_KTPredicateType> _typeByInspectionForPredicate(const Predicate& predicate);
    QDateTime _getDateAtMidnightBeginningTheDayForPredicate(const Predicate& predicate) const;

    GregorianCalendar m_calendar;
    QDateTime m_currentDate;
};

// In the current calendar.

QDateTime _KTMidnightOfDate(const QDateTime& date);
QDateTime _KTMidnightFollowingDate(const QDateTime& date);
QDateTime _KTDateByAddingDays(const QDateTime& date, qint64 days);
QDateTime _KTDateByAddingYears(const QDateTime& date, qint64 years);
/// The date, moved by the whole years that lie between it and the reference.
QDateTime _KTDateThisYear(const QDateTime& date, const QDateTime& reference);

} // namespace kestrune
