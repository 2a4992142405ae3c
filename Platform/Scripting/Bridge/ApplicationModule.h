#pragma once

#include "Platform/Scripting/Bridge/ScriptableObject.h"
#include "Platform/Scripting/Bridge/ScriptingDictionary.h"

#include <atomic>
#include <mutex>

namespace kestrune {

class Bundle;
class ScriptableApplication;
struct SpecifierStep;

/// A scriptable application as this process knows it: its dictionary and, from the first request on, its code. Both
/// the interpreter and `ScriptingApplication` go through it. One serves each bundle for good. Safe on any thread.
///
/// Neither is read from a bundle that the assessment refuses (`BundleAssessment`): a request fails with its reason.
///
/// A request that fails throws a `ScriptFailure`.
class ApplicationModule {
public:
    using Pointer = ScriptableObject::Pointer;

    static std::shared_ptr<ApplicationModule> forBundle(const std::shared_ptr<Bundle>& bundle);
    /// Null when no application bundle goes by that name.
    static std::shared_ptr<ApplicationModule> named(const QString& name);
    /// For tests only: each bundle and name gets a new module when next asked for, and so a new instance of its
    /// application, as in a new process. The code that a module loaded stays loaded.
    static void forgetAllForTesting();

    const std::shared_ptr<Bundle>& bundle() const { return m_bundle; }
    const QString& name() const { return m_name; }
    /// No terms at all while the bundle is refused; its own from then on.
    const ScriptingDictionary& dictionary() const;
    /// Why neither the code nor the terms of the bundle may be read: it is a download that the user has not approved,
    /// or it leads out of itself. Empty when they may.
    QString refusal() const;

    Pointer root();
    /// The object that the specifier denotes here, whichever application it names.
    Pointer resolve(const Descriptor& specifier);
    /// Null when there is no such element.
    Pointer element(const ScriptableObject& container, const SpecifierStep& step);

    /// Specifiers in these answers name this application.
    Descriptor specifierOf(const ScriptableObject& object) const;
    Descriptor property(const ScriptableObject& object, FourCharCode code) const;
    /// Nothing, in place of a failure, when the object has no such property.
    std::optional<Descriptor> findProperty(const ScriptableObject& object, FourCharCode code) const;
    ScriptableObject::List elements(const ScriptableObject& container, FourCharCode classCode) const;
    void setProperty(ScriptableObject& object, FourCharCode code, const Descriptor& value) const;

private:
    explicit ApplicationModule(std::shared_ptr<Bundle> bundle);

    std::shared_ptr<ScriptableApplication> loadApplication() const;
    QString describeProperty(const ScriptableObject& object, FourCharCode code) const;

    const std::shared_ptr<Bundle> m_bundle;
    const QString m_name;
    mutable std::mutex m_mutex;
    /// Its code, once loaded, stays; so a bundle that has passed is not assessed again.
    mutable std::atomic_bool m_hasPassed = false;
    /// Read once the bundle passes, and kept: callers hold on to its terms.
    mutable std::optional<ScriptingDictionary> m_dictionary;
    std::shared_ptr<ScriptableApplication> m_application;
};

} // namespace kestrune
