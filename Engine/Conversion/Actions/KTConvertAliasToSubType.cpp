/*
 * Looks up the type of each alias's file, maps it to alias subtypes and keeps the item, unchanged,
 * when one of them conforms to a provided type. Input that is not a descriptor gives an empty
 * list.
 */
#include "Engine/Conversion/Actions/KTConvertAliasToSubType.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Conversion/KTConverter.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/Files.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

using TypeIdentifiers::conformsTo;

KT_REGISTER_ACTION(KTConvertAliasToSubType, KTAutoConversionAction)

namespace {

/// The subtypes of the alias type that an alias of such a file has.
QStringList aliasSubtypesFor(const QString& fileType)
{
    if (conformsTo(fileType, TypeId::Movie))
        return { TypeId::ScriptMovieAlias };
    if (conformsTo(fileType, TypeId::Image))
        return { TypeId::ScriptImageAlias };
    // Both subtypes are listed, so a PDF file passes when either PDF or image aliases are wanted;
    // an image file passes only as an image.
    if (conformsTo(fileType, TypeId::PDF))
        return { TypeId::ScriptPDFAlias, TypeId::ScriptImageAlias };
    // A file of another type has no subtype to match, so its alias is dropped.
    return {};
}

} // namespace

Value KTConvertAliasToSubType::runWithInput(const Value& input, Error*)
{
    const QStringList wanted = _providesTypes();
    Descriptor output = Descriptor::list();
    for (const Descriptor& item : input.as<Descriptor>().value_or(Descriptor::list()).toList()) {
        const QString fileType = TypeIdentifiers::typeOfFile(Files::expandTilde(localPathOfItem(item.toValue())));
        if (KTConverter::doAnyOfTheseTypesConformToAnyOfTheseTypes(aliasSubtypesFor(fileType), wanted))
            output.append(item);
    }
    return output;
}

} // namespace kestrune
