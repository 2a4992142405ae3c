/*
 * Lets a script read, set and search the objects of an application, whether it starts from a
 * specifier or from an object already found. The application and the object are worked out on
 * first use and kept in mutable members, so even const methods may look them up. Names become
 * codes through the application's dictionary, and codes that come back as values regain their
 * names in withTerms. Code that uses m_application directly relies on an earlier call of
 * application() in the same method.
 */
#include "Platform/Scripting/Language/Subject.h"

#include "Platform/Scripting/Bridge/ApplicationModule.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/Bridge/Specifiers.h"
#include "Platform/Scripting/Language/Operations.h"
#include "Platform/Scripting/Language/Vocabulary.h"
#include "Platform/Scripting/ScriptError.h"

namespace kestrune::script {

// The understood application is only a fallback here. m_knowsApplication stays false, so
// application() still looks for a name in the specifier.
Subject::Subject(Descriptor value, std::shared_ptr<ApplicationModule> understood)
    : m_value(std::move(value))
    , m_application(std::move(understood))
{
}

Subject::Subject(ScriptableObject::Pointer object, std::shared_ptr<ApplicationModule> application)
    : m_application(std::move(application))
    , m_knowsApplication(true)
    , m_object(std::move(object))
{
}

Descriptor Subject::value() const
{
    // A subject made from a value keeps giving that value, even after its object has been
    // resolved. Only one made from an object has a specifier built for it, and that on each call.
    return m_value.isNull() && m_object ? m_application->specifierOf(*m_object) : m_value;
}

bool Subject::isObject() const
{
    return m_object || m_value.isSpecifier() || m_value.type() == DescriptorType::Application;
}

const std::shared_ptr<ApplicationModule>& Subject::application() const
{
    if (!m_knowsApplication) {
        // An application named in the specifier takes precedence over the understood one. With
        // neither, there is nobody to ask and the script gets an error.
        if (const QString name = SpecifierPath::of(m_value).application; !name.isEmpty())
            m_application = requireApplication(name);
        if (!m_application)
            throw ScriptFailure { ScriptErrorNumber::NoSuchObject, "Can't get " + brief(m_value) + " outside a tell." };
        // Set only after success, so a call that threw leaves the question open and the next call
        // tries again.
        m_knowsApplication = true;
    }
    return m_application;
}

ScriptableObject& Subject::object() const
{
    // Resolving waits until the object itself is needed. Later calls reuse the same object.
    if (!m_object)
        m_object = application()->resolve(m_value);
    return *m_object;
}

std::optional<Descriptor> Subject::property(const Name& name) const
{
    const ScriptingDictionary& dictionary = application()->dictionary();
    // Most names are no property of anything, and for those the application need not even be loaded.
    if (!dictionary.propertyCode(name.key))
        return std::nullopt;
    // The second lookup passes the class of the object, which means resolving it first. That is
    // why the cheaper test by name alone stands above.
    const auto value = application()->findProperty(object(), dictionary.propertyCode(name.key, object().classCode()));
    return value ? std::optional(withTerms(*value)) : std::nullopt;
}

void Subject::setProperty(const Name& name, const Descriptor& value) const
{
    // Unlike property(), this resolves the object before it knows whether the name means anything,
    // and an unknown name is an error instead of nothing.
    const FourCharCode code = application()->dictionary().propertyCode(name.key, object().classCode());
    if (!code)
        throw ScriptFailure { ScriptErrorNumber::CannotSet,
            "Can't set " + name.text + " of " + brief(this->value()) + u'.' };
    application()->setProperty(object(), code, value);
}

FourCharCode Subject::classCode(const Name& className) const
{
    const ScriptingDictionary& dictionary = application()->dictionary();
    // A singular name wins over a plural that is spelled the same. Zero tells the callers that the
    // application has no such class.
    const auto* found = dictionary.classNamed(className.key);
    if (!found)
        found = dictionary.classWithPlural(className.key);
    return found ? found->code : FourCharCode();
}

std::optional<QList<Subject>> Subject::elements(const Name& className) const
{
    const FourCharCode code = classCode(className);
    if (!code)
        return std::nullopt;
    ScriptableApplication::checkForAbandonment();

    QList<Subject> subjects;
    // An empty list from the object is still an answer and is returned as such. Only when the
    // object gives no list at all is the name tried as a property.
    if (const auto objects = object().elements(code)) {
        for (const ScriptableObject::Pointer& element : *objects)
            subjects.append({ element, m_application });
        return subjects;
    }

    // An object that has an account has that one for "every account", and none while the property is unset.
    const auto single = property(className);
    if (single && single->isSpecifier())
        subjects.append({ *single, m_application });
    // A specifier gives one subject and a missing value an empty list. Any other value, or no such
    // property, gives nothing, so the caller can tell "none" from "not known here".
    return single && (single->isSpecifier() || single->isMissingValue()) ? std::optional(subjects) : std::nullopt;
}

std::optional<Subject> Subject::element(const Name& className, FourCharCode form, const Descriptor& key) const
{
    const FourCharCode code = classCode(className);
    const auto found = code ? application()->element(object(), { code, form, key }) : nullptr;
    return found ? std::optional(Subject(found, m_application)) : std::nullopt;
}

std::optional<Descriptor> Subject::term(const Name& name) const
{
    const ScriptingDictionary& dictionary = application()->dictionary();
    // Enumerators are tried before classes, so a word that is both means the enumerator.
    if (const FourCharCode code = dictionary.enumeratorCode(name.key))
        return withTerms(Descriptor::enumerator(code));
    const auto* found = dictionary.classNamed(name.key);
    return found ? std::optional(Descriptor::typeCode(found->code, found->name)) : std::nullopt;
}

Descriptor Subject::withTerms(const Descriptor& value) const
{
    const ScriptingDictionary& dictionary = application()->dictionary();
    const FourCharCode code = value.codeValue();
    if (value.type() == DescriptorType::Enumerator)
        return Descriptor::enumerator(code, dictionary.enumeratorName(code));
    if (value.type() == DescriptorType::Type) {
        const auto* found = dictionary.classWithCode(code);
        // A class that the dictionary lacks may be one of the language's own, such as "integer",
        // so the built-in names are the second choice.
        return Descriptor::typeCode(code, found ? found->name : builtInClassName(code));
    }
    if (!value.isList())
        return value;

    Descriptor list = Descriptor::list();
    // Goes down into nested lists, so a code at any depth of them gets its name. A record is
    // returned above as it is.
    for (const Descriptor& item : value.items())
        list.append(withTerms(item));
    return list;
}

Descriptor Selection::value() const
{
    // A selection that isn't plural must hold a subject, as Selection::one ensures, because
    // first() needs one. A plural one may be empty, and with a single subject it still gives a
    // list.
    if (!isPlural)
        return subjects.first().value();
    Descriptor list = Descriptor::list();
    for (const Subject& subject : subjects)
        list.append(subject.value());
    return list;
}

std::shared_ptr<ApplicationModule> requireApplication(const QString& name)
{
    if (auto application = ApplicationModule::named(name))
        return application;
    throw ScriptFailure { ScriptErrorNumber::ApplicationNotFound,
        "The application " + quotedForScript(name) + " wasn't found." };
}

} // namespace kestrune::script
