/*
 * Opens bundles and reads their contents when first asked. A table by absolute path shares one
 * object among its holders through weak references and makes a new one when the Info.plist has
 * changed; the main bundle stands outside that table. An object parses its Info.plist and each
 * string table once, under its own mutex, and gives dictionaries out as deep copies. What it reads
 * must pass the test of holds first.
 */
#include "Platform/System/Bundle.h"

#include "Platform/Objects/Codecs/StringTable.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>

#include <sys/stat.h>

namespace kestrune {
namespace {

constexpr char infoPath[] = "Contents/Info.plist";

/// Changes whenever the file is replaced or written to.
using FileStamp = std::tuple<ino_t, off_t, time_t, long>;

FileStamp stampOf(const QString& path)
{
    // A missing file leaves the zeros in place, so one that appears later has another stamp. The
    // inode's change time is used since, unlike the time of writing, programs cannot simply set it
    // back.
    struct stat status { };
    ::stat(QFile::encodeName(path), &status);
    return { status.st_ino, status.st_size, status.st_ctim.tv_sec, status.st_ctim.tv_nsec };
}

struct OpenBundle {
    std::weak_ptr<Bundle> bundle;
    FileStamp infoStamp;
};

struct OpenBundles {
    std::mutex mutex;
    QHash<QString, OpenBundle> byPath;
};

OpenBundles& openBundles()
{
    // Never destroyed, so that code that runs while the process exits can still use it.
    static auto& bundles = *new OpenBundles;
    return bundles;
}

QString mainBundlePath()
{
    // "/opt/Notes.app/Contents/Linux/notes" gives "/opt/Notes.app", while "/usr/bin/notes" gives
    // "/usr/bin".
    const QString folder = QFileInfo("/proc/self/exe").canonicalPath();
    return folder.endsWith("/Contents/Linux") ? Files::parent(Files::parent(folder)) : folder;
}

/// The setting that gettext would follow: a list of locales, separated by colons.
QString languageSetting()
{
    for (const char* variable : { "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG" }) {
        if (QString setting = qEnvironmentVariable(variable); !setting.isEmpty())
            return setting;
    }
    return {};
}

} // namespace

Bundle::Bundle(QString path) : m_path(std::move(path)) { }

std::shared_ptr<Bundle> Bundle::atPath(const QString& path)
{
    const QFileInfo folder(path);
    if (!folder.isDir())
        return nullptr;
    const QString absolutePath = QDir::cleanPath(folder.absoluteFilePath());
    const FileStamp stamp = stampOf(Files::join(absolutePath, infoPath));

    const std::lock_guard lock(openBundles().mutex);
    OpenBundle& open = openBundles().byPath[absolutePath];
    auto bundle = open.bundle.lock();
    // Those who hold the old object keep it with what it has read; later callers get the new one.
    if (!bundle || open.infoStamp != stamp) {
        bundle.reset(new Bundle(absolutePath));
        open = { bundle, stamp };
    }
    return bundle;
}

std::shared_ptr<Bundle> Bundle::withIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    // The main bundle is not in the table, so it is asked separately, and it wins over other
    // copies.
    if (auto main = mainBundle(); main->identifier() == identifier)
        return main;

    std::unique_lock lock(openBundles().mutex);
    openBundles().byPath.removeIf([](const auto& entry) { return entry.value().bundle.expired(); });
    // Copied, so that the mutex is free again before the identifiers are read from files.
    const QList<OpenBundle> candidates = openBundles().byPath.values();
    lock.unlock();

    // Of several copies, the same one is chosen every time.
    std::shared_ptr<Bundle> found;
    for (const OpenBundle& candidate : candidates) {
        const auto bundle = candidate.bundle.lock();
        if (bundle && bundle->identifier() == identifier && (!found || bundle->path() < found->path()))
            found = bundle;
    }
    return found;
}

std::shared_ptr<Bundle> Bundle::mainBundle()
{
    static const auto& bundle = *new std::shared_ptr<Bundle>(new Bundle(mainBundlePath()));
    return bundle;
}

QStringList Bundle::preferredLanguages()
{
    QStringList languages;
    for (const QString& locale : languageSetting().split(u':', Qt::SkipEmptyParts)) {
        // "de_AT.UTF-8" gives "de_AT" and "de"; the setting "de_AT:fr" gives "de_AT", "de", "fr",
        // "en" in all. The name later becomes part of a folder's path, so one that is not plain is
        // skipped.
        const QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
        if (name != "C" && name != "POSIX" && Files::isPlainName(name))
            languages << name << name.section(u'_', 0, 0);
    }
    languages << "en";
    languages.removeDuplicates();
    return languages;
}

bool Bundle::holds(const QString& path) const
{
    // The canonical path of something that does not exist is empty, so a missing item is not held.
    // This has its own once flag instead of m_mutex, since info and stringTable get here while
    // they hold that mutex.
    std::call_once(m_canonicalPathOnce, [this] { m_canonicalPath = QFileInfo(m_path).canonicalFilePath(); });
    const QString item = QFileInfo(path).canonicalFilePath();
    return !m_canonicalPath.isEmpty() && !item.isEmpty() && Files::isInside(item, m_canonicalPath);
}

bool Bundle::hasLinksLeadingOut() const
try {
    namespace fs = std::filesystem;
    const fs::path root = fs::canonical(QFile::encodeName(m_path).toStdString());
    // The walk does not enter folders behind links; each link is judged by its target.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_symlink())
            continue;
        // Also where the link leads to nothing yet: what appears there later would be read.
        const std::string target = fs::weakly_canonical(entry.path()).native();
        // The slash keeps "/a/Notes.app-old" from counting as part of "/a/Notes.app".
        if (target != root.native() && !target.starts_with(root.native() + '/'))
            return true;
    }
    return false;
} catch (const std::filesystem::filesystem_error&) {
    // A bundle that cannot be read through is not one that can be vouched for.
    return true;
}

QString Bundle::identifier() const
{
    return info()["CFBundleIdentifier"].toString();
}

QString Bundle::executablePath() const
{
    // Code outside the bundle would be covered neither by its signature nor by its assessment.
    const QString name = info()["CFBundleExecutable"].toString();
    return Files::isPlainName(name) ? Files::join(m_path, "Contents/Linux/" + name) : QString();
}

QString Bundle::resourcesPath() const
{
    return Files::join(m_path, "Contents/Resources");
}

Dictionary Bundle::infoDictionary() const
{
    return info().deepCopy();
}

Dictionary Bundle::localizedInfoDictionary() const
{
    return stringTable("InfoPlist").deepCopy();
}

Value Bundle::infoValue(const QString& key) const
{
    return stringTable("InfoPlist").value(key, info()[key]).deepCopy();
}

QString Bundle::pathForResource(const QString& name, const QString& type, const QString& subfolder) const
{
    if (name.isEmpty())
        return {};
    const bool needsExtension = !type.isEmpty() && !name.endsWith(u'.' + type);
    const QString relativePath = Files::join(subfolder, needsExtension ? name + u'.' + type : name);

    // What lies directly in the resources folder wins over the localised copies. For "de_AT" the
    // search goes on with "de_AT.lproj", "de.lproj", "en.lproj", "English.lproj" and "Base.lproj".
    QStringList folders { resourcesPath() };
    for (const QString& language : preferredLanguages() + QStringList { "English", "Base" })
        folders.append(Files::join(resourcesPath(), language + ".lproj"));
    for (const QString& folder : folders) {
        if (QString path = Files::join(folder, relativePath);
            Files::isInside(path, m_path) && QFileInfo::exists(path) && holds(path))
            return path;
    }
    return {};
}

QString Bundle::pathForImageResource(const QString& name) const
{
    static const QStringList drawable { "svg", "png", "jpg", "jpeg" };
    static const QStringList replaced { "tiff", "tif", "pdf", "icns" };

    const QString extension = Files::extension(name).toLower();
    const bool hasExtension = drawable.contains(extension) || replaced.contains(extension);
    const QString baseName = hasExtension ? Files::removingExtension(name) : name;
    // The name's own extension does not decide: "icon.tiff" finds "icon.svg" if there is one, and
    // a TIFF only after the drawable types. An ending that is no picture type, as in "logo.v2",
    // stays part of the name.
    for (const QString& type : drawable + replaced) {
        if (QString path = pathForResource(baseName, type); !path.isEmpty())
            return path;
    }
    return {};
}

QString Bundle::localizedString(const QString& key, const QString& table, const QString& fallback) const
{
    const auto text = stringTable(table.isEmpty() ? "Localizable" : table)[key].asString();
    return text.value_or(fallback.isEmpty() ? key : fallback);
}

Dictionary Bundle::info() const
{
    const std::lock_guard lock(m_mutex);
    // Kept for the life of the object, also when empty; a changed file is seen through the new
    // object that atPath makes.
    if (const QString path = Files::join(m_path, infoPath); !m_info)
        m_info = holds(path) ? PropertyList::readFile(path).toDictionary() : Dictionary();
    return *m_info;
}

Dictionary Bundle::stringTable(const QString& name) const
{
    const std::lock_guard lock(m_mutex);
    // A table without a file is kept too, so its folders are searched once. pathForResource runs
    // under the mutex here and must not call info or stringTable, since the mutex is not
    // recursive.
    auto table = m_stringTables.constFind(name);
    if (table == m_stringTables.cend())
        table = m_stringTables.insert(
            name, decodeStringTable(Files::read(pathForResource(name, "strings")).value_or("")));
    return *table;
}

} // namespace kestrune
