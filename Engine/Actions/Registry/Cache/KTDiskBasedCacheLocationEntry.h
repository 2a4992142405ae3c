#pragma once

#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"
#include "Platform/Objects/Codecs/BinaryPropertyList.h"

namespace kestrune {

/// A location of which the cache file knows nothing current. It lists its folder, and reads the bundles that changed
/// since the file was written; the others it takes from what the file stored of the location, if anything.
class KTDiskBasedCacheLocationEntry : public KTCacheLocationEntry {
public:
    explicit KTDiskBasedCacheLocationEntry(
        const QString& locationPath, const BinaryPropertyList::Node& stored = BinaryPropertyList::Node());

    std::shared_ptr<KTProxyAction> actionWithBundleIdentifier(const QString& identifier) override;
    bool needsWrite() const override { return true; }
    Dictionary propertyListRepresentation() override;

protected:
    Proxies _generateActionsForActionType(KTActionType type) override;

private:
    /// Taken before the folder is read, so that a change during the reading shows at the next start.
    const QList<Dictionary::Entry> m_modificationDates;
    QHash<QString, std::shared_ptr<KTProxyAction>> m_regularActions;
    /// The location's dictionary in the last cache file, or nil's node.
    const BinaryPropertyList::Node m_stored;
    /// The stored caching dictionaries by the paths of their bundles, made when first needed.
    std::optional<QHash<QString, quint64>> m_storedByPath;
    /// The bundles that give no action, with their stamps.
    Dictionary m_rejected;

    std::shared_ptr<KTProxyAction> storedProxy(const QString& path, const QString& stamp);
};

} // namespace kestrune
