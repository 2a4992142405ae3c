/*
 * Resolves each specifier to an object of the run's application and writes the objects that the
 * subclass answers as qualified specifiers. Without an application, or for a value that is not a
 * ScriptingObject, it gives nothing and the run fails.
 */
#include "Engine/Conversion/ScriptingBridge/KTSBObjectToSBObjectConversionAction.h"

#include "Engine/Core/KTDescriptorExtensions.h"

namespace kestrune {

KT_REGISTER_ACTION(KTSBObjectToSBObjectConversionAction, KTScriptingBridgeConversionAction)

std::optional<ScriptingObject> KTSBObjectToSBObjectConversionAction::sbObjectForDescriptor(const Descriptor& specifier)
{
    const auto application = sbApplication();
    return application ? KTSBObjectFromObjectDescriptor(specifier, *application) : std::nullopt;
}

std::optional<Descriptor> KTSBObjectToSBObjectConversionAction::descriptorForOutputObject(const Value& object)
{
    const auto scripted = object.as<ScriptingObject>();
    return scripted ? std::optional(scripted->qualifiedSpecifier()) : std::nullopt;
}

} // namespace kestrune
