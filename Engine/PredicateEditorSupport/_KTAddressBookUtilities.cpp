/*
 * Expresses dates that return every year as spans of days counted from today, held in seconds. The
 * functions for today, for a single date and for a range work out how far off the ends lie and
 * leave it to one helper to turn that distance into a comparison.
 */
#include "Engine/PredicateEditorSupport/_KTAddressBookUtilities.h"

#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"

namespace kestrune::_KTAddressBookUtilities {
namespace {

using enum ContactSearchElement::Conjunction;

ContactSearchElement withinDays(bool inside, double days, const QString& property, const QString& label)
{
    return { .property = property,
        .label = label,
        .value = days * 24 * 60 * 60,
        .comparison = inside ? ContactComparison::WithinIntervalFromTodayYearless
                             : ContactComparison::NotWithinIntervalFromTodayYearless };
}

ContactSearchElement withAndWithoutFirstName(ContactSearchElement::Conjunction conjunction)
{
    return ContactSearchElement::joining(conjunction,
        { { .property = ContactProperty::FirstName, .comparison = ContactComparison::Equal },
            { .property = ContactProperty::FirstName, .comparison = ContactComparison::NotEqual } });
}

} // namespace

ContactSearchElement yearlessSearchElementForToday(bool inside, const QString& property, const QString& label)
{
    return withinDays(inside, 0.5, property, label);
}

ContactSearchElement yearlessSearchElementForDate(
    const QDateTime& date, const QDateTime& currentDate, const QString& property, const QString& label)
{
    const GregorianCalendar calendar = GregorianCalendar::current();
    const auto days = static_cast<double>(daysUntilAnniversary(calendar.dayOf(date), calendar.dayOf(currentDate)));
    if (days == 0)
        return yearlessSearchElementForToday(true, property, label);
    // A date 10 days ahead is found as not within 10 days (864000 seconds) but within 11 (950400
    // seconds), which leaves a single day.
    return ContactSearchElement::ofOneValue(
        { withinDays(false, days, property, label), withinDays(true, days + 1, property, label) });
}

std::optional<ContactSearchElement> yearlessSearchElementForDatesBetween(bool inside, const QDateTime& start,
    const QDateTime& end, const QDateTime& currentDate, const QString& property, const QString& label)
{
    const GregorianCalendar calendar = GregorianCalendar::current();
    const QDateTime today = calendar.startOfDay(currentDate);
    const QDateTime startNextYear = _KTDateByAddingYears(start, 1);
    const auto daysUntil = [&](const QDateTime& date) { return double(today.date().daysTo(calendar.dayOf(date))); };

    if (start > end)
        return falseABPersonSearchElement();
    if (start == end)
        return yearlessSearchElementForToday(inside, property, label);
    // A range of a year or more takes in every month and day, so it becomes 366 days, enough for a
    // leap year too.
    if (startNextYear <= end)
        return withinDays(inside, 366, property, label);
    if (start == today)
        return withinDays(inside, daysUntil(end), property, label);
    if (end != today)
        return {};
    // A range behind today is described by what it leaves out, the days from today to the start's
    // next return. With a start 30 days ago and no leap day between, that is 335 days: inside
    // means not within 335 days, or today. Today needs its own part because the span ahead begins
    // with it.
    std::vector<ContactSearchElement> parts { withinDays(!inside, daysUntil(startNextYear), property, label),
        yearlessSearchElementForToday(inside, property, label) };
    return inside ? ContactSearchElement::joining(Or, std::move(parts))
                  : ContactSearchElement::ofOneValue(std::move(parts));
}

ContactSearchElement falseABPersonSearchElement()
{
    // The two comparisons are opposites on the same property, so joined with And they contradict
    // each other.
    return withAndWithoutFirstName(And);
}

ContactSearchElement trueABPersonSearchElement()
{
    return withAndWithoutFirstName(Or);
}

} // namespace kestrune::_KTAddressBookUtilities
