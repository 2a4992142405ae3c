#pragma once

#include "Engine/Actions/KTBundleAction.h"
#include "Platform/Scripting/Bridge/ScriptingObject.h"

namespace kestrune {

/// The base of conversion actions that ask a scriptable application: each item of the input list becomes an object of
/// the application, the subclass answers the objects that it converts to, and those become the output list.
///
/// Every hook answers nothing here; a subclass answers at least `scriptingBridgeApplication` and
/// `isTypeValidForObject`, and whichever of the three conversion hooks its ready-made base leaves open. Any failure,
/// whatever its cause, fails the whole run with error -300 and no output: a list that lacks some of its items would
/// be taken for all of them. The application is held for one run only, and one instance runs once at a time: the
/// converter gives a second caller a copy.
class KTScriptingBridgeConversionAction : public KTBundleAction {
public:
    /// A list descriptor, or nil and the error.
    Value runWithInput(const Value& input, Error* error) override;

    /// The application of the present run, asked of `scriptingBridgeApplication` on first use.
    std::shared_ptr<ScriptingApplication> sbApplication();
    void setSbApplication(std::shared_ptr<ScriptingApplication> application);

    virtual std::shared_ptr<ScriptingApplication> scriptingBridgeApplication() { return nullptr; }
    /// Whether the object is of the kind that the action converts.
    virtual bool isTypeValidForObject(const ScriptingObject&) { return false; }
    /// The object for one item of the input.
    virtual std::optional<ScriptingObject> sbObjectForDescriptor(const Descriptor&) { return std::nullopt; }
    /// What the object converts to. Nothing is a failure.
    virtual Array outputObjectArrayForInput(const ScriptingObject&) { return {}; }
    /// The item of the output for one of those. Nothing, or the null descriptor, is a failure.
    virtual std::optional<Descriptor> descriptorForOutputObject(const Value&) { return std::nullopt; }

private:
    std::optional<Descriptor> convertItems(const Descriptor& list, const std::function<bool()>& hasFailedRequest);

    std::mutex m_applicationMutex;
    std::shared_ptr<ScriptingApplication> m_sbApplication;
};

} // namespace kestrune
