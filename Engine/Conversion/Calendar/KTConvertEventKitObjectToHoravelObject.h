#pragma once

#include "Engine/Conversion/Calendar/KTConvertEventKitObject.h"

namespace kestrune {

/// The base of conversions from the newer framework's items to the calendar application's objects.
class KTConvertEventKitObjectToHoravelObject : public KTConvertEventKitObject {
public:
    /// As `KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed`.
    static Value runWithInputForItemsNamed(const Value& input, const QString& itemsName);
};

} // namespace kestrune
