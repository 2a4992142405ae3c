/*
 * Makes generic actions (find, filter, get selected items) into actions of one application, as its
 * definition describes them. Listing is cheap: each entry of a definition becomes a proxy whose
 * cache is gathered here without loading the generic bundle. When a proxy needs its real action,
 * definedActionWithGenericActionBundle loads the bundle and applies the same entry to it. Both
 * paths read the definition through DefinedEntry, which hides the differences between the older
 * and newer forms, and both find the generic action in one constant table. What one path derives
 * has to agree with the other, above all the identifiers.
 */
#include "Engine/Actions/Loading/KTGenericActionLoader.h"

#include "Engine/Actions/KTBundleAction.h"
#include "Engine/Actions/Loading/KTActionInfoKeys.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTAppDefinitionProxyAction.h"
#include "Engine/Actions/Loading/KTDefinedAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Locations.h"

#include <atomic>
#include <mutex>

namespace kestrune {

namespace {

struct GenericAction {
    /// The key of the older form of a definition, and of the newer.
    const char* brisalKey;
    const char* quenmarKey;
    const char* identifier;
    // The application's name replaces %@: "Find %@ Items" with "Drawing" gives "Find Drawing
    // Items".
    const char* nameFormat;
    // Whether the action can run without input. A filter has nothing to work on without it, so its
    // row says false.
    bool isInputOptional;
    /// The bundle's place among the system's actions.
    const char* bundleName;
};

constexpr GenericAction genericActions[] = {
    { "GetSelectedItemsAction", "KTGetSelectedItemsAction", KTGenericActionLoader::GetSelectedItemsIdentifier,
        "Get Selected %@ Items", true, "Get Selected Items.action" },
    { "FindItemsAction", "KTFindItemsAction", KTGenericActionLoader::FindItemsIdentifier, "Find %@ Items", true,
        "Find Items.action" },
    { "FilterItemsAction", "KTFilterItemsAction", KTGenericActionLoader::FilterItemsIdentifier, "Filter %@ Items",
        false, "Filter Items.action" },
};

// The member pointer picks the column to search, so one lookup serves both forms' keys and the
// identifiers. The result points into the constant table and stays valid; it is null when no row
// matches.
const GenericAction* genericActionWith(const char* GenericAction::*field, const QString& value)
{
    const auto* found = std::ranges::find_if(
        genericActions, [&](const GenericAction& action) { return value == QLatin1String(action.*field); });
    return found == std::end(genericActions) ? nullptr : found;
}

/// Where a definition describes one of its generic actions. The older form has one set of keys for all of them, at
/// its top level; the newer form has a dictionary for each.
struct DefinedEntry {
    // For the older form this is the whole definition, so its generic actions all share the same
    // keywords, accepts and provides.
    Dictionary entry;
    bool isNewerForm;

    DefinedEntry(const KTApplicationDefinition& definition, const GenericAction& action)
        : entry(definition.isQuenmarDefinition()
                ? definition.definition()["KTDefinedActions"][action.quenmarKey].toDictionary()
                : definition.definition())
        , isNewerForm(definition.isQuenmarDefinition())
    {
    }

    Value keywords() const { return entry[isNewerForm ? "KTKeywords" : "Specific Keywords"]; }
    /// The older form has its own name for this key; the newer form's name is also read from it.
    Value requiredResources() const
    {
        // In the older form its own key wins, and the shared key is read where that one is absent.
        return isNewerForm ? entry[KTActionKey::RequiredResources]
                           : entry.value("requiredResources", entry[KTActionKey::RequiredResources]);
    }
    Value operator[](const QString& key) const { return entry[key]; }
};

QString applicationNameOf(const KTApplicationDefinition& definition)
{
    // Meant for display. Identifiers use the unlocalised name instead, so that they do not change
    // with the user's language.
    return definition.localizedApplicationName().isEmpty() ? definition.applicationName()
                                                           : definition.localizedApplicationName();
}

QString perApplicationIdentifier(const QString& genericIdentifier, const KTApplicationDefinition& definition)
{
    // Generic identifier "x.find" and application "Drawing" give "x.find.Drawing". The loader of
    // saved actions builds the same pattern to find an application's version in a document, so a
    // change here must be made there too.
    return formatString("%@.%@", genericIdentifier, definition.applicationName());
}

/// The localised application name first, then the generic action's own applications.
Array applicationNames(const KTApplicationDefinition& definition, const QStringList& genericApplications)
{
    Array names { KTLocalized(definition.localizedApplicationName()) };
    for (const QString& name : genericApplications)
        names.append(name);
    return names;
}

Array unlocalizedApplicationNames(const KTApplicationDefinition& definition, const QStringList& genericApplications)
{
    // The application comes first here as in applicationNames, so the two lists begin with the
    // same application.
    Array names { definition.applicationName() };
    for (const QString& name : genericApplications)
        names.append(name);
    return names;
}

std::shared_ptr<KTAppDefinitionProxyAction> makeProxy(
    const GenericAction& action, const std::shared_ptr<KTApplicationDefinition>& definition)
{
    auto& loader = KTGenericActionLoader::sharedGenericActionLoader();
    // The dictionary is asked for just to learn whether the action can be defined; the proxy's
    // constructor gathers its own.
    if (!loader.cachingDictionaryForDefinedActionWithGenericActionBundleIdentifier(action.identifier, *definition))
        return nullptr;
    return std::make_shared<KTAppDefinitionProxyAction>(action.identifier, definition);
}

/// The proxy of the generic action that a definition's entry names by `field`, with the actions that replace it; none
/// where no such action is known or can be defined.
std::shared_ptr<KTAppDefinitionProxyAction> proxyForEntry(const char* GenericAction::*field, const QString& key,
    const Value& entry, const std::shared_ptr<KTApplicationDefinition>& definition)
{
    const GenericAction* action = genericActionWith(field, key);
    auto proxy = action ? makeProxy(*action, definition) : nullptr;
    if (!proxy)
        return nullptr;
    // Without replacements the setter is skipped, and the cache stays as the constructor filled
    // it.
    if (const QStringList replacements = entry[KTActionKey::ReplacementActions].toStringList(); !replacements.isEmpty())
        proxy->setReplacementActions(replacements);
    return proxy;
}

} // namespace

namespace {

// Guards creation and reset. The pointer is atomic as well, so that the usual call can read it
// without taking the lock.
std::mutex sharedInstanceMutex;
std::atomic<KTGenericActionLoader*> sharedInstance = nullptr;

} // namespace

KTGenericActionLoader& KTGenericActionLoader::sharedGenericActionLoader()
{
    // The acquire load pairs with the store below: a thread that sees the pointer also sees the
    // finished object.
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    const std::lock_guard lock(sharedInstanceMutex);
    // Checked again under the lock, since two threads may both have read null above and the second
    // must use what the first made.
    if (!sharedInstance)
        sharedInstance = new KTGenericActionLoader;
    return *sharedInstance;
}

void KTGenericActionLoader::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // The old loader is not deleted, so references that were already handed out still point to a
    // live object.
    sharedInstance = nullptr;
}

KTAbstractActionList KTGenericActionLoader::actionsFromApplicationDefinition(
    const std::shared_ptr<KTApplicationDefinition>& definition)
{
    // A null definition gives an empty list.
    if (!definition)
        return {};
    return definition->isQuenmarDefinition() ? actionsFromQuenmarApplicationDefinition(definition)
                                             : actionsFromBrisalApplicationDefinition(definition);
}

KTAbstractActionList KTGenericActionLoader::actionsFromQuenmarApplicationDefinition(
    const std::shared_ptr<KTApplicationDefinition>& definition)
{
    KTAbstractActionList proxies;
    // In the newer form the dictionary's keys name the generic actions. A key that is not in the
    // table is skipped.
    for (const auto& [key, entry] : definition->definition()["KTDefinedActions"].toDictionary()) {
        if (const auto proxy = proxyForEntry(&GenericAction::quenmarKey, key, entry, definition))
            proxies.append(proxy);
    }
    return proxies;
}

KTAbstractActionList KTGenericActionLoader::actionsFromBrisalApplicationDefinition(
    const std::shared_ptr<KTApplicationDefinition>& definition)
{
    KTAbstractActionList proxies;
    for (const Value& entry : definition->definition()["supported generic actions"].toArray()) {
        // The older form lists an action either as a plain string or as a dictionary that names it
        // under "Class". "FindItemsAction" and a dictionary whose "Class" is "FindItemsAction"
        // lead to the same row.
        const QString key = entry.isDictionary() ? entry["Class"].toString() : entry.toString();
        const auto proxy = proxyForEntry(&GenericAction::brisalKey, key, entry, definition);
        if (!proxy)
            continue;
        // Set after construction, so it replaces the generic action's version that the cache
        // started with.
        if (const auto version = entry["Version"].asString())
            proxy->setBundleVersion(*version);
        proxies.append(proxy);
    }
    return proxies;
}

QString KTGenericActionLoader::genericActionBundleIdentiferForBrisalKey(const QString& key)
{
    const GenericAction* action = genericActionWith(&GenericAction::brisalKey, key);
    return action ? action->identifier : QString();
}

QString KTGenericActionLoader::genericActionBundleIdentiferForQuenmarKey(const QString& key)
{
    const GenericAction* action = genericActionWith(&GenericAction::quenmarKey, key);
    return action ? action->identifier : QString();
}

bool KTGenericActionLoader::optionalKeyValueForGenericActionBundleIdentifier(const QString& identifier)
{
    const GenericAction* action = genericActionWith(&GenericAction::identifier, identifier);
    // False for an unknown identifier as well as for an action that requires input.
    return action && action->isInputOptional;
}

std::shared_ptr<Bundle> KTGenericActionLoader::genericActionBundleForIdentifier(const QString& identifier)
{
    // A bundle that can be found by its identifier is preferred; the path among the system's
    // actions is the fallback, and exists just for identifiers in the table. The find action then
    // resolves to "Kestrune/Find Items.action" in the system library folder.
    if (auto open = identifier.isEmpty() ? nullptr : Bundle::withIdentifier(identifier))
        return open;
    const GenericAction* action = genericActionWith(&GenericAction::identifier, identifier);
    return action ? Bundle::atPath(Locations::path(Folder::SystemLibrary, QString("Kestrune/") + action->bundleName))
                  : nullptr;
}

// Gathers what a proxy answers with before its action is loaded. No value means that the
// identifier is not in the table; missing parts of a definition do not make it fail.
std::optional<Dictionary> KTGenericActionLoader::cachingDictionaryForDefinedActionWithGenericActionBundleIdentifier(
    const QString& identifier, const KTApplicationDefinition& definition)
{
    const GenericAction* action = genericActionWith(&GenericAction::identifier, identifier);
    if (!action)
        return std::nullopt;
    const DefinedEntry entry(definition, *action);
    const auto generic = KTActionRegistry::sharedActionRegistry().regularActionWithBundleIdentifier(identifier);

    Dictionary cache;
    // Values are copied deeply because the proxy's setters write to this cache, and the
    // application's definition must not change with it.
    if (const Value keywords = entry.keywords(); !keywords.isNil())
        cache.set(KTActionKey::Keywords, keywords.deepCopy());
    if (const QString name = nameForDefinedActionWithGenericActionBundleIdentifier(identifier, definition);
        !name.isEmpty())
        cache.set(KTInfoKey::Name, name);
    cache.set(KTActionKey::GenericBundleIdentifier, identifier);
    cache.set(KTActionKey::BundleIdentifier, perApplicationIdentifier(identifier, definition));

    if (!definition.localizedApplicationName().isEmpty()) {
        // A filter belongs to the one application, so the generic action's own applications are
        // not added as they are for the others.
        if (identifier == FilterItemsIdentifier) {
            cache.set(KTInfoKey::Application, Array { definition.localizedApplicationName() });
            // The application's own name: this is what the action finds its definition by.
            cache.set(KTActionKey::UnlocalizedApplications, Array { definition.applicationName() });
        } else {
            const Array names = applicationNames(definition, generic ? generic->applications() : QStringList());
            cache.set(
                KTInfoKey::Application, localizedApplicationNamesForValue(names, _KTKestruneFrameworkBundle().get()));
            cache.set(KTActionKey::UnlocalizedApplications,
                unlocalizedApplicationNames(definition, generic ? generic->unlocalizedApplications() : QStringList()));
        }
    }

    cache.set(KTActionKey::RequiredResources, entry.requiredResources().deepCopy());
    // The table decides whether input is optional, whatever the entry says: a filter's copy gets
    // false even if its entry has true. Without an entry the key stays absent, which the fallback
    // at the end depends on.
    if (const auto accepts = entry[KTActionKey::Accepts].asDictionary()) {
        Dictionary copy = accepts->deepCopy();
        copy.set(KTTypeKey::Optional, action->isInputOptional);
        cache.set(KTActionKey::Accepts, copy);
    }
    // Unlike the accepted types, this key is present even when the entry declares nothing; it then
    // holds an empty dictionary.
    cache.set(KTActionKey::Provides, entry[KTActionKey::Provides].asDictionary().value_or(Dictionary()).deepCopy());
    cache.set(KTActionKey::Category,
        entry[KTInfoKey::Category].isNil() ? Value(Array()) : entry[KTInfoKey::Category].deepCopy());

    // The order matters, as the later write wins. With a generic version of 1.0 and a newer-form
    // entry that declares 2.0, the short version stays 1.0 and the bundle version becomes 2.0.
    if (const QString version = generic ? generic->version() : QString(); !version.isEmpty()) {
        cache.set(KTInfoKey::ShortVersion, version);
        cache.set(KTActionKey::BundleVersion, version);
    }
    // The version that the real action gets, which the proxy passes on to it.
    if (const auto version = entry.isNewerForm ? entry[KTActionKey::ActionVersion].asString() : std::nullopt)
        cache.set(KTActionKey::BundleVersion, *version);
    // These are taken over only while the registry's generic action is itself a proxy. The
    // accepted types come last and fill in only where the entry gave none.
    if (generic && generic->isProxy()) {
        if (const Dictionary description = generic->descriptionDictionary(); !description.isEmpty())
            cache.set(KTInfoKey::Description, description.deepCopy());
        if (const QString copyright = generic->copyrightString(); !copyright.isEmpty())
            cache.set(KTInfoKey::Copyright, copyright);
        if (!cache.containsKey(KTActionKey::Accepts))
            cache.set(KTActionKey::Accepts, Value(generic->acceptsDictionary()).deepCopy());
    }
    return cache;
}

QString KTGenericActionLoader::nameForDefinedActionWithGenericActionBundleIdentifier(
    const QString& identifier, const KTApplicationDefinition& definition)
{
    const GenericAction* action = genericActionWith(&GenericAction::identifier, identifier);
    return action ? KTLocalized(action->nameFormat, applicationNameOf(definition)) : QString();
}

Value KTGenericActionLoader::keywordsForDefinedActionWithGenericActionBundleIdentifier(
    const QString& identifier, const KTApplicationDefinition& definition)
{
    const GenericAction* action = genericActionWith(&GenericAction::identifier, identifier);
    // Nil stands both for an unknown identifier and for an entry without keywords.
    return action ? DefinedEntry(definition, *action).keywords() : Value();
}

// Translates names through the bundle's localised info dictionary. A value that is neither a
// string nor an array gives no value, which differs from an empty list.
std::optional<Array> KTGenericActionLoader::localizedApplicationNamesForValue(const Value& value, const Bundle* bundle)
{
    if (!value.isString() && !value.isArray())
        return std::nullopt;
    const Dictionary translations = bundle ? bundle->localizedInfoDictionary() : Dictionary();
    Array names;
    for (const QString& name : value.toStringList()) {
        // A name without a translation stands for itself, so a null bundle passes names through
        // unchanged. An empty result is shown as "Unknown" rather than as a blank.
        const QString translated = translations.value(name, name).toString();
        names.append(translated.isEmpty() ? KTLocalized("Unknown") : translated);
    }
    return names;
}

// Tries sources from the most specific to the least: the definition's icon name in the registry,
// an image of that name in the application's bundle, then the localised and the plain application
// name. The first image found is returned, and an empty one if all fail.
Image KTGenericActionLoader::actionIconForDefinition(const KTApplicationDefinition& definition, bool large)
{
    KTImageRegistry& images = KTImageRegistry::sharedImageRegistry();
    const KTImageSize size = large ? KTImageSize::Large : KTImageSize::Small;
    const QString& iconName = definition.iconName();
    if (Image icon = iconName.isEmpty() ? Image() : images.iconForApplicationName(iconName, size))
        return icon;
    if (const auto bundle = iconName.isEmpty() ? nullptr : definition.bundle()) {
        if (const QString path = bundle->pathForImageResource(iconName); !path.isEmpty()) {
            if (Image icon = images.imageForURL(QUrl::fromLocalFile(path), size))
                return icon;
        }
    }
    for (const QString& name : { definition.localizedApplicationName(), definition.applicationName() }) {
        if (Image icon = name.isEmpty() ? Image() : images.iconForApplicationName(name, size))
            return icon;
    }
    return {};
}

void KTGenericActionLoader::setupGenericActionIconsWithDefinition(
    KTAction& action, const KTApplicationDefinition& definition)
{
    // Each size is set only if one was found, so the action otherwise keeps the icon it already
    // has.
    if (const Image large = actionIconForDefinition(definition, true))
        action.setLargeIcon(large);
    if (const Image small = actionIconForDefinition(definition, false))
        action.setIcon(small);
}

// Loads the generic bundle and turns the action into the application's own. Null results from a
// missing bundle or definition, a bundle that is not in the table, a failed load or resources that
// are missing at the end.
std::shared_ptr<KTAction> KTGenericActionLoader::definedActionWithGenericActionBundle(
    const std::shared_ptr<Bundle>& bundle, const std::shared_ptr<KTApplicationDefinition>& definition)
{
    const GenericAction* generic
        = bundle && definition ? genericActionWith(&GenericAction::identifier, bundle->identifier()) : nullptr;
    const auto made = generic ? KTActionLoader::sharedActionLoader().actionWithBundle(bundle) : nullptr;
    const auto action = std::dynamic_pointer_cast<KTBundleAction>(made);
    if (!action)
        return nullptr;

    // A cast across to an interface that the action's class may not implement. Without it the
    // steps below still apply, but the action is not told its definition and is not renamed.
    auto* specialisable = dynamic_cast<KTDefinedAction*>(action.get());
    if (specialisable)
        specialisable->setApplicationDefinition(definition);
    // Has to come between the two calls: updateName expects the parameter to be set.
    action->parameters().set("fromApplication", definition->applicationName());
    if (specialisable)
        specialisable->updateName();

    const DefinedEntry entry(*definition, *generic);
    if (const Value keywords = entry.keywords(); !keywords.isNil())
        action->setKeywords(keywords.toStringList());

    // Shares its contents with the action: what is set on it below is never written back, yet
    // belongs to the action's definition.
    Dictionary own = action->definition();
    // The generic identifier must be saved first, because the next line replaces what
    // bundleIdentifier() answers.
    own.set(KTActionKey::GenericBundleIdentifier, action->bundleIdentifier());
    action->setBundleIdentifier(perApplicationIdentifier(generic->identifier, *definition));

    if (!definition->localizedApplicationName().isEmpty()) {
        // "General" is a placeholder that the application replaces: with "Drawing", a list holding
        // "General" becomes just "Drawing". Any other list is kept behind it, so "Utilities"
        // becomes "Drawing", "Utilities" before translation.
        if (action->applications().contains(KTLocalized("General"))) {
            own.set(KTActionKey::Application, Array { definition->localizedApplicationName() });
            own.set(KTActionKey::UnlocalizedApplications, Array { definition->applicationName() });
        } else {
            own.set(KTActionKey::Application,
                localizedApplicationNamesForValue(applicationNames(*definition, action->applications()), bundle.get()));
            own.set(KTActionKey::UnlocalizedApplications,
                unlocalizedApplicationNames(*definition, action->unlocalizedApplications()));
        }
    }
    setupGenericActionIconsWithDefinition(*action, *definition);

    // The entry's resources replace the bundle's, so the failures found for the earlier ones no
    // longer apply and the check is repeated.
    if (const auto resources = entry.requiredResources().asArray()) {
        action->setRequiredResources(resources->deepCopy());
        action->setResourceFailures(
            Array(KTActionLoader::sharedActionLoader().validationErrorsForActionResourcesWithAction(*action)));
    }

    // The newer form's dictionary is taken as it stands. In the older form the bundle's own info
    // says whether input is optional, and that value overwrites the one in the copy.
    if (entry.isNewerForm) {
        if (const auto accepts = entry[KTActionKey::Accepts].asDictionary())
            action->setAcceptsDictionary(accepts->deepCopy());
    } else if (const auto accepts = entry[KTActionKey::Accepts].asDictionary()) {
        Dictionary copy = accepts->deepCopy();
        const Value optional = bundle->infoValue(KTActionKey::Accepts)[KTTypeKey::Optional];
        copy.set(KTTypeKey::Optional, optional);
        action->setAcceptsDictionary(copy);
    }
    if (const auto provides = entry[KTActionKey::Provides].asDictionary())
        action->setProvidesDictionary(provides->deepCopy());
    // Without categories in the entry, the action keeps those of its bundle.
    if (const Value categories = entry[KTInfoKey::Category]; !categories.isNil())
        action->setCategories(categories.toStringList());
    // An older-form version does not come this way; it is held by the proxy, which sets it on the
    // action after this returns.
    if (const auto version = entry.isNewerForm ? entry[KTActionKey::ActionVersion].asString() : std::nullopt)
        own.set(KTActionKey::BundleVersion, *version);

    // Checked last so that it covers failures from the load itself as well as from the entry's own
    // resources.
    return action->hasResourceFailures() ? nullptr : action;
}

} // namespace kestrune
