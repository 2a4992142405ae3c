/*
 * Gathers actions from the cached folders of three domains, from single bundles imported by URL
 * and from application definitions, and hands them out by identifier or as lists. A look-up by
 * identifier asks the imports and then the caches, without listing a folder here. The first
 * request for a list goes through every cached action of that type, records those with missing
 * resources and schedules the writing of the cache files; later lists leave the recorded ones out.
 * Use counts and dates are passed on to the metadata store, which is made when first needed.
 */
#include "Engine/Actions/Registry/KTActionRegistry.h"

#include "Engine/Actions/KTAction.h"
#include "Engine/Actions/Loading/KTActionInfoKeys.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTActionLoadingError.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Actions/Registry/Cache/KTCache.h"
#include "Engine/Actions/Registry/KTActionMetadataStore.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Actions/Registry/KTBuiltInConversionSource.h"
#include "Engine/Core/KTDelayedUpdateManager.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QScopeGuard>
#include <atomic>
#include <mutex>
#include <unordered_set>

namespace kestrune {

namespace {

std::atomic<bool> shouldRebuildCache = false;

/// The first of the action's required resources that is missing. No error when it has them all.
Error firstResourceFailure(const KTAbstractAction& action)
{
    // Of an empty list, value(0) is a default Error, which tests as false; callers use the result
    // directly as a condition.
    return KTActionLoader::sharedActionLoader().validationErrorsForActionResourcesWithAction(action).value(0);
}

QString fileNameOf(const Bundle& bundle)
{
    return Files::removingExtension(Files::lastComponent(bundle.path()));
}

// The checks run in order and the first that applies gives the reason. A missing identifier or
// name comes first, because the messages for deprecation and import need something to call the
// action; where the name itself is missing, the file name stands in.
Error reasonForNotImporting(const Bundle& bundle, bool wouldReplaceUnasked)
{
    const QString name = bundle.infoValue(KTInfoKey::Name).toString();
    if (bundle.identifier().isEmpty() || name.isEmpty())
        return KTActionLoadingError(KTActionDamagedError, name.isEmpty() ? fileNameOf(bundle) : name);
    if (bundle.infoValue(KTActionKey::Deprecated).toBool())
        return KTError(KTActionDeprecatedError, KTLocalized("The action \\U201C%@\\U201D is deprecated.", name));
    if (wouldReplaceUnasked) {
        return KTError(KTGeneralError,
            KTLocalized("The action \\U201C%@\\U201D could not be imported because it already exists in the Library.",
                fileNameOf(bundle)));
    }
    return {};
}

// Only the extension decides: whatever does not carry that of conversion actions counts as
// regular.
KTActionType actionTypeOf(const Bundle& bundle)
{
    const bool isConversion = Files::extension(bundle.path()) == extensionOfActionType(KTActionType::Conversion);
    return isConversion ? KTActionType::Conversion : KTActionType::Regular;
}

} // namespace

namespace {

std::mutex sharedInstanceMutex;
std::atomic<KTActionRegistry*> sharedInstance = nullptr;

} // namespace

KTActionRegistry& KTActionRegistry::sharedActionRegistry()
{
    // The usual path takes no lock. The acquire pairs with the store below, so a thread that sees
    // the pointer also sees a fully built registry.
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    const std::lock_guard lock(sharedInstanceMutex);
    // Tested again under the lock, since another thread may have made the registry after the first
    // test. The mutex is not recursive, so nothing that the constructor runs may ask for the
    // shared registry.
    if (!sharedInstance)
        sharedInstance = new KTActionRegistry;
    return *sharedInstance;
}

void KTActionRegistry::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // The old registry is not deleted, so references to it and a scheduled write that captured its
    // pointer stay valid. The next request makes a new one.
    sharedInstance = nullptr;
}

void KTActionRegistry::rebuildCache()
{
    // Only the constructor reads this flag, so it must be set before the shared registry is first
    // asked for; a registry that already exists takes no notice.
    shouldRebuildCache = true;
}

KTActionRegistry::KTActionRegistry()
{
    // The order is that of precedence: look-ups and lists go through the caches as they are
    // appended here, the user's first.
    for (const KTActionDomain domain : { KTUserActionDomain, KTSystemActionDomain, KTBundleActionDomain }) {
        const QUrl file = KTCache::cacheFileURLForDomain(domain);
        const QList<QUrl> locations = KTCache::actionLocationsForDomain(domain);
        // Removed before the cache is made, so that the cache cannot start from the old contents.
        // A domain without locations gets no cache, and its file goes too.
        if (shouldRebuildCache || locations.isEmpty())
            Files::remove(file.toLocalFile());
        if (!locations.isEmpty())
            m_caches.append(std::make_shared<KTCache>(file, locations));
    }
}

std::shared_ptr<KTAbstractAction> KTActionRegistry::regularActionWithBundleIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    const auto imported = m_explicitlyLoadedActions.constFind(identifier);
    // An import hides any cached action of the same identifier. Its resources were checked when it
    // was loaded, so they are not checked again. An imported conversion action does not answer
    // here, and the caches are asked instead.
    if (imported != m_explicitlyLoadedActions.cend() && imported->type == KTActionType::Regular)
        return imported->action;

    // A process that only runs workflows never asks for a list, and would scan the folders at every start. A look-up
    // may find that a bundle changed.
    const auto scheduleWritingIfNeeded = qScopeGuard([this] {
        // In a guard because the loop below returns from several places, and whether a cache needs
        // writing is known only after it has been asked.
        if (!m_didScheduleWritingCache && std::ranges::any_of(m_caches, &KTCache::needsWrite))
            scheduleWritingCache();
    });

    // The first usable action wins. If the user's copy is found to lack a resource, that is logged
    // and the next domain's copy gets its turn.
    for (const auto& cache : m_caches) {
        const auto action = cache->actionWithBundleIdentifier(identifier);
        if (!action)
            continue;
        const Error failure = m_didLoadAllRegularActions ? Error() : firstResourceFailure(*action);
        if (!failure)
            return action;
        Log::message("%@", failure.description());
    }
    return nullptr;
}

// Identifiers with no action, or with an unnamed one, are skipped. The result can therefore be
// shorter than the input and must not be matched to it by index.
QStringList KTActionRegistry::actionNamesWithBundleIdentifiers(const QStringList& identifiers)
{
    QStringList names;
    for (const QString& identifier : identifiers) {
        if (const auto action = regularActionWithBundleIdentifier(identifier); action && !action->name().isEmpty())
            names.append(action->name());
    }
    return names;
}

KTActionRegistry::Actions KTActionRegistry::regularActions()
{
    if (!m_didLoadAllRegularActions) {
        _loadAllActionsForActionType(KTActionType::Regular);
        m_didLoadAllRegularActions = true;
    }

    Actions actions = cachedActions(KTActionType::Regular) + m_applicationDefinitionActions;
    // Filtering can be switched on while no definition is set; the list then stays whole. Imports
    // are added after this step, so an imported action is listed even if the filter would have
    // dropped it.
    if (m_shouldFilterActions && m_actionFilter)
        actions = m_actionFilter->filterLibraryActions(actions);
    actions = withImportsAndWithoutInvalid(actions, KTActionType::Regular);
    // Generic actions are dropped last, so that the filter still receives them and imported ones
    // go as well. They can still be looked up by identifier.
    actions.removeIf([](const auto& action) { return action->isGenericAction(); });
    return actions;
}

KTActionRegistry::Actions KTActionRegistry::conversionActions()
{
    if (!m_didLoadAllConversionActions) {
        // Fetched once and kept apart from the cached actions. The resource check in the loading
        // step covers only the caches, so these do not pass through it.
        const auto builtIn = KTBuiltInConversionSource::actions();
        m_internalConversionActions = Actions(builtIn.begin(), builtIn.end());
        _loadAllActionsForActionType(KTActionType::Conversion);
        m_didLoadAllConversionActions = true;
    }
    return withImportsAndWithoutInvalid(
        m_internalConversionActions + cachedActions(KTActionType::Conversion), KTActionType::Conversion);
}

void KTActionRegistry::_loadAllActionsForActionType(KTActionType type)
{
    for (const auto& action : cachedActions(type)) {
        // The converter hands such an action nothing, so its author had better hear of it.
        if (const QString container = action->acceptsContainer();
            type == KTActionType::Conversion && container != KTSingleContainer && container != KTListContainer) {
            // Only a warning: the action stays in the list.
            Log::message("The conversion action %@ accepts no container of its types, \"Single\" or \"List\", and so "
                         "receives no input",
                action->name());
        }
        if (const Error failure = firstResourceFailure(*action)) {
            // Kept as the object itself, not by identifier. Lists leave it out by comparing
            // pointers, which relies on the caches handing out the same objects again. The log
            // message below is limited to the process whose main bundle is Kestrune's; the
            // recording is not.
            m_invalidActions.append(action);
            if (Bundle::mainBundle()->identifier() == KTKestruneBundleIdentifier)
                Log::message("%@", failure.description());
        }
    }
    scheduleWritingCache();
}

void KTActionRegistry::scheduleWritingCache()
{
    m_didScheduleWritingCache = true;
    // The registry lives for good, so the pointer that names it need own nothing.
    const std::shared_ptr<const void> updater(std::shared_ptr<void>(), this);
    KTDelayedUpdateManager::sharedManager().addUpdater(
        updater, "writeCache", {}, [this](const Value&) { writeCache(); });
}

KTActionRegistry::Actions KTActionRegistry::cachedActions(KTActionType type) const
{
    Actions actions;
    for (const auto& cache : m_caches)
        std::ranges::copy(cache->actionsForActionType(type), std::back_inserter(actions));
    return actions;
}

KTActionRegistry::Actions KTActionRegistry::withImportsAndWithoutInvalid(Actions actions, KTActionType type) const
{
    for (const auto& [identifier, imported] : m_explicitlyLoadedActions.asKeyValueRange()) {
        if (imported.type != type)
            continue;
        // An import takes over the position of the first action with its identifier, so the order
        // of the list holds; one with a new identifier goes to the end.
        if (const auto known = std::ranges::find(actions, identifier, &KTAbstractAction::bundleIdentifier);
            known != actions.end())
            *known = imported.action;
        else
            actions.append(imported.action);
    }

    // Since objects are compared, an import that replaced an invalid cached action of the same
    // identifier stays in the list. The set spares a search through all invalid actions for each
    // listed one.
    const std::unordered_set<Actions::value_type> invalid(m_invalidActions.begin(), m_invalidActions.end());
    actions.removeIf([&](const auto& action) { return invalid.contains(action); });
    return actions;
}

void KTActionRegistry::loadDefinitionFileActions()
{
    // Cleared first, so that calling this again replaces the earlier actions and does not double
    // them. These actions appear in the list of regular actions, but the look-up by identifier
    // does not search them.
    m_applicationDefinitionActions.clear();
    for (const auto& definition : KTApplicationRegistry::sharedApplicationRegistry().applicationDefinitions()) {
        for (const auto& action : definition->definedActions()) {
            if (!action->bundleIdentifier().isEmpty())
                m_applicationDefinitionActions.append(action);
        }
    }
}

void KTActionRegistry::setApplicationDefinitionAsActionFilter(
    const std::shared_ptr<KTApplicationDefinition>& definition)
{
    // std::exchange stores the new definition and returns the former, so setting the same one
    // again changes nothing. A null definition turns filtering off.
    if (std::exchange(m_actionFilter, definition) != definition)
        setShouldFilterActions(definition != nullptr);
}

void KTActionRegistry::setShouldFilterActions(bool shouldFilter)
{
    if (std::exchange(m_shouldFilterActions, shouldFilter) != shouldFilter)
        NotificationCenter::post(KTActionRegistryDidChangeFilteringNotification);
}

std::shared_ptr<KTAbstractAction> KTActionRegistry::importActionWithURL(
    const QUrl& url, bool replaceExisting, Error* error)
{
    // The action is registered by the time this returns, so observers of the notification can
    // already look it up. A failed load posts nothing.
    auto action = loadActionWithURL(url, replaceExisting, error);
    if (action)
        NotificationCenter::post(KTActionRegistryDidAddActionNotification, Dictionary { { "KTAction", action } });
    return action;
}

std::shared_ptr<KTAbstractAction> KTActionRegistry::loadActionWithURL(
    const QUrl& url, bool replaceExisting, Error* error)
{
    auto& loader = KTActionLoader::sharedActionLoader();
    const auto bundle = loader.bundleForActionWithURL(url, error);
    if (!bundle)
        return nullptr;

    const auto action
        = std::make_shared<KTProxyAction>(loader.cachingDictionaryForActionBundle(*bundle).value_or(Dictionary()));
    // The look-up is made only when replacing is not allowed, and it must come before the
    // insertion below, or the action would find itself.
    const bool wouldReplaceUnasked = !replaceExisting && regularActionWithBundleIdentifier(bundle->identifier());
    Error failure = reasonForNotImporting(*bundle, wouldReplaceUnasked);
    if (!failure)
        failure = firstResourceFailure(*action);
    if (failure) {
        reportError(error, failure);
        return nullptr;
    }

    // Reached only when every check has passed, so a rejected bundle leaves an earlier import of
    // the same identifier in place.
    m_explicitlyLoadedActions.insert(bundle->identifier(), { actionTypeOf(*bundle), action });
    return action;
}

void KTActionRegistry::writeCache()
{
    for (const auto& cache : m_caches)
        cache->writeUpdatedCacheFileIfNeeded();
}

KTActionMetadataStore& KTActionRegistry::actionMetadataCache()
{
    // Made on first use and not in the constructor: loading the store looks up its identifiers in
    // the shared registry, whose mutex is still locked while the constructor runs.
    if (!m_actionMetadataCache)
        m_actionMetadataCache
            = KTActionMetadataStore::createWithCacheFileURL(KTActionMetadataStore::actionMetadataCacheFileURL());
    return *m_actionMetadataCache;
}

void KTActionRegistry::incrementUseCountForActionWithBundleIdenifier(const QString& identifier)
{
    // Without this, all actions that lack an identifier would share one count.
    if (identifier.isEmpty())
        return;
    actionMetadataCache().setValueForKeyForActionWithBundleIdentifier(
        useCountForActionWithBundleIdentifier(identifier) + 1, KTActionMetadataStore::UseCountKey, identifier);
}

qint64 KTActionRegistry::useCountForActionWithBundleIdentifier(const QString& identifier)
{
    return actionMetadataCache()
        .valueForKeyForActionWithBundleIdentifier(KTActionMetadataStore::UseCountKey, identifier)
        .toInteger();
}

QDateTime KTActionRegistry::dateAddedForActionWithBundleIdentifier(const QString& identifier)
{
    constexpr const char* key = KTActionMetadataStore::DateAddedKey;
    KTActionMetadataStore& store = actionMetadataCache();
    // A remembered date wins over the caches, so it stays the same even if the bundle is replaced
    // later. Seconds are stored as a double, and 1700000000.123 times 1000 may fall just short of
    // the whole number; rounding keeps the millisecond that truncation would lose.
    if (const Value seconds = store.valueForKeyForActionWithBundleIdentifier(key, identifier); seconds.isNumber())
        return QDateTime::fromMSecsSinceEpoch(std::llround(seconds.toReal() * 1000), Qt::UTC);

    for (const auto& cache : m_caches) {
        if (QDateTime date = cache->dateAddedForActionWithBundleIdentifier(identifier); date.isValid()) {
            // Remembered at once, so the next call is answered by the store.
            store.setValueForKeyForActionWithBundleIdentifier(double(date.toMSecsSinceEpoch()) / 1000, key, identifier);
            return date;
        }
    }
    // Nothing is stored for an unknown action, so the caches are asked again next time.
    return distantPast();
}

void KTActionRegistry::addCustomActionDictionary(const Dictionary& dictionary)
{
    m_customActions.append(dictionary);
    KTAction::writeCustomActionToDiskWithProperties(dictionary);
}

void KTActionRegistry::removeCustomActionDictionary(const Dictionary& dictionary)
{
    m_customActions.removeAll(dictionary);
}

std::optional<Dictionary> KTActionRegistry::customActionDictionaryWithUUID(const QString& uuid) const
{
    for (const Dictionary& dictionary : m_customActions) {
        if (dictionary[KTActionKey::UUID] == uuid)
            return dictionary;
    }
    return std::nullopt;
}

std::shared_ptr<KTAction> KTActionRegistry::customActionFromCustomActionDictionary(const Dictionary& dictionary)
{
    const QString identifier = dictionary[KTActionKey::BundleIdentifier].toString();
    const auto installed = regularActionWithBundleIdentifier(identifier);
    std::shared_ptr<KTAction> action;
    // The settings below go to a copy, so the installed action that others share stays as it is.
    // An exception while the real action is fetched or copied gives null, as does an action that
    // is not installed.
    if (!installed || !logExceptions([&] { action = installed->realAction()->copy(); }))
        return nullptr;

    // Parameters are applied only if the copy reports the very identifier they were saved under;
    // the other properties are applied in either case.
    if (const auto parameters = dictionary["parameters"].asDictionary();
        parameters && identifier == action->bundleIdentifier())
        action->setParameters(*parameters);
    action->setUUID(dictionary[KTActionKey::UUID].toString());
    if (const auto variables = dictionary[KTActionKey::VariablePropertyLists].asArray())
        action->setCustomActionVariablePropertyLists(variables);
    // A deep copy, so that changes to the action's properties do not reach the stored dictionary.
    if (const auto properties = dictionary["ParameterProperties"].asDictionary())
        action->setParameterProperties(properties->deepCopy());
    if (const auto comment = dictionary[KTActionKey::Comment].asString())
        action->setComment(*comment);
    return action;
}

} // namespace kestrune
