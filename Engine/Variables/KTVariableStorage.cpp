// The forms in which a KTVariable is kept: in a document, in the user's variables folder, and in an archive.

#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/KTVariableTable.h"
#include "Platform/Objects/Archive.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Image.h"
#include "Platform/System/Locations.h"

#include <QFileInfo>

namespace kestrune {

namespace {

/// Empty for a variable that can have no file. A UUID comes from a document or the clipboard, and may be any text.
QString storedFilePath(const KTVariable& variable)
{
    const QString uuid = variable.UUID();
    if (!variable.isEditable() || !Files::isPlainName(uuid) || !KTVariable::checkVariablesDirectoryOnDisk())
        return {};
    return Files::join(KTVariable::variablesDirectory(), uuid);
}

/// A file outlives the process, and with it the UUIDs of the built-in variables: in it a text names those that it
/// embeds by their identifiers, as the registry expects when it reads the file again.
Dictionary storedForm(const KTVariable& variable)
{
    Dictionary propertyList = variable.propertyList();
    Value value = propertyList[KTVariablePropertyListValueKey];
    if (value.isNil())
        return propertyList;
    for (const auto& child : variable.children()) {
        if (child->isBuiltIn())
            value = _replaceOccurrencesOfString(
                value, child->UUIDWithVariableForm(), addVariableForm(child->identifier()));
    }
    propertyList.set(KTVariablePropertyListValueKey, value);
    return propertyList;
}

} // namespace

std::shared_ptr<KTVariable> KTVariable::fromPropertyList(const Dictionary& propertyList)
{
    const QString identifier
        = propertyList[KTVariablePropertyListIdentifierKey].asString().value_or(KTVariableIdentifier::Text);
    auto variable = std::make_shared<KTVariable>(identifier);
    const bool isBuiltIn = variable->isBuiltIn();
    const Value builtInValue = isBuiltIn ? variable->tableEntry().defaultValue() : Value();

    if (!isBuiltIn)
        variable->setName(propertyList[KTVariablePropertyListNameKey].asString());
    variable->setValue(builtInValue.isNil() ? propertyList[KTVariablePropertyListValueKey] : builtInValue);
    variable->setUUID(propertyList[KTVariablePropertyListUUIDKey].toString());
    return variable;
}

Dictionary KTVariable::propertyList() const
{
    return {
        { KTVariablePropertyListNameKey, isEditable() ? name() : Value() },
        { KTVariablePropertyListValueKey, isEditable() && !isStorage() ? value().deepCopy() : Value() },
        { KTVariablePropertyListUUIDKey, UUID() },
        { KTVariablePropertyListIdentifierKey, identifier() },
    };
}

Dictionary KTVariable::syncChangeRecord() const
{
    return { { "properties", propertyList() }, { "UUID", UUID() } };
}

QString KTVariable::variablesDirectory()
{
    return Locations::path(Folder::UserLibrary, "Application Support/Kestrune/Variables");
}

bool KTVariable::checkVariablesDirectoryOnDisk()
{
    return Files::createFolder(variablesDirectory());
}

bool KTVariable::writeToDisk() const
{
    const QString path = storedFilePath(*this);
    return !path.isEmpty() && PropertyList::writeFile(path, storedForm(*this));
}

bool KTVariable::removeFromDisk() const
{
    const QString path = storedFilePath(*this);
    return QFileInfo(path).isFile() && Files::remove(path);
}

Value KTVariable::archivedState() const
{
    return Dictionary { { "name", name() }, { "type", type() }, { "identifier", identifier() }, { "value", value() },
        { "uuid", UUID() }, { "children", Array(children()) }, { "icon", valueForKey("icon") } };
}

Value KTVariable::fromArchivedState(const Value& state)
{
    if (!state.isDictionary())
        return {};
    auto variable = std::make_shared<KTVariable>();
    for (const char* key : { "name", "type", "identifier", "value", "icon" })
        variable->setValueForKey(key, state[key]);
    variable->setUUID(state["uuid"].toString());
    for (const Value& child : state["children"].toArray())
        variable->addChild(child.as<KTVariable>());
    return variable;
}

KT_REGISTER_ARCHIVED_TYPE(KTVariable)

} // namespace kestrune
