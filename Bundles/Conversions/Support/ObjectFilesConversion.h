#pragma once

#include "Bundles/Conversions/Support/ApplicationTerms.h"
#include "Engine/Conversion/ScriptingBridge/KTSBObjectToAliasConversionAction.h"

namespace kestrune {

/// Gives the files of an application's objects, as of tracks or photos. Its Info.plist names the application, the
/// class and the property that holds the file (see `ApplicationTerms`). A bundle derives a class of its own name.
class ObjectFilesConversion : public KTSBObjectToAliasConversionAction {
public:
    std::shared_ptr<ScriptingApplication> scriptingBridgeApplication() override;
    bool isTypeValidForObject(const ScriptingObject& object) override;
    /// The object's file, or nothing when it has none that exists.
    Array outputObjectArrayForInput(const ScriptingObject& object) override;
};

} // namespace kestrune
