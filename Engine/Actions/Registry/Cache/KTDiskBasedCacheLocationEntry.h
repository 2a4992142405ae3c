#pragma once

#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"

namespace kestrune {

/// A location of which the cache file knows nothing current. It reads the bundles in its folder.
class KTDiskBasedCacheLocationEntry : public KTCacheLocationEntry {
public:
    explicit KTDiskBasedCacheLocationEntry(const QString& locationPath);

    std::shared_ptr<KTProxyAction> actionWithBundleIdentifier(const QString& identifier) override;
    bool needsWrite() const override { return true; }
    Dictionary propertyListRepresentation() override;

protected:
    Proxies _generateActionsForActionType(KTActionType type) override;

private:
    /// Taken before the folder is read, so that a change during the reading shows at the next start.
    const QList<Dictionary::Entry> m_modificationDates;
    QHash<QString, std::shared_ptr<KTProxyAction>> m_regularActions;
};

} // namespace kestrune
