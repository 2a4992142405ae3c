#include "Engine/Conversion/Calendar/KTConvertCalendarStoreObjectToHoravelObject.h"

#include "Engine/Conversion/Calendar/KTCalendarConversionAction.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertCalendarStoreObjectToHoravelObject, KTConvertCalendarObject)

Value KTConvertCalendarStoreObjectToHoravelObject::runWithInputForItemsNamed(
    const Value& input, const QString& itemsName)
{
    return KTCalendarConversionAction::scriptedItemsNamed(input, itemsName);
}

} // namespace kestrune
