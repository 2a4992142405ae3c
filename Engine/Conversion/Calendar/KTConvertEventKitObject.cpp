/*
 * Gives conversions of the newer framework's items their store and their setup. The base class
 * reads the definition first; naming and type declaration follow, and are skipped for an archived
 * action.
 */
#include "Engine/Conversion/Calendar/KTConvertEventKitObject.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertEventKitObject, KTAction)

CalendarStore* KTConvertEventKitObject::sharedEventStore()
{
    return KTEventKitSoftLinking::EKEventStore();
}

void KTConvertEventKitObject::initWithDefinition(
    const Dictionary& definition, const QString& providedType, const QString& acceptedType, bool fromArchive)
{
    KTAction::initWithDefinition(definition, fromArchive);
    if (!fromArchive) {
        // With provided type A and accepted type B, the title reads "Convert B to A".
        nameAndDeclareConversion(
            *this, definition, KTLocalized("Convert %@ to %@", acceptedType, providedType), acceptedType, providedType);
    }
}

} // namespace kestrune
