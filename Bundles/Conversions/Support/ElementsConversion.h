#pragma once

#include "Bundles/Conversions/Support/ApplicationTerms.h"
#include "Engine/Conversion/ScriptingBridge/KTSBObjectToSBObjectConversionAction.h"

namespace kestrune {

/// Gives the elements of one class of an application's objects, as the tracks of playlists. Its Info.plist names the
/// application, the class of the objects and that of the elements (see `ApplicationTerms`). A bundle derives a class
/// of its own name.
class ElementsConversion : public KTSBObjectToSBObjectConversionAction {
public:
    std::shared_ptr<ScriptingApplication> scriptingBridgeApplication() override;
    bool isTypeValidForObject(const ScriptingObject& object) override;
    /// An object without such elements has nothing to give, which fails the run.
    Array outputObjectArrayForInput(const ScriptingObject& object) override;
};

} // namespace kestrune
