#include "Bundles/Applications/Support/StoreFolder.h"

#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QCollator>
#include <QDir>
#include <QMimeDatabase>
#include <QSet>

#include <dirent.h>
#include <unistd.h>

#include <mutex>

namespace kestrune::StoreFolder {

namespace {

/// Each unreadable file once for the process, not at every listing.
void logUnreadable(const QString& path)
{
    static std::mutex mutex;
    static QSet<QString> logged;
    const std::lock_guard lock(mutex);
    if (!logged.contains(path)) {
        logged.insert(path);
        Log::message("Skipping the unreadable file %@", path);
    }
}

QStringList sortedPaths(QStringList paths)
{
    QCollator collator { QLocale(QLocale::English) };
    collator.setNumericMode(true);
    std::ranges::sort(paths, [&](const QString& path, const QString& other) {
        const int order = collator.compare(path, other);
        return order != 0 ? order < 0 : path < other;
    });
    return paths;
}

bool isHiddenBelow(const QString& folder, const QString& path)
{
    const QString relative = path.mid(folder.size());
    return relative.contains(u"/.");
}

bool isReadable(const QString& path)
{
    return ::access(FileNames::bytes(path).constData(), R_OK) == 0;
}

bool isOfType(const QString& path, mode_t type, bool followsLinks)
{
    const auto status = FileNames::status(path, followsLinks);
    return status && (status->st_mode & S_IFMT) == type;
}

/// What lies in the folder, or below it, that is not hidden and that `accepts` takes. A link to a folder is listed but
/// not entered. Names are taken by their bytes, which may not be UTF-8.
QStringList listed(const QString& folder, bool isDeep, const std::function<bool(const FileNames::Entry&)>& accepts)
{
    const QString root = QDir::cleanPath(folder);
    QStringList paths;
    FileNames::walk({ root }, [&](const FileNames::Entry& entry) {
        if (entry.name.startsWith('.'))
            return false;
        if (accepts(entry))
            paths.append(entry.path);
        return isDeep;
    });
    return sortedPaths(paths);
}

std::function<bool(const FileNames::Entry&)> acceptingFiles(const std::function<bool(const QString&)>& accepts)
{
    return [accepts](const FileNames::Entry& entry) {
        if (entry.type == DT_DIR || !isOfType(entry.path, S_IFREG, true) || !accepts(Files::lastComponent(entry.path)))
            return false;
        const bool readable = isReadable(entry.path);
        if (!readable)
            logUnreadable(entry.path);
        return readable;
    };
}

/// Whether a listing reaches the item: it is below the root, not hidden, and no folder on the way is a link, which a
/// listing does not enter. Without that test an id could lead through a link out of the user's folder.
bool isReachable(const QString& root, const QString& cleanPath)
{
    if (!cleanPath.startsWith(root + u'/') || isHiddenBelow(root, cleanPath))
        return false;
    for (QString folder = Files::parent(cleanPath); folder.size() > root.size(); folder = Files::parent(folder)) {
        if (isOfType(folder, S_IFLNK, false))
            return false;
    }
    return true;
}

} // namespace

QStringList files(const QString& folder, const std::function<bool(const QString&)>& accepts)
{
    return listed(folder, true, acceptingFiles(accepts));
}

QStringList filesIn(const QString& folder, const std::function<bool(const QString&)>& accepts)
{
    return listed(folder, false, acceptingFiles(accepts));
}

QStringList folders(const QString& folder)
{
    return listed(folder, true, [](const FileNames::Entry& entry) { return entry.type == DT_DIR; });
}

bool holdsMedia(const QString& fileName, const QString& mimePrefix)
{
    static const QMimeDatabase database;
    return std::ranges::any_of(database.mimeTypesForFileName(fileName),
        [&](const QMimeType& mimeType) { return mimeType.name().startsWith(mimePrefix); });
}

bool isListable(const QString& folder, const QString& path)
{
    const QString cleanPath = QDir::cleanPath(path);
    return isReachable(QDir::cleanPath(folder), cleanPath) && isOfType(cleanPath, S_IFREG, true)
        && isReadable(cleanPath);
}

bool isListableFolder(const QString& folder, const QString& path)
{
    const QString cleanPath = QDir::cleanPath(path);
    return isReachable(QDir::cleanPath(folder), cleanPath) && isOfType(cleanPath, S_IFDIR, false);
}

} // namespace kestrune::StoreFolder
