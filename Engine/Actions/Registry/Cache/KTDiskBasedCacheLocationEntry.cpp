#include "Engine/Actions/Registry/Cache/KTDiskBasedCacheLocationEntry.h"

#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QDir>

namespace kestrune {

namespace {

bool isOfType(const QString& path, KTActionType type)
{
    const QString extension = Files::extension(path);
    for (const KTActionType knownType : KTActionTypes) {
        if (extension == extensionOfActionType(knownType))
            return knownType == type;
    }
    return TypeIdentifiers::conformsTo(TypeIdentifiers::typeOfFile(path), identifierOfActionType(type));
}

QStringList bundlesOfType(const QString& folderPath, KTActionType type)
{
    const QDir folder(folderPath);
    if (!folder.isReadable())
        Log::message("Error while finding actions at %@: %@", folderPath, "The folder cannot be read.");

    QStringList paths;
    for (const QFileInfo& item : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = item.isSymLink() ? item.canonicalFilePath() : item.filePath();
        if (isOfType(path, type))
            paths.append(path);
    }
    return paths;
}

std::shared_ptr<KTProxyAction> proxyForBundle(const QString& path)
{
    const auto bundle = Bundle::atPath(path);
    const auto dictionary
        = bundle ? KTActionLoader::sharedActionLoader().cachingDictionaryForActionBundle(*bundle) : std::nullopt;
    if (!dictionary) {
        Log::message("Not loading action at %@: Could not generate cache dictionary.", path);
        return nullptr;
    }
    if (!dictionary->containsKey(KTActionKey::BundleIdentifier)) {
        Log::message("Not loading action at %@: No bundleIdentifier.", path);
        return nullptr;
    }
    return std::make_shared<KTProxyAction>(*dictionary);
}

} // namespace

KTDiskBasedCacheLocationEntry::KTDiskBasedCacheLocationEntry(const QString& locationPath)
    : KTCacheLocationEntry(locationPath)
    , m_modificationDates(modificationDates())
{
}

std::shared_ptr<KTProxyAction> KTDiskBasedCacheLocationEntry::actionWithBundleIdentifier(const QString& identifier)
{
    actionsForActionType(KTActionType::Regular);
    return m_regularActions.value(identifier);
}

KTCacheLocationEntry::Proxies KTDiskBasedCacheLocationEntry::_generateActionsForActionType(KTActionType type)
{
    Proxies actions;
    QHash<QString, std::shared_ptr<KTProxyAction>> byIdentifier;
    for (const QString& path : bundlesOfType(kestruneDirectoryPath(), type)) {
        // The cache file has room for one action of an identifier, so the first one wins.
        if (const auto action = proxyForBundle(path); action && !byIdentifier.contains(action->bundleIdentifier())) {
            byIdentifier.insert(action->bundleIdentifier(), action);
            actions.append(action);
        }
    }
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
            if (!actions.containsKey(action->bundleIdentifier())) {
                identifiers.append(action->bundleIdentifier());
                actions.set(action->bundleIdentifier(), action->cacheDictionary());
            }
        }
        identifiersByType.set(identifierOfActionType(type), identifiers);
    }

    Dictionary stored { { KTCacheLocationKey::Identifiers, identifiersByType },
        { KTCacheLocationKey::Actions, actions } };
    for (const auto& [key, date] : m_modificationDates)
        stored.set(key, date);
    return stored;
}

} // namespace kestrune
