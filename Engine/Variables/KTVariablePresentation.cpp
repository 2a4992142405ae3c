// What a KTVariable offers to lists, menus and controls.

#include "Engine/Actions/KTDescriptionViewItem.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/KTVariableTable.h"
#include "Engine/Variables/KTVariablesRegistry.h"

namespace kestrune {

QString KTVariable::userDescription() const
{
    using Entry = KTVariableTableEntry;
    const Entry& entry = tableEntry();
    const bool borrowsFromTemplate = entry.form == Entry::Form::Plain && entry.kind != Entry::Kind::Storage;
    return (borrowsFromTemplate ? Entry::find(entry.kind, Entry::Form::Template) : entry).description();
}

KTDescriptionViewItem KTVariable::_descriptionViewItem() const
{
    return { .image = KTVariablesRegistry::largeIconForVariableWithIdentifier(identifier()),
        .name = name(),
        .summary = userDescription() };
}

QList<KTVariableMenuItem> KTVariable::menu()
{
    using Role = KTVariableMenuItem::Role;
    QList<KTVariableMenuItem> items;
    if (const QString text = evaluatedStringValue(); !text.isEmpty())
        items.append({ Role::CachedText, text });
    if (!isEditable())
        return items;
    if (!items.isEmpty())
        items.append({ Role::Separator, {} });
    items.append({ Role::EditVariable, KTLocalized("Edit\\U2026") });
    return items;
}

int KTVariable::localizedCaseInsensitiveCompare(const KTVariable& other) const
{
    return name().toCaseFolded().localeAwareCompare(other.name().toCaseFolded());
}

QString KTVariable::description() const
{
    return formatString("<%@> %@ = %@", UUID(), name(), value());
}

Value KTVariable::valueForKey(const QString& key) const
{
    static const std::pair<const char*, std::function<Value(const KTVariable&)>> getters[] = {
        { "name", &KTVariable::name },
        { "value", &KTVariable::value },
        { "identifier", &KTVariable::identifier },
        { "type", &KTVariable::type },
        { "UUID", &KTVariable::UUID },
        { "isEditable", &KTVariable::isEditable },
        { "isLeaf", &KTVariable::isLeaf },
        { "userDescription", &KTVariable::userDescription },
        { "storedEvaluatedValue", &KTVariable::storedEvaluatedValue },
        { "icon", [](const KTVariable& variable) { return variable.icon() ? Value(variable.icon()) : Value(); } },
    };
    for (const auto& [name, get] : getters) {
        if (key == name)
            return get(*this);
    }
    return {};
}

bool KTVariable::setValueForKey(const QString& key, const Value& value)
{
    if (key == "name")
        setName(value.asString());
    else if (key == "value")
        setValue(value);
    else if (key == "identifier")
        setIdentifier(value.toString());
    else if (key == "type")
        setType(value.toString());
    else if (key == "icon")
        setIcon(value.as<Image>().value_or(Image()));
    else
        return false;
    return true;
}

} // namespace kestrune
