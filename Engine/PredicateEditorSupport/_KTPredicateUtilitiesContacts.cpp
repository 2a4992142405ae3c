/*
 * Turns a stored criterion into a search element for an address book, where dates are matched
 * without their year. The kind that typeForPredicate finds decides the way: kinds that speak of
 * days mostly take their ends from _getDatesForPredicate and go to the yearless helpers, while the
 * others become one element that compares the property with one value. An empty answer means that
 * the criterion has no such element, so a caller must test for it.
 */
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"

#include "Engine/PredicateEditorSupport/_KTAddressBookUtilities.h"

namespace kestrune {

// Looks the operator up in the table and gives nothing for one that is not listed. BeginsWith, for
// example, gives PrefixMatchCaseInsensitive.
std::optional<ContactComparison> _KTPredicateUtilities::searchComparisonForPredicate(const Comparison& comparison)
{
    using enum PredicateOperator;
    constexpr std::pair<PredicateOperator, ContactComparison> comparisons[] = {
        { Less, ContactComparison::LessThan },
        { LessOrEqual, ContactComparison::LessThanOrEqual },
        { Greater, ContactComparison::GreaterThan },
        { GreaterOrEqual, ContactComparison::GreaterThanOrEqual },
        { Equal, ContactComparison::EqualCaseInsensitive },
        { NotEqual, ContactComparison::NotEqualCaseInsensitive },
        { BeginsWith, ContactComparison::PrefixMatchCaseInsensitive },
        { EndsWith, ContactComparison::SuffixMatchCaseInsensitive },
        { Contains, ContactComparison::ContainsSubStringCaseInsensitive },
    };
    for (const auto& [type, result] : comparisons) {
        if (type == comparison.type)
            return result;
    }
    return {};
}

std::optional<ContactSearchElement> _KTPredicateUtilities::convertPredicateToYearlessSearchElement(
    const Predicate& predicate, const QString& property, const QString& label, const QString& key) const
{
    using namespace _KTAddressBookUtilities;
    using enum _KTPredicateType;

    const auto type = typeForPredicate(predicate);
    if (!type)
        return {};
    // Kinds without two ends get an empty pair here, so start and end may be read only in the
    // cases that speak of days.
    const auto [start, end] = _getDatesForPredicate(predicate).value_or(Interval {});
    const auto between = [&](bool inside, const QDateTime& from, const QDateTime& to) {
        return yearlessSearchElementForDatesBetween(inside, from, to, m_currentDate, property, label);
    };

    switch (*type) {
    case Today:
        return yearlessSearchElementForToday(true, property, label);
    case ThisWeek: {
        const QDateTime today = m_calendar.startOfDay(m_currentDate);
        // The week is split at today's midnight: in a week from the 8th up to the 15th, with today
        // the 10th, the halves are 8 to 10 and 10 to 15. Both must succeed, since one half alone
        // would miss days of the week.
        const auto past = between(true, start, today);
        const auto future = between(true, today, end);
        if (!past || !future)
            return {};
        return ContactSearchElement::joining(ContactSearchElement::Conjunction::Or, { *past, *future });
    }
    case OnDate:
    case OnDayFromNow:
    case OnDayAgo:
        return yearlessSearchElementForDate(start, m_currentDate, property, label);
    // As in the other expansion, the day itself is included, at whatever time of it the criterion was made.
    case AfterDate:
        return ContactSearchElement { property, label, key,
            m_calendar.startOfDay(valueForPredicate(predicate).toDate()), ContactComparison::GreaterThanOrEqual };
    case BeforeDate:
        // A date on the 10th at 14:30 becomes less than midnight of the 11th, so the whole of the
        // 10th still matches.
        return ContactSearchElement { property, label, key,
            m_calendar.startOfFollowingDay(valueForPredicate(predicate).toDate()), ContactComparison::LessThan };
    case WithinNext:
    case WithinLast:
        return between(true, start, end);
    case NotWithinNext:
    case NotWithinLast:
        return between(false, start, end);
    case Number:
    case Date:
    case String:
    case Bytes:
        // Each operator that gives one of these types has a comparison of its own.
        if (const auto comparison = searchComparisonForPredicate(*predicate.asComparison())) {
            // A size is stored as a count with a unit, so what is compared is the count in bytes.
            return ContactSearchElement { property, label, key,
                type == Bytes ? Value(byteCountForPredicate(predicate)) : valueForPredicate(predicate), *comparison,
                type == String };
        }
        break;
    case Seconds:
        break;
    }
    return {};
}

} // namespace kestrune
