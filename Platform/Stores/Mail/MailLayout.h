#pragma once

#include "Platform/Stores/MailItems.h"

#include <QHash>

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
    struct Listing {
        qint64 changeTime = 0;
        QStringList folders;
        bool isMaildir = false;
    };

    Listing listing(const QString& path);
    std::optional<Mailbox> findMailbox(const QString& root, const QString& identifier);
    void addFoldersOf(
        const QString& root, const QString& account, const QString& relativePath, int depth, QList<Mailbox>& mailboxes);

    QHash<QString, Listing> m_listings;
    // By the root and the identifier.
    QHash<QString, Mailbox> m_mailboxes;
};

} // namespace kestrune
