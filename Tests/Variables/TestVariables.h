#pragma once

#include "Engine/Variables/KTVariablesRegistry.h"
#include "Tests/Support/Testing.h"

namespace kestrune {

namespace Id = KTVariableIdentifier;

inline std::shared_ptr<KTVariable> variableOf(const char* identifier, const Value& value = {})
{
    return std::make_shared<KTVariable>("Name", identifier, value);
}

/// A text of the pieces, in which each variable stands as its token and becomes a child.
inline std::shared_ptr<KTVariable> textOf(const QList<Value>& pieces)
{
    auto text = variableOf(Id::Text);
    Array value;
    for (const Value& piece : pieces) {
        const auto child = piece.as<KTVariable>();
        value.append(child ? child->UUIDWithVariableForm() : piece);
        text->addChild(child);
    }
    text->setValue(value);
    return text;
}

inline Dictionary storedText(const QString& uuid, const QString& text)
{
    return { { "UUID", uuid }, { "name", uuid }, { "identifier", Id::Text }, { "value", text } };
}

} // namespace kestrune
