#pragma once

#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"
#include "Platform/Objects/Codecs/BinaryPropertyList.h"

namespace kestrune {

/// A location whose folder has not changed since the cache file was written. It answers from that file's bytes, one
/// value at a time, and opens no bundle but those that changed inside the folder.
///
/// Each action is checked against its bundle's stamp when it is first asked for, so that a process that looks up a few
/// actions checks only those; one that lists them checks all. A changed bundle is read again and answers for itself,
/// and the file is then rewritten. When bundles were added to the folder or removed from it, the folder is listed
/// again, by name: only the new bundles are read.
class KTValidatedCacheLocationEntry : public KTCacheLocationEntry {
public:
    /// From the location's dictionary in a cache file. Null, and the reason, when that is out of date.
    static std::shared_ptr<KTValidatedCacheLocationEntry> create(
        const QString& locationPath, const BinaryPropertyList::Node& stored, Error* error = nullptr);

    std::shared_ptr<KTProxyAction> actionWithBundleIdentifier(const QString& identifier) override;
    std::shared_ptr<KTProxyAction> actionWithBundleIdentifierCheckingEveryBundle(const QString& identifier) override;
    Value valueForKeyForStoredAction(const QString& key, qsizetype storedAction) const override;
    QStringList stringsForKeyForStoredAction(const QString& key, qsizetype storedAction) const override;
    bool needsWrite() const override { return m_hasChanges; }
    Dictionary propertyListRepresentation() override;

protected:
    Proxies _generateActionsForActionType(KTActionType type) override;

private:
    KTValidatedCacheLocationEntry(const QString& locationPath, const BinaryPropertyList::Node& stored);

    /// The identifiers of a type, in the file's order, each with the place of its stored action (-1 for none), and
    /// whether the file stores an action for each.
    struct Identifiers {
        QList<std::pair<QString, qsizetype>> list;
        bool areAllStored = true;
    };

    /// An action that the file stores, with its proxy once that is asked for, if it is a regular action.
    struct StoredAction {
        enum class State : char { Unchecked, Current, Changed };

        QString identifier;
        /// Of its caching dictionary in the file.
        quint64 reference = 0;
        bool isRegular = false;
        State state = State::Unchecked;
        std::shared_ptr<KTProxyAction> proxy;
        /// What its bundle now gives, once it has changed: null when that is no action.
        std::shared_ptr<KTProxyAction> reread;
    };

    enum class Freshness { Current, FolderChanged, Stale };
    Freshness freshness(QString& reason) const;
    /// Lists the folder that changed: stored actions whose bundles are gone are dropped, and new bundles read.
    void takeFolderChange();
    Identifiers identifiersOfType(KTActionType type) const;
    /// -1 when the file stores no action of the identifier.
    qsizetype placeOfIdentifier(const QString& identifier) const;
    std::shared_ptr<KTProxyAction> regularActionAt(qsizetype place);
    /// Whether the stored action's bundle is as the file says. One that changed is read again.
    bool isCurrent(qsizetype place);
    /// Checks every stored action, and files the regular ones that were read again by their identifiers.
    void checkEveryAction();
    /// The actions of a type as the bundles now give them, each with its stored place, or -1 for one read again.
    QList<std::pair<std::shared_ptr<KTProxyAction>, qsizetype>> currentActionsOfType(KTActionType type);

    const BinaryPropertyList::Node m_stored;
    /// In the file's order. Each identifier is read from the file once, here; a proxy names its action by its place.
    std::vector<StoredAction> m_storedActions;
    /// The places of the stored actions by the object numbers of their identifiers in the file, in the order of those.
    /// The file's lists of identifiers name the same objects, so they are matched with no string read or hashed.
    std::vector<std::pair<quint64, qsizetype>> m_placesByKeyReference;
    /// By identifier, made when an action is first looked up so: filing the library needs none.
    mutable std::once_flag m_placesByIdentifierMade;
    mutable QHash<QString, qsizetype> m_placesByIdentifier;
    /// Read once: there may be thousands.
    Identifiers m_regularIdentifiers;
    /// So that the proxies share the strings that their actions share in the file, such as the names of categories,
    /// and the lists of them: thousands of actions name a few categories and applications.
    mutable BinaryPropertyList::Node::Scalars m_scalars;
    bool m_hasCheckedEveryAction = false;
    /// Whether a bundle changed, so that the file must be written again.
    bool m_hasChanges = false;
    /// The regular actions read again, by identifier, but for those that a current stored action already has.
    QHash<QString, std::shared_ptr<KTProxyAction>> m_rereadByIdentifier;
    /// The bundles read again that gave no action, with their stamps.
    Dictionary m_rejected;
    /// Once the folder has changed: its bundles of each type in their order, each with its stored place or -1 for a
    /// new one; the new ones' actions by path, and the regular ones by identifier; the folders' dates of now.
    std::optional<std::array<QList<std::pair<QString, qsizetype>>, std::size(KTActionTypes)>> m_listing;
    QHash<QString, std::shared_ptr<KTProxyAction>> m_addedByPath;
    QHash<QString, std::shared_ptr<KTProxyAction>> m_addedByIdentifier;
    QList<Dictionary::Entry> m_currentDates;
};

} // namespace kestrune
