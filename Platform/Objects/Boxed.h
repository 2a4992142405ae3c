#pragma once

#include "Platform/Objects/Object.h"

namespace kestrune {

/// A copyable type that travels in a Value as it is: an error, attributed text, a descriptor, an image handle.
///
/// It opts in with `static constexpr char boxedName[] = "…";` and has `description` and `==`. It may also have
/// `isEmpty`, `valueForKey` and `archivedState`, which mean what they mean for an Object.
template <class T>
concept Boxable = requires
{
    T::boxedName;
};

/// The Object in which a Value keeps a boxable type. Use `Value::as<T>()` to get the content back.
template <Boxable T> class Boxed final : public Object {
public:
    explicit Boxed(T content) : m_content(std::move(content)) { }

    const T& content() const { return m_content; }

    QString className() const override { return T::boxedName; }
    QString description() const override { return m_content.description(); }
    Value valueForKey(const QString& key) const override;
    Value archivedState() const override;

    bool isEqual(const Object& other) const override
    {
        const auto* box = dynamic_cast<const Boxed*>(&other);
        return box && box->m_content == m_content;
    }

    bool isEmpty() const override
    {
        if constexpr (requires { m_content.isEmpty(); })
            return m_content.isEmpty();
        else
            return false;
    }

private:
    const T m_content;
};

} // namespace kestrune
