#pragma once

#include "Platform/Scripting/Bridge/ScriptableObject.h"
#include "Platform/Scripting/Language/Syntax.h"

namespace kestrune {
class ApplicationModule;
}

namespace kestrune::script {

/// Something that a script speaks of: a plain value, or an object of an application. It holds on to an object that it
/// has found, so that testing or reading each of many elements does not look each one up again.
///
/// Names are those of the object's own application. What fails throws a `ScriptFailure`; what the object simply does
/// not have is nothing.
class Subject {
public:
    /// A specifier that names no application is taken to be one of the understood application.
    Subject(Descriptor value, std::shared_ptr<ApplicationModule> understood);
    Subject(ScriptableObject::Pointer object, std::shared_ptr<ApplicationModule> application);

    /// For an object, its specifier.
    Descriptor value() const;
    bool isObject() const;

    // The rest is for objects only.

    const std::shared_ptr<ApplicationModule>& application() const;
    std::optional<Descriptor> property(const Name& name) const;
    void setProperty(const Name& name, const Descriptor& value) const;
    /// The class may be given by its name or by its plural.
    std::optional<QList<Subject>> elements(const Name& className) const;
    std::optional<Subject> element(const Name& className, FourCharCode form, const Descriptor& key) const;
    /// The enumerator or the class that the application calls so.
    std::optional<Descriptor> term(const Name& name) const;

private:
    ScriptableObject& object() const;
    FourCharCode classCode(const Name& className) const;
    Descriptor withTerms(const Descriptor& value) const;

    /// Null when the subject was made from an object.
    Descriptor m_value;
    mutable std::shared_ptr<ApplicationModule> m_application;
    mutable bool m_knowsApplication = false;
    mutable ScriptableObject::Pointer m_object;
};

/// What a reference stands for: one subject, or any number of them as with "every track".
struct Selection {
    QList<Subject> subjects;
    bool isPlural = false;

    static Selection one(Subject subject) { return { { std::move(subject) }, false }; }
    static Selection many(QList<Subject> subjects) { return { std::move(subjects), true }; }

    /// A list when plural.
    Descriptor value() const;
};

/// Throws when there is no such application.
std::shared_ptr<ApplicationModule> requireApplication(const QString& name);

} // namespace kestrune::script
