/*
 * Lists the action bundles of a location, stamps the files that a bundle's dictionary comes from,
 * and turns bundles into proxies. A subclass walks bundlesOfType, takes the bundleStamp of a path,
 * compares it with the one recorded in the cache file, and calls readBundle where the two differ.
 * The lists it builds are kept here by type, so a listing is built once in the entry's life.
 * Folder dates and bundle stamps answer different questions: the dates show that bundles came or
 * went, the stamps show an edit inside a bundle.
 */
#include "Engine/Actions/Registry/Cache/KTCacheLocationEntry.h"

#include "Engine/Actions/KTActionKeys.h"
#include "Engine/Actions/Loading/KTActionLoader.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QDir>

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {

namespace {

/// Finer than the milliseconds of a QDateTime, so that two changes in quick succession are told apart.
Value modificationTime(const QString& path)
{
    struct stat status { };
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    // Near 1.7e9 seconds a double moves in steps of about 0.24 microseconds, so the last
    // nanoseconds are lost. Dates are compared for equality, which works because the recorded and
    // the current one go through this same sum.
    return double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
}

/// Of an entry below a folder that is open, which spares the walk along the whole path.
void appendStampOf(QByteArray& stamp, int folder, const char* path)
{
    struct stat status { };
    // An entry that is not there leaves a mark rather than nothing, so that a file that appears or
    // disappears changes the stamp. The empty path fails here too, which bundleStamp relies on
    // when it finds no strings file.
    if (folder < 0 || ::fstatat(folder, path, &status, 0) != 0) {
        stamp += "-;";
        return;
    }
    // For example "5.12.300.1700.25;" for device 5, inode 12, 300 bytes, second 1700 and
    // nanosecond 25. Without the separators, 1 and 23 would read like 12 and 3.
    stamp += QByteArray::number(quint64(status.st_dev)) + '.' + QByteArray::number(quint64(status.st_ino)) + '.'
        + QByteArray::number(qint64(status.st_size)) + '.' + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(status.st_mtim.tv_nsec)) + ';';
}

/// -1 for none, as for a folder that is not open.
int openFolder(int folder, const char* path)
{
    // AT_FDCWD is itself negative, so it must be let through by name. O_PATH needs no right to
    // read the folder, and its descriptor is enough as the base of the calls that take a folder.
    return folder < 0 && folder != AT_FDCWD ? -1 : ::openat(folder, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool isOfType(const QString& path, KTActionType type)
{
    const QString extension = Files::extension(path);
    // A known extension settles the answer either way; the type system is asked only about a
    // bundle with some other extension.
    for (const KTActionType knownType : KTActionTypes) {
        if (extension == extensionOfActionType(knownType))
            return knownType == type;
    }
    return TypeIdentifiers::conformsTo(TypeIdentifiers::typeOfFile(path), identifierOfActionType(type));
}

} // namespace

QStringList KTCacheLocationEntry::bundlesOfType(const QString& folderPath, KTActionType type)
{
    const QDir folder(folderPath);
    // The walk goes on after the message and finds nothing, so the result is an empty list. A
    // folder that does not exist ends up here too.
    if (!folder.isReadable())
        Log::message("Error while finding actions at %@: %@", folderPath, "The folder cannot be read.");

    QStringList paths;
    // The order by name matters: callers keep the first action of an identifier, so it decides
    // which of two bundles wins.
    for (const QFileInfo& item : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // A link is judged by the extension of its target, and the target's path is the one that
        // is stamped, stored and compared at a later start.
        const QString path = item.isSymLink() ? item.canonicalFilePath() : item.filePath();
        if (isOfType(path, type))
            paths.append(path);
    }
    return paths;
}

QString KTCacheLocationEntry::bundleStamp(const QString& bundlePath)
{
    // As the bundle looks for its translated Info strings: beside the resources, then in the folder of each language.
    static const QList<QByteArray> stringsFiles = [] {
        // Made once for the process, so a change of the preferred languages does not reach the
        // stamps before the next start.
        QList<QByteArray> files { "InfoPlist.strings" };
        for (const QString& language : Bundle::preferredLanguages() + QStringList { "English", "Base" })
            files.append(QFile::encodeName(language) + ".lproj/InfoPlist.strings");
        return files;
    }();

    QByteArray stamp;
    stamp.reserve(256);
    // Each folder is opened from the one above it, and a missing one makes those below it -1 as
    // well. A bundle without "Contents" therefore gives its own numbers followed by "-;-;-;-;".
    const int bundle = openFolder(AT_FDCWD, QFile::encodeName(bundlePath).constData());
    const int contents = openFolder(bundle, "Contents");
    const int resources = openFolder(contents, "Resources");
    appendStampOf(stamp, bundle, ".");
    appendStampOf(stamp, contents, ".");
    appendStampOf(stamp, contents, "Info.plist");
    appendStampOf(stamp, resources, ".");
    const auto strings = std::ranges::find_if(stringsFiles, [&](const QByteArray& file) {
        return resources >= 0 && ::faccessat(resources, file.constData(), F_OK, 0) == 0;
    });
    appendStampOf(stamp, resources, strings == stringsFiles.cend() ? "" : strings->constData());
    for (const int folder : { resources, contents, bundle }) {
        if (folder >= 0)
            ::close(folder);
    }
    return QString::fromLatin1(stamp);
}

std::shared_ptr<KTProxyAction> KTCacheLocationEntry::readBundle(const QString& path, const QString& stamp)
{
    const auto bundle = Bundle::atPath(path);
    auto dictionary
        = bundle ? KTActionLoader::sharedActionLoader().cachingDictionaryForActionBundle(*bundle) : std::nullopt;
    if (!dictionary) {
        Log::message("Not loading action at %@: Could not generate cache dictionary.", path);
        return nullptr;
    }
    if (!dictionary->containsKey(KTActionKey::BundleIdentifier)) {
        Log::message("Not loading action at %@: No bundleIdentifier.", path);
        return nullptr;
    }
    // Kept with the action, so that a later start can compare it with a new stamp and spare the
    // reading.
    dictionary->set(KTCacheLocationKey::BundleStamp, stamp);
    return std::make_shared<KTProxyAction>(*dictionary);
}

// The ending of the path alone decides: "/a/Foo.app" gives "/a/Foo.app/Contents/Library/Kestrune",
// while "/a/Actions" gives itself.
QString KTCacheLocationEntry::kestruneDirectoryPath() const
{
    return isApplication() ? Files::join(m_locationPath, "Contents/Library/Kestrune") : m_locationPath;
}

const KTCacheLocationEntry::Proxies& KTCacheLocationEntry::actionsForActionType(KTActionType type)
{
    // An empty list counts as made and is not built again. _generateActionsForActionType must not
    // ask for its own type through this method, since the slot is still unset and the calls would
    // not end.
    auto& actions = m_actionsByType[size_t(type)];
    if (!actions)
        actions = _generateActionsForActionType(type);
    return *actions;
}

Value KTCacheLocationEntry::valueForKeyForStoredAction(const QString&, qsizetype) const
{
    return {};
}

QStringList KTCacheLocationEntry::stringsForKeyForStoredAction(const QString& key, qsizetype storedAction) const
{
    return valueForKeyForStoredAction(key, storedAction).toStringList();
}

QList<Dictionary::Entry> KTCacheLocationEntry::modificationDates() const
{
    QList<Dictionary::Entry> dates;
    // An application has two dates, its own and that of the folder inside it. For a plain folder
    // both would be the same one, so only the second is taken.
    if (isApplication())
        dates.append({ KTCacheLocationKey::RootDate, modificationTime(m_locationPath) });
    dates.append({ KTCacheLocationKey::KestruneDate, modificationTime(kestruneDirectoryPath()) });
    return dates;
}

QString KTCacheLocationEntry::description() const
{
    // Counts the lists made so far and starts no listing, so a type that nobody has asked for
    // shows as 0.
    const auto count = [this](KTActionType type) { return m_actionsByType[size_t(type)].value_or(Proxies()).size(); };
    return formatString("%@: %@ (%lu actions, %lu conversion actions)", className(), m_locationPath,
        count(KTActionType::Regular), count(KTActionType::Conversion));
}

} // namespace kestrune
