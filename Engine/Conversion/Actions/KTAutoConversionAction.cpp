/*
 * Picks the step-down class from the parent type alone, then declares both types on the new
 * action, where its run and its name read them back.
 */
#include "Engine/Conversion/Actions/KTAutoConversionAction.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Conversion/Actions/KTConvertAliasToSubType.h"
#include "Engine/Conversion/Actions/KTConvertPathTypeToSubType.h"
#include "Engine/Conversion/Actions/KTConvertVantrelScriptObjectToSubtype.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

KT_REGISTER_ACTION(KTAutoConversionAction, KTAction)

std::shared_ptr<KTAutoConversionAction> KTAutoConversionAction::stepDownConversionActionFromType(
    const QString& parentType, const QString& childType)
{
    std::shared_ptr<KTAutoConversionAction> action;
    // Tested before the shorter prefix below, which alias types match too and which would send
    // them to the general script conversion.
    if (parentType.startsWith("com.vantrel.vantrelscript.alias"))
        action = create<KTConvertAliasToSubType>();
    else if (parentType.startsWith("com.vantrel.vantrelscript") || parentType.endsWith("-object"))
        action = create<KTConvertVantrelScriptObjectToSubtype>();
    else if (parentType == TypeId::CocoaPath || TypeIdentifiers::conformsTo(parentType, TypeId::Item))
        action = create<KTConvertPathTypeToSubType>();

    if (action)
        declareConversion(*action, parentType, childType);
    return action;
}

QString KTAutoConversionAction::name() const
{
    // Built from the first type on each side; without declared types, value(0) gives an empty
    // string.
    return formatString("Convert %@ to %@", _acceptsTypes().value(0), _providesTypes().value(0));
}

} // namespace kestrune
