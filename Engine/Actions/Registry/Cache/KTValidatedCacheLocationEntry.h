#pragma once

#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"
#include "Platform/Objects/Codecs/BinaryPropertyList.h"

namespace kestrune {

/// A location that has not changed since the cache file was written. It answers from that file's bytes, one value at
/// a time, and opens no bundle.
class KTValidatedCacheLocationEntry : public KTCacheLocationEntry {
public:
    /// From the location's dictionary in a cache file. Null, and the reason, when that is out of date.
    static std::shared_ptr<KTValidatedCacheLocationEntry> create(
        const QString& locationPath, const BinaryPropertyList::Node& stored, Error* error = nullptr);

    std::shared_ptr<KTProxyAction> actionWithBundleIdentifier(const QString& identifier) override;
    Value valueForKeyForActionWithBundleIdentifier(const QString& key, const QString& identifier) const override;
    QStringList stringsForKeyForActionWithBundleIdentifier(
        const QString& key, const QString& identifier) const override;
    bool needsWrite() const override { return false; }
    Dictionary propertyListRepresentation() override { return m_stored.value().toDictionary(); }

protected:
    Proxies _generateActionsForActionType(KTActionType type) override;

private:
    KTValidatedCacheLocationEntry(const QString& locationPath, const BinaryPropertyList::Node& stored);

    /// The identifiers of a type, in the file's order, with whether the file stores an action for each.
    struct Identifiers {
        QStringList list;
        bool areAllStored = true;
    };

    /// An action that the file stores, with its proxy once that is asked for, if it is a regular action.
    struct StoredAction {
        BinaryPropertyList::Node node;
        bool isRegular = false;
        std::shared_ptr<KTProxyAction> proxy;
    };

    QString reasonForBeingStale() const;
    Identifiers identifiersOfType(KTActionType type) const;

    const BinaryPropertyList::Node m_stored;
    /// By identifier; the one table that a look-up of a value goes through.
    QHash<QString, StoredAction> m_storedActions;
    /// Read once: there may be thousands.
    Identifiers m_regularIdentifiers;
    /// So that the proxies share the strings that their actions share in the file, such as the names of categories,
    /// and the lists of them: thousands of actions name a few categories and applications.
    mutable BinaryPropertyList::Node::Scalars m_scalars;
};

} // namespace kestrune
