#pragma once

#include "Platform/Scripting/Bridge/ScriptingDictionary.h"
#include "Platform/Scripting/Bridge/ScriptingObject.h"

#include <mutex>

namespace kestrune {

class ApplicationModule;
class Bundle;

class ScriptingApplicationDelegate {
public:
    virtual ~ScriptingApplicationDelegate() = default;

    /// Called on the thread that made the request, which then answers nothing. An exception reaches the requester.
    virtual void eventDidFail(const Descriptor& event, const Error& error) = 0;
};

/// A client's connection to a scriptable application. Making one loads no code. Held by `std::shared_ptr`; safe on
/// any thread.
class ScriptingApplication : public Object {
public:
    /// Each answers a new connection, or null when there is no such application.
    static std::shared_ptr<ScriptingApplication> withURL(const QUrl& url);
    static std::shared_ptr<ScriptingApplication> withName(const QString& name);
    static std::shared_ptr<ScriptingApplication> withBundleIdentifier(const QString& identifier);

    /// The bundle must not be null.
    explicit ScriptingApplication(const std::shared_ptr<Bundle>& bundle);

    std::shared_ptr<Bundle> bundle() const;
    /// That of the bundle, without ".app".
    QString name() const;
    const ScriptingDictionary& dictionary() const;

    /// The application as an object, for its own properties, elements and commands.
    ScriptingObject root();
    /// The object of this application that the specifier denotes, whichever application it names. Asks nothing.
    ScriptingObject objectWithSpecifier(const Descriptor& specifier);

    std::shared_ptr<ScriptingApplicationDelegate> delegate() const;
    /// The connection holds its delegate.
    void setDelegate(std::shared_ptr<ScriptingApplicationDelegate> delegate);

private:
    friend class ScriptingObject;

    const std::shared_ptr<ApplicationModule> m_module;
    mutable std::mutex m_mutex;
    std::shared_ptr<ScriptingApplicationDelegate> m_delegate;
};

} // namespace kestrune
