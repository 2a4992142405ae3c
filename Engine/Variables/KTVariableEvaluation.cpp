// How a KTVariable comes by what it stands for.

#include "Engine/Conversion/KTConverter.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Engine/Variables/KTVariableTable.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QRegularExpression>

namespace kestrune {

namespace {

/// Texts that embed one another more deeply than this keep their tokens.
constexpr qsizetype maximumNesting = 100;

QString textOf(const KTVariable& variable, const Value& evaluated)
{
    if (variable.isVantrelScript()) {
        const auto descriptor = evaluated.as<Descriptor>();
        return descriptor ? _kt_humanReadableNameWithDelimiter(*descriptor) : QString();
    }
    if (evaluated.isNil() || evaluated.isString())
        return evaluated.toString();
    const Value text = KTConverter::sharedConverter().convertValue(evaluated, TypeId::CocoaString);
    return text.isArray() ? text.toArray().join("\n") : text.toString();
}

/// A stored text has the built-in variables that it embeds as children, and the stored ones as UUIDs.
std::shared_ptr<KTVariable> embeddedVariable(const KTVariable& parent, const QString& uuid)
{
    for (const auto& child : parent.children()) {
        if (child->UUID() == uuid)
            return child;
    }
    if (parent.childrenUUIDs().contains(uuid))
        return KTVariablesRegistry::sharedVariablesRegistry().variableWithUUID(uuid);
    return nullptr;
}

/// One forced evaluation, with those of the variables that it embeds.
class Evaluation {
public:
    Value evaluate(KTVariable& variable)
    {
        const KTVariableTableEntry& entry = KTVariableTableEntry::find(variable.identifier());
        Value value = entry.valueOperation ? entry.valueOperation(variable) : Value();
        if (value.isNil())
            return {};
        if (entry.kind == KTVariableTableEntry::Kind::Text)
            value = replacingTokens(variable, value.toString());
        variable.setStoredEvaluatedValue(value);
        return value;
    }

private:
    // In one pass, so that what a variable stands for is never read as a token.
    QString replacingTokens(const KTVariable& parent, const QString& text)
    {
        static const QRegularExpression token(R"(\$\(([^$()]+)\))");

        m_ancestors.append(&parent);
        QHash<QString, std::optional<QString>> replacements;
        QString result;
        qsizetype position = 0;
        for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
            const QString uuid = match.captured(1);
            if (!replacements.contains(uuid))
                replacements.insert(uuid, embeddedText(parent, uuid));
            result += text.sliced(position, match.capturedStart() - position);
            result += replacements[uuid].value_or(match.captured());
            position = match.capturedEnd();
        }
        m_ancestors.removeLast();
        return result + text.sliced(position);
    }

    std::optional<QString> embeddedText(const KTVariable& parent, const QString& uuid)
    {
        const auto child = embeddedVariable(parent, uuid);
        if (!child || m_ancestors.contains(child.get()) || m_ancestors.size() > maximumNesting)
            return std::nullopt;
        return textOf(*child, evaluate(*child));
    }

    QList<const KTVariable*> m_ancestors;
};

} // namespace

Value KTVariable::evaluatedValue(bool force)
{
    return force ? Evaluation().evaluate(*this) : storedEvaluatedValue();
}

QString KTVariable::evaluatedStringValue(bool force)
{
    return textOf(*this, evaluatedValue(force));
}

std::optional<QString> KTVariable::evaluatedPathValue(bool force)
{
    const Value value = evaluatedValue(force);
    if (value.isNil())
        return std::nullopt;
    const Value path = KTConverter::sharedConverter().convertValue(value, TypeId::CocoaPath);
    return (path.isArray() ? path.toArray().firstObject() : path).asString();
}

} // namespace kestrune
