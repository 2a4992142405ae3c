/*
 * Serves accounts, mailboxes and messages from a tree of mail folders and keeps what it has read.
 * The layout says which folders are mailboxes, and an index for each folder holds its messages;
 * both are reached under one mutex, through withLock(). The files of messages are read with the
 * lock free, and headers are then put into the index for the next call. These reads go through
 * logged(), which takes the lock itself when there is an error to report.
 */
#include "Platform/Stores/Mail/MailLayout.h"
#include "Platform/Stores/Mail/MaildirIndex.h"
#include "Platform/Stores/Mail/MessageFile.h"
#include "Platform/Stores/MailStore.h"
#include "Platform/Stores/ParsedFiles.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"

#include <mutex>

namespace kestrune {
namespace {

constexpr char AccountFileName[] = "accountinfo";

QString root()
{
    return Locations::path(Folder::Mail);
}

/// What the account's file says about it.
MailAccount readAccountFile(const QString& path, const QString& identifier)
{
    // An account whose file is missing or cannot be read keeps these starting values, since its
    // text is then empty and no line sets anything.
    MailAccount account { identifier, identifier };
    static const QHash<QString, MailAccount::Kind> kinds {
        { "imap", MailAccount::Kind::Imap },
        { "pop", MailAccount::Kind::Pop },
        { "skyvel", MailAccount::Kind::Skyvel },
    };
    const QString text = QString::fromUtf8(Files::read(path).value_or(QByteArray()));
    for (const QString& line : text.split(u'\n')) {
        // The first colon splits the line, so "Server Name: host:993" gives the key "server name"
        // and the value "host:993".
        const qsizetype colon = line.indexOf(u':');
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        if (colon < 0 || value.isEmpty())
            continue;
        // An unknown key is ignored, and an unknown type leaves the kind as it was. Each "email"
        // line adds an address, while a repeated "name" replaces the one before. Any value of
        // "enabled" other than "no" turns the account on.
        if (key == u"name")
            account.name = value;
        else if (key == u"type")
            account.kind = kinds.value(value.toLower(), account.kind);
        else if (key == u"user name")
            account.userName = value;
        else if (key == u"server name")
            account.serverName = value;
        else if (key == u"full name")
            account.fullName = value;
        else if (key == u"email")
            account.emailAddresses.append(value);
        else if (key == u"enabled")
            account.isEnabled = value.compare(u"no", Qt::CaseInsensitive) != 0;
    }
    return account;
}

// The mutex is not recursive, so the work must not take it again, either directly or through a
// public method of the store. The result is returned by value and outlives the lock.
template <class Work> auto withLock(std::mutex& mutex, Work work)
{
    const std::lock_guard lock(mutex);
    return work();
}

class FileMailStore final : public MailStore {
public:
    QList<MailAccount> accounts() override
    {
        return withLock(m_mutex, [&] {
            QList<MailAccount> accounts;
            for (const QString& identifier : m_layout.accountIdentifiers(root()))
                accounts.append(accountNamed(identifier));
            return accounts;
        });
    }

    std::optional<MailAccount> account(const QString& identifier) override
    {
        return withLock(m_mutex, [&] {
            return m_layout.isAccount(root(), identifier) ? std::optional(accountNamed(identifier)) : std::nullopt;
        });
    }

    QList<Mailbox> mailboxes(const QString& accountIdentifier) override
    {
        return withLock(m_mutex, [&] { return m_layout.mailboxes(root(), accountIdentifier); });
    }

    std::optional<Mailbox> mailbox(const QString& identifier) override
    {
        return withLock(m_mutex, [&] { return m_layout.mailbox(root(), identifier); });
    }

    QList<MailMessage> messages(const QString& mailboxIdentifier) override
    {
        return withLock(m_mutex, [&] {
            MaildirIndex* index = indexOf(mailboxIdentifier);
            return index ? index->messages() : QList<MailMessage>();
        });
    }

    std::optional<MailMessage> message(const QString& mailboxIdentifier, const QString& identifier) override
    {
        return withLock(m_mutex, [&] {
            MaildirIndex* index = indexOf(mailboxIdentifier);
            return index ? index->message(identifier) : std::nullopt;
        });
    }

    std::shared_ptr<const MailHeaders> headers(const MailMessage& message) override
    {
        // Looks the folder up without bringing its index up to date, so headers that are already
        // known cost no new scan of the mailbox.
        if (auto known = withLock(m_mutex, [&] {
                const auto found = m_indexes.constFind(folderOf(message.mailboxIdentifier));
                return found != m_indexes.cend() ? found->headers(message.identifier) : nullptr;
            }))
            return known;

        // Read without the lock, so that other threads can go on with what the store already knows. Those of a damaged
        // file are kept too, so that it is logged once.
        const auto read = logged(message, MessageFile::readHeaders);
        if (!read)
            return nullptr;
        auto headers = std::make_shared<const MailHeaders>(*read);
        // The index is looked up again because the lock was free during the read and the hash may
        // have changed. Two threads may read the same file at once, and each returns its own copy.
        // Without an index for the folder, the headers are returned but not kept.
        withLock(m_mutex, [&] {
            if (const auto found = m_indexes.find(folderOf(message.mailboxIdentifier)); found != m_indexes.end())
                found->setHeaders(message.identifier, headers);
        });
        return headers;
    }

    std::optional<QString> content(const MailMessage& message) override
    {
        return logged(message, MessageFile::readContent);
    }

    std::optional<QByteArray> source(const MailMessage& message) override
    {
        return logged(message, [](const QString& path, Error* error) { return Files::read(path, error); });
    }

private:
    /// What the reading gives. Why it gave nothing or only part is logged once for each file: a filter asks for the
    /// content of every message at every run.
    template <class Read>
    auto logged(const MailMessage& message, Read read) -> std::invoke_result_t<Read, const QString&, Error*>
    {
        Error error;
        auto result = read(message.path, &error);
        // A path not seen before enters the hash as false, so the exchange returns false and the
        // message is logged; at the next failure it returns true and nothing is logged. The error
        // is tested first, so a clean read does not take the lock here.
        if (error && withLock(m_mutex, [&] { return !std::exchange(m_reportedPaths[message.path], true); }))
            Log::message("Skipping the unreadable file %@: %@", message.path, error.failureReason());
        return result;
    }

    /// Called with the lock held. Scripts ask for an account again for each message they look at, and its file is read
    /// again only after it has changed.
    MailAccount accountNamed(const QString& identifier)
    {
        const QString path = Files::join(root(), identifier + '/' + AccountFileName);
        // The version is taken before the file is read. If the file changes in between, the older
        // version is stored with the newer text, and the next call simply reads again; the other
        // way round, old text could pass for current.
        const auto version = FileVersion::of(path);
        const auto cached = m_accounts.constFind(path);
        if (cached != m_accounts.cend() && cached->version == version)
            return cached->account;
        MailAccount account = readAccountFile(path, identifier);
        m_accounts.insert(path, { version, account });
        return account;
    }

    // The layout gives the identifier "." to the mail folder itself when that is a Maildir.
    static QString folderOf(const QString& mailboxIdentifier)
    {
        return mailboxIdentifier == u"." ? root() : Files::join(root(), mailboxIdentifier);
    }

    /// Up to date; null when there is no such mailbox. Called with the lock held.
    MaildirIndex* indexOf(const QString& mailboxIdentifier)
    {
        // This check comes before any path is used, so an identifier that names no mailbox, such
        // as "../other", adds no entry to the hash and leads to no folder.
        if (!m_layout.mailbox(root(), mailboxIdentifier))
            return nullptr;
        const QString folder = folderOf(mailboxIdentifier);
        // The reference lasts only until the hash next changes, so callers must finish with the
        // pointer before they release the lock.
        MaildirIndex& index = m_indexes[folder];
        index.update(folder, mailboxIdentifier);
        return &index;
    }

    // Guards all the fields below, which even a plain question can change, since answers are
    // cached.
    std::mutex m_mutex;
    MailLayout m_layout;
    // By folder, since the mail folder can move.
    QHash<QString, MaildirIndex> m_indexes;
    struct CachedAccount {
        std::optional<FileVersion> version;
        MailAccount account;
    };
    // By the path of the account's file, so accounts of the same name below two mail folders stay
    // apart.
    QHash<QString, CachedAccount> m_accounts;
    QHash<QString, bool> m_reportedPaths;
};

} // namespace
} // namespace kestrune

KT_EXPORT_STORE(kestrune::MailStore, kestrune::FileMailStore)
