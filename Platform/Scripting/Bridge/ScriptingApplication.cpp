#include "Platform/Scripting/Bridge/ScriptingApplication.h"

#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Bundle.h"

namespace kestrune {

namespace {

std::shared_ptr<ScriptingApplication> connectTo(const QString& path)
{
    const auto bundle = path.isEmpty() ? nullptr : Bundle::atPath(path);
    return bundle ? std::make_shared<ScriptingApplication>(bundle) : nullptr;
}

} // namespace

std::shared_ptr<ScriptingApplication> ScriptingApplication::withURL(const QUrl& url)
{
    return connectTo(url.toLocalFile());
}

std::shared_ptr<ScriptingApplication> ScriptingApplication::withName(const QString& name)
{
    const auto module = ApplicationModule::named(name);
    return module ? std::make_shared<ScriptingApplication>(module->bundle()) : nullptr;
}

std::shared_ptr<ScriptingApplication> ScriptingApplication::withBundleIdentifier(const QString& identifier)
{
    const auto installed = Applications::withIdentifier(identifier);
    return installed ? connectTo(installed->path) : nullptr;
}

ScriptingApplication::ScriptingApplication(const std::shared_ptr<Bundle>& bundle)
    : m_module(ApplicationModule::forBundle(bundle))
{
}

std::shared_ptr<Bundle> ScriptingApplication::bundle() const
{
    return m_module->bundle();
}

QString ScriptingApplication::name() const
{
    return m_module->name();
}

const ScriptingDictionary& ScriptingApplication::dictionary() const
{
    return m_module->dictionary();
}

ScriptingObject ScriptingApplication::root()
{
    return objectWithSpecifier({});
}

ScriptingObject ScriptingApplication::objectWithSpecifier(const Descriptor& specifier)
{
    return ScriptingObject(sharedFrom(this), specifier);
}

std::shared_ptr<ScriptingApplicationDelegate> ScriptingApplication::delegate() const
{
    const std::lock_guard lock(m_mutex);
    return m_delegate;
}

void ScriptingApplication::setDelegate(std::shared_ptr<ScriptingApplicationDelegate> delegate)
{
    const std::lock_guard lock(m_mutex);
    m_delegate.swap(delegate);
}

} // namespace kestrune
