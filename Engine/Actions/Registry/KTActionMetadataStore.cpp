/*
 * Holds a dictionary of values for each action in memory and keeps a property list file in step
 * with it. Loading reads the whole file and drops the entries whose action the registry does not
 * find. A change goes to memory first, sets the dirty flag and leaves the writing to the
 * delayed-update manager, so several changes can share one write. The flag is cleared only when a
 * write succeeds.
 */
#include "Engine/Actions/Registry/KTActionMetadataStore.h"

#include "Engine/Actions/KTAbstractAction.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Core/KTDelayedUpdateManager.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"

namespace kestrune {

namespace {

bool isInstalled(const QString& identifier)
{
    auto& registry = KTActionRegistry::sharedActionRegistry();
    if (registry.regularActionWithBundleIdentifier(identifier))
        return true;

    // An application's version of a generic action has that action's identifier, a point and the application's name.
    for (qsizetype point = identifier.indexOf(u'.'); point >= 0; point = identifier.indexOf(u'.', point + 1)) {
        // For "a.b.c" this asks for "a", then "a.b"; the whole identifier was tried above. A
        // prefix counts only if its action is generic, so an ordinary action "a.b" does not keep
        // the entry of "a.b.c".
        const auto action = registry.regularActionWithBundleIdentifier(identifier.left(point));
        if (action && action->isGenericAction())
            return true;
    }
    return false;
}

} // namespace

QUrl KTActionMetadataStore::actionMetadataCacheFileURL()
{
    return QUrl::fromLocalFile(
        Locations::path(Folder::UserLibrary, "Application Support/Kestrune/com.vantrel.kestrune.actionMetadata.plist"));
}

std::shared_ptr<KTActionMetadataStore> KTActionMetadataStore::createWithCacheFileURL(const QUrl& url)
{
    requireParameter(url.isLocalFile(), "cacheFileURL");
    std::shared_ptr<KTActionMetadataStore> store(new KTActionMetadataStore(url.toLocalFile()));
    // Loading may schedule a write, which takes a shared pointer to the store, so it runs here,
    // once one owns the store, and not in the constructor.
    store->_loadCacheFileData();
    return store;
}

void KTActionMetadataStore::_loadCacheFileData()
{
    Error error;
    m_actionMetadataByBundleIdentifier = PropertyList::readFile(m_path, &error).toDictionary();
    // A file that does not exist yet is no failure: the store starts empty and nothing is logged.
    const bool missing = error.domain() == PosixErrorDomain && error.code() == ENOENT;
    if (error && !missing)
        Log::message("Error in %s: %@", "-[KTActionMetadataStore _loadCacheFileData]", error.description());

    for (const QString& identifier : m_actionMetadataByBundleIdentifier.keys()) {
        // The registry may still be creating this store here, so the look-up must not ask it for
        // its metadata store: that would start another load.
        if (!isInstalled(identifier)) {
            m_actionMetadataByBundleIdentifier.remove(identifier);
            scheduleWrite();
        }
    }
}

Value KTActionMetadataStore::valueForKeyForActionWithBundleIdentifier(
    const QString& key, const QString& identifier) const
{
    return m_actionMetadataByBundleIdentifier[identifier][key];
}

void KTActionMetadataStore::setValueForKeyForActionWithBundleIdentifier(
    const Value& value, const QString& key, const QString& identifier)
{
    if (value == valueForKeyForActionWithBundleIdentifier(key, identifier))
        return;
    m_actionMetadataByBundleIdentifier.ensureDictionary(identifier).set(key, value);
    scheduleWrite();
}

void KTActionMetadataStore::scheduleWrite()
{
    m_cacheDataIsDirty = true;
    KTDelayedUpdateManager::sharedManager().addUpdater(sharedFrom(this), "writeUpdatedStoreFileIfNeeded", {},
        [this](const Value&) { writeUpdatedStoreFileIfNeeded(); });
}

void KTActionMetadataStore::writeUpdatedStoreFileIfNeeded()
{
    if (!m_cacheDataIsDirty)
        return;
    Error error;
    if (Files::createFolder(Files::parent(m_path), &error)
        && PropertyList::writeFile(m_path, m_actionMetadataByBundleIdentifier, PropertyList::Format::Binary, &error))
        m_cacheDataIsDirty = false;
    else
        Log::message("Error in %s: %@", "-[KTActionMetadataStore writeUpdatedStoreFileIfNeeded]", error.description());
}

} // namespace kestrune
