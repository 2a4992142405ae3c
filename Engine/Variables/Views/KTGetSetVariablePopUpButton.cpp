/*
 * Keeps the chosen variable's UUID directly in the action's parameters, where the base class's
 * selection and menu code reach it through the overrides here. Writing the parameter triggers the
 * observation set up in attachToAction(), which rebuilds the variables section, so a change made
 * elsewhere shows up in the same way.
 */
#include "Engine/Variables/Views/KTGetSetVariablePopUpButton.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Editor/KTPasteboardFormats.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/Widgets/Form.h"

namespace kestrune {

REGISTER_FORM_CLASS(KTGetSetVariablePopUpButton)

namespace {

KeyPath variableParameter()
{
    return "parameters.variableUUID";
}

} // namespace

void KTGetSetVariablePopUpButton::attachToAction(const std::shared_ptr<KTBundleAction>& action)
{
    KTVariablePopUpButton::attachToAction(action);
    m_parameterObservation = action->observe(
        variableParameter(), [this](const Change&) { createVariablesSection(); }, { .delivery = Delivery::MainThread });
}

QString KTGetSetVariablePopUpButton::selectedVariableUUID() const
{
    const auto action = delegate();
    return action ? action->valueForKeyPath(variableParameter()).toString() : QString();
}

// A template passes even when it is not editable.
bool KTGetSetVariablePopUpButton::offers(const KTVariable& variable) const
{
    return !m_listsEditableVariablesOnly || variable.isEditable() || variable.isTemplate();
}

KTVariableList KTGetSetVariablePopUpButton::variablesToAddToMenu() const
{
    const auto owner = workflow();
    KTVariableList variables = owner ? owner->variables() : KTVariableList();
    // The variable already selected stays listed even if the filter would leave it out, so that
    // the menu can still show the present choice.
    variables.removeIf([&](const auto& each) { return !offers(*each) && each->UUID() != selectedVariableUUID(); });
    return variables;
}

bool KTGetSetVariablePopUpButton::_allowDrag(const QMimeData& contents) const
{
    // One variable that is not offered refuses the whole drag. With no variables in it, all_of is
    // true and the base class alone decides.
    return KTVariablePopUpButton::_allowDrag(contents)
        && std::ranges::all_of(KTPasteboardVariables::read(contents), [&](const auto& each) { return offers(*each); });
}

void KTGetSetVariablePopUpButton::updateParameterWithValue(const QString& uuid)
{
    KTVariablePopUpButton::updateParameterWithValue(uuid);
    if (const auto action = delegate())
        action->setValueForKeyPath(variableParameter(), uuid);
}

} // namespace kestrune
