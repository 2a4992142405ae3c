// The part of KTAction that ties parameters to controls and variables.

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Variables/KTVariable.h"
#include "Engine/Workflow/KTWorkflow.h"

#include <QCollator>

namespace kestrune {

namespace {

bool isInputOrOutput(const QString& key)
{
    return key == KTActionInputParameter || key == KTActionOutputParameter;
}

QStringList variableUUIDsIn(const Value& entry)
{
    Value content = entry[KTParameterPropertyKey::TokenizedValue];
    if (content.isNil())
        content = entry[KTParameterPropertyKey::SelectedVariableUUID];
    // A text may hold tokens anywhere, or be a UUID as it stands.
    const QStringList tokens = variableTokensIn(content);
    return tokens.isEmpty() && content.isString() ? QStringList(content.toString()) : tokens;
}

Dictionary bindingsGroup(const char* name, const QList<Dictionary>& children)
{
    return Dictionary { { "name", name }, { "isGroupItem", true }, { "children", Array(children) } };
}

void sortByName(QList<Dictionary>& entries)
{
    const QCollator collator;
    const auto nameOf
        = [](const Dictionary& entry) { return entry[KTParameterPropertyKey::Name].toString().toCaseFolded(); };
    std::ranges::stable_sort(entries, std::cref(collator), nameOf);
}

} // namespace

Dictionary KTAction::parameterProperties() const
{
    return definition().ensureDictionary(KTActionKey::ParameterProperties);
}

void KTAction::setParameterProperties(const std::optional<Dictionary>& properties)
{
    definition().set(KTActionKey::ParameterProperties, properties);
    // The tree is made of the entries that have just been replaced.
    exchange(m_bindings, std::nullopt);
}

Value KTAction::propertiesOfParameter(const QString& key) const
{
    return definition()[KTActionKey::ParameterProperties][key];
}

Dictionary KTAction::createNewParameterProperties() const
{
    Dictionary properties;
    for (const QString& key : parameters().keys()) {
        if (key != KTTemporaryItemsPathParameter)
            properties.set(key, Dictionary());
    }
    return properties;
}

void KTAction::updateParameterProperties()
{
    Dictionary properties = parameterProperties();
    const Dictionary wanted = createNewParameterProperties();
    for (const QString& key : properties.keys()) {
        if (!isInputOrOutput(key) && !wanted.containsKey(key))
            properties.remove(key);
    }
    for (const QString& key : wanted.keys())
        properties.ensureDictionary(key);
}

bool KTAction::parameterKeyIsBoundToKTTokenField(const QString& key) const
{
    return !propertiesOfParameter(key)[KTParameterPropertyKey::TokenizedValue].isNil();
}

bool KTAction::hasVariableBoundToInput() const
{
    return !propertiesOfParameter(KTActionInputParameter)[KTParameterPropertyKey::BoundVariableUUID]
                .toString()
                .isEmpty();
}

Array KTAction::bindings()
{
    if (const std::optional<Array> kept = read(m_bindings))
        return *kept;
    const Array tree = createNewBindings();
    exchange(m_bindings, tree);
    return tree;
}

Array KTAction::createNewBindings()
{
    const auto installed
        = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(bundleIdentifier());
    const Dictionary installedParameters = installed ? installed->parameters() : Dictionary();

    QList<Dictionary> ofAction;
    QList<Dictionary> ofParameters;
    Dictionary properties = parameterProperties();
    for (const QString& key : properties.keys()) {
        if (!isInputOrOutput(key) && !installedParameters.containsKey(key))
            continue;
        Dictionary entry = properties.ensureDictionary(key);
        const Dictionary defaults { { KTParameterPropertyKey::BoundVariableUUID, "" },
            { KTParameterPropertyKey::Name, nameForParameterKey(key) }, { KTParameterPropertyKey::ParameterKey, key } };
        for (const auto& [property, value] : defaults)
            entry.set(property, entry.value(property, value));
        (isInputOrOutput(key) ? ofAction : ofParameters).append(entry);
    }
    sortByName(ofParameters);
    return Array { bindingsGroup("Action", ofAction), bindingsGroup("Parameters", ofParameters) };
}

QString KTAction::nameForParameterKey(const QString& key)
{
    if (key == KTActionInputParameter)
        return KTLocalized("Input");
    return key == KTActionOutputParameter ? KTLocalized("Result") : key;
}

Array KTAction::_variablePropertyListsFromActionParameters() const
{
    Array propertyLists;
    const auto owner = workflow();
    if (!owner)
        return propertyLists;

    for (const Value& entry : definition()[KTActionKey::ParameterProperties].toDictionary().values()) {
        for (const QString& uuid : variableUUIDsIn(entry)) {
            const auto variable = owner->variableWithUUID(uuid);
            if (!variable)
                continue;
            propertyLists.append(variable->propertyList());
            for (const auto& dependent : variable->dependentVariables())
                propertyLists.append(dependent->propertyList());
        }
    }
    return propertyLists;
}

void KTAction::parametersChanged()
{
    if (const auto owner = workflow())
        owner->actionWasModified(sharedFrom(this));
}

void KTAction::_reportParameterChangesToWorkflow()
{
    if (m_parametersObservation)
        return;
    static const KeyPath anyParameter("parameters.*");
    const auto parameterChanged = [weakSelf = weakFrom(this)](const Change& change) {
        const auto self = weakSelf.lock();
        if (const auto owner = self ? self->workflow() : nullptr)
            owner->actionParameterDidChange(self, change.key);
    };
    m_parametersObservation = observe(anyParameter, parameterChanged, { .delivery = Delivery::MainThread });
}

} // namespace kestrune
