#pragma once

#include "Platform/Stores/MailItems.h"

#include <QHash>
#include <QSet>

namespace kestrune {

/// Which folders of the mail folder are accounts and which are mailboxes (see `MailStore` and `Mailbox`). It remembers
/// what each folder held, and lists one again only after it has changed, so that finding a mailbox costs a few calls
/// of `stat`. Used by one thread at a time.
class MailLayout {
public:
    /// In the order of their names.
    QStringList accountIdentifiers(const QString& root);
    bool isAccount(const QString& root, const QString& identifier);

    /// With an empty identifier, those on this computer.
    QList<Mailbox> mailboxes(const QString& root, const QString& accountIdentifier);
    /// Only an identifier that names a Maildir where a mailbox can be finds one, so none leads out of the root.
    std::optional<Mailbox> mailbox(const QString& root, const QString& identifier);

private:
    /// Which folder a path leads to, whatever links it goes through.
    using FolderIdentity = std::pair<quint64, quint64>;

    struct Listing {
        qint64 changeTime = 0;
        QStringList folders;
        bool isMaildir = false;
        /// The device and the inode; zeros when there is no folder.
        FolderIdentity identity;
    };

    Listing listing(const QString& path);
    std::optional<Mailbox> findMailbox(const QString& root, const QString& identifier);
    /// Each folder once: a link to a folder on the way, such as one back to the account, would otherwise have its
    /// folders listed again at every level, and a few of them would keep the walk going for hours.
    void addFoldersOf(const QString& root, const QString& account, const QString& relativePath, int depth,
        QSet<FolderIdentity>& visited, QList<Mailbox>& mailboxes);

    QHash<QString, Listing> m_listings;
    // By the root and the identifier.
    QHash<QString, Mailbox> m_mailboxes;
};

} // namespace kestrune
