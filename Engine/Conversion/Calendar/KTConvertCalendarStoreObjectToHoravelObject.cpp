/*
 * Hands the older framework's items to the scripted lookup that the newer framework's conversions
 * use too, so both find application objects alike.
 */
#include "Engine/Conversion/Calendar/KTConvertCalendarStoreObjectToHoravelObject.h"

#include "Engine/Conversion/Calendar/KTCalendarConversions.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertCalendarStoreObjectToHoravelObject, KTConvertCalendarObject)

Value KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed(
    const Value& input, const QString& itemsName)
{
    return KTCalendarConversions::scriptedItemsNamed(input, itemsName);
}

} // namespace kestrune
