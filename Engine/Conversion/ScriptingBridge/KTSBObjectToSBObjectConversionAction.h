#pragma once

#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeConversionAction.h"

namespace kestrune {

/// Converts objects of an application to other objects of it, such as playlists to their tracks. A subclass answers
/// `scriptingBridgeApplication`, `isTypeValidForObject` and `outputObjectArrayForInput`, whose objects are
/// `ScriptingObject`s.
class KTSBObjectToSBObjectConversionAction : public KTScriptingBridgeConversionAction {
public:
    /// Asks the application for the object that the specifier names.
    std::optional<ScriptingObject> sbObjectForDescriptor(const Descriptor& specifier) override;
    /// The object's specifier, with its application.
    std::optional<Descriptor> descriptorForOutputObject(const Value& object) override;
};

} // namespace kestrune
