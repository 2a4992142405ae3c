/*
 * Sets an action up from its definition, then, for one not restored from an archive, gives it a
 * name and types.
 */
#include "Engine/Conversion/Calendar/KTConvertCalendarObject.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Core/KTFramework.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertCalendarObject, KTAction)

void KTConvertCalendarObject::initWithDefinition(
    const Dictionary& definition, const QString& providedType, const QString& acceptedType, bool fromArchive)
{
    KTAction::initWithDefinition(definition, fromArchive);
    if (!fromArchive) {
        // The title puts the accepted type first, the reverse of the parameter order.
        nameAndDeclareConversion(
            *this, definition, KTLocalized("Convert %@ to %@", acceptedType, providedType), acceptedType, providedType);
    }
}

} // namespace kestrune
