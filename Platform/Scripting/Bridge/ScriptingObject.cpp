#include "Platform/Scripting/Bridge/ScriptingObject.h"

#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Scripting/Bridge/Specifiers.h"

namespace kestrune {

namespace {

Descriptor getEvent()
{
    return Descriptor::event(EventCode::DataClass, EventCode::Get);
}

} // namespace

ScriptingObject::ScriptingObject(std::shared_ptr<ScriptingApplication> application, const Descriptor& specifier)
    : m_application(std::move(application))
    , m_specifier(specifier.isNull() ? Descriptor::application(m_application->name())
                                     : qualifiedWithApplication(specifier, m_application->name()))
{
}

/// Finds the object and does the work with it. The event is only what the delegate is shown of a failure.
template <class Work> auto ScriptingObject::request(const Descriptor& event, Error* error, Work work) const
{
    using Answer = std::optional<std::invoke_result_t<Work, ApplicationModule&, ScriptableObject&>>;
    ApplicationModule& module = *m_application->m_module;
    Error failed;
    try {
        return Answer(work(module, *module.resolve(m_specifier)));
    } catch (const ScriptFailure& failure) {
        failed = failure.toError();
    }

    reportError(error, failed);
    if (const auto delegate = m_application->delegate()) {
        Descriptor addressed = event;
        addressed.setDescriptor(Keyword::DirectParameter, m_specifier);
        delegate->eventDidFail(addressed, failed);
    }
    return Answer();
}

FourCharCode ScriptingObject::classCode() const
{
    const auto want = m_specifier.descriptorForKeyword(Keyword::Want);
    if (want)
        return want->codeValue();
    return m_specifier.type() == DescriptorType::Application ? ClassCode::Application : m_specifier.type();
}

ScriptingObject ScriptingObject::elementAtIndex(FourCharCode classCode, qsizetype index) const
{
    return { m_application, Descriptor::specifier(classCode, KeyForm::Index, Descriptor::integer(index), m_specifier) };
}

ScriptingObject ScriptingObject::elementNamed(FourCharCode classCode, const QString& name) const
{
    return { m_application, Descriptor::specifier(classCode, KeyForm::Name, Descriptor::text(name), m_specifier) };
}

ScriptingObject ScriptingObject::elementWithID(FourCharCode classCode, const Descriptor& id) const
{
    return { m_application, Descriptor::specifier(classCode, KeyForm::ID, id, m_specifier) };
}

std::optional<ScriptingObject> ScriptingObject::get(Error* error) const
{
    return request(getEvent(), error, [&](ApplicationModule&, ScriptableObject& object) {
        return ScriptingObject(m_application, object.specifier());
    });
}

std::optional<QList<ScriptingObject>> ScriptingObject::elements(FourCharCode classCode, Error* error) const
{
    return request(getEvent(), error, [&](ApplicationModule& module, ScriptableObject& object) {
        QList<ScriptingObject> references;
        for (const auto& element : module.elements(object, classCode))
            references.append({ m_application, element->specifier() });
        return references;
    });
}

std::optional<Descriptor> ScriptingObject::property(FourCharCode code, Error* error) const
{
    return request(getEvent(), error,
        [&](ApplicationModule& module, ScriptableObject& object) { return module.property(object, code); });
}

Value ScriptingObject::propertyValue(FourCharCode code, Error* error) const
{
    const auto value = property(code, error);
    if (!value || value->isMissingValue())
        return {};
    return value->isSpecifier() ? Value(ScriptingObject(m_application, *value)) : value->toValue();
}

bool ScriptingObject::setProperty(FourCharCode code, const Descriptor& value, Error* error) const
{
    const auto work = [&](ApplicationModule& module, ScriptableObject& object) {
        module.setProperty(object, code, value);
        return true;
    };
    return request(Descriptor::event(EventCode::DataClass, EventCode::Set), error, work).has_value();
}

std::optional<Descriptor> ScriptingObject::sendEvent(const Descriptor& event, Error* error) const
{
    return request(event, error, [&](ApplicationModule& module, ScriptableObject& object) {
        if (const auto reply = object.perform(event))
            return qualifiedWithApplication(*reply, module.name());
        throw ScriptFailure { ScriptErrorNumber::NotUnderstood, description() + " doesn't understand the event." };
    });
}

} // namespace kestrune
