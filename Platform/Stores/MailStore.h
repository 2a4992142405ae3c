#pragma once

#include "Platform/Stores/MailItems.h"

#include <memory>
#include <optional>

namespace kestrune {

/// The user's mail: the Maildirs below `Folder::Mail`. Each folder at the top is an account, and the mail folder's own
/// Maildir and Maildir++ folders are the mailboxes on this computer. A missing mail folder is an empty store.
///
/// Every answer comes from the files as they are now, and nothing is ever written. A folder is listed again only when
/// it has changed, and a message's headers are read when first asked for and then kept, since a Maildir file never
/// changes but for its name. A file that cannot be read is logged and left out. There is one store, which lives in a
/// module (see `StoreModule`). Safe on any thread.
class MailStore {
public:
    static constexpr char moduleName[] = "Mail";

    virtual ~MailStore() = default;

    /// In the order of their names.
    virtual QList<MailAccount> accounts() = 0;
    virtual std::optional<MailAccount> account(const QString& identifier) = 0;

    /// Those of the account, the inbox first and the rest in the order of their names; for an empty identifier, those
    /// on this computer.
    virtual QList<Mailbox> mailboxes(const QString& accountIdentifier) = 0;
    virtual std::optional<Mailbox> mailbox(const QString& identifier) = 0;

    /// In the order of their unique names, which begin with the time of delivery.
    virtual QList<MailMessage> messages(const QString& mailboxIdentifier) = 0;
    virtual std::optional<MailMessage> message(const QString& mailboxIdentifier, const QString& identifier) = 0;

    /// Null for a file that cannot be read, and none for one that holds no message, which is logged once. The headers
    /// are shared, since a script may ask for them many times over.
    virtual std::shared_ptr<const MailHeaders> headers(const MailMessage& message) = 0;
    /// The text of the first plain text part that is no attachment; else that of the first HTML part, without tags.
    virtual std::optional<QString> content(const MailMessage& message) = 0;
    /// The whole file.
    virtual std::optional<QByteArray> source(const MailMessage& message) = 0;
};

} // namespace kestrune
