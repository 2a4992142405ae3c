#pragma once

#include "Platform/Stores/ContactSearchElement.h"

/// Search elements for dates that return every year, of which only the month and the day count. With `inside` false
/// they find the people who have the date, but on another day. Safe on any thread.
namespace kestrune::_KTAddressBookUtilities {

ContactSearchElement yearlessSearchElementForToday(bool inside, const QString& property, const QString& label);
ContactSearchElement yearlessSearchElementForDate(
    const QDateTime& date, const QDateTime& currentDate, const QString& property, const QString& label);
/// A range that ends today includes today. Nothing for a range of less than a year that neither starts nor ends today.
std::optional<ContactSearchElement> yearlessSearchElementForDatesBetween(bool inside, const QDateTime& start,
    const QDateTime& end, const QDateTime& currentDate, const QString& property, const QString& label);

/// Nobody and everybody.
ContactSearchElement falseABPersonSearchElement();
ContactSearchElement trueABPersonSearchElement();

} // namespace kestrune::_KTAddressBookUtilities
