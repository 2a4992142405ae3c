#include "Platform/Stores/ContactSearchElement.h"

#include "Platform/Predicates/GregorianCalendar.h"
#include "Platform/Predicates/Predicate.h"
#include "Platform/System/Clock.h"

#include <algorithm>

namespace kestrune {
namespace {

using enum ContactComparison;

constexpr double secondsPerDay = 24 * 60 * 60;

constexpr struct Operator {
    ContactComparison comparison {};
    PredicateOperator type {};
    bool ignoresCase = false;
    bool isNegated = false;
} operators[] = {
    { Equal, PredicateOperator::Equal },
    { NotEqual, PredicateOperator::Equal, false, true },
    { LessThan, PredicateOperator::Less },
    { LessThanOrEqual, PredicateOperator::LessOrEqual },
    { GreaterThan, PredicateOperator::Greater },
    { GreaterThanOrEqual, PredicateOperator::GreaterOrEqual },
    { EqualCaseInsensitive, PredicateOperator::Equal, true },
    { NotEqualCaseInsensitive, PredicateOperator::Equal, true, true },
    { ContainsSubStringCaseInsensitive, PredicateOperator::Contains, true },
    { PrefixMatchCaseInsensitive, PredicateOperator::BeginsWith, true },
    { SuffixMatchCaseInsensitive, PredicateOperator::EndsWith, true },
};

QDate anniversaryIn(int year, QDate day)
{
    return QDate(year, day.month(), 1).addDays(day.day() - 1);
}

QList<Value> searchedValues(const ContactSearchElement& element, const ContactRecord& record)
{
    QList<Value> values;
    for (const auto& [property, entries] : record.properties.asKeyValueRange()) {
        if (!element.property.isEmpty() && property != element.property)
            continue;
        for (const auto& [label, value] : entries) {
            if (!element.label.isEmpty() && label != element.label)
                continue;
            if (!element.key.isEmpty())
                values += value[element.key].toList();
            else
                values += value.isDictionary() ? value.toDictionary().values() : value.toList();
        }
    }
    return values;
}

bool satisfiesInterval(const QDateTime& date, ContactComparison comparison, double seconds)
{
    const GregorianCalendar calendar = GregorianCalendar::current();
    const QDateTime today = calendar.startOfDay(Clock::current()->now());
    const QDate day = calendar.dayOf(date);
    const qint64 daysAhead = daysUntilAnniversary(day, today.date());
    const auto distance = static_cast<double>(today.secsTo(date));
    const auto isWithin = [&](qint64 days) { return static_cast<double>(days) * secondsPerDay < seconds; };

    switch (comparison) {
    case WithinIntervalAroundToday:
    case NotWithinIntervalAroundToday:
        return (std::abs(distance) < seconds) == (comparison == WithinIntervalAroundToday);
    case WithinIntervalFromToday:
    case NotWithinIntervalFromToday:
        return (distance >= 0 && distance < seconds) == (comparison == WithinIntervalFromToday);
    case WithinIntervalFromTodayYearless:
    case NotWithinIntervalFromTodayYearless:
        return isWithin(daysAhead) == (comparison == WithinIntervalFromTodayYearless);
    case WithinIntervalAroundTodayYearless:
        return isWithin(daysAhead)
            || isWithin(anniversaryIn(today.date().addDays(daysAhead).year() - 1, day).daysTo(today.date()));
    default:
        return false;
    }
}

bool isSatisfiedBy(const ContactSearchElement& element, const QList<Value>& values)
{
    const Operator* found = std::ranges::find(operators, element.comparison, &Operator::comparison);
    if (found == std::end(operators)) {
        return std::ranges::any_of(values, [&](const Value& date) {
            return date.isDate() && satisfiesInterval(date.toDate(), element.comparison, element.value.toReal());
        });
    }
    if (element.value.isNil() && found->type == PredicateOperator::Equal)
        return values.isEmpty() != found->isNegated;
    const Comparison test { Expression::forConstant(Array(values)), found->type, Expression::forConstant(element.value),
        { found->ignoresCase, element.isDiacriticInsensitive }, PredicateModifier::Any };
    return test.evaluate({}) != found->isNegated;
}

} // namespace

qint64 daysUntilAnniversary(QDate day, QDate today)
{
    const qint64 days = today.daysTo(anniversaryIn(today.year(), day));
    return days >= 0 ? days : today.daysTo(anniversaryIn(today.year() + 1, day));
}

ContactSearchElement ContactSearchElement::joining(Conjunction conjunction, std::vector<ContactSearchElement> children)
{
    return { .conjunction = conjunction, .children = std::move(children) };
}

ContactSearchElement ContactSearchElement::ofOneValue(std::vector<ContactSearchElement> comparisons)
{
    return { .conjunction = Conjunction::And, .children = std::move(comparisons), .isOfOneValue = true };
}

bool ContactSearchElement::matches(const ContactRecord& record) const
{
    if (isOfOneValue && !children.empty()) {
        return std::ranges::any_of(searchedValues(children.front(), record), [&](const Value& value) {
            return std::ranges::all_of(children, [&](const auto& child) { return isSatisfiedBy(child, { value }); });
        });
    }
    if (conjunction) {
        const auto holds = [&](const ContactSearchElement& child) { return child.matches(record); };
        return conjunction == Conjunction::And ? std::ranges::all_of(children, holds)
                                               : std::ranges::any_of(children, holds);
    }

    return isSatisfiedBy(*this, searchedValues(*this, record));
}

} // namespace kestrune
