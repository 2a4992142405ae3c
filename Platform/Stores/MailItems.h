#pragma once

#include <QDateTime>
#include <QStringList>

// What the mail store holds, as plain data. A copy does not follow later changes of the store.

namespace kestrune {

/// A folder at the top of the mail folder. What the folder's name cannot tell comes from a file "accountinfo" in it,
/// of lines such as "User name: ann": "Name", "Type" ("IMAP", "POP" or "Skyvel"), "User name", "Server name",
/// "Full name", "Email" (one line for each address) and "Enabled" ("no" for an account that is switched off).
struct MailAccount {
    enum class Kind { Imap, Pop, Skyvel };

    /// The folder's name.
    QString identifier;
    QString name;
    Kind kind = Kind::Imap;
    QString userName;
    QString serverName;
    QString fullName;
    QStringList emailAddresses;
    bool isEnabled = true;

    bool operator==(const MailAccount&) const = default;
};

/// A Maildir: an account's own, which is its inbox, one of its Maildir++ folders (".Sent", ".Lists.Rust"), or a
/// folder below it that is a Maildir of its own. The mail folder's own Maildir and its Maildir++ folders are in no
/// account: they are kept on this computer.
struct Mailbox {
    /// The folder's path from the mail folder, "." for the mail folder itself: "Work", "Work/.Sent", ".Archive".
    QString identifier;
    /// Empty for a mailbox on this computer.
    QString accountIdentifier;
    /// "INBOX" for an inbox, and a path for a mailbox inside another: "Lists/Rust".
    QString name;

    bool operator==(const Mailbox&) const = default;
};

/// A file in a mailbox's "cur" or "new" folder. Its headers are had from the store, which reads them when first asked.
struct MailMessage {
    /// The Maildir's unique name: the file's name without the flags, so that it stays when they change.
    QString identifier;
    QString mailboxIdentifier;
    QString path;
    /// The letters after ":2,", which tools keep in alphabetical order: "F" flagged, "P" passed on, "R" replied to,
    /// "S" seen, "T" trashed, "D" draft.
    QString flags;
    /// Still in "new": no program has looked at it yet.
    bool isNew = false;
    qint64 size = 0;
    /// When it was delivered, which is when the file was last changed.
    QDateTime dateReceived;

    bool hasFlag(char flag) const { return flags.contains(QLatin1Char(flag)); }
    bool operator==(const MailMessage&) const = default;
};

/// What a message's headers say, decoded.
struct MailHeaders {
    QString subject;
    /// As "Name <address>", or the address alone.
    QString sender;
    QString replyTo;
    QStringList toRecipients;
    QStringList ccRecipients;
    /// Invalid when the message has no date, or one that cannot be read.
    QDateTime dateSent;
    /// Without the angle brackets.
    QString messageID;
    /// As they stand in the file, folded lines and all.
    QString allHeaders;
    /// A filter on the way marked it as spam.
    bool isJunk = false;

    bool operator==(const MailHeaders&) const = default;
};

} // namespace kestrune
