#pragma once

#include "Platform/Scripting/Descriptor.h"

namespace kestrune {

/// One object of an application, as the application's module implements it: a track, a mailbox, the application.
///
/// The bridge holds it for one request only, and finds it again by its specifier. Requests come from any thread,
/// several at once. A function fails its request by throwing a `ScriptFailure`.
class ScriptableObject {
public:
    using Pointer = std::shared_ptr<ScriptableObject>;
    using List = QList<Pointer>;

    virtual ~ScriptableObject() = default;

    virtual FourCharCode classCode() const = 0;
    /// The lasting way to this object: by its own class, best by id, with the null descriptor as its outermost
    /// container. For the application itself, whose class is `ClassCode::Application`, it is the null descriptor.
    virtual Descriptor specifier() const = 0;

    /// Nothing when the object has no such property; the missing value when it has it unset. Another object is given
    /// as its `specifier`.
    virtual std::optional<Descriptor> property(FourCharCode code) const = 0;
    /// False, the default, when the property cannot be set.
    virtual bool setProperty(FourCharCode code, const Descriptor& value);

    /// The elements of that class, in order. Nothing, the default, when the object never has any of the class.
    virtual std::optional<List> elements(FourCharCode classCode) const;
    /// These search `elements`. An object with many elements overrides the one by which it specifies them, since each
    /// request about an element begins by finding it.
    virtual Pointer elementWithID(FourCharCode classCode, const Descriptor& id) const;
    virtual Pointer elementNamed(FourCharCode classCode, const QString& name) const;

    /// Carries out a command. Nothing, the default, when the object does not understand the event.
    virtual std::optional<Descriptor> perform(const Descriptor& event);
};

} // namespace kestrune
