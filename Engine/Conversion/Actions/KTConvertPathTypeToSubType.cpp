/*
 * Filters files by their type on disk, turning URLs into paths on the way.
 */
#include "Engine/Conversion/Actions/KTConvertPathTypeToSubType.h"

#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Conversion/KTConverter.h"
#include "Platform/System/Files.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertPathTypeToSubType, KTAutoConversionAction)

Value KTConvertPathTypeToSubType::runWithInput(const Value& input, Error*)
{
    // Nil input stays nil, while a list without matches gives an empty array.
    if (input.isNil())
        return {};

    const QStringList wanted = _providesTypes();
    Array output;
    for (const Value& item : input.toList()) {
        const QString path = localPathOfItem(item);
        const QString fileType = TypeIdentifiers::typeOfFile(Files::expandTilde(path));
        // The tilde is expanded only for the lookup; the output keeps the path as it came.
        if (KTConverter::doesUTITypeConformToAnyOfTheseTypes(fileType, wanted))
            output.append(path);
    }
    return output;
}

} // namespace kestrune
