/*
 * Puts copies of variables into a user's group, registers their property lists, and stores and
 * rebuilds the group. When a variable is added, the editable variables it depends on are
 * registered before it. The stored form names an editable variable by UUID and any other by
 * identifier, and load tries the two in that order.
 */
#include "Application/KTVariablesUserGroup.h"

#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariablesRegistry.h"

namespace kestrune {
namespace {

constexpr char IndexPathKey[] = "indexPath";

/// A built-in variable has another UUID in every process, so a stored text names it by its identifier.
Dictionary store(KTVariable& variable, const std::optional<KTIndexPath>& indexPath = {})
{
    Value value = variable.value();
    for (const auto& child : variable.children()) {
        if (!child->isEditable())
            value = _replaceOccurrencesOfString(
                value, child->UUIDWithVariableForm(), addVariableForm(child->identifier()));
    }
    Dictionary propertyList = variable.propertyList();
    // Only a variable with children has its value replaced by the rewritten text; otherwise the
    // one in its property list stands.
    if (variable.hasChildren())
        propertyList.set(KTVariablePropertyListValueKey, value);
    if (indexPath)
        propertyList.set(IndexPathKey, Array(*indexPath));
    KTVariablesRegistry::sharedVariablesRegistry().addCustomVariableDictionary(propertyList);
    return propertyList;
}

} // namespace

KTVariablesUserGroup::KTVariablesUserGroup(const QString& name) : KTGroup(name)
{
    setReadOnly(false);
}

Dictionary KTVariablesUserGroup::addCustomVariable(
    const KTVariable& variable, const std::optional<KTIndexPath>& groupPath)
{
    // Works on a copy because identifiers may be changed below, and the caller's variable must
    // keep its own.
    const auto copy = variable.copy();
    for (const auto& dependent : copy->dependentVariables()) {
        if (!dependent->isEditable())
            continue;
        // A dependent that is neither a child nor a storage variable is renamed before it is
        // stored: "Name" becomes "NameChild".
        if (!dependent->isChild() && !dependent->isStorage())
            dependent->setIdentifier(dependent->identifier() + "Child");
        store(*dependent);
    }
    // The last index is the place the variable is about to take, so this must run before addAsset.
    // In a group at 0, 2 with three assets, the path is 0, 2, 3.
    const Dictionary stored
        = store(*copy, groupPath ? std::optional(*groupPath + KTIndexPath { assets().size() }) : std::nullopt);

    // The registry's own object is preferred, since containsAsset compares objects; the copy
    // serves only if the registry has none under this UUID.
    const auto registered = KTVariablesRegistry::sharedVariablesRegistry().variableWithUUID(copy->UUID());
    addAsset(registered ? registered : copy);
    return stored;
}

Dictionary KTVariablesUserGroup::propertyListRepresentation() const
{
    Array ids;
    for (const Asset& asset : assets()) {
        if (const auto variable = std::dynamic_pointer_cast<KTVariable>(asset))
            ids.append(variable->isEditable() ? variable->UUID() : variable->identifier());
    }
    Dictionary form = storedTree();
    form.set(KTGroupKey::Children, nilIfEmpty(ids));
    return form;
}

void KTVariablesUserGroup::load(const Dictionary& form)
{
    for (const Value& child : form[KTGroupKey::ChildGroups].toArray())
        addChildGroup(createWithPropertyListRepresentation<KTVariablesUserGroup>(child.toDictionary()));

    const auto& registry = KTVariablesRegistry::sharedVariablesRegistry();
    for (const QString& id : form[KTGroupKey::Children].toStringList()) {
        auto variable = registry.variableWithUUID(id);
        if (!variable)
            variable = registry.variableWithIdentifier(id);
        // An ID that matches nothing is passed over, and a variable listed twice is added once.
        if (variable && !containsAsset(variable))
            addAsset(variable);
    }
    setIsExpanded(form[KTGroupKey::IsExpanded].toBool());
}

} // namespace kestrune
