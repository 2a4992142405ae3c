#include "Platform/Scripting/Bridge/ApplicationModule.h"

#include "Platform/Objects/PropertyList.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/Bridge/Specifiers.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/BundleCode.h"
#include "Platform/System/ClassRegistry.h"
#include "Platform/System/Files.h"
#include "Platform/System/Security/BundleAssessment.h"

namespace kestrune {

namespace {

using ModulePointer = std::shared_ptr<ApplicationModule>;

/// Modules by a key. Each specifier names its application, so finding one again must not touch the disk.
class ModuleTable {
public:
    ModulePointer findOrMake(const QString& key, const std::function<ModulePointer()>& make)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (auto module = m_modules.value(key))
                return module;
        }
        const ModulePointer made = make();
        const std::lock_guard lock(m_mutex);
        if (made && !m_modules.contains(key))
            m_modules.insert(key, made);
        return m_modules.value(key);
    }

    /// The modules are kept, never destroyed, for whoever still holds one.
    void forget()
    {
        static auto& forgotten = *new QList<ModulePointer>;
        const std::lock_guard lock(m_mutex);
        forgotten.append(m_modules.values());
        m_modules.clear();
    }

private:
    std::mutex m_mutex;
    QHash<QString, ModulePointer> m_modules;
};

// Never destroyed: a module's objects must not outlive the statics of its own code, which go first at exit.
ModuleTable& modulesByPath = *new ModuleTable;
ModuleTable& modulesByName = *new ModuleTable;

Dictionary definitionIn(const Bundle& bundle)
{
    const QString path = bundle.pathForResource("Scripting", "plist");
    return path.isEmpty() ? Dictionary() : PropertyList::readFile(path).toDictionary();
}

QString reasonForRefusing(BundleAssessment::Verdict verdict)
{
    using BundleAssessment::Verdict;
    switch (verdict) {
    case Verdict::InvalidSignature:
        return "it has an invalid signature.";
    case Verdict::MalwareCheckFailed:
        return "it could not be checked for malware.";
    case Verdict::MalwareDetected:
        return "it was detected as malware.";
    case Verdict::AwaitingApproval:
        return "it was downloaded from the internet and has not been approved.";
    case Verdict::UnidentifiedDeveloper:
    case Verdict::Passes:
        break;
    }
    return "it is from an unidentified developer.";
}

} // namespace

ApplicationModule::ApplicationModule(std::shared_ptr<Bundle> bundle)
    : m_bundle(std::move(bundle))
    , m_name(Files::removingExtension(Files::lastComponent(m_bundle->path())))
{
}

const ScriptingDictionary& ApplicationModule::dictionary() const
{
    static const ScriptingDictionary noTerms;
    const std::lock_guard lock(m_mutex);
    if (!m_dictionary && !BundleAssessment::isDownloaded(m_bundle->path()) && !m_bundle->hasLinksLeadingOut())
        m_dictionary.emplace(definitionIn(*m_bundle));
    return m_dictionary ? *m_dictionary : noTerms;
}

QString ApplicationModule::refusal() const
{
    if (m_hasPassed)
        return {};
    if (const auto verdict = BundleAssessment::assess(m_bundle->path()); verdict != BundleAssessment::Verdict::Passes)
        return "The application " + quotedForScript(m_name) + " was not loaded because " + reasonForRefusing(verdict);
    if (m_bundle->hasLinksLeadingOut())
        return "The application " + quotedForScript(m_name) + " can't be scripted because it is damaged.";
    m_hasPassed = true;
    return {};
}

ModulePointer ApplicationModule::forBundle(const std::shared_ptr<Bundle>& bundle)
{
    return modulesByPath.findOrMake(bundle->path(), [&] { return ModulePointer(new ApplicationModule(bundle)); });
}

ModulePointer ApplicationModule::named(const QString& name)
{
    // A specifier is data from anywhere. With a path for a name it could have any bundle's code loaded.
    if (!Files::isPlainName(name))
        return nullptr;
    return modulesByName.findOrMake(name, [&] {
        const auto installed = Applications::withName(name);
        const auto bundle = installed ? Bundle::atPath(installed->path) : nullptr;
        return bundle ? forBundle(bundle) : nullptr;
    });
}

void ApplicationModule::forgetAllForTesting()
{
    modulesByPath.forget();
    modulesByName.forget();
}

std::shared_ptr<ScriptableApplication> ApplicationModule::loadApplication() const
{
    if (const QString reason = refusal(); !reason.isEmpty())
        throw ScriptFailure { ScriptErrorNumber::ApplicationNotFound, reason };
    const bool isScriptable = !m_bundle->pathForResource("Scripting", "plist").isEmpty();
    Error error;
    const ClassInfo* info
        = isScriptable && BundleCode::load(*m_bundle, &error) ? BundleCode::principalClass(*m_bundle) : nullptr;
    if (auto application
        = std::dynamic_pointer_cast<ScriptableApplication>(info && info->create ? info->create() : nullptr))
        return application;

    const QString reason = error ? u' ' + error.description() : QString();
    throw ScriptFailure { ScriptErrorNumber::ApplicationNotFound,
        "The application " + quotedForScript(m_name) + " can't be scripted." + reason };
}

ApplicationModule::Pointer ApplicationModule::root()
{
    std::unique_lock lock(m_mutex);
    if (!m_application) {
        lock.unlock();
        auto application = loadApplication();
        lock.lock();
        if (!m_application)
            m_application = std::move(application);
    }
    lock.unlock();
    return m_application->rootObject();
}

ApplicationModule::Pointer ApplicationModule::resolve(const Descriptor& specifier)
{
    const SpecifierPath path = SpecifierPath::of(specifier);
    const bool isReference
        = specifier.isSpecifier() || specifier.isNull() || specifier.type() == DescriptorType::Application;
    Pointer object = isReference ? root() : nullptr;
    for (const SpecifierStep& step : path.steps) {
        if (object)
            object = element(*object, step);
    }
    if (!object)
        throw ScriptFailure { ScriptErrorNumber::NoSuchObject, "Can't get " + specifier.sourceForm() + u'.' };
    return object;
}

ApplicationModule::Pointer ApplicationModule::element(const ScriptableObject& container, const SpecifierStep& step)
{
    ScriptableApplication::checkForAbandonment();
    switch (step.form.value) {
    case KeyForm::ID.value:
        return container.elementWithID(step.want, step.key);
    case KeyForm::Name.value:
        return container.elementNamed(step.want, step.key.stringValue().value_or(QString()));
    case KeyForm::Index.value: {
        const auto all = container.elements(step.want).value_or(ScriptableObject::List());
        const qint64 index = step.key.integerValue();
        return all.value(index < 0 ? all.size() + index : index - 1);
    }
    case KeyForm::Property.value: {
        const auto value = container.property(step.key.codeValue());
        return value && value->isSpecifier() ? resolve(*value) : nullptr;
    }
    default:
        return nullptr;
    }
}

Descriptor ApplicationModule::specifierOf(const ScriptableObject& object) const
{
    return SpecifierPath { m_name, SpecifierPath::of(object.specifier()).steps }.toDescriptor();
}

std::optional<Descriptor> ApplicationModule::findProperty(const ScriptableObject& object, FourCharCode code) const
{
    ScriptableApplication::checkForAbandonment();
    if (code == PropertyCode::Class)
        return Descriptor::typeCode(object.classCode());
    if (const auto value = object.property(code))
        return qualifiedWithApplication(*value, m_name);
    if (code == PropertyCode::Name && object.classCode() == ClassCode::Application)
        return Descriptor::text(m_name);
    return std::nullopt;
}

Descriptor ApplicationModule::property(const ScriptableObject& object, FourCharCode code) const
{
    if (const auto value = findProperty(object, code))
        return *value;
    throw ScriptFailure { ScriptErrorNumber::NoSuchObject, "Can't get " + describeProperty(object, code) + u'.' };
}

ScriptableObject::List ApplicationModule::elements(const ScriptableObject& container, FourCharCode classCode) const
{
    ScriptableApplication::checkForAbandonment();
    if (auto elements = container.elements(classCode))
        return std::move(*elements);
    const auto* wanted = dictionary().classWithCode(classCode);
    throw ScriptFailure { ScriptErrorNumber::NoSuchObject,
        "Can't get every " + (wanted ? wanted->name : classCode.toString()) + " of "
            + specifierOf(container).sourceForm() + u'.' };
}

void ApplicationModule::setProperty(ScriptableObject& object, FourCharCode code, const Descriptor& value) const
{
    ScriptableApplication::checkForAbandonment();
    if (!object.setProperty(code, value))
        throw ScriptFailure { ScriptErrorNumber::CannotSet, "Can't set " + describeProperty(object, code) + u'.' };
}

QString ApplicationModule::describeProperty(const ScriptableObject& object, FourCharCode code) const
{
    return Descriptor::specifier(
        ClassCode::Property, KeyForm::Property, Descriptor::typeCode(code), specifierOf(object))
        .sourceForm();
}

} // namespace kestrune
