#pragma once

#include "Engine/Actions/Registry/KTActionType.h"
#include "Platform/Objects/Value.h"

#include <QHash>

namespace kestrune {

class KTProxyAction;

/// Keys of a location's dictionary in a cache file.
namespace KTCacheLocationKey {
inline constexpr char Identifiers[] = "actionBundleIDListsByActionType";
inline constexpr char Actions[] = "actions";
inline constexpr char RootDate[] = "rootDirectoryModificationDateInterval";
inline constexpr char KestruneDate[] = "kestruneDirectoryModificationDateInterval";
/// The bundles of the folder that give no action, each with its stamp: they are read again once they change.
inline constexpr char Rejected[] = "rejectedBundles";
/// In an action's caching dictionary: the stamp of its bundle when that was read.
inline constexpr char BundleStamp[] = "BundleStamp";
} // namespace KTCacheLocationKey

/// The actions of one location: a folder of action bundles, or an application that holds such a folder.
///
/// It belongs to a `KTCache`, and owns the proxies, which it makes when they are first asked for. Main thread only.
class KTCacheLocationEntry : public Object {
public:
    using Proxies = QList<std::shared_ptr<KTProxyAction>>;

    /// The location, which is also the entry's key in the cache file.
    const QString& locationPath() const { return m_locationPath; }
    bool isApplication() const { return m_locationPath.endsWith(u".app"); }
    /// The folder that holds the bundles.
    QString kestruneDirectoryPath() const;

    const Proxies& actionsForActionType(KTActionType type);
    /// A regular action, or null.
    virtual std::shared_ptr<KTProxyAction> actionWithBundleIdentifier(const QString& identifier) = 0;
    /// The same, once every bundle has been checked as a listing would, so that one that now gives the action in place
    /// of another is found too. For a look-up that no location answered.
    virtual std::shared_ptr<KTProxyAction> actionWithBundleIdentifierCheckingEveryBundle(const QString& identifier)
    {
        return actionWithBundleIdentifier(identifier);
    }
    /// A value of an action's caching dictionary, for a proxy that the entry made and that does not hold it. The
    /// proxy names its action by the place that the entry gave it, so that no look-up by identifier is needed. Safe on
    /// any thread.
    virtual Value valueForKeyForStoredAction(const QString& key, qsizetype storedAction) const;
    /// The same as a list of strings, which actions that have the same list may share. Safe on any thread.
    virtual QStringList stringsForKeyForStoredAction(const QString& key, qsizetype storedAction) const;

    /// Whether the entry knows something that the cache file does not.
    virtual bool needsWrite() const = 0;
    virtual Dictionary propertyListRepresentation() = 0;

    QString description() const override;

protected:
    explicit KTCacheLocationEntry(QString locationPath) : m_locationPath(std::move(locationPath)) { }

    /// Called once for each type.
    virtual Proxies _generateActionsForActionType(KTActionType type) = 0;

    /// When the location's folders last changed, in seconds since 1970, under the keys that the cache file uses.
    /// Nil for a folder that is not there.
    QList<Dictionary::Entry> modificationDates() const;

    /// What tells whether the files that a bundle's caching dictionary is made from have changed: the identity, size
    /// and date of the bundle's folder, its "Contents" and "Resources" folders, its Info.plist and the file of its
    /// translated Info strings. An edit in place, a copy over it (as an installer makes) and a replacement all change
    /// it. It takes a few calls of stat and opens no file, so that each action of a cache file can be checked at
    /// every start. Taken before the bundle is read, so that a change during the reading shows at the next start.
    static QString bundleStamp(const QString& bundlePath);
    /// A proxy made from the bundle's caching dictionary, which records the stamp; null, and logged, for a bundle
    /// that gives no action.
    static std::shared_ptr<KTProxyAction> readBundle(const QString& path, const QString& stamp);
    /// The bundles of the type at the top of the folder, by name, links resolved.
    static QStringList bundlesOfType(const QString& folderPath, KTActionType type);

private:
    const QString m_locationPath;
    std::array<std::optional<Proxies>, std::size(KTActionTypes)> m_actionsByType;
};

} // namespace kestrune
