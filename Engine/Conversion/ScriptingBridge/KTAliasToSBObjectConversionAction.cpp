/*
 * Turns each alias into a path and leaves it to the subclass to find the object for that path; the
 * object passes through unchanged and goes out as its qualified specifier.
 */
#include "Engine/Conversion/ScriptingBridge/KTAliasToSBObjectConversionAction.h"

#include "Engine/Core/KTDescriptorExtensions.h"

namespace kestrune {

KT_REGISTER_ACTION(KTAliasToSBObjectConversionAction, KTScriptingBridgeConversionAction)

std::optional<ScriptingObject> KTAliasToSBObjectConversionAction::sbObjectForDescriptor(const Descriptor& alias)
{
    const QString path = KTPathFromAliasDescriptor(alias);
    // An alias without a path gives nothing, which makes the base class fail the whole run.
    return path.isEmpty() ? std::nullopt : sbObjectForPath(path);
}

Array KTAliasToSBObjectConversionAction::outputObjectArrayForInput(const ScriptingObject& object)
{
    return { Value(object) };
}

std::optional<Descriptor> KTAliasToSBObjectConversionAction::descriptorForOutputObject(const Value& object)
{
    const auto scripted = object.as<ScriptingObject>();
    return scripted ? std::optional(scripted->qualifiedSpecifier()) : std::nullopt;
}

} // namespace kestrune
