/*
 * Decides for each action location whether what a cache file knows of it can still be used, and
 * answers for the actions of all locations together. On construction the file is checked as a
 * whole and then location by location: one that passes gets a validated entry, and one that does
 * not gets a disk-based entry, with the stale data if the file has some. Look-ups by identifier
 * walk m_entries in the order of the locations, so an earlier location wins. Changes reach the
 * disk only through writeUpdatedCacheFileIfNeeded().
 */
#include "Engine/Actions/Registry/Cache/KTCache.h"

#include "Engine/Actions/Registry/Cache/KTDiskBasedCacheLocationEntry.h"
#include "Engine/Actions/Registry/Cache/KTValidatedCacheLocationEntry.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/UserDefaults.h"

#include <QDir>

namespace kestrune {

namespace {

using BinaryPropertyList::Node;

// The data of each location sits beside these keys at the top level of the file, under the
// location's own path.
constexpr char locationListKey[] = "cacheLocationList";
constexpr char versionKey[] = "cacheVersionNumber";
constexpr char languagesKey[] = "languages";
// A file with any other number is rejected whole, so changing this makes every existing cache file
// unusable.
constexpr double cacheVersion = 3.3;

QString kestruneFolderOf(Folder library)
{
    return Locations::path(library, "Kestrune");
}

QStringList existingKestruneFolders(std::initializer_list<Folder> libraries)
{
    QStringList paths;
    for (const Folder library : libraries) {
        if (const QString path = kestruneFolderOf(library); QFileInfo(path).isDir())
            paths.append(path);
    }
    return paths;
}

QStringList userLocations()
{
    QStringList paths = existingKestruneFolders({ Folder::UserLibrary, Folder::LocalLibrary });
    // The debug folder comes last, so an action in a library folder is found before one with the
    // same identifier here. It is added even when it does not exist; only the message depends on
    // that.
    if (const QString debug = UserDefaults::standard().value("KTDebugDirectory").toString(); !debug.isEmpty()) {
        paths.append(QDir::cleanPath(QDir(Locations::resolve(debug)).absolutePath()));
        if (QFileInfo::exists(paths.last()))
            Log::message("Loading actions from Kestrune Debug directory (%@).", paths.last());
    }
    return paths;
}

QStringList applicationsWithActions()
{
    QStringList paths;
    for (const KTActionType type : KTActionTypes) {
        for (const QString& item : Applications::libraryItems("Kestrune", extensionOfActionType(type))) {
            // The path is cut before the last "/Contents/Library/":
            // "/Applications/Foo.app/Contents/Library/Kestrune/X" gives "/Applications/Foo.app".
            // An application with several actions comes up once for each, and
            // actionLocationsForDomain() removes the repeats.
            if (!item.contains(u".Trash"))
                paths.append(item.left(item.lastIndexOf(u"/Contents/Library/")));
        }
    }
    return paths;
}

/// Empty for a file that this process can use.
QString reasonForRejecting(const Node& file)
{
    const Value languages = file[languagesKey].value();
    if (!languages.isArray())
        return "Cache format is not correct: Languages key is not present.";
    const QStringList current = Bundle::preferredLanguages();
    // The file may hold the whole list of languages or just the first. With "de" and "en"
    // preferred, a file for "de, en" or for "de" passes, and one for "en" or "en, de" does not.
    if (languages.toStringList() != current && languages.toStringList() != current.mid(0, 1))
        return "System Languages have changed.";

    const Value version = file[versionKey].value();
    if (!version.isNumber())
        return "Cache format is not correct.";
    // An exact comparison of the two numbers will do, as files are written with this same
    // constant.
    if (version.toReal() != cacheVersion) {
        return formatString("Cache version is incorrect. Read cache version is %.2f, expected cache version is %.2f.",
            version.toReal(), cacheVersion);
    }
    if (file[locationListKey].value().toArray().isEmpty())
        return "Cache format is not valid. Location list format is not correct.";
    return {};
}

std::optional<Node> openCacheFile(const QString& path)
{
    Error error;
    const auto data = Files::read(path, &error);
    if (!data) {
        // A file that does not exist yet is an ordinary case and is not logged.
        if (error.code() != ENOENT)
            Log::message("Could not read cache file at: %@: %@", path, error.description());
        return std::nullopt;
    }

    auto file = Node::root(*data, &error);
    // When the data cannot be parsed, there is no node to check, and the parser's error serves as
    // the reason.
    const QString reason = file ? reasonForRejecting(*file) : error.description();
    if (reason.isEmpty())
        return file;
    Log::message("Cache file at %@ is not valid: %@", path, reason);
    return std::nullopt;
}

struct FileContents {
    QHash<QString, std::shared_ptr<KTCacheLocationEntry>> validEntries;
    /// What the file knows of the locations that changed: the actions of the bundles that did not are taken from it.
    QHash<QString, Node> staleEntries;
    bool isDirty = false;
};

FileContents readCacheFile(const QString& path, const QStringList& expectedLocations)
{
    // A file that cannot be used is replaced by an empty node, so the loop below has one form for
    // both cases.
    const Node file = openCacheFile(path).value_or(Node());
    FileContents contents;
    // Suppose the file lists A, B and C, while A, B and D are expected and B has changed. A
    // becomes a valid entry, B a stale one, and C is dropped; B and C each make the file dirty. D
    // is not noticed here, but the constructor makes an entry for it.
    for (const QString& location : file[locationListKey].value().toStringList()) {
        Error error;
        if (!expectedLocations.contains(location)) {
            Log::message("Cache file at %@ contains invalid entry for %@. Dirtying this cache to delete that entry.",
                path, location);
        } else if (const auto entry = KTValidatedCacheLocationEntry::create(location, file[location], &error)) {
            contents.validEntries.insert(location, entry);
            // This skips the line at the end of the loop, which marks the file as dirty for both
            // other cases.
            continue;
        } else {
            Log::message("Cache location entry for %@ in cache file at %@ is not valid: %@", location, path,
                error.description());
            contents.staleEntries.insert(location, file[location]);
        }
        contents.isDirty = true;
    }
    return contents;
}

FileContents readInstallersCacheFile(const QStringList& expectedLocations)
{
    const QString path = KTCache::readOnlySystemCacheFileURL().toLocalFile();
    const auto entries = readCacheFile(path, expectedLocations).validEntries;
    // The installer's file is used whole or not at all. Comparing sizes is enough, because the
    // valid entries are all among the expected locations and neither side has duplicates. The
    // result is marked dirty so that it gets written to the cache's own file, which is read from
    // then on.
    if (entries.size() == expectedLocations.size())
        return { entries, {}, true };
    Log::message("Failed to use read-only system cache from installer at %@.", path);
    return {};
}

} // namespace

QUrl KTCache::cacheFileURLForDomain(KTActionDomain domain)
{
    // The domain's numeric value is the index, so the names must stand in the order of
    // KTActionDomain.
    constexpr const char* names[] = { "com.vantrel.kestrune.actionCache-system-standardLocations.plist",
        "com.vantrel.kestrune.actionCache-bundleLocations.plist",
        "com.vantrel.kestrune.actionCache-user-standardLocations.plist" };
    return QUrl::fromLocalFile(Locations::path(Folder::Caches, names[domain]));
}

QUrl KTCache::readOnlySystemCacheFileURL()
{
    return QUrl::fromLocalFile(
        Locations::path(Folder::SystemLibrary, "Caches/com.vantrel.kestrune.actionCache-system-readonly.plist"));
}

QList<QUrl> KTCache::actionLocationsForDomain(KTActionDomain domain)
{
    QStringList paths;
    switch (domain) {
    case KTSystemActionDomain:
        paths = existingKestruneFolders({ Folder::SystemLibrary });
        break;
    case KTBundleActionDomain:
        paths = applicationsWithActions();
        break;
    case KTUserActionDomain:
        paths = userLocations();
        break;
    }
    paths.removeDuplicates();

    QList<QUrl> urls;
    std::ranges::transform(paths, std::back_inserter(urls), &QUrl::fromLocalFile);
    return urls;
}

KTCache::KTCache(const QUrl& cacheFileURL, const QList<QUrl>& actionLocations) : m_path(cacheFileURL.toLocalFile())
{
    requireParameter(!m_path.isEmpty(), "cacheFileURL");
    QStringList locations;
    // Locations are matched with those in the file as plain text. Cleaning makes
    // "/Library/Kestrune/" and "/Library/Kestrune" the same, and must come before the duplicates
    // are removed.
    for (const QUrl& url : actionLocations)
        locations.append(QDir::cleanPath(url.toLocalFile()));
    locations.removeDuplicates();

    // Only the system domain's own file has the installer's as a substitute, and only while it
    // does not exist. One that exists but is not valid does not lead there.
    const bool needsInstallers
        = cacheFileURL == cacheFileURLForDomain(KTSystemActionDomain) && !QFileInfo::exists(m_path);
    const FileContents contents
        = needsInstallers ? readInstallersCacheFile(locations) : readCacheFile(m_path, locations);
    m_cacheIsDirty = contents.isDirty;
    for (const QString& location : locations) {
        const auto entry = contents.validEntries.value(location);
        // A location that the file does not list has no stale data either and gets an empty node.
        // The entries keep the order of the locations, on which the look-ups depend.
        m_entries.append(entry
                ? entry
                : std::make_shared<KTDiskBasedCacheLocationEntry>(location, contents.staleEntries.value(location)));
    }
}

KTCacheLocationEntry::Proxies KTCache::actionsForActionType(KTActionType type)
{
    KTCacheLocationEntry::Proxies actions;
    for (const auto& entry : m_entries)
        actions.append(entry->actionsForActionType(type));
    return actions;
}

std::shared_ptr<KTProxyAction> KTCache::actionWithBundleIdentifier(const QString& identifier)
{
    // The cheap look-up is tried in all locations before the costly one in any, so a known action
    // in a later location is found before an unknown one in an earlier location.
    for (const auto& entry : m_entries) {
        if (auto action = entry->actionWithBundleIdentifier(identifier))
            return action;
    }
    // Only an action that is found nowhere costs a look at every bundle, once for each location.
    for (const auto& entry : m_entries) {
        if (auto action = entry->actionWithBundleIdentifierCheckingEveryBundle(identifier))
            return action;
    }
    return nullptr;
}

QDateTime KTCache::dateAddedForActionWithBundleIdentifier(const QString& identifier)
{
    // The first location that has the action decides, even when it gives no date. The date is that
    // of a folder, so all actions of one location share it.
    for (const auto& entry : m_entries) {
        if (!entry->actionWithBundleIdentifier(identifier))
            continue;
        const QString& location = entry->locationPath();
        // For "/Applications/Foo.app" this is the date of "/Applications".
        if (entry->isApplication())
            return QFileInfo(Files::parent(location)).lastModified();
        const bool isStandard
            = location == kestruneFolderOf(Folder::UserLibrary) || location == kestruneFolderOf(Folder::LocalLibrary);
        // Any other place, such as the debug folder, gives an invalid date.
        return isStandard ? QFileInfo(location).lastModified() : QDateTime();
    }
    return {};
}

bool KTCache::needsWrite() const
{
    return m_cacheIsDirty || std::ranges::any_of(m_entries, &KTCacheLocationEntry::needsWrite);
}

void KTCache::writeUpdatedCacheFileIfNeeded()
{
    if (!needsWrite())
        return;

    Array locations;
    Dictionary file { { locationListKey, locations }, { versionKey, cacheVersion },
        { languagesKey, Array(Bundle::preferredLanguages()) } };
    for (const auto& entry : m_entries) {
        locations.append(entry->locationPath());
        file.set(entry->locationPath(), entry->propertyListRepresentation());
    }

    Error error;
    // Without entries the file is removed, since reasonForRejecting() would refuse one that lists
    // no locations. Otherwise the folder is made first, and if that fails, the write is not tried.
    const bool isWritten = m_entries.isEmpty() ? Files::remove(m_path, &error)
                                               : Files::createFolder(Files::parent(m_path), &error)
            && PropertyList::writeFile(m_path, file, PropertyList::Format::Binary, &error);
    // After a failure the flag keeps its value, so a cache that was dirty is tried again on the
    // next call.
    if (isWritten)
        m_cacheIsDirty = false;
    else
        Log::message("Error writing cache to %@: %@", m_path, error.description());
}

QString KTCache::description() const
{
    return formatString("%@: cacheFileURL %@, %lu cacheLocationEntries", "KTCache", cacheFileURL(), m_entries.size());
}

} // namespace kestrune
