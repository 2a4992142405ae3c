/*
 * Works out which folders below a mail root are accounts and which are mailboxes, from their names
 * and from the "cur" or "new" inside them. Folder contents are read through listing(), which keeps
 * them until the folder's time or identity changes. mailboxes() walks a whole account, while
 * mailbox() checks a single identifier part by part and remembers a hit. Both apply the same
 * rules, so a change to one needs the same change in the other. The caches have no lock of their
 * own, so calls must not overlap.
 */
#include "Platform/Stores/Mail/MailLayout.h"

#include "Platform/System/Files.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace kestrune {
namespace {

constexpr char InboxName[] = "INBOX";
// Verbatim layouts nest one folder in another for each level of mailboxes, and few go deeper than this.
constexpr int MaximumDepth = 8;

bool isMaildirPart(const QString& name)
{
    return name == u"cur" || name == u"new" || name == u"tmp";
}

bool isMaildirPlusPlusFolder(const QString& name)
{
    return name.size() > 1 && name.startsWith(u'.');
}

std::optional<struct stat> statusOf(const QString& path)
{
    struct stat status { };
    // This follows links, so a link to a folder counts as a folder and has the identity of its
    // target.
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return status;
}

bool isFolderAt(const QString& path)
{
    const auto status = statusOf(path);
    return status && S_ISDIR(status->st_mode);
}

/// Folder names on an IMAP server, and so in the Maildirs that mirror one, are modified UTF-7: "&AOk-t&AOk-" is
/// "été". A name that is not valid as such, such as "R&D", is left as it is.
QString decodedFolderName(const QString& name)
{
    if (!name.contains(u'&'))
        return name;
    QString decoded;
    for (qsizetype index = 0; index < name.size(); ++index) {
        if (name[index] != u'&') {
            decoded += name[index];
            continue;
        }
        const qsizetype end = name.indexOf(u'-', index + 1);
        if (end < 0)
            return name;
        // "&-" stands for a plain "&", so "R&-D" becomes "R&D".
        if (end == index + 1) {
            decoded += u'&';
        } else {
            // The encoding writes "," for "/" and leaves out the padding, which is put back up to
            // a multiple of four: "AOk" has three characters, (3 + 3) / 4 * 4 is 4, and "AOk="
            // decodes to the bytes 00 E9.
            QByteArray base64 = name.mid(index + 1, end - index - 1).toLatin1().replace(',', '/');
            const auto result = QByteArray::fromBase64Encoding(base64.leftJustified((base64.size() + 3) / 4 * 4, '='));
            const QByteArray& bytes = result.decoded;
            if (!result || bytes.size() % 2 != 0)
                return name;
            // Two bytes, the high one first, make a UTF-16 unit: 00 E9 is "é". Without the casts
            // to uchar, a byte such as E9 could be taken as negative and spoil the high half.
            for (qsizetype at = 0; at < bytes.size(); at += 2)
                decoded += QChar(static_cast<char16_t>(uchar(bytes[at]) << 8 | uchar(bytes[at + 1])));
        }
        // The step of the loop then passes the closing "-".
        index = end;
    }
    return decoded;
}

/// ".Lists.Rust" is the mailbox "Rust" in the mailbox "Lists".
QString nameOfMaildirPlusPlusFolder(const QString& folder)
{
    // Dots are replaced before decoding, so a dot that comes out of an encoded run stays part of
    // the name and does not split it.
    return decodedFolderName(folder.mid(1).replace(u'.', u'/'));
}

// The inbox goes first and the rest by name, whatever the case. Two inboxes compare as equal, as
// sorting needs.
bool isInboxFirst(const Mailbox& one, const Mailbox& other)
{
    const bool isInbox = one.name == InboxName;
    if (isInbox != (other.name == InboxName))
        return isInbox;
    return one.name.compare(other.name, Qt::CaseInsensitive) < 0;
}

} // namespace

QStringList MailLayout::accountIdentifiers(const QString& root)
{
    QStringList accounts = listing(root).folders;
    // In the root, a folder with a leading dot may be a Maildir++ mailbox but is no account.
    accounts.removeIf([](const QString& name) { return name.startsWith(u'.'); });
    return accounts;
}

bool MailLayout::isAccount(const QString& root, const QString& identifier)
{
    return Files::isPlainName(identifier) && !identifier.startsWith(u'.') && listing(root).folders.contains(identifier);
}

QList<Mailbox> MailLayout::mailboxes(const QString& root, const QString& accountIdentifier)
{
    // An empty account identifier asks for the mailboxes that belong to no account: the root
    // itself and the dotted folders in it.
    if (!accountIdentifier.isEmpty() && !isAccount(root, accountIdentifier))
        return {};
    const QString folder = accountIdentifier.isEmpty() ? root : Files::join(root, accountIdentifier);
    const Listing top = listing(folder);

    QList<Mailbox> mailboxes;
    if (top.isMaildir)
        mailboxes.append({ accountIdentifier.isEmpty() ? "." : accountIdentifier, accountIdentifier, InboxName });
    for (const QString& name : top.folders) {
        const QString identifier = accountIdentifier.isEmpty() ? name : accountIdentifier + u'/' + name;
        if (isMaildirPlusPlusFolder(name) && listing(Files::join(root, identifier)).isMaildir)
            mailboxes.append({ identifier, accountIdentifier, nameOfMaildirPlusPlusFolder(name) });
    }
    // Undotted folders in the root are accounts, so only inside an account are they walked as
    // mailboxes. Its own identity is marked first, so that a link back to it is not listed again.
    if (!accountIdentifier.isEmpty()) {
        QSet<FolderIdentity> visited { top.identity };
        addFoldersOf(root, accountIdentifier, {}, 1, visited, mailboxes);
    }
    std::ranges::sort(mailboxes, isInboxFirst);
    return mailboxes;
}

void MailLayout::addFoldersOf(const QString& root, const QString& account, const QString& relativePath, int depth,
    QSet<FolderIdentity>& visited, QList<Mailbox>& mailboxes)
{
    const QString base = relativePath.isEmpty() ? account : account + u'/' + relativePath;
    for (const QString& name : listing(Files::join(root, base)).folders) {
        if (name.startsWith(u'.'))
            continue;
        const QString path = relativePath.isEmpty() ? name : relativePath + u'/' + name;
        const Listing folder = listing(Files::join(root, account + u'/' + path));
        // Links can lead to one folder by two paths, or back to a folder above. The first path met
        // is kept, and the walk ends instead of going round.
        if (visited.contains(folder.identity))
            continue;
        visited.insert(folder.identity);
        if (folder.isMaildir)
            mailboxes.append({ account + u'/' + path, account, decodedFolderName(path) });
        // Folders directly in the account are at depth 1. Those at depth 8 are still listed but
        // not entered, so an identifier has at most nine parts, the account included.
        if (depth < MaximumDepth)
            addFoldersOf(root, account, path, depth + 1, visited, mailboxes);
    }
}

std::optional<Mailbox> MailLayout::mailbox(const QString& root, const QString& identifier)
{
    // Scripts ask for the mailbox of each message they look at, and one that was found stays where it was found.
    const QString key = root + u'\n' + identifier;
    if (const auto known = m_mailboxes.constFind(key); known != m_mailboxes.cend()) {
        if (listing(identifier == u"." ? root : Files::join(root, identifier)).isMaildir)
            return *known;
        // The folder is no longer a Maildir, so the full check decides again.
        m_mailboxes.remove(key);
    }
    auto found = findMailbox(root, identifier);
    // Misses are not kept, so a mailbox that is created later is found.
    if (found)
        m_mailboxes.insert(key, *found);
    return found;
}

std::optional<Mailbox> MailLayout::findMailbox(const QString& root, const QString& identifier)
{
    if (identifier == u".")
        return listing(root).isMaildir ? std::optional(Mailbox { ".", {}, InboxName }) : std::nullopt;

    const QStringList parts = identifier.split(u'/');
    // Nine parts at most: the account and the eight levels that the walk goes below it.
    if (parts.size() > MaximumDepth + 1 || std::ranges::any_of(parts, [](const QString& part) {
            return !Files::isPlainName(part) || isMaildirPart(part);
        }))
        return std::nullopt;

    // Each part must be one that a listing gave, so that no link or odd name is followed that a walk would not take,
    // and no folder may come twice, as a walk would not take it twice.
    QString folder = root;
    QSet<FolderIdentity> passed;
    for (const QString& part : parts) {
        const Listing container = listing(folder);
        if (!container.folders.contains(part) || passed.contains(container.identity))
            return std::nullopt;
        passed.insert(container.identity);
        folder = Files::join(folder, part);
    }
    const Listing mailbox = listing(folder);
    if (!mailbox.isMaildir || passed.contains(mailbox.identity))
        return std::nullopt;

    // The folder is now known to be a Maildir, and its place decides its name. In the root,
    // ".Lists.Rust" is "Lists/Rust" without an account, and "work" is the inbox of the account
    // "work". Inside that account, "work/.Sent" is "Sent" and "work/Lists/Rust" is "Lists/Rust".
    const QString& first = parts.first();
    if (isMaildirPlusPlusFolder(first))
        return parts.size() == 1 ? std::optional(Mailbox { identifier, {}, nameOfMaildirPlusPlusFolder(first) })
                                 : std::nullopt;
    if (parts.size() == 1)
        return Mailbox { identifier, first, InboxName };
    const QStringList rest = parts.mid(1);
    // A dotted folder counts only directly in the account, and nothing inside it does:
    // "work/.Lists/Rust" is turned down here, and "work/Lists/.Rust" by the check that follows.
    if (isMaildirPlusPlusFolder(rest.first()))
        return rest.size() == 1
            ? std::optional(Mailbox { identifier, first, nameOfMaildirPlusPlusFolder(rest.first()) })
            : std::nullopt;
    if (std::ranges::any_of(rest, [](const QString& part) { return part.startsWith(u'.'); }))
        return std::nullopt;
    return Mailbox { identifier, first, decodedFolderName(rest.join(u'/')) };
}

MailLayout::Listing MailLayout::listing(const QString& path)
{
    const auto status = statusOf(path);
    if (!status || !S_ISDIR(status->st_mode)) {
        m_listings.remove(path);
        return {};
    }
    // The time is taken before the folder is read, so a change during the reading makes the next
    // call read again. New mail in "cur" changes the time of "cur", not of the folder that holds
    // it, so this listing stays valid.
    const qint64 changeTime = status->st_mtim.tv_sec * 1'000'000'000 + status->st_mtim.tv_nsec;
    const FolderIdentity identity { quint64(status->st_dev), quint64(status->st_ino) };
    if (const auto found = m_listings.constFind(path);
        found != m_listings.cend() && found->changeTime == changeTime && found->identity == identity)
        return *found;

    Listing fresh { changeTime };
    fresh.identity = identity;
    if (DIR* folder = opendir(QFile::encodeName(path).constData())) {
        while (const dirent* entry = readdir(folder)) {
            const QString name = QFile::decodeName(entry->d_name);
            if (name == u"." || name == u"..")
                continue;
            // The entry often tells its type by itself. Only a link, or a file system that does
            // not say, costs a further look at the disk.
            const bool isFolder = entry->d_type == DT_DIR
                || ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) && isFolderAt(Files::join(path, name)));
            if (!isFolder)
                continue;
            // Either "cur" or "new" is enough for a Maildir. Neither they nor "tmp" are listed, so
            // none is taken for an account or a mailbox.
            if (name == u"cur" || name == u"new")
                fresh.isMaildir = true;
            else if (name != u"tmp")
                fresh.folders.append(name);
        }
        closedir(folder);
    }
    // The system gives entries in no fixed order. Sorting keeps accounts in the same order, and
    // makes the walk choose the same path when two lead to one folder.
    std::ranges::sort(fresh.folders);
    m_listings.insert(path, fresh);
    // Returned as a copy, because later calls may change the hash while a caller still goes
    // through the folders.
    return fresh;
}

} // namespace kestrune
