/*
 * Stores the input in the chosen variable in a form that suits the variable's kind, then returns
 * the input unchanged. Storage variables take the value as it is, path variables take one path,
 * and the rest take text. The last two share one conversion to strings.
 */
#include "Bundles/Actions/Support/VariableAction.h"
#include "Engine/Actions/KTConnectionPoint.h"
#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/KTVariable.h"
#include "Platform/System/MainThread.h"
#include "Platform/System/TypeIdentifiers.h"

namespace kestrune {

/// Keeps its input in a variable and passes it on.
class SetValueOfVariableAction : public VariableAction {
public:
    Value runWithInput(const Value& input, Error* error) override
    {
        const auto variable = chosenVariable(error);
        if (!variable)
            return {};
        // Tested before anything is written, so a refused variable keeps its value and the run
        // ends with an error.
        if (!variable->isEditable()) {
            const QString text = KTLocalized("The variable \\U201C%@\\U201D cannot be changed.", variable->name());
            reportError(error, KTError(KTActionFailedError, text));
            return {};
        }

        if (variable->isStorage()) {
            // The type is recorded beside the value because GetValueOfVariableAction reads it back
            // before it resorts to a guess.
            variable->setProvidesDictionary(
                Dictionary { { KTTypeKey::Types, Array { inputType() } }, { KTTypeKey::Container, KTListContainer } });
            variable->setValue(input);
        } else if (variable->isPath()) {
            // Only the first path is kept; an input without items sets an empty string.
            variable->setValue(textsOf(input, TypeId::CocoaPath).value(0));
        } else {
            // Items become lines: "a" and "b" are stored as "a", a line break and "b".
            variable->setValue(textsOf(input, TypeId::CocoaString).join('\n'));
        }
        return input;
    }

private:
    /// What the actions before this one deliver.
    QString inputType() const
    {
        // The connection points are read on the main thread, and the run waits for the answer.
        return MainThread::evaluate([this] {
            const auto point = inputConnectionPoints().value(0);
            return point ? point->UTIType() : QString(KTAnyType);
        });
    }

    static QStringList textsOf(const Value& input, const QString& type)
    {
        const Value converted = KTConverter::sharedConverter().convertValue(input, type);
        QStringList texts;
        // If the conversion yields nothing, the descriptions of the input's own items are used.
        for (const Value& item : (converted.isNil() || converted.isEmpty() ? input : converted).toList())
            texts.append(item.description());
        return texts;
    }
};
KT_REGISTER_ACTION(SetValueOfVariableAction, KTBundleAction)

} // namespace kestrune
