/*
 * Turns filter criteria into comparisons that can be stored, and reads their kind and parameters
 * back. Strings, numbers and fixed dates are kept as plain constants, while relative dates,
 * durations and byte sizes put a dictionary on the right side that records the kind beside its
 * parameters. Reading first infers the kind from the shape of the comparison, then checks it
 * against the recorded one. The accessors go through that check before they touch a value and
 * throw when no kind is recognised, so callers with unfamiliar predicates should ask
 * typeForPredicate first.
 */
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/Format.h"

#include <algorithm>

// The building and reading of stored predicates.

namespace kestrune {
namespace {

using Type = _KTPredicateType;
using enum PredicateOperator;

// These keys, and the numbers of the kinds and units stored under them, are part of the stored
// form. Renaming a key or renumbering an enumerator makes predicates stored earlier unreadable or
// gives them another meaning.
constexpr char TypeKey[] = "predicateType";
constexpr char ValueKey[] = "value";
constexpr char CalendarUnitKey[] = "calendarUnit";
constexpr char ByteUnitKey[] = "byteUnit";

// What a kind needs beside its own number: nothing, a date as the value, or a number as the value
// with a calendar unit.
enum class Parameters { None, Date, CountAndUnit };

/// The selectors only mark the kinds.
constexpr struct DateKind {
    // Searched by type when building and by selector when inspecting, so both must be unique. A
    // type given to storedDate must have an entry, since the search result is used without a
    // check.
    Type type;
    const char* selector;
    Parameters parameters;
} dateKinds[] = {
    { Type::Today, "isToday:", Parameters::None },
    { Type::ThisWeek, "isThisWeek:", Parameters::None },
    { Type::OnDate, "isOnDate:", Parameters::Date },
    { Type::AfterDate, "isAfterDate:", Parameters::Date },
    { Type::BeforeDate, "isBeforeDate:", Parameters::Date },
    { Type::WithinNext, "isWithinNextCountOfCalendarUnits:", Parameters::CountAndUnit },
    { Type::WithinLast, "isWithinLastCountOfCalendarUnits:", Parameters::CountAndUnit },
    { Type::NotWithinNext, "isNotWithinNextCountOfCalendarUnits:", Parameters::CountAndUnit },
    { Type::NotWithinLast, "isNotWithinLastCountOfCalendarUnits:", Parameters::CountAndUnit },
    { Type::OnDayFromNow, "isOnNextDayOffsetByCountCalendarUnits:", Parameters::CountAndUnit },
    { Type::OnDayAgo, "isOnLastDayOffsetByCountCalendarUnits:", Parameters::CountAndUnit },
};

// Rests on the order in which the operators are declared: whatever lies from Less to NotEqual is
// accepted.
bool suitsNumbers(PredicateOperator type)
{
    return type >= Less && type <= NotEqual;
}

bool suitsStrings(PredicateOperator type)
{
    return type == Contains || type == BeginsWith || type == EndsWith || type == Equal || type == NotEqual;
}

// Kinds without parameters leave the value and unit at their defaults, and inspectDateKind does
// not look at them for those kinds.
Predicate storedDate(const QString& keyPath, Type type, const Value& value = {}, const Value& unit = {})
{
    return Predicate::custom(keyPath, std::ranges::find(dateKinds, type, &DateKind::type)->selector,
        Dictionary { { TypeKey, int(type) }, { ValueKey, value }, { CalendarUnitKey, unit } });
}

// Gives nothing for an operator such as Contains. Durations pass no unit, and that absence is what
// later tells Seconds from Bytes.
std::optional<Predicate> storedAmount(
    const QString& keyPath, PredicateOperator comparison, Type type, qint64 count, const Value& unit = {})
{
    if (!suitsNumbers(comparison))
        return {};
    return Predicate::compare(
        keyPath, comparison, Dictionary { { TypeKey, int(type) }, { ValueKey, count }, { ByteUnitKey, unit } });
}

std::optional<Type> inspectDateKind(const QString& selector, const Value& stored)
{
    for (const auto& [type, name, parameters] : dateKinds) {
        // A known selector is not enough: "isOnDate:" without a date, or a count without its unit,
        // gives no kind instead of a default.
        const bool hasParameters = parameters == Parameters::None
            || (parameters == Parameters::Date ? stored[ValueKey].isDate()
                                               : stored[ValueKey].isNumber() && stored[CalendarUnitKey].isNumber());
        if (selector == name && hasParameters)
            return type;
    }
    return {};
}

// The result refers into the predicate, so it must not be kept longer than the predicate itself.
const Comparison& knownComparison(const Predicate& predicate)
{
    if (!_KTPredicateUtilities::typeForPredicate(predicate))
        throw Exception(GenericException, "Unknown predicate type");
    return *predicate.asComparison();
}

} // namespace

Predicate _KTPredicateUtilities::isTodayPredicateWithKeyPath(const QString& keyPath)
{
    return storedDate(keyPath, Type::Today);
}

Predicate _KTPredicateUtilities::isThisWeekPredicateWithKeyPath(const QString& keyPath)
{
    return storedDate(keyPath, Type::ThisWeek);
}

Predicate _KTPredicateUtilities::predicateWithKeyPathIsOnDate(const QString& keyPath, const QDateTime& date)
{
    return storedDate(keyPath, Type::OnDate, date);
}

Predicate _KTPredicateUtilities::predicateWithKeyPathIsAfterDate(const QString& keyPath, const QDateTime& date)
{
    return storedDate(keyPath, Type::AfterDate, date);
}

Predicate _KTPredicateUtilities::predicateWithKeyPathIsBeforeDate(const QString& keyPath, const QDateTime& date)
{
    return storedDate(keyPath, Type::BeforeDate, date);
}

Predicate _KTPredicateUtilities::predicateWithKeyPathIsWithinCount(
    const QString& keyPath, qint64 count, CalendarUnit unit, bool isForPastDate)
{
    // The direction lies in the kind, not in the sign of the count: "within the last 3" is
    // WithinLast with 3, never -3. A negative count would read back as 0.
    return storedDate(keyPath, isForPastDate ? Type::WithinLast : Type::WithinNext, count, int(unit));
}

Predicate _KTPredicateUtilities::predicateWithKeyPathIsNotWithinCount(
    const QString& keyPath, qint64 count, CalendarUnit unit, bool isForPastDate)
{
    return storedDate(keyPath, isForPastDate ? Type::NotWithinLast : Type::NotWithinNext, count, int(unit));
}

Predicate _KTPredicateUtilities::predicateWithKeyPathIsOnDayOffsetByCount(
    const QString& keyPath, qint64 count, CalendarUnit unit, bool isForPastDate)
{
    return storedDate(keyPath, isForPastDate ? Type::OnDayAgo : Type::OnDayFromNow, count, int(unit));
}

std::optional<Predicate> _KTPredicateUtilities::predicateWithKeyPath(
    const QString& keyPath, PredicateOperator type, const Value& value)
{
    // The value decides which operators are allowed: a string with Less gives nothing, and so does
    // a number with Contains. No kind is recorded with these plain constants, so it is inferred
    // again on reading.
    if (value.isString() ? suitsStrings(type) : (value.isNumber() || value.isDate()) && suitsNumbers(type))
        return Predicate::compare(keyPath, type, value);
    return {};
}

std::optional<Predicate> _KTPredicateUtilities::predicateForTimeIntervalWithKeyPath(
    const QString& keyPath, PredicateOperator type, qint64 seconds)
{
    return storedAmount(keyPath, type, Type::Seconds, seconds);
}

std::optional<Predicate> _KTPredicateUtilities::predicateForBytesWithKeyPath(
    const QString& keyPath, PredicateOperator type, qint64 count, _KTByteUnit unit)
{
    return storedAmount(keyPath, type, Type::Bytes, count, int(unit));
}

std::optional<Type> _KTPredicateUtilities::_typeByInspectionForPredicate(const Predicate& predicate)
{
    const Comparison* comparison = predicate.asComparison();
    // Compound predicates, and comparisons between two key paths, have no kind here.
    if (!comparison || !comparison->left.isKeyPath() || !comparison->right.isConstant())
        return {};

    const Value& value = comparison->constantValue();
    if (comparison->type == CustomSelector)
        return inspectDateKind(comparison->customSelector, value);
    if (value.isString() && suitsStrings(comparison->type))
        return Type::String;
    if (!suitsNumbers(comparison->type))
        return {};
    // Durations and sizes share an operator and a "value" entry, so only the byte unit separates
    // them: a value of 90 alone is Seconds, and with a numeric byte unit it is Bytes.
    if (value[ValueKey].isNumber())
        return value[ByteUnitKey].isNumber() ? Type::Bytes : Type::Seconds;
    if (value.isNumber())
        return Type::Number;
    return value.isDate() ? std::optional(Type::Date) : std::nullopt;
}

std::optional<Type> _KTPredicateUtilities::typeForPredicate(const Predicate& predicate)
{
    const auto inspected = _typeByInspectionForPredicate(predicate);
    // Plain constants have no recorded kind to check, so the inferred one stands.
    if (!predicate.asComparison() || !predicate.asComparison()->constantValue().isDictionary())
        return inspected;

    const Value stored = predicate.asComparison()->constantValue()[TypeKey];
    if (!stored.isNumber())
        return {};
    if (inspected && stored == Value(int(*inspected)))
        return inspected;
    // The recorded kind and the shape disagree, as when a WithinLast entry has lost its unit. The
    // message shows -1 where inspection found no kind.
    assertionFailure(formatString("result:%d, result2:%d", stored, inspected ? int(*inspected) : -1));
    return {};
}

QString _KTPredicateUtilities::keyPathForPredicate(const Predicate& predicate)
{
    return knownComparison(predicate).keyPath();
}

Value _KTPredicateUtilities::valueForPredicate(const Predicate& predicate)
{
    const Value& constant = knownComparison(predicate).constantValue();
    // A dictionary yields its "value" entry; a plain constant falls back to itself, so a duration
    // of 90 gives 90 and the string "abc" gives "abc".
    return constant.toDictionary().value(ValueKey, constant);
}

qint64 _KTPredicateUtilities::countForPredicate(const Predicate& predicate)
{
    return std::max<qint64>(0, knownComparison(predicate).constantValue()[ValueKey].toInteger());
}

CalendarUnit _KTPredicateUtilities::calendarUnitForPredicate(const Predicate& predicate)
{
    return CalendarUnit(knownComparison(predicate).constantValue()[CalendarUnitKey].toInteger());
}

_KTByteUnit _KTPredicateUtilities::byteUnitForPredicate(const Predicate& predicate)
{
    return _KTByteUnit(knownComparison(predicate).constantValue()[ByteUnitKey].toInteger());
}

qint64 _KTPredicateUtilities::byteCountForPredicate(const Predicate& predicate)
{
    const _KTByteUnit unit = byteUnitForPredicate(predicate);
    // Each step of the unit's number is a factor of 1024: number 2 shifts by 20 bits, so a count
    // of 3 gives 3145728. A unit outside this range leaves the count as bytes.
    const int shift = unit >= _KTByteUnit::Kilobytes && unit <= _KTByteUnit::Gigabytes ? 10 * int(unit) : 0;
    // The count is capped before the shift so that the result cannot overflow. With a shift of 30
    // the cap is 8589934591, and larger counts give the same size as that one. countForPredicate
    // has already ruled out negative counts.
    return std::min(countForPredicate(predicate), std::numeric_limits<qint64>::max() >> shift) << shift;
}

} // namespace kestrune
