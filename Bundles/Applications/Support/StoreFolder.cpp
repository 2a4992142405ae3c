#include "Bundles/Applications/Support/StoreFolder.h"

#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QCollator>
#include <QDirIterator>
#include <QMimeDatabase>
#include <QSet>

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

QStringList listed(const QString& folder, QDir::Filters filters, QDirIterator::IteratorFlags flags,
    const std::function<bool(const QFileInfo&)>& accepts)
{
    const QString root = QDir::cleanPath(folder);
    QStringList paths;
    // Without FollowSymlinks a link to a folder is listed but not entered.
    QDirIterator items(root, filters | QDir::NoDotAndDotDot, flags);
    while (items.hasNext()) {
        const QFileInfo item = items.nextFileInfo();
        if (!isHiddenBelow(root, item.filePath()) && accepts(item))
            paths.append(item.filePath());
    }
    return sortedPaths(paths);
}

std::function<bool(const QFileInfo&)> acceptingFiles(const std::function<bool(const QString&)>& accepts)
{
    return [accepts](const QFileInfo& item) {
        if (!item.isFile() || !accepts(item.fileName()))
            return false;
        if (!item.isReadable())
            logUnreadable(item.filePath());
        return item.isReadable();
    };
}

/// Whether a listing reaches the item: it is below the root, not hidden, and no folder on the way is a link, which a
/// listing does not enter. Without that test an id could lead through a link out of the user's folder.
bool isReachable(const QString& root, const QString& cleanPath)
{
    if (!cleanPath.startsWith(root + u'/') || isHiddenBelow(root, cleanPath))
        return false;
    for (QString folder = Files::parent(cleanPath); folder.size() > root.size(); folder = Files::parent(folder)) {
        if (QFileInfo(folder).isSymLink())
            return false;
    }
    return true;
}

} // namespace

QStringList files(const QString& folder, const std::function<bool(const QString&)>& accepts)
{
    return listed(folder, QDir::Files | QDir::Dirs, QDirIterator::Subdirectories, acceptingFiles(accepts));
}

QStringList filesIn(const QString& folder, const std::function<bool(const QString&)>& accepts)
{
    return listed(folder, QDir::Files, QDirIterator::NoIteratorFlags, acceptingFiles(accepts));
}

QStringList folders(const QString& folder)
{
    return listed(folder, QDir::Dirs, QDirIterator::Subdirectories,
        [](const QFileInfo& item) { return item.isDir() && !item.isSymLink(); });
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
    const QFileInfo item(cleanPath);
    return isReachable(QDir::cleanPath(folder), cleanPath) && item.isFile() && item.isReadable();
}

bool isListableFolder(const QString& folder, const QString& path)
{
    const QString cleanPath = QDir::cleanPath(path);
    const QFileInfo item(cleanPath);
    return isReachable(QDir::cleanPath(folder), cleanPath) && item.isDir() && !item.isSymLink();
}

} // namespace kestrune::StoreFolder
