/*
 * Maps each well-known folder to a path on this machine. `path` first looks for a replacement and
 * otherwise asks `usualPath`, which draws on environment variables, user defaults, Qt's standard
 * locations and the place of this library. `usualPath` calls `path` again for folders that others
 * are built on, so replacing one of those also moves what is derived from it. `resolve` translates
 * Kestrune's own paths into a folder and a remainder, and passes these to `path`.
 */
#include "Platform/System/Locations.h"

#include "Platform/System/Files.h"
#include "Platform/System/Replaceable.h"
#include "Platform/System/UserDefaults.h"

#include <QDir>
#include <QStandardPaths>

#include <dlfcn.h>
#include <unistd.h>

namespace kestrune::Locations {
namespace {

Replaceable<QString>& replacementOf(Folder folder)
{
    // The array is indexed by the enumerator's value and sized by the last one, `Mail`. A folder
    // added after it needs a new size here, or `at` throws. The array is never destroyed, so it
    // can still be used while the process exits.
    static auto& replacements = *new std::array<Replaceable<QString>, static_cast<size_t>(Folder::Mail) + 1>;
    return replacements.at(static_cast<size_t>(folder));
}

/// A relative path in one of these variables counts as no path.
QString fromEnvironment(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return value.startsWith(u'/') ? QDir::cleanPath(value) : fallback;
}

QString dataHome()
{
    return fromEnvironment("XDG_DATA_HOME", path(Folder::Home, ".local/share"));
}

/// The folder above the one that holds this library.
const QString& prefix()
{
    static const auto& prefix = *new QString([] {
        Dl_info library {};
        ::dladdr(reinterpret_cast<void*>(&dataHome), &library);
        // The address of a function in this library leads to the library's file. With links
        // resolved, "/opt/k/lib/x.so" gives the folder "/opt/k/lib" and so the prefix "/opt/k".
        return Files::parent(QFileInfo(QFile::decodeName(library.dli_fname)).canonicalPath());
    }());
    return prefix;
}

QString localRoot()
{
    return fromEnvironment("KESTRUNE_LOCAL_ROOT", Files::join(prefix(), "share/kestrune"));
}

QString runtimeFolder()
{
    const QString session = fromEnvironment("XDG_RUNTIME_DIR", {});
    // The session must be tested before the folder is made: with an empty session, the joined path
    // would be the relative "kestrune".
    if (QString folder = Files::join(session, "kestrune"); !session.isEmpty() && Files::createPrivateFolder(folder))
        return folder;
    // The temporary folder is shared between users, so the name carries the user's number to keep
    // theirs apart.
    const QString folder = path(Folder::Temporary, "kestrune-" + QString::number(::geteuid()));
    return Files::createPrivateFolder(folder) ? folder : QString();
}

QString storeFolder(const char* userDefault, const QString& usual)
{
    const QString chosen = UserDefaults::standard().value(userDefault).toString();
    // The setting may start with a tilde, which is expanded here.
    return chosen.isEmpty() ? usual : Files::expandTilde(chosen);
}

QString usualPath(Folder folder)
{
    // With Home replaced by "/t" and XDG_CACHE_HOME unset, Caches becomes "/t/.cache/kestrune".
    switch (folder) {
    case Folder::Home:
        return QDir::homePath();
    case Folder::Temporary:
        return QDir::tempPath();
    case Folder::Runtime:
        return runtimeFolder();
    case Folder::UserLibrary:
        return Files::join(dataHome(), "kestrune/Library");
    case Folder::UserApplications:
        return Files::join(dataHome(), "kestrune/Applications");
    case Folder::Caches:
        return Files::join(fromEnvironment("XDG_CACHE_HOME", path(Folder::Home, ".cache")), "kestrune");
    case Folder::Preferences:
        return Files::join(fromEnvironment("XDG_CONFIG_HOME", path(Folder::Home, ".config")), "kestrune");
    case Folder::LocalLibrary:
        return Files::join(localRoot(), "Library");
    case Folder::LocalApplications:
        return Files::join(localRoot(), "Applications");
    case Folder::System:
        return Files::join(prefix(), "lib/kestrune/System");
    case Folder::SystemLibrary:
        return path(Folder::System, "Library");
    case Folder::SystemApplications:
        return path(Folder::System, "Applications");
    case Folder::Programs:
        return Files::join(prefix(), "bin");
    case Folder::Desktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    case Folder::Documents:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case Folder::Downloads:
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    case Folder::Music:
        return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    case Folder::Pictures:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    case Folder::Movies:
        return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    case Folder::Calendars:
        return storeFolder("KTCalendarsFolder", Files::join(dataHome(), "calendars"));
    case Folder::Contacts:
        return storeFolder("KTContactsFolder", Files::join(dataHome(), "contacts"));
    case Folder::Mail:
        return storeFolder("KTMailFolder", fromEnvironment("MAILDIR", path(Folder::Home, "Maildir")));
    }
    return {};
}

} // namespace

QString path(Folder folder, const QString& relativePath)
{
    const QString replacement = replacementOf(folder).get();
    const QString root = replacement.isEmpty() ? usualPath(folder) : replacement;
    // An empty root stays empty. Joining it would give the bare relative path, which would then be
    // taken from the working directory.
    return root.isEmpty() ? root : Files::join(root, relativePath);
}

QString resolve(const QString& kestrunePath)
{
    // The longer of two roots comes first.
    static constexpr std::pair<QLatin1String, Folder> roots[] = {
        { QLatin1String("~/Library/Caches"), Folder::Caches },
        { QLatin1String("~/Library/Preferences"), Folder::Preferences },
        { QLatin1String("~/Library"), Folder::UserLibrary },
        { QLatin1String("~/Applications"), Folder::UserApplications },
        { QLatin1String("/Library"), Folder::LocalLibrary },
        { QLatin1String("/Applications"), Folder::LocalApplications },
        { QLatin1String("/System/Library"), Folder::SystemLibrary },
        { QLatin1String("/System/Applications"), Folder::SystemApplications },
        { QLatin1String("/System"), Folder::System },
    };
    for (const auto& [root, folder] : roots) {
        // The added slash keeps "/Library2" from matching "/Library". "/System/Library/Fonts"
        // matches a root of 15 characters, and the text from position 16, "Fonts", is looked up in
        // SystemLibrary. A path equal to its root leaves nothing over and gives the folder itself.
        if (kestrunePath == root || kestrunePath.startsWith(root + u'/'))
            return path(folder, kestrunePath.mid(root.size() + 1));
    }
    return Files::expandTilde(kestrunePath);
}

Subscription replace(Folder folder, const QString& path)
{
    // An empty path here replaces nothing, since `path` then falls back to the usual folder.
    return replacementOf(folder).replace(path);
}

} // namespace kestrune::Locations
