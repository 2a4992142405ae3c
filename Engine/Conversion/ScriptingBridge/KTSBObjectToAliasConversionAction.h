#pragma once

#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeConversionAction.h"

namespace kestrune {

/// Converts objects of an application to the files that they stand for, such as tracks to their songs' files. A
/// subclass answers `scriptingBridgeApplication`, `isTypeValidForObject` and `outputObjectArrayForInput`, whose
/// objects are paths.
class KTSBObjectToAliasConversionAction : public KTScriptingBridgeConversionAction {
public:
    /// Asks the application for the object that the specifier names.
    std::optional<ScriptingObject> sbObjectForDescriptor(const Descriptor& specifier) override;
    /// An alias of the file at the path. Nothing when there is none.
    std::optional<Descriptor> descriptorForOutputObject(const Value& path) override;
};

} // namespace kestrune
