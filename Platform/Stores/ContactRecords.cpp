#include "Platform/Stores/ContactRecords.h"

namespace kestrune {

Value ContactRecord::value(const QString& property, const QString& label) const
{
    for (const LabeledValue& entry : properties.value(property)) {
        if (label.isEmpty() || entry.label == label)
            return entry.value;
    }
    return {};
}

Value ContactRecord::valueForKey(const QString& key) const
{
    return key == u"uid" ? Value(identifier) : value(key);
}

QString Person::compositeName() const
{
    using namespace ContactProperty;
    if (const Value name = value(DisplayName); name.isString())
        return name.toString();

    Array parts;
    for (const char* part : { NamePrefix, FirstName, MiddleName, LastName, NameSuffix })
        parts.append(value(part));
    return parts.isEmpty() ? value(Organization).toString() : parts.join(" ");
}

} // namespace kestrune
