#pragma once

#include "Platform/Objects/Assertion.h"
#include "Platform/Scripting/Descriptor.h"

// Private to the files that implement Descriptor.

namespace kestrune {

/// The payload of a type or an enumerator.
struct CodeWithTerm {
    FourCharCode code;
    QString term;

    bool operator==(const CodeWithTerm& other) const { return code == other.code; }
};

struct Descriptor::Content : QSharedData {
    FourCharCode type;
    int depth = 0;
    /// A date is its milliseconds since 1970.
    std::variant<bool, qint64, double, QString, QByteArray, CodeWithTerm, QList<Descriptor>, QList<Field>> payload;
};

template <class T> Descriptor Descriptor::make(FourCharCode type, T payload)
{
    auto* content = new Content;
    content->type = type;
    if constexpr (std::same_as<T, QList<Descriptor>>) {
        for (const Descriptor& item : std::as_const(payload))
            content->depth = std::max(content->depth, item.depth() + 1);
    } else if constexpr (std::same_as<T, QList<Field>>) {
        for (const Field& field : std::as_const(payload))
            content->depth = std::max(content->depth, field.value.depth() + 1);
    }
    content->payload.template emplace<T>(std::move(payload));

    Descriptor descriptor;
    descriptor.m_content.reset(content);
    return descriptor;
}

/// Null when the payload is of another kind.
template <class T> const T* Descriptor::payload() const
{
    return m_content ? std::get_if<T>(&m_content->payload) : nullptr;
}

/// The payload, no longer shared, into which the caller is about to put another descriptor.
template <class T> T* Descriptor::payloadToHold(const Descriptor& newcomer)
{
    if (!requireParameter(payload<T>() != nullptr, "a descriptor that can hold others"))
        return nullptr;
    m_content->depth = std::max(depth(), newcomer.depth() + 1);
    return &std::get<T>(m_content->payload);
}

} // namespace kestrune
