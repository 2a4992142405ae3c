#pragma once

#include "Engine/Actions/KTBundleAction.h"

namespace kestrune {

class KTVariable;

/// An action that works on the variable that its parameter "variableUUID" names.
class VariableAction : public KTBundleAction {
public:
    std::optional<Value> performMessage(const QString& message, const Value& argument) override;

protected:
    /// Null, and an error, when the workflow has no such variable.
    std::shared_ptr<KTVariable> chosenVariable(Error* error) const;
};

} // namespace kestrune
