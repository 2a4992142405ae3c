#include "Bundles/Actions/Support/VariableAction.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Workflow/KTWorkflow.h"

namespace kestrune {
namespace {

constexpr char VariableParameter[] = "variableUUID";

} // namespace

std::optional<Value> VariableAction::performMessage(const QString& message, const Value& argument)
{
    if (message != KTActionMessage::SelectVariableMenuItemWithUUID)
        return KTBundleAction::performMessage(message, argument);
    parameters().set(VariableParameter, argument.toString());
    _parametersUpdated();
    return Value();
}

std::shared_ptr<KTVariable> VariableAction::chosenVariable(Error* error) const
{
    const auto owner = workflow();
    // The stored parameter: in that of the run, the variable chosen in the pop-up has been replaced by its value.
    const QString uuid = valueForKey("parameters")[VariableParameter].toString();
    auto variable = owner ? owner->variableWithUUID(uuid) : nullptr;
    if (!variable)
        reportError(error, KTError(KTActionFailedError, KTLocalized("No variable of the workflow is chosen.")));
    return variable;
}

} // namespace kestrune
