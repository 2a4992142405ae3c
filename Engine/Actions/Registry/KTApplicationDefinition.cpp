/*
 * Turns a definition property list of either form into one shape in memory, keyed by the newer
 * form's names, so that callers need not know which form was read. The constructor reads at once:
 * the version entry decides the form, then the names, icon, scripts and elements are taken, and in
 * the older form the type names too. Variables and defined actions wait until they are first asked
 * for and are then kept. The bundle's string table comes before the library's for display names,
 * and also translates the application names by which a hosting definition picks library actions.
 */
#include "Engine/Actions/Registry/KTApplicationDefinition.h"

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Loading/KTAppDefinitionProxyAction.h"
#include "Engine/Actions/Loading/KTGenericActionLoader.h"
#include "Engine/Core/KTFramework.h"
#include "Engine/Variables/KTVariablesRegistry.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Files.h"

#include <set>

namespace kestrune {

namespace {

/// A key as the older form of the file has it, and as the newer form has it.
struct Key {
    const char* older;
    const char* newer;
};

constexpr Key applicationKey { "application", "KTApplication" };
constexpr Key iconKey { "iconName", "KTIcon" };
constexpr Key scriptsKey { "scripts", "KTActionScripts" };
constexpr Key propertiesKey { "properties", "KTProperties" };
// The properties are missing from this table because readElement converts them one by one. The
// last two keys are spelt alike in both forms.
constexpr Key elementKeys[] = { { "container", "KTContainer" }, { "name", "KTName" }, { "plural name", "KTPluralName" },
    { "KTAccepts", "KTAccepts" }, { "KTProvides", "KTProvides" } };
constexpr Key propertyKeys[] = { { "name", "KTName" }, { "type", "KTType" } };

Value read(const Value& dictionary, Key key, bool isNewerForm)
{
    return dictionary[isNewerForm ? key.newer : key.older];
}

Dictionary inNewerForm(const Value& dictionary, std::span<const Key> keys, bool isNewerForm)
{
    Dictionary result;
    for (const Key key : keys)
        result.set(key.newer, read(dictionary, key, isNewerForm));
    return result;
}

// Rebuilds an element, with its properties, under the newer keys. An older element with name
// "note" and one property of name "title" and type "text" comes out with KTName "note" and a
// KTProperties list holding KTName "title" and KTType "text".
Dictionary readElement(const Value& stored, bool isNewerForm)
{
    Array properties;
    for (const Value& storedProperty : read(stored, propertiesKey, isNewerForm).toArray()) {
        Dictionary property = inNewerForm(storedProperty, propertyKeys, isNewerForm);
        // The criteria editor offers an enumeration's values by name and shows a tool tip, whichever the form, and
        // the criteria test each item of a list.
        property.addEntries({ { "key", storedProperty["key"] }, { "enumeration", storedProperty["enumeration"] },
            { "tooltip", storedProperty["tooltip"] }, { "KTIsList", storedProperty["KTIsList"] } });
        properties.append(property);
    }

    Dictionary element = inNewerForm(stored, elementKeys, isNewerForm);
    // An element without properties gets no KTProperties entry, rather than an empty list.
    if (!properties.isEmpty())
        element.set(propertiesKey.newer, properties);
    return element;
}

/// The application that holds the bundle, or else the installed one that it is named after.
QString applicationNameFromPath(const QString& bundlePath)
{
    // The path is walked from its root, so the outermost application wins:
    // /Apps/Outer.app/Contents/Inner.app/x gives "Outer".
    for (const QString& component : bundlePath.split(u'/')) {
        if (Files::extension(component) == u"app")
            return Files::removingExtension(component);
    }
    // Outside an application the file's own name counts, but only with the extension "definition"
    // and an installed application of that name. Otherwise the result is empty, and
    // KTApplicationRegistry::loadDefinitionAtURL turns the definition down.
    const QString name = Files::removingExtension(Files::lastComponent(bundlePath));
    return Files::extension(bundlePath) == u"definition" && Applications::withName(name) ? name : QString();
}

// The value is copied deeply so that a change to the variable's value does not reach the property
// list, which definition() hands out as it was read. The result is null when no variable can be
// made of the entry, and variables() skips it.
std::shared_ptr<KTVariable> readVariable(const Value& stored)
{
    auto variable = KTVariablesRegistry::variableWithName(
        stored["KTVariableName"].asString(), stored["KTVariableType"].toString(), stored["KTVariableValue"].deepCopy());
    if (variable)
        variable->setCached(false);
    return variable;
}

/// The actions that a host names, one by one or by their applications.
struct ActionSelection {
    QStringList identifiers;
    QStringList applications;

    // One match is enough: the action's identifier is listed, or one of its applications is. An
    // empty selection contains nothing.
    bool contains(const KTAbstractAction& action) const
    {
        const auto isNamed = [this](const QString& application) { return applications.contains(application); };
        return identifiers.contains(action.bundleIdentifier()) || std::ranges::any_of(action.applications(), isNamed);
    }
};

} // namespace

std::shared_ptr<KTApplicationDefinition> KTApplicationDefinition::createWithDefinitionURL(const QUrl& url)
{
    // Gives an empty string for a URL that is not a local file.
    const QString path = url.toLocalFile();
    if (path.isEmpty())
        return nullptr;
    // The path itself is tried first, which serves a plain file; the two places inside a bundle
    // follow. The first that reads as a dictionary ends the search. The bundle is looked up at the
    // given path, not at the inner file, so that its string table can be found.
    for (const QString& file : { path, Files::join(path, "Contents/Resources/definition.plist"),
             Files::join(path, "Contents/definition.plist") }) {
        if (const auto definition = PropertyList::readFile(file).asDictionary())
            return std::make_shared<KTApplicationDefinition>(*definition, Bundle::atPath(path));
    }
    return nullptr;
}

KTApplicationDefinition::KTApplicationDefinition(const Dictionary& definition, std::shared_ptr<Bundle> bundle)
    : m_definition(definition)
    , m_bundle(std::move(bundle))
{
    // This asks m_definition, which the initialiser list has already filled. The form must be
    // known before anything else is read, since it picks the key for each entry.
    const bool isNewerForm = isQuenmarDefinition();
    readNames(read(definition, applicationKey, isNewerForm).toString());
    m_iconName = read(definition, iconKey, isNewerForm).toString();
    m_scripts = read(definition, scriptsKey, isNewerForm).toDictionary();

    // The newer form keeps its elements two levels down, the older one at the top.
    const Value elements = isNewerForm ? definition["KTDefinedActions"]["KTElements"] : definition["elements"];
    for (const Value& element : elements.toArray())
        m_elements.append(readElement(element, isNewerForm));
    if (!isNewerForm)
        readTypeNames();
}

void KTApplicationDefinition::readNames(const QString& declaredName)
{
    const QString bundlePath = m_bundle ? m_bundle->path() : QString();
    // A declared name wins over one worked out from the path. When neither exists, the application
    // name stays empty, but the localised name falls back to the bundle's file name without its
    // extension.
    m_applicationName = declaredName.isEmpty() ? applicationNameFromPath(bundlePath) : declaredName;
    m_localizedApplicationName = m_applicationName.isEmpty()
        ? Files::removingExtension(Files::lastComponent(bundlePath))
        : localized(m_applicationName);
}

void KTApplicationDefinition::readTypeNames()
{
    // Only the older form declares types here. An entry without a string for its name is passed
    // over, so its type is described by other means later.
    for (const auto& [type, declaration] : m_definition["defined_types"].toDictionary()) {
        if (const auto name = declaration["name"].asString())
            m_registryTypes.insert(type, localized(*name));
    }
}

/// By the definition's own string table, or else by the library's.
QString KTApplicationDefinition::localized(const QString& text) const
{
    // A result equal to the text counts as not found, and the search goes on to the library's
    // table. Without a bundle that happens at once. The text itself is the last resort, so a text
    // that is not empty never yields an empty name.
    if (QString own = m_bundle ? m_bundle->localizedString(text) : text; own != text && !own.isEmpty())
        return own;
    const QString fromLibrary = _KTKestruneFrameworkString({}, text);
    return fromLibrary.isEmpty() ? text : fromLibrary;
}

// The copy is built from an empty dictionary, and the fields are then filled in by hand. Whatever
// is read from the property list on demand is therefore gone: the copy counts as the older form,
// is not deprecated, and its filterLibraryActions lets every action through.
std::shared_ptr<KTApplicationDefinition> KTApplicationDefinition::copy()
{
    auto copy = std::make_shared<KTApplicationDefinition>(Dictionary(), nullptr);
    copy->m_bundle = m_bundle;
    copy->m_localizedApplicationName = m_localizedApplicationName;
    copy->m_iconName = m_iconName;
    copy->m_scripts = m_scripts;
    copy->m_elements = m_elements;
    // Both lists are made now if need be, because the copy has no property list to make them from.
    // The lists are separate, but they share the variable and action objects.
    copy->m_variables = variables();
    copy->setDefinedActions(definedActions());
    return copy;
}

std::optional<Dictionary> KTApplicationDefinition::dictionaryForElementName(
    const QString& name, const QString& key) const
{
    for (const Value& element : m_elements) {
        if (element[key.isEmpty() ? "KTName" : key] == name)
            return element.asDictionary();
    }
    return std::nullopt;
}

QList<std::shared_ptr<KTVariable>> KTApplicationDefinition::variables()
{
    // The optional tells "not made yet" from "made and empty", so a definition without variables
    // is not read again at each call.
    if (!m_variables) {
        m_variables.emplace();
        for (const Value& stored : isQuenmarDefinition() ? m_definition["KTLibraryVariables"].toArray() : Array()) {
            if (const auto variable = readVariable(stored))
                m_variables->append(variable);
        }
    }
    return *m_variables;
}

KTApplicationDefinition::Actions KTApplicationDefinition::definedActions()
{
    // The flag is set before the loader runs. Should the loader ask this definition for its
    // actions meanwhile, it gets the list as it stands instead of starting a second load.
    if (!std::exchange(m_didLoadDefinedActions, true)) {
        m_definedActions
            = KTGenericActionLoader::sharedGenericActionLoader().actionsFromApplicationDefinition(sharedFrom(this));
        for (const auto& action : isDeprecated() ? m_definedActions : Actions()) {
            if (const auto proxy = std::dynamic_pointer_cast<KTAppDefinitionProxyAction>(action))
                proxy->_setIsDeprecated(true);
        }
    }
    return m_definedActions;
}

void KTApplicationDefinition::setDefinedActions(Actions actions)
{
    // Marks the list as loaded, even an empty one, so that definedActions() does not ask the
    // loader and overwrite it.
    m_didLoadDefinedActions = true;
    m_definedActions = std::move(actions);
}

QStringList KTApplicationDefinition::allowedIdentifiers() const
{
    return m_definition["KTLibraryActions"]["KTAllowedBundleIdentifiers"].toStringList();
}

QStringList KTApplicationDefinition::allowedApplicationNames() const
{
    // These names are as the file has them. filterLibraryActions translates them before it
    // compares them with an action's applications.
    return m_definition["KTLibraryActions"]["KTAllowedApplicationGroups"].toStringList();
}

QStringList KTApplicationDefinition::disallowedIdentifiers() const
{
    return m_definition["KTLibraryActions"]["KTDisallowedBundleIdentifiers"].toStringList();
}

QStringList KTApplicationDefinition::disallowedApplicationNames() const
{
    return m_definition["KTLibraryActions"]["KTDisallowedApplicationGroups"].toStringList();
}

KTApplicationDefinition::Actions KTApplicationDefinition::filterLibraryActions(const Actions& actions) const
{
    // The disallowed lists are not consulted here: they only take away from what is expressly
    // allowed.
    if (allowedIdentifiers().isEmpty() && allowedApplicationNames().isEmpty())
        return actions;

    // Actions are matched by translated application names, for which the bundle's table is needed.
    // Without a bundle the application lists come out empty and identifiers alone decide.
    const auto translated = [this](const QStringList& names) {
        QStringList translations;
        for (const QString& name : m_bundle ? names : QStringList())
            translations.append(m_bundle->localizedString(name));
        return translations;
    };
    const ActionSelection allowed { allowedIdentifiers(), translated(allowedApplicationNames()) };
    const ActionSelection disallowed { disallowedIdentifiers(), translated(disallowedApplicationNames()) };

    Actions kept;
    std::set<const KTAbstractAction*> seen;
    for (const auto& action : actions) {
        // Disallowing beats allowing: with an application allowed and one of its actions
        // disallowed by identifier, the application's other actions stay. An action without an
        // identifier is dropped, and one listed twice is kept once, at its first place.
        if (!action->bundleIdentifier().isEmpty() && allowed.contains(*action) && !disallowed.contains(*action)
            && seen.insert(action.get()).second)
            kept.append(action);
    }
    return kept;
}

QString KTApplicationDefinition::description() const
{
    // Without a bundle the URL shown is empty.
    return formatString("%@ (URL: %@)", className(), QUrl::fromLocalFile(m_bundle ? m_bundle->path() : QString()));
}

} // namespace kestrune
