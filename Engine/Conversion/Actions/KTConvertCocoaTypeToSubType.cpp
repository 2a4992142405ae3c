/*
 * Filters objects by the class named in each provided type, through the class registry.
 */
#include "Engine/Conversion/Actions/KTConvertCocoaTypeToSubType.h"

namespace kestrune {

KT_REGISTER_ACTION(KTConvertCocoaTypeToSubType, KTAutoConversionAction)

namespace {

constexpr QStringView TypePrefix = u"com.vantrel.cocoa.";

bool isKindOfClass(const Value& item, const QString& className)
{
    const auto object = item.as<Object>();
    if (!object)
        return false;
    const ClassInfo* wanted = ClassRegistry::find(className);
    const Object& instance = *object;
    const ClassInfo* actual = ClassRegistry::find(typeid(instance));
    // The object's own class name is enough by itself; the registry adds instances of derived
    // classes, and needs both classes registered.
    return object->className() == className || (wanted && actual && actual->inherits(wanted->type));
}

} // namespace

Value KTConvertCocoaTypeToSubType::runWithInput(const Value& input, Error*)
{
    const QList<Value> items = input.toList();
    if (items.isEmpty())
        return {};

    Array output;
    // Types form the outer loop, so results are grouped by type, and an object that matches two
    // types appears twice.
    for (const QString& type : _providesTypes()) {
        for (const Value& item : items) {
            if (type.startsWith(TypePrefix) && isKindOfClass(item, type.mid(TypePrefix.size())))
                output.append(item);
        }
    }
    return output;
}

} // namespace kestrune
