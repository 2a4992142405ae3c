/*
 * Looks up the chosen variable, evaluates it according to its kind and returns the result as a
 * list, whatever the input was. A run that finds its variable also announces the type of the value
 * through the output type, which has a say in what the action declares to provide.
 */
#include "Bundles/Actions/Support/OutputType.h"
#include "Bundles/Actions/Support/VariableAction.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Variables/KTVariable.h"

namespace kestrune {

/// Gives what a variable stands for now.
class GetValueOfVariableAction : public VariableAction {
public:
    std::optional<Dictionary> providesDictionary() const override
    {
        return m_outputType.providesDictionary(KTBundleAction::providesDictionary());
    }

    Value runWithInput(const Value&, Error* error) override
    {
        const auto variable = chosenVariable(error);
        if (!variable)
            return {};
        const Value value = valueOf(*variable);
        // A nil or empty value becomes a list without items and skips the conversion. Its type is
        // announced all the same.
        const bool hasValue = !value.isNil() && !value.isEmpty();
        m_outputType.announce(*this, typeOf(*variable, value));
        return hasValue ? KTConverter::convertValueToList(value) : Value(Array());
    }

private:
    static Value valueOf(KTVariable& variable)
    {
        if (variable.isText())
            return variable.evaluatedStringValue(true);
        return variable.isPath() ? Value(variable.evaluatedPathValue(true)) : variable.evaluatedValue(true);
    }

    /// Only a storage variable that was filled by an action, and a path variable, are sure of their type.
    static QString typeOf(const KTVariable& variable, const Value& value)
    {
        // The first stored type counts only if it is specific. KTAnyType tells no more than a
        // missing type, so both lead to the fallback below.
        QString storedType = Value(variable.providesDictionary())[KTTypeKey::Types].toStringList().value(0);
        if (!storedType.isEmpty() && storedType != KTAnyType)
            return storedType;
        return variable.isPath() ? variable.type() : KTConverter::bestGuessOfTypeOfData(value);
    }

    OutputType m_outputType;
};
KT_REGISTER_ACTION(GetValueOfVariableAction, KTBundleAction)

} // namespace kestrune
