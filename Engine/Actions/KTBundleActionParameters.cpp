// The part of KTBundleAction that keeps parameters, and carries values between them and the workflow's variables.

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Variables/KTVariableValues.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/Files.h"

#include <QRegularExpression>

namespace kestrune {

namespace {

/// In one pass, so that a variable's text is never searched for tokens itself. Each variable is evaluated once.
QString replaceTokens(const QString& text, const KTWorkflow& workflow)
{
    // A token needs at least one character between its parentheses, and none of them may be a
    // parenthesis.
    static const QRegularExpression token(R"(\$\(([^()]++)\))");
    QHash<QString, QString> values;
    QString result;
    qsizetype copiedUpTo = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        const QString uuid = match.captured(1);
        const auto variable = workflow.variableWithUUID(uuid);
        // `copiedUpTo` does not move here, so a token with an unknown UUID is copied later as
        // ordinary text.
        if (!variable)
            continue;
        if (!values.contains(uuid))
            values.insert(uuid, variable->evaluatedStringValue(true));
        // Take "a$(X)b$(Y)", where X evaluates to "1" and Y is unknown. The first match appends
        // "a" and "1" and moves `copiedUpTo` to 5; the second is skipped, and the final slice adds
        // "b$(Y)", giving "a1b$(Y)".
        result += QStringView(text).sliced(copiedUpTo, match.capturedStart() - copiedUpTo);
        result += values.value(uuid);
        copiedUpTo = match.capturedEnd();
    }
    return result += QStringView(text).sliced(copiedUpTo);
}

/// What the parameter's token field or pop-up holds, with variables as tokens. Nil when it has neither.
Value contentOfControl(const Value& properties)
{
    // The token field is asked first, so its content wins over a variable selected in a pop-up.
    const Value tokenized = properties[KTParameterPropertyKey::TokenizedValue];
    if (tokenized.isArray())
        return tokenized.toArray().join();
    if (!tokenized.isNil())
        return tokenized.asString();
    const QString selected = properties[KTParameterPropertyKey::SelectedVariableUUID].toString();
    // The pop-up keeps a bare UUID. In token form it can go through the same evaluation as the
    // content of a token field.
    return selected.isEmpty() ? Value() : Value(addVariableForm(selected));
}

} // namespace

Dictionary KTBundleAction::storedParameters() const
{
    return definition().ensureDictionary(KTActionKey::Parameters);
}

Dictionary KTBundleAction::parameters() const
{
    // Run-time parameters that remain from a finished run are ignored, since they count only while
    // the action is running.
    const auto ofRun = isRunning() ? definition()[KTActionKey::RuntimeParameters].asDictionary() : std::nullopt;
    return ofRun ? *ofRun : storedParameters();
}

void KTBundleAction::setParameters(const Dictionary& parameters)
{
    definition().set(KTActionKey::Parameters, parameters.deepCopy());
}

Dictionary KTBundleAction::runtimeParameters() const
{
    if (const auto existing = definition()[KTActionKey::RuntimeParameters].asDictionary())
        return *existing;
    // Made on first request and then kept, so that later calls find the same values. The deep copy
    // keeps changes to them out of the stored parameters.
    const Dictionary made = storedParameters().deepCopy();
    definition().set(KTActionKey::RuntimeParameters, made);
    return made;
}

void KTBundleAction::setRuntimeParameters(const std::optional<Dictionary>& parameters)
{
    definition().set(KTActionKey::RuntimeParameters, Value(parameters).deepCopy());
}

std::optional<Dictionary> KTBundleAction::createRuntimeParameters()
{
    // Held until the method returns, so that every evaluation in the loop happens within its
    // scope.
    const KTEvaluationForAction evaluating(*this);
    // Values are replaced in a deep copy, which leaves the tokens in the source for the next run
    // to evaluate again.
    Dictionary evaluated = parameters().deepCopy();
    for (const auto& [key, value] : evaluated) {
        if (key != KTTemporaryItemsPathParameter)
            evaluated.set(key, runtimeValue(key, value));
    }
    return evaluated;
}

Value KTBundleAction::runtimeValue(const QString& key, Value value) const
{
    const Value properties = propertiesOfParameter(key);
    // A control's content replaces the parameter's own value, because that is where variables
    // still appear as tokens.
    if (const Value content = contentOfControl(properties); !content.isNil())
        value = content;
    return properties[KTParameterPropertyKey::IsPathPopUp].toBool() ? evaluatePath(value)
                                                                    : evaluateParameterValue(value);
}

Value KTBundleAction::evaluatePath(const Value& value) const
{
    if (!value.isString())
        return value;
    QString path = value.toString();
    const auto owner = workflow();
    // The whole string is taken as one variable here; unlike `replaceTokens`, this does not search
    // for tokens inside longer text.
    if (const auto variable = owner ? owner->variableWithUUID(removeVariableForm(path)) : nullptr) {
        // The variable's path value comes first, then its text if that is not empty. When neither
        // is there, `path` keeps the string it started with.
        if (const std::optional<QString> evaluated = variable->evaluatedPathValue(true))
            path = *evaluated;
        else if (const QString text = variable->evaluatedStringValue(false); !text.isEmpty())
            path = text;
    }
    return Files::expandTilde(path);
}

Value KTBundleAction::evaluateParameterValue(const Value& value) const
{
    // Recursion reaches nested arrays as well. With X evaluating to "a", ["$(X)", ["$(X)b"]]
    // becomes ["a", ["ab"]].
    if (const auto items = value.asArray()) {
        Array evaluated;
        for (const Value& item : *items)
            evaluated.append(evaluateParameterValue(item));
        return evaluated;
    }
    const auto owner = workflow();
    // Without a workflow or a "$(" the value is returned itself, not its string form, and so keeps
    // its type.
    return owner && value.toString().contains("$(") ? Value(replaceTokens(value.toString(), *owner)) : value;
}

bool KTBundleAction::containsVariables() const
{
    const auto owner = workflow();
    if (!owner || owner->variables().isEmpty())
        return false;
    // Only what the controls hold is searched, so "$(" in a parameter that has neither a token
    // field nor a pop-up does not count.
    return std::ranges::any_of(parameters().keys(), [this](const QString& key) {
        return !variableTokensIn(contentOfControl(propertiesOfParameter(key))).isEmpty();
    });
}

void KTBundleAction::assignBindingsToVariables()
{
    const auto owner = workflow();
    if (!owner)
        return;
    for (const auto& [key, properties] : definition()[KTActionKey::ParameterProperties].toDictionary()) {
        const QString uuid = properties[KTParameterPropertyKey::BoundVariableUUID].toString();
        const auto variable = uuid.isEmpty() ? nullptr : owner->variableWithUUID(uuid);
        // Covers both a parameter without a binding and one whose variable the workflow does not
        // have.
        if (!variable)
            continue;
        if (key == KTActionInputParameter) {
            variable->setValue(outputOfPreviousAction());
            variable->setProvidesDictionary(acceptsDictionary());
        } else if (key == KTActionOutputParameter) {
            variable->setValue(output());
            variable->setProvidesDictionary(providesDictionary());
        } else {
            // During a run `parameters()` answers the run-time values, so the variable receives
            // the evaluated value. Unlike the input and output cases, this one is also announced
            // to the workflow as an edit.
            variable->setValue(parameters()[key]);
            owner->variableWasEdited(variable);
        }
    }
}

} // namespace kestrune
