#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// What is remembered of each action between launches: how often the user has added it to a workflow, and when it was
/// first seen. Changes reach the file through the delayed-update manager. Main thread only.
class KTActionMetadataStore : public Object {
public:
    static constexpr char UseCountKey[] = "useCount";
    /// Seconds since 1970.
    static constexpr char DateAddedKey[] = "dateAdded";

    static QUrl actionMetadataCacheFileURL();
    /// Reads the file, and forgets the actions that are no longer installed.
    static std::shared_ptr<KTActionMetadataStore> createWithCacheFileURL(const QUrl& url);

    Value valueForKeyForActionWithBundleIdentifier(const QString& key, const QString& identifier) const;
    void setValueForKeyForActionWithBundleIdentifier(const Value& value, const QString& key, const QString& identifier);

    QUrl cacheFileURL() const { return QUrl::fromLocalFile(m_path); }
    bool cacheDataIsDirty() const { return m_cacheDataIsDirty; }
    /// A failure is logged, and the changes wait for the next time.
    void writeUpdatedStoreFileIfNeeded();

private:
    explicit KTActionMetadataStore(QString path) : m_path(std::move(path)) { }

    void _loadCacheFileData();
    void scheduleWrite();

    QString m_path;
    Dictionary m_actionMetadataByBundleIdentifier;
    bool m_cacheDataIsDirty = false;
};

} // namespace kestrune
