#include "Application/KTVariablesUserGroup.h"

#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariablesRegistry.h"

namespace kestrune {
namespace {

/// A built-in variable has another UUID in every process, so a stored text names it by its identifier.
void store(KTVariable& variable)
{
    Value value = variable.value();
    for (const auto& child : variable.children()) {
        if (!child->isEditable())
            value = _replaceOccurrencesOfString(
                value, child->UUIDWithVariableForm(), addVariableForm(child->identifier()));
    }
    Dictionary propertyList = variable.propertyList();
    if (variable.hasChildren())
        propertyList.set(KTVariablePropertyListValueKey, value);
    KTVariablesRegistry::sharedVariablesRegistry().addCustomVariableDictionary(propertyList);
}

} // namespace

KTVariablesUserGroup::KTVariablesUserGroup(const QString& name) : KTGroup(name)
{
    setReadOnly(false);
}

void KTVariablesUserGroup::addCustomVariable(const KTVariable& variable)
{
    const auto copy = variable.copy();
    for (const auto& dependent : copy->dependentVariables()) {
        if (!dependent->isEditable())
            continue;
        if (!dependent->isChild() && !dependent->isStorage())
            dependent->setIdentifier(dependent->identifier() + "Child");
        store(*dependent);
    }
    store(*copy);

    const auto registered = KTVariablesRegistry::sharedVariablesRegistry().variableWithUUID(copy->UUID());
    addAsset(registered ? registered : copy);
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
        if (variable && !containsAsset(variable))
            addAsset(variable);
    }
    setIsExpanded(form[KTGroupKey::IsExpanded].toBool());
}

} // namespace kestrune
