#pragma once

#include "Platform/Scripting/Descriptor.h"
#include "Platform/Scripting/ScriptError.h"

namespace kestrune {

class ScriptingApplication;

/// A client's reference to an object of an application: a connection and a specifier. It can travel in a Value.
///
/// The functions that take an `Error*` ask the application, on the calling thread. One that fails answers nothing,
/// reports an error in `ScriptErrorDomain` and tells the connection's delegate.
class ScriptingObject {
public:
    static constexpr char boxedName[] = "ScriptingObject";

    ScriptingObject(std::shared_ptr<ScriptingApplication> application, const Descriptor& specifier);

    const std::shared_ptr<ScriptingApplication>& application() const { return m_application; }
    /// With the application as its outermost container.
    const Descriptor& qualifiedSpecifier() const { return m_specifier; }
    /// The class that the specifier asks for. After `get` it is the object's own class.
    FourCharCode classCode() const;

    /// References to elements, which need not exist. The index counts from 1.
    ScriptingObject elementAtIndex(FourCharCode classCode, qsizetype index) const;
    ScriptingObject elementNamed(FourCharCode classCode, const QString& name) const;
    ScriptingObject elementWithID(FourCharCode classCode, const Descriptor& id) const;

    /// The object under the application's own, lasting specifier.
    std::optional<ScriptingObject> get(Error* error = nullptr) const;
    std::optional<QList<ScriptingObject>> elements(FourCharCode classCode, Error* error = nullptr) const;
    std::optional<Descriptor> property(FourCharCode code, Error* error = nullptr) const;
    /// The property as a Value, in which another object is a ScriptingObject. Nil when it is unset or cannot be had.
    Value propertyValue(FourCharCode code, Error* error = nullptr) const;
    bool setProperty(FourCharCode code, const Descriptor& value, Error* error = nullptr) const;
    /// Sends a command, a `Descriptor::event`, to the object and answers the reply.
    std::optional<Descriptor> sendEvent(const Descriptor& event, Error* error = nullptr) const;

    QString description() const { return m_specifier.sourceForm(); }
    bool operator==(const ScriptingObject& other) const { return m_specifier == other.m_specifier; }

private:
    template <class Work> auto request(const Descriptor& event, Error* error, Work work) const;

    std::shared_ptr<ScriptingApplication> m_application;
    Descriptor m_specifier;
};

} // namespace kestrune
