#pragma once

#include "Engine/Conversion/Calendar/KTConvertCalendarObject.h"

namespace kestrune {

/// The base of conversions from the older framework's items to the calendar application's objects.
class KTConvertCalendarStoreObjectToHoravelObject : public KTConvertCalendarObject {
public:
    /// For each item of the list, in order, the object of the same "uid" among the calendars' elements of that name
    /// ("events", "todos") in the calendar application, or among the calendars themselves for "calendars": a list of
    /// their specifiers. Items that the application does not have are left out. None for an input that is no list
    /// of items, or when the application has no calendar.
    static Value runWithInputForItemsNamed(const Value& input, const QString& itemsName);
};

} // namespace kestrune
