#include "Platform/Scripting/Bridge/ScriptableObject.h"

namespace kestrune {

namespace {

ScriptableObject::Pointer firstWith(const std::optional<ScriptableObject::List>& elements, FourCharCode property,
    const std::optional<QString>& text, Qt::CaseSensitivity sensitivity)
{
    if (!elements || !text)
        return nullptr;
    for (const auto& element : *elements) {
        const auto value = element->property(property).value_or(Descriptor()).stringValue();
        if (value && value->compare(*text, sensitivity) == 0)
            return element;
    }
    return nullptr;
}

} // namespace

bool ScriptableObject::setProperty(FourCharCode, const Descriptor&)
{
    return false;
}

std::optional<ScriptableObject::List> ScriptableObject::elements(FourCharCode) const
{
    return std::nullopt;
}

ScriptableObject::Pointer ScriptableObject::elementWithID(FourCharCode classCode, const Descriptor& id) const
{
    return firstWith(elements(classCode), PropertyCode::ID, id.stringValue(), Qt::CaseSensitive);
}

ScriptableObject::Pointer ScriptableObject::elementNamed(FourCharCode classCode, const QString& name) const
{
    // Names that differ only in case can be two folders, so the exact one goes first.
    const auto all = elements(classCode);
    const Pointer exact = firstWith(all, PropertyCode::Name, name, Qt::CaseSensitive);
    return exact ? exact : firstWith(all, PropertyCode::Name, name, Qt::CaseInsensitive);
}

std::optional<Descriptor> ScriptableObject::perform(const Descriptor&)
{
    return std::nullopt;
}

} // namespace kestrune
