#pragma once

#include "Platform/Objects/Observable.h"

#include <memory>

namespace kestrune {

/// The base of everything with an identity that a Value can hold: actions, variables, workflows, a plug-in's own types.
///
/// Objects are held by `std::shared_ptr`. One that has to hand itself out while it is set up has a `create` function.
class Object : public Observable, public std::enable_shared_from_this<Object> {
public:
    /// The name of the most derived class, without its namespace.
    virtual QString className() const;
    /// The class name, unless overridden.
    virtual QString description() const;
    /// Identity, unless overridden.
    virtual bool isEqual(const Object& other) const;
    virtual bool isEmpty() const { return false; }

    /// The name under which the type is registered with `KT_REGISTER_ARCHIVED_TYPE`; the class name, unless overridden.
    virtual QString archiveName() const { return className(); }
    /// What an archive keeps of the object: a Dictionary for keyed state, an Array for unkeyed state. Nil, the
    /// default, means that the object cannot be archived.
    virtual Value archivedState() const;
};

/// `sharedFrom(this)`: the shared pointer that owns an object, with the object's own type.
template <std::derived_from<Object> T> std::shared_ptr<T> sharedFrom(T* object)
{
    return std::static_pointer_cast<T>(object->shared_from_this());
}

/// `weakFrom(this)`, for back pointers and for handlers that may outlive the object.
template <std::derived_from<Object> T> std::weak_ptr<T> weakFrom(T* object)
{
    return std::static_pointer_cast<T>(object->weak_from_this().lock());
}

} // namespace kestrune
