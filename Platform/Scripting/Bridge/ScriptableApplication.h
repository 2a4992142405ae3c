#pragma once

#include "Platform/Objects/Object.h"
#include "Platform/Scripting/Bridge/ScriptableObject.h"

namespace kestrune {

/// The base of the principal class of a scriptable application: a ".app" bundle with a `ScriptingDictionary` and a
/// module. The module is loaded into this process for the first request, and its one instance stays for good.
///
/// Name the class under "NSPrincipalClass" and register it with `KT_REGISTER_CLASS(Name, ScriptableApplication)`.
class ScriptableApplication : public Object {
public:
    /// The application as an object, at which every request begins. From any thread.
    virtual ScriptableObject::Pointer rootObject() = 0;

    /// For a module to call now and then during long work. It throws when the sender has stopped waiting.
    static void checkForAbandonment();
};

/// While it lives, requests made on this thread are abandoned once the function answers true.
class AbandonmentScope {
public:
    explicit AbandonmentScope(std::function<bool()> shouldAbandon);
    ~AbandonmentScope();
    Q_DISABLE_COPY_MOVE(AbandonmentScope)

private:
    std::function<bool()> m_outer;
};

} // namespace kestrune
