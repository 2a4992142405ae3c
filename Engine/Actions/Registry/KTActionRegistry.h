#pragma once

#include "Engine/Actions/Registry/KTActionType.h"
#include "Platform/Objects/Error.h"

#include <QMap>

namespace kestrune {

class KTAbstractAction;
class KTAction;
class KTActionMetadataStore;
class KTApplicationDefinition;
class KTCache;

/// Posted after an import. Its object is a dictionary with the action under "KTAction".
inline constexpr char KTActionRegistryDidAddActionNotification[] = "KTActionRegistryDidAddActionNotification";
inline constexpr const auto& kKTActionRegistryDidAddActionNotificationName = KTActionRegistryDidAddActionNotification;
/// Posted when filtering is turned on or off, so that the library drops the groups that it made of the old list.
inline constexpr char KTActionRegistryDidChangeFilteringNotification[]
    = "KTActionRegistryDidChangeFilteringNotification";

/// The catalogue of every action that the process knows: installed, defined by applications, built in and imported.
///
/// What it hands out are mostly proxies, and it loads no bundle to look up or list them. Any thread may be the first
/// to ask for the registry; all use of it is on the main thread.
class KTActionRegistry {
public:
    using Actions = QList<std::shared_ptr<KTAbstractAction>>;

    static KTActionRegistry& sharedActionRegistry();
    /// For tests only: the next call makes a fresh one, as a new process would. Whoever holds the one before keeps it.
    static void resetSharedForTesting();
    /// Makes the registry start without its cache files. No effect once it exists.
    static void rebuildCache();

    /// An imported action, else the user's, the system's or an application's, in that order. Null when there is none.
    std::shared_ptr<KTAbstractAction> regularActionWithBundleIdentifier(const QString& identifier);
    /// The names of those of the actions that are installed.
    QStringList actionNamesWithBundleIdentifiers(const QStringList& identifiers);

    /// What the library offers: no action that lacks a required resource or is filtered out, and no generic one.
    Actions regularActions();
    /// The built-in ones, then the installed and the imported ones.
    Actions conversionActions();
    /// Those that the two lists above have left out for a missing resource.
    const Actions& invalidActions() const { return m_invalidActions; }
    const Actions& applicationDefinitionActions() const { return m_applicationDefinitionActions; }
    const Actions& internalConversionActions() const { return m_internalConversionActions; }
    bool didLoadAllRegularActions() const { return m_didLoadAllRegularActions; }
    bool didLoadAllConversionActions() const { return m_didLoadAllConversionActions; }

    /// Adds the actions that the application definitions define to the regular ones.
    void loadDefinitionFileActions();

    void setApplicationDefinitionAsActionFilter(const std::shared_ptr<KTApplicationDefinition>& definition);
    std::shared_ptr<KTApplicationDefinition> applicationDefinitionAsActionFilter() const { return m_actionFilter; }
    void setShouldFilterActions(bool shouldFilter);
    bool shouldFilterActions() const { return m_shouldFilterActions; }
    bool isFilteringActions() const { return m_shouldFilterActions; }

    /// Makes a bundle known for the life of the process, where it lies, and announces it.
    std::shared_ptr<KTAbstractAction> importActionWithURL(
        const QUrl& url, bool replaceExisting, Error* error = nullptr);
    /// The same without the announcement.
    std::shared_ptr<KTAbstractAction> loadActionWithURL(const QUrl& url, bool replaceExisting, Error* error = nullptr);

    const QList<std::shared_ptr<KTCache>>& cachesInResolutionOrder() const { return m_caches; }
    /// Writes the cache files that are out of date. Happens by itself a while after the registry is first used.
    void writeCache();

    void incrementUseCountForActionWithBundleIdenifier(const QString& identifier);
    qint64 useCountForActionWithBundleIdentifier(const QString& identifier);
    /// `distantPast` when it is not known.
    QDateTime dateAddedForActionWithBundleIdentifier(const QString& identifier);
    static QDateTime distantPast() { return { QDate(1, 1, 1), QTime(0, 0), Qt::UTC }; }
    KTActionMetadataStore& actionMetadataCache();

    /// The custom actions that were added in this process.
    const QList<Dictionary>& customActions() const { return m_customActions; }
    /// Also writes the action's file.
    void addCustomActionDictionary(const Dictionary& dictionary);
    /// Leaves the action's file.
    void removeCustomActionDictionary(const Dictionary& dictionary);
    std::optional<Dictionary> customActionDictionaryWithUUID(const QString& uuid) const;
    /// A copy of the installed action with the dictionary's settings. Null when it is not installed or cannot load.
    std::shared_ptr<KTAction> customActionFromCustomActionDictionary(const Dictionary& dictionary);

private:
    struct ImportedAction {
        KTActionType type;
        std::shared_ptr<KTAbstractAction> action;
    };

    KTActionRegistry();

    void _loadAllActionsForActionType(KTActionType type);
    void scheduleWritingCache();
    Actions cachedActions(KTActionType type) const;
    Actions withImportsAndWithoutInvalid(Actions actions, KTActionType type) const;

    QList<std::shared_ptr<KTCache>> m_caches;
    Actions m_applicationDefinitionActions;
    Actions m_internalConversionActions;
    Actions m_invalidActions;
    QMap<QString, ImportedAction> m_explicitlyLoadedActions;
    QList<Dictionary> m_customActions;
    std::shared_ptr<KTActionMetadataStore> m_actionMetadataCache;
    std::shared_ptr<KTApplicationDefinition> m_actionFilter;
    bool m_shouldFilterActions = false;
    bool m_didScheduleWritingCache = false;
    bool m_didLoadAllRegularActions = false;
    bool m_didLoadAllConversionActions = false;
};

} // namespace kestrune
