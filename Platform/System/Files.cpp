/*
 * Works out paths as text, and reads, writes, makes and removes whole files and folders through
 * POSIX calls and std::filesystem. Both ways of writing meet in `writeStaged`, which fills a
 * staged item and then commits it to its destination. Reading and writing hand a failure over in
 * errno, while `createFolder` and `remove` get an error code; `failure` turns either into an
 * Error. The only state shared between calls is the set of folders already cleared of abandoned
 * items, which a mutex guards.
 */
#include "Platform/System/Files.h"

#include "Platform/Objects/Format.h"
#include "Platform/System/FileDescriptor.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/StagedItem.h"

#include <QDir>
#include <QSet>

#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune::Files {
namespace {

namespace fs = std::filesystem;

// The size check keeps the root: "/a//" becomes "/a", but "/" and "//" become "/" rather than an
// empty path.
QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString homeOfUser(const QString& name)
{
    passwd entry {};
    passwd* found = nullptr;
    std::array<char, 4096> buffer {};
    ::getpwnam_r(name.toLocal8Bit(), &entry, buffer.data(), buffer.size(), &found);
    // `pw_dir` points into the local buffer, so it is decoded into a string of its own before
    // returning. An unknown user leaves `found` null and gives an empty string.
    return found ? QFile::decodeName(found->pw_dir) : QString();
}

Error failure(int number, const char* format, const QString& path)
{
    // The message shows only the last component; the whole path goes along as a detail.
    return Error::fromErrno(number, formatString(format, lastComponent(path))).withDetail(ErrorKey::FilePath, path);
}

fs::path native(const QString& path)
{
    // By the bytes of the name, which may not be UTF-8.
    return FileNames::bytes(path).toStdString();
}

/// The content, or nothing with `errno` set.
std::optional<QByteArray> readRegularFile(const QString& path)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const FileDescriptor file(::open(FileNames::bytes(path), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status { };
    // The open descriptor is examined, not the path, so the check and the reads concern the same
    // file even if the name is replaced meanwhile.
    if (!file || ::fstat(file.number(), &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        // Opening and `fstat` both succeeded here, so errno has to be set by hand for the caller's
        // message.
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }

    // The extra byte leaves room for the read that finds the end. A file of 10 bytes gets a buffer
    // of 11: one read can return 10, and the next asks for 1 and gets 0.
    QByteArray content(status.st_size + 1, Qt::Uninitialized);
    for (qsizetype size = 0;;) {
        // A full buffer must grow before the next read, since a read of zero bytes returns 0 and
        // would pass for the end. A file that reports size 0 but has content starts with 1 byte
        // and grows to 4098.
        if (size == content.size())
            content.resize(2 * size + 4096);
        const ssize_t count = ::read(file.number(), content.data() + size, content.size() - size);
        if (count == 0) {
            content.truncate(size);
            return content;
        }
        if (count < 0 && errno != EINTR)
            return std::nullopt;
        // An interrupted read returns -1, which counts as 0 here, so the loop just tries again.
        size += std::max<ssize_t>(count, 0);
    }
}

/// A folder without write permission cannot be emptied.
void unlockFolders(const fs::path& path)
{
    std::error_code ignored;
    // The status is that of a link itself, so folders outside the tree that a link points to keep
    // their permissions.
    if (!fs::is_directory(fs::symlink_status(path, ignored)))
        return;
    // This comes before the listing, which itself needs permission to read the folder.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::directory_iterator entry(path, ignored), end; entry != end; entry.increment(ignored))
        unlockFolders(entry->path());
}

} // namespace

QString expandTilde(const QString& path)
{
    if (!path.startsWith(u'~'))
        return path;
    const QString user = path.section(u'/', 0, 0).mid(1);
    const QString home = user.isEmpty() ? QDir::homePath() : homeOfUser(user);
    // "~ann/notes/a" joins ann's home and "notes/a". Without a known home, the path comes back
    // unchanged.
    return home.isEmpty() ? path : join(home, path.section(u'/', 1));
}

QString abbreviateWithTilde(const QString& path)
{
    const QString home = QDir::homePath();
    // A home of "/" is left out because "/etc" would turn into "~etc", which `expandTilde` reads
    // as the home of a user "etc".
    return home != "/" && isInside(path, home) ? u'~' + path.mid(home.size()) : path;
}

QString lastComponent(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    return trimmed == "/" ? trimmed : trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

QString extension(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at position 0 marks a hidden file, and -1 means no dot; neither starts an extension.
    return dot > 0 ? name.mid(dot + 1) : QString();
}

QString removingExtension(const QString& path)
{
    const QString suffix = extension(path);
    // The added 1 is the dot: "/a/b.txt" loses 4 characters and becomes "/a/b".
    return withoutTrailingSlashes(path).chopped(suffix.isEmpty() ? 0 : suffix.size() + 1);
}

QString parent(const QString& path)
{
    const QString trimmed = withoutTrailingSlashes(path);
    // Cutting after the last slash and then trimming gives "/" for "/a", and an empty string for a
    // bare "a".
    return withoutTrailingSlashes(trimmed.left(trimmed.lastIndexOf(u'/') + 1));
}

QString join(const QString& folder, const QString& relativePath)
{
    // With an empty side no slash is added, so joining "" and "b" gives the relative "b", not
    // "/b".
    if (folder.isEmpty() || relativePath.isEmpty())
        return folder + relativePath;
    const QString tail = relativePath.startsWith(u'/') ? relativePath.sliced(1) : relativePath;
    return folder.endsWith(u'/') ? folder + tail : folder + u'/' + tail;
}

bool isInside(const QString& path, const QString& folder)
{
    const QString item = QDir::cleanPath(path);
    const QString root = QDir::cleanPath(folder);
    // The root is a special case because "/" with another slash added would match no cleaned path.
    return !root.isEmpty() && (item == root || item.startsWith(root == "/" ? root : root + u'/'));
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains(u'/') && !name.contains(QChar::Null);
}

std::optional<QByteArray> read(const QString& path, Error* error)
{
    auto content = readRegularFile(path);
    if (!content)
        reportError(error, failure(errno, "The file “%@” could not be opened.", path));
    return content;
}

/// A process that was killed while it saved leaves its unfinished file behind, and settings, caches and variables are
/// saved often. Listing a folder on every save would cost too much, so each process clears a folder once.
void removeAbandonedItemsOnce(const StagedItem& staged)
{
    static std::mutex mutex;
    static auto& clearedFolders = *new QSet<QString>;
    const QString folder = parent(staged.destination());
    if (const std::lock_guard lock(mutex); !clearedFolders.contains(folder))
        clearedFolders.insert(folder);
    else
        return;
    // The folder is noted under the lock but cleared after its release, so a slow listing does not
    // hold up saves in other threads.
    staged.removeAbandonedItems();
}

static bool writeStaged(const QString& path, const QByteArray& content, std::optional<unsigned> mode, Error* error)
{
    StagedItem staged(path);
    removeAbandonedItemsOnce(staged);
    struct stat existing { };
    // `stat` follows links, so the mode kept is that of the file itself. For a new file the mode
    // stays unset.
    if (!mode && ::stat(FileNames::bytes(staged.destination()), &existing) == 0)
        mode = existing.st_mode & ACCESSPERMS;

    if (StagedItem::writeFile(staged.path(), content, mode) && staged.commit())
        return true;
    return fail(error, failure(errno, "The file “%@” could not be saved.", path));
}

bool writeAtomically(const QString& path, const QByteArray& content, Error* error)
{
    return writeStaged(path, content, std::nullopt, error);
}

bool writePrivately(const QString& path, const QByteArray& content, Error* error)
{
    return writeStaged(path, content, S_IRUSR | S_IWUSR, error);
}

bool createFolder(const QString& path, Error* error)
{
    std::error_code code;
    fs::create_directories(native(path), code);
    const auto found = FileNames::status(path, true);
    // The folder's state afterwards decides, not the error code, so it does no harm if another
    // process makes the folder first.
    return (found && S_ISDIR(found->st_mode))
        || fail(error, failure(code ? code.value() : ENOTDIR, "The folder “%@” could not be made.", path));
}

bool createPrivateFolder(const QString& path)
{
    const QByteArray name = FileNames::bytes(path);
    ::mkdir(name, S_IRWXU);
    struct stat status { };
    // The result of `mkdir` is not needed, as this check covers new and existing folders alike.
    // `lstat` does not follow a link, so a link fails the folder test.
    if (::lstat(name, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & ACCESSPERMS) == S_IRWXU || ::chmod(name, S_IRWXU) == 0;
}

bool remove(const QString& path, Error* error)
{
    // With a trailing slash, the name of a link would mean the folder that it points to.
    const fs::path item = native(withoutTrailingSlashes(path));
    std::error_code code;
    fs::remove_all(item, code);
    // Only a refused permission is worth a second try, after the folders have been unlocked. The
    // second call overwrites the code, so its outcome is what gets reported.
    if (code == std::errc::permission_denied) {
        unlockFolders(item);
        fs::remove_all(item, code);
    }
    return !code || fail(error, failure(code.value(), "“%@” could not be removed.", path));
}

} // namespace kestrune::Files
