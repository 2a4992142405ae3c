/*
 * Binds one parameter entry of an action to a workflow variable through a pop-up menu. The entry's
 * bound UUID is the state that all paths share: choosing an item writes it, the observation of the
 * entry rebuilds the menu, and the rebuild selects the item that matches. Notices about the
 * workflow's variables lead to the same rebuild, and a removed variable is first cleared from the
 * action's entries.
 */
#include "Engine/Editor/Views/Bindings/KTBindingsPopUpButtonCell.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/Views/KTVariableControls.h"
#include "Engine/Workflow/KTWorkflow.h"

namespace kestrune {

KTBindingsPopUpButtonCell::KTBindingsPopUpButtonCell(
    std::weak_ptr<KTAction> action, const Dictionary& entry, QWidget* parent)
    : PopUpButton(parent)
    , m_boundAction(std::move(action))
    , m_entry(entry)
{
    // Added once and without the section's tag, so it outlasts each rebuild at index 0, where
    // createVariablesSection() falls back to it.
    appendItem({ .title = KTLocalized("None"), .action = [this] { useVariable({}); } });
    createVariablesSection();

    m_entryObservation = m_entry.observe(KTParameterPropertyKey::BoundVariableUUID,
        [this](const Change&) { createVariablesSection(); }, { .delivery = Delivery::MainThread });
    const auto didChange = [this](const KTVariable& variable) {
        // Only a new name of the bound variable makes the closed button out of date. Other renamed
        // variables show up when the menu opens, as it is rebuilt then.
        if (variable.UUID() == boundVariableUUID() && variable.name() != currentText())
            createVariablesSection();
    };
    m_notices = KTVariableNotices { [this] { return workflow(); }, [this] { createVariablesSection(); },
        [this](const QString& uuid) { removeVariableWithUUID(uuid); }, didChange }
                    .observe();
}

std::shared_ptr<KTWorkflow> KTBindingsPopUpButtonCell::workflow() const
{
    // Null once the action is gone or while it is in no workflow, so callers must test the result.
    const auto action = m_boundAction.lock();
    return action ? action->workflow() : nullptr;
}

QString KTBindingsPopUpButtonCell::boundVariableUUID() const
{
    return m_entry[KTParameterPropertyKey::BoundVariableUUID].toString();
}

KTVariableList KTBindingsPopUpButtonCell::allowedVariables() const
{
    const auto owner = workflow();
    KTVariableList variables = owner ? owner->variables() : KTVariableList();
    variables.removeIf([](const auto& variable) { return !variable->isEditable(); });
    return variables;
}

void KTBindingsPopUpButtonCell::createVariablesSection()
{
    removeAllItemsWithTag(KTVariablesSectionTag);
    // Without a workflow only "None" is left.
    if (workflow()) {
        appendItem(PopUpItem::separator(KTVariablesSectionTag));
        for (const auto& variable : KTVariablesSortedByName(allowedVariables()))
            addVariable(variable);
        PopUpItem command = KTNewVariableMenuItem();
        command.action = [this] { makeNewVariable(); };
        appendItem(command);
    }
    // Also reached when the bound variable is not listed, for example because it is not editable.
    // The button then shows "None", but the entry keeps its UUID.
    if (!selectMenuItemWithRepresentedObject(boundVariableUUID()))
        selectItemAtIndex(0);
}

void KTBindingsPopUpButtonCell::addVariable(const std::shared_ptr<KTVariable>& variable)
{
    PopUpItem item = KTMenuItemForVariable(*variable);
    item.action = [this, uuid = variable->UUID()] { useVariable(uuid); };
    // The value is evaluated when the submenu is filled, not when the item is made.
    item.fillSubmenu = [variable](QMenu& menu) {
        if (const QString text = variable->evaluatedStringValue(); !text.isEmpty())
            KTAddValueItem(menu, text);
    };
    appendItem(item);
}

void KTBindingsPopUpButtonCell::useVariable(const QString& uuid)
{
    const auto owner = workflow();
    // Choosing the variable that is already bound must not mark the workflow as changed.
    if (!owner || uuid == boundVariableUUID())
        return;
    // The observation set up in the constructor sees this write and rebuilds the menu, so nothing
    // is redrawn here.
    m_entry.set(KTParameterPropertyKey::BoundVariableUUID, uuid);
    owner->setHasUnsavedChanges(true);
}

void KTBindingsPopUpButtonCell::makeNewVariable()
{
    const auto owner = workflow();
    const auto storage = std::make_shared<KTVariable>(KTVariableIdentifier::StorageTemplate);
    // Binds what addVariable() returns rather than the template passed in, and binds nothing if it
    // returns null.
    if (const auto variable = owner ? owner->addVariable(storage) : nullptr)
        useVariable(variable->UUID());
}

void KTBindingsPopUpButtonCell::removeVariableWithUUID(const QString& uuid)
{
    // Not every entry has a row, so each cell looks at them all.
    if (const auto action = m_boundAction.lock()) {
        for (const Value& entry : action->parameterProperties().values()) {
            if (entry[KTParameterPropertyKey::BoundVariableUUID] == Value(uuid))
                entry.toDictionary().set(KTParameterPropertyKey::BoundVariableUUID, "");
        }
    }
    // Needed even if no entry was bound to the variable, since it must still leave the menu.
    createVariablesSection();
}

} // namespace kestrune
