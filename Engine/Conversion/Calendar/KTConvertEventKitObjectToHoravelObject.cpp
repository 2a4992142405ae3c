/*
 * Hands the newer framework's items to the scripted lookup shared with the older framework's
 * conversions; nothing here depends on the framework.
 */
#include "Engine/Conversion/Calendar/KTConvertEventKitObjectToHoravelObject.h"

#include "Engine/Conversion/Calendar/KTCalendarConversions.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertEventKitObjectToHoravelObject, KTConvertEventKitObject)

Value KTConvertEventKitObjectToHoravelObject::runWithInputForItemsNamed(const Value& input, const QString& itemsName)
{
    return KTCalendarConversions::scriptedItemsNamed(input, itemsName);
}

} // namespace kestrune
