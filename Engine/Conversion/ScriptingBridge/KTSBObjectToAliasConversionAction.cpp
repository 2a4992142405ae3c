/*
 * Resolves each specifier to an object of the run's application, and turns the paths that the
 * subclass answers for it into alias descriptors.
 */
#include "Engine/Conversion/ScriptingBridge/KTSBObjectToAliasConversionAction.h"

#include "Engine/Core/KTDescriptorExtensions.h"

namespace kestrune {

KT_REGISTER_ACTION(KTSBObjectToAliasConversionAction, KTScriptingBridgeConversionAction)

std::optional<ScriptingObject> KTSBObjectToAliasConversionAction::sbObjectForDescriptor(const Descriptor& specifier)
{
    const auto application = sbApplication();
    return application ? KTSBObjectFromObjectDescriptor(specifier, *application) : std::nullopt;
}

std::optional<Descriptor> KTSBObjectToAliasConversionAction::descriptorForOutputObject(const Value& path)
{
    const auto text = path.asString();
    // The list is made from one path, so its item 1, the first, is the alias wanted.
    const auto aliases = text ? AEDescListOfAliases({ *text }) : std::nullopt;
    return aliases ? aliases->descriptorAtIndex(1) : std::nullopt;
}

} // namespace kestrune
