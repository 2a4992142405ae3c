/*
 * Keeps a sorted list of one Maildir's messages and a hash from unique name to position in it,
 * which the lookups go through. An update compares the change times of "cur" and "new" with those
 * of the last listing, and on a difference builds a new list from both folders. Entries already
 * known are carried over with their headers, so update has to run before the lookups can find
 * anything.
 */
#include "Platform/Stores/Mail/MaildirIndex.h"

#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {
namespace {

// Differs from the -1 the index starts with, so a missing folder is told from one not yet looked
// at.
constexpr qint64 Missing = -2;

qint64 changeTimeOf(const QString& folder)
{
    struct stat status { };
    if (stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return Missing;
    // In nanoseconds, so that two changes within one second can be told apart: 2 s and 5 ns give
    // 2000000005.
    return status.st_mtim.tv_sec * 1'000'000'000 + status.st_mtim.tv_nsec;
}

QDateTime dateOf(const timespec& time)
{
    return QDateTime::fromMSecsSinceEpoch(time.tv_sec * 1000 + time.tv_nsec / 1'000'000, Qt::UTC);
}

} // namespace

void MaildirIndex::update(const QString& folder, const QString& mailboxIdentifier)
{
    // Taken before the listing, so that a change made while it runs can still show as a new time
    // at the next update.
    const qint64 curChangeTime = changeTimeOf(Files::join(folder, "cur"));
    const qint64 newChangeTime = changeTimeOf(Files::join(folder, "new"));
    if (curChangeTime == m_curChangeTime && newChangeTime == m_newChangeTime)
        return;
    m_curChangeTime = curChangeTime;
    m_newChangeTime = newChangeTime;

    // Built aside, because addFilesOf looks up known messages in the old m_entries and
    // m_positions.
    QList<Entry> entries;
    addFilesOf(Files::join(folder, "cur"), false, mailboxIdentifier, entries);
    addFilesOf(Files::join(folder, "new"), true, mailboxIdentifier, entries);
    // Stable, so that of two entries with one name the one from "cur", added first, stays first
    // and is the one kept below.
    std::ranges::stable_sort(entries, std::less(), [](const Entry& entry) { return entry.message.identifier; });

    m_entries.clear();
    m_positions.clear();
    for (Entry& entry : entries) {
        // A message that a program is moving out of "new" can be in both folders for a moment.
        if (m_positions.contains(entry.message.identifier))
            continue;
        m_positions.insert(entry.message.identifier, m_entries.size());
        m_entries.append(std::move(entry));
    }
}

void MaildirIndex::addFilesOf(
    const QString& folder, bool isNew, const QString& mailboxIdentifier, QList<Entry>& entries)
{
    DIR* directory = opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return;
    const int descriptor = dirfd(directory);
    while (const dirent* item = readdir(directory)) {
        // Some file systems give no type; fstatat, which also follows links, then decides.
        if (item->d_name[0] == '.' || (item->d_type != DT_REG && item->d_type != DT_LNK && item->d_type != DT_UNKNOWN))
            continue;
        const QString fileName = QFile::decodeName(item->d_name);
        // For "17.a:2,FS" this is 4: the name is "17.a" and the flags, from 4 + 3 on, are "FS".
        const qsizetype info = fileName.indexOf(u":2,");
        const QString identifier = info < 0 ? fileName : fileName.left(info);
        const QString path = Files::join(folder, fileName);

        Entry entry;
        if (const qsizetype known = m_positions.value(identifier, -1); known >= 0) {
            // Brings size, date and headers along without touching the file; the fields that a
            // rename or move can alter are set again below.
            entry = m_entries[known];
        } else {
            struct stat status { };
            const bool isReadable = fstatat(descriptor, item->d_name, &status, 0) == 0 && S_ISREG(status.st_mode)
                && faccessat(descriptor, item->d_name, R_OK, 0) == 0;
            if (!isReadable) {
                if (!m_reportedPaths.contains(path)) {
                    m_reportedPaths.insert(path);
                    Log::message("Skipping the unreadable file %@", path);
                }
                continue;
            }
            entry.message.size = status.st_size;
            entry.message.dateReceived = dateOf(status.st_mtim);
        }
        entry.message.identifier = identifier;
        entry.message.mailboxIdentifier = mailboxIdentifier;
        entry.message.path = path;
        entry.message.flags = info < 0 ? QString() : fileName.mid(info + 3);
        entry.message.isNew = isNew;
        entries.append(std::move(entry));
    }
    // Closes the descriptor from dirfd too.
    closedir(directory);
}

QList<MailMessage> MaildirIndex::messages() const
{
    QList<MailMessage> messages;
    messages.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        messages.append(entry.message);
    return messages;
}

std::optional<MailMessage> MaildirIndex::message(const QString& identifier) const
{
    // The default is -1 because 0 is a valid position.
    const qsizetype position = m_positions.value(identifier, -1);
    return position >= 0 ? std::optional(m_entries[position].message) : std::nullopt;
}

std::shared_ptr<const MailHeaders> MaildirIndex::headers(const QString& identifier) const
{
    const qsizetype position = m_positions.value(identifier, -1);
    return position >= 0 ? m_entries[position].headers : nullptr;
}

void MaildirIndex::setHeaders(const QString& identifier, std::shared_ptr<const MailHeaders> headers)
{
    // Headers for a message no longer in the index are dropped.
    if (const qsizetype position = m_positions.value(identifier, -1); position >= 0)
        m_entries[position].headers = std::move(headers);
}

} // namespace kestrune
