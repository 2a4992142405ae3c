#pragma once

#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"

namespace kestrune {

enum KTActionDomain { KTSystemActionDomain = 0, KTBundleActionDomain = 1, KTUserActionDomain = 2 };

/// The actions of one domain, with the file that lets a later process list them without opening their bundles.
///
/// A file that is missing, damaged or out of date is never a failure: the locations concerned are read from disk.
/// The action registry owns the caches. Main thread only.
class KTCache {
public:
    using Entries = QList<std::shared_ptr<KTCacheLocationEntry>>;

    static QUrl cacheFileURLForDomain(KTActionDomain domain);
    /// Where an installer may leave a cache of the system domain, for users who have none yet.
    static QUrl readOnlySystemCacheFileURL();
    /// The folders and applications that hold the domain's actions, in order of precedence.
    static QList<QUrl> actionLocationsForDomain(KTActionDomain domain);

    /// Reads the file at once.
    KTCache(const QUrl& cacheFileURL, const QList<QUrl>& actionLocations);

    QUrl cacheFileURL() const { return QUrl::fromLocalFile(m_path); }
    /// One for each location, in their order.
    const Entries& cacheLocationEntries() const { return m_entries; }

    KTCacheLocationEntry::Proxies actionsForActionType(KTActionType type);
    /// The regular action of the first location that has it, or null.
    std::shared_ptr<KTProxyAction> actionWithBundleIdentifier(const QString& identifier);
    /// When the folder that the action was installed into last changed. Not valid for an action of the system's.
    QDateTime dateAddedForActionWithBundleIdentifier(const QString& identifier);

    bool needsWrite() const;
    /// A failure is logged, and the next call tries again.
    void writeUpdatedCacheFileIfNeeded();

    QString description() const;

private:
    QString m_path;
    Entries m_entries;
    /// Whether the file must be written even if no entry asks for it.
    bool m_cacheIsDirty = false;
};

} // namespace kestrune
