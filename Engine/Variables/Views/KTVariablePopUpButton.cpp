/*
 * Adds a section of workflow variables below a pop-up's own items and stores the chosen variable
 * in the action's parameter properties, beside the parameter's value. The stored UUID is the
 * authority: `createVariablesSection` rebuilds the section from it, and `showChosenVariable`
 * returns to that variable when something else moves the index. A choice must therefore be stored
 * or cleared before the index changes. Choosing, creating and dropping a variable meet in
 * `useVariable`, which lists it, stores it and rebuilds the section. Subclasses decide which drags
 * count and what a new variable is.
 */
#include "Engine/Variables/Views/KTVariablePopUpButton.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Variables/Views/KTPathPopUpButton.h"
#include "Engine/Variables/Views/KTVariableControls.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Widgets/Drag.h"

#include <QDropEvent>
#include <QScopedValueRollback>

namespace kestrune {

REGISTER_FORM_CLASS(KTVariablePopUpButton)

KTVariablePopUpButton::KTVariablePopUpButton(QWidget* parent) : PopUpButton(parent)
{
    setAcceptDrops(true);
    // A binding goes on showing its parameter, for which a chosen variable stands in.
    connect(this, &QComboBox::currentIndexChanged, this, &KTVariablePopUpButton::showChosenVariable);
}

void KTVariablePopUpButton::attachToAction(const std::shared_ptr<KTBundleAction>& action)
{
    m_action = action;
    if (const QString key = observedParameterKey(); !key.isEmpty()) {
        // The entry must exist before the section is built, because the listed and the chosen
        // variables are read from it. An existing entry keeps its contents.
        Dictionary properties = action->parameterProperties();
        if (!properties.containsKey(key))
            properties.set(key, Dictionary { { KTParameterPropertyKey::VariableUUIDsInMenu, Array() } });
        parameterKeyDictionary().set(
            KTParameterPropertyKey::IsPathPopUp, qobject_cast<KTPathPopUpButton*>(this) != nullptr);
    }

    const auto didRemove = [this](const QString& uuid) {
        removeVariableWithUUID(uuid);
        createVariablesSection();
    };
    const auto didChange = [this](const KTVariable& variable) {
        const int index = indexOfItemWithRepresentedObject(variable.UUID());
        // Only a new name changes what the menu shows, so a change of value does not rebuild it.
        if (index >= 0 && itemText(index) != variable.name())
            createVariablesSection();
    };
    m_notices = KTVariableNotices { [this] { return workflow(); }, [this] { createVariablesSection(); }, didRemove,
        didChange }
                    .observe();
    createVariablesSection();
}

std::shared_ptr<KTWorkflow> KTVariablePopUpButton::workflow() const
{
    const auto action = delegate();
    return action ? action->workflow() : nullptr;
}

// What is kept in the action

QString KTVariablePopUpButton::observedParameterKey() const
{
    return KTObservedParameterKey(*this,
        { BindingName::SelectedValue, BindingName::SelectedObject, BindingName::SelectedIndex,
            BindingName::SelectedTag });
}

Dictionary KTVariablePopUpButton::parameterKeyDictionary() const
{
    const auto action = delegate();
    const QString key = observedParameterKey();
    // Without an action or a bound parameter this is an empty dictionary that belongs to nothing:
    // reading finds no variable, and writing leaves no trace in the action.
    return action && !key.isEmpty() ? action->parameterProperties().ensureDictionary(key) : Dictionary();
}

QString KTVariablePopUpButton::selectedVariableUUID() const
{
    return parameterKeyDictionary()[KTParameterPropertyKey::SelectedVariableUUID].toString();
}

QStringList KTVariablePopUpButton::variableUUIDsInMenu() const
{
    return parameterKeyDictionary()[KTParameterPropertyKey::VariableUUIDsInMenu].toStringList();
}

void KTVariablePopUpButton::storeProperty(const QString& key, const Value& value)
{
    Dictionary entry = parameterKeyDictionary();
    const auto owner = workflow();
    // Storing what is already there must not mark the workflow as changed.
    if (entry[key] == value)
        return;
    entry.set(key, value);
    // The workflow watches the parameters, but not their properties.
    if (owner)
        owner->setHasUnsavedChanges(true);
}

void KTVariablePopUpButton::updateParameterWithValue(const QString& uuid)
{
    // No choice is stored as nil, which `selectedVariableUUID` reads back as an empty string.
    storeProperty(KTParameterPropertyKey::SelectedVariableUUID, nilIfEmpty(uuid));
}

// The items

void KTVariablePopUpButton::addItemsWithTitles(const QStringList& titles)
{
    addItems(titles);
    createVariablesSection();
}

void KTVariablePopUpButton::insertItemWithTitle(const QString& title, int index)
{
    insertItem(index, title);
    createVariablesSection();
}

void KTVariablePopUpButton::removeAllItems()
{
    // Clearing also takes the variables away, so the section is built again and only the pop-up's
    // own items are gone for good.
    clear();
    createVariablesSection();
}

void KTVariablePopUpButton::removeItemAtIndex(int index)
{
    removeItem(index);
    createVariablesSection();
}

KTVariableList KTVariablePopUpButton::variablesToAddToMenu() const
{
    const auto owner = workflow();
    // The chosen variable is added even if the list lacks it, so that the menu can show it;
    // `removeDuplicates` keeps it from appearing twice. UUIDs that the workflow does not know are
    // skipped but stay stored.
    QStringList uuids = variableUUIDsInMenu() << selectedVariableUUID();
    uuids.removeDuplicates();
    KTVariableList variables;
    for (const QString& uuid : uuids) {
        if (const auto variable = owner ? owner->variableWithUUID(uuid) : nullptr)
            variables.append(variable);
    }
    return variables;
}

void KTVariablePopUpButton::createVariablesSection()
{
    // Removing and adding items moves the index and emits `currentIndexChanged`; the flag keeps
    // `showChosenVariable` from interfering halfway. The old flag comes back on leaving.
    const QScopedValueRollback rebuilding(m_isRebuilding, true);
    // What was shown is noted before the removal, which can itself change the current index.
    const bool showedOwnItem = currentIndex() >= 0 && selectedItem().tag != KTVariablesSectionTag;
    const bool showedNothing = currentIndex() < 0;
    removeAllItemsWithTag(KTVariablesSectionTag);
    const int ownCount = count();

    const KTVariableList variables = KTVariablesSortedByName(variablesToAddToMenu());
    const bool offersNew = KTCanMakeNewVariable(delegate().get());
    // The separator carries the section's tag, so the next rebuild removes it too. It is left out
    // when there is nothing above or below it to divide.
    if (ownCount > 0 && (offersNew || !variables.isEmpty()))
        appendItem(PopUpItem::separator(KTVariablesSectionTag));
    for (const auto& variable : variables)
        addVariable(variable);
    if (offersNew)
        addNewVariableMenuItem();

    // A variable that merely comes first must not look as if it had been chosen.
    if (const int chosen = indexOfItemWithRepresentedObject(selectedVariableUUID()); chosen >= 0)
        setCurrentIndex(chosen);
    else if (ownCount == 0)
        setCurrentIndex(offersNew ? count() - 1 : -1);
    else if (!showedOwnItem)
        setCurrentIndex(showedNothing ? -1 : 0);
}

void KTVariablePopUpButton::addVariable(const std::shared_ptr<KTVariable>& variable)
{
    PopUpItem item = KTMenuItemForVariable(*variable);
    // The action holds the UUID, and `useVariable` checks it against the workflow when the item is
    // chosen.
    item.action = [this, uuid = variable->UUID()] { useVariable(uuid); };
    if (offersSubmenus())
        item.fillSubmenu = [this, variable](QMenu& menu) { KTFillVariableMenu(menu, workflow(), variable, *this); };
    appendItem(item);
}

void KTVariablePopUpButton::addNewVariableMenuItem()
{
    PopUpItem item = KTNewVariableMenuItem();
    item.action = [this] { makeNewVariable(); };
    appendItem(item);
}

void KTVariablePopUpButton::showEvent(QShowEvent* event)
{
    // The view may have been built before its action was in a workflow.
    createVariablesSection();
    PopUpButton::showEvent(event);
}

// Choosing

void KTVariablePopUpButton::showChosenVariable()
{
    // Setting the index emits the signal again, but the second call finds the index already right,
    // which ends the exchange.
    const int chosen = m_isRebuilding ? -1 : indexOfItemWithRepresentedObject(selectedVariableUUID());
    if (chosen >= 0)
        setCurrentIndex(chosen);
}

bool KTVariablePopUpButton::selectItemAtIndex(int index)
{
    if (index < 0 || index >= count())
        return false;
    const PopUpItem selected = item(index);
    const auto owner = workflow();
    // The stored choice is settled before the base class moves the index, or `showChosenVariable`
    // would jump back to the old variable. The section's separator and its command name no
    // variable in the workflow and leave the choice as it was.
    if (selected.tag != KTVariablesSectionTag)
        updateParameterWithValue({});
    else if (owner && owner->containsVariableWithUUID(selected.representedObject))
        updateParameterWithValue(selected.representedObject);
    return PopUpButton::selectItemAtIndex(index);
}

void KTVariablePopUpButton::useVariable(const QString& uuid)
{
    if (const auto owner = workflow(); !owner || !owner->containsVariableWithUUID(uuid))
        return;
    // The variable joins the list so that it stays in the menu after another item is chosen. One
    // that is already listed is not added again.
    if (QStringList listed = variableUUIDsInMenu(); !listed.contains(uuid) && !observedParameterKey().isEmpty())
        storeProperty(KTParameterPropertyKey::VariableUUIDsInMenu, Array(listed << uuid));
    updateParameterWithValue(uuid);
    createVariablesSection();
}

std::shared_ptr<KTVariable> KTVariablePopUpButton::defaultNewVariable() const
{
    return std::make_shared<KTVariable>(KTVariableIdentifier::TextTemplate);
}

void KTVariablePopUpButton::makeNewVariable()
{
    const auto owner = workflow();
    if (const auto variable = owner ? owner->addVariable(defaultNewVariable()) : nullptr) {
        // The variable is chosen before its editor opens, so the pop-up already shows it while the
        // user edits.
        useVariable(variable->UUID());
        KTEditVariable(*owner, variable, *this);
    }
}

void KTVariablePopUpButton::removeVariableWithUUID(const QString& uuid)
{
    // The UUID leaves the list even if another item is chosen; the rest concerns only a removed
    // variable that was the choice.
    if (QStringList listed = variableUUIDsInMenu(); listed.removeAll(uuid) > 0)
        storeProperty(KTParameterPropertyKey::VariableUUIDsInMenu, Array(listed));
    if (selectedVariableUUID() != uuid)
        return;
    // The choice is cleared first, or the pop-up would return to the removed variable, whose item
    // is still in the menu until `didRemove` rebuilds the section.
    updateParameterWithValue({});
    // As the user's choice, so that the parameter comes to hold what is shown. No other variable steps in unasked.
    if (const PopUpItem first = item(0); first.tag != KTVariablesSectionTag && first.kind == PopUpItem::Kind::Choice)
        chooseItemAtIndex(0);
}

// Drags

bool KTVariablePopUpButton::_allowDrag(const QMimeData& contents) const
{
    return workflow() && !KTPasteboardVariables::read(contents).isEmpty();
}

void KTVariablePopUpButton::concludeDragOperation(const QMimeData& contents)
{
    const auto owner = workflow();
    if (!owner)
        return;
    // With several variables in one drag, each that the workflow takes is listed, and the last of
    // them ends up chosen.
    for (const auto& variable : KTPasteboardVariables::read(contents)) {
        if (const auto own = owner->addVariable(variable))
            useVariable(own->UUID());
    }
    setEnabled(true);
}

void KTVariablePopUpButton::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag-enter event is a kind of drag-move event in Qt, so one answer serves both.
    dragMoveEvent(event);
}

void KTVariablePopUpButton::dragMoveEvent(QDragMoveEvent* event)
{
    Drag::answer(*event, _allowDrag(*event->mimeData()) ? Qt::CopyAction : Qt::IgnoreAction);
}

void KTVariablePopUpButton::dropEvent(QDropEvent* event)
{
    // The drop is judged anew by `_allowDrag`, and its contents are used only if the event comes
    // out accepted. `KTPathPopUpButton` overrides both `_allowDrag` and `concludeDragOperation`,
    // so a change to one usually needs the other.
    Drag::answer(*event, _allowDrag(*event->mimeData()) ? Qt::CopyAction : Qt::IgnoreAction);
    if (event->isAccepted())
        concludeDragOperation(*event->mimeData());
}

} // namespace kestrune
