#include "Engine/Conversion/Calendar/KTConvertEventKitObjectToHoravelObject.h"

#include "Engine/Conversion/Calendar/KTCalendarConversionAction.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertEventKitObjectToHoravelObject, KTConvertEventKitObject)

Value KTConvertEventKitObjectToHoravelObject::runWithInputForItemsNamed(const Value& input, const QString& itemsName)
{
    return KTCalendarConversionAction::scriptedItemsNamed(input, itemsName);
}

} // namespace kestrune
