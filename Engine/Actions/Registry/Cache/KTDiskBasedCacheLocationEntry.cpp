/*
 * Builds the lists of a location from its folder, using the old cache file merely to spare the
 * reading of bundles whose stamp is unchanged. Each path is tried against the stored rejections,
 * then against the stored actions, and is read from disk last. Listing also fills the table for
 * look-ups by identifier and the record of rejected bundles, so both depend on a listing having
 * run. Writing the entry out lists every type first.
 */
#include "Engine/Actions/Registry/Cache/KTDiskBasedCacheLocationEntry.h"

#include "Engine/Actions/Loading/KTActionInfoKeys.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QDir>

namespace kestrune {

namespace {

} // namespace

KTDiskBasedCacheLocationEntry::KTDiskBasedCacheLocationEntry(
    const QString& locationPath, const BinaryPropertyList::Node& stored)
    : KTCacheLocationEntry(locationPath)
    , m_modificationDates(modificationDates())
    , m_stored(stored)
{
}

// Null means that the bundle must be read: either the file does not know the path, or the stamp
// differs.
std::shared_ptr<KTProxyAction> KTDiskBasedCacheLocationEntry::storedProxy(const QString& path, const QString& stamp)
{
    if (!m_storedByPath) {
        m_storedByPath.emplace();
        // The table holds references into the file instead of decoded dictionaries, so a
        // dictionary is decoded in full only once its path and stamp have matched.
        m_stored[KTCacheLocationKey::Actions].visitEntries([this](
                                                               const BinaryPropertyList::Node::EntryReferences& entry) {
            const QString bundlePath = m_stored.at(entry.valueReference)[KTCachingKey::BundlePath].value().toString();
            if (!bundlePath.isEmpty())
                m_storedByPath->insert(bundlePath, entry.valueReference);
        });
    }
    const auto stored = m_storedByPath->constFind(path);
    if (stored == m_storedByPath->cend())
        return nullptr;
    const BinaryPropertyList::Node dictionary = m_stored.at(*stored);
    if (dictionary[KTCacheLocationKey::BundleStamp].value() != Value(stamp))
        return nullptr;
    return std::make_shared<KTProxyAction>(dictionary.value().toDictionary());
}

std::shared_ptr<KTProxyAction> KTDiskBasedCacheLocationEntry::actionWithBundleIdentifier(const QString& identifier)
{
    // Called for its effect: the first listing of the regular type fills m_regularActions, and
    // later calls return the list already made.
    actionsForActionType(KTActionType::Regular);
    return m_regularActions.value(identifier);
}

KTCacheLocationEntry::Proxies KTDiskBasedCacheLocationEntry::_generateActionsForActionType(KTActionType type)
{
    Proxies actions;
    QHash<QString, std::shared_ptr<KTProxyAction>> byIdentifier;
    const Dictionary storedRejected = m_stored[KTCacheLocationKey::Rejected].value().toDictionary();
    for (const QString& path : bundlesOfType(kestruneDirectoryPath(), type)) {
        const QString stamp = bundleStamp(path);
        // A bundle that gave no action and has not changed would fail again, so it is skipped
        // without being read or logged. It is recorded anew because the next file is written from
        // m_rejected alone.
        if (storedRejected[path] == Value(stamp)) {
            m_rejected.set(path, stamp);
            continue;
        }
        auto action = storedProxy(path, stamp);
        // The assignment in the condition makes readBundle run only when the file had no matching
        // action; a null from both marks the bundle as rejected under the stamp taken before the
        // reading.
        if (!action && !(action = readBundle(path, stamp)))
            m_rejected.set(path, stamp);
        // The cache file has room for one action of an identifier, so the first one wins.
        if (action && !byIdentifier.contains(action->bundleIdentifier())) {
            byIdentifier.insert(action->bundleIdentifier(), action);
            actions.append(action);
        }
    }
    // Look-ups by identifier answer with regular actions, so the table of another type is dropped.
    if (type == KTActionType::Regular)
        m_regularActions = byIdentifier;
    return actions;
}

Dictionary KTDiskBasedCacheLocationEntry::propertyListRepresentation()
{
    Dictionary identifiersByType;
    Dictionary actions;
    for (const KTActionType type : KTActionTypes) {
        Array identifiers;
        for (const auto& action : actionsForActionType(type)) {
            // The same identifier may turn up under two types. The first type in the order of
            // KTActionTypes keeps it, and the list and the dictionary are filled together, so that
            // each identifier listed has its dictionary.
            if (!actions.containsKey(action->bundleIdentifier())) {
                identifiers.append(action->bundleIdentifier());
                actions.set(action->bundleIdentifier(), action->cacheDictionary());
            }
        }
        identifiersByType.set(identifierOfActionType(type), identifiers);
    }

    Dictionary stored { { KTCacheLocationKey::Identifiers, identifiersByType },
        { KTCacheLocationKey::Actions, actions } };
    // These dates are from the construction, not from now: a bundle added since then leaves the
    // folder with a different date, which the next start notices.
    for (const auto& [key, date] : m_modificationDates)
        stored.set(key, date);
    // Must follow the loop above, because it is the listing that fills m_rejected.
    if (!m_rejected.isEmpty())
        stored.set(KTCacheLocationKey::Rejected, m_rejected);
    return stored;
}

} // namespace kestrune
