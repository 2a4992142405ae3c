#pragma once

#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeConversionAction.h"

namespace kestrune {

/// Converts files to the objects of an application that stand for them, such as a song's file to its track. A
/// subclass answers `scriptingBridgeApplication`, `isTypeValidForObject` and `sbObjectForPath`.
class KTAliasToSBObjectConversionAction : public KTScriptingBridgeConversionAction {
public:
    /// The object for the file of an alias.
    std::optional<ScriptingObject> sbObjectForDescriptor(const Descriptor& alias) override;
    /// The object itself.
    Array outputObjectArrayForInput(const ScriptingObject& object) override;
    /// The object's specifier, with its application.
    std::optional<Descriptor> descriptorForOutputObject(const Value& object) override;

    /// The object that stands for the file or folder. Nothing here.
    virtual std::optional<ScriptingObject> sbObjectForPath(const QString&) { return std::nullopt; }
};

} // namespace kestrune
