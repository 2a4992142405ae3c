/*
 * Answers which installed application has a given name, identifier or creator code. A search runs
 * its matchers over the bundle paths in order and, for names and identifiers, turns to the desktop
 * entries only when no bundle fits. Answers pass through the memo of the current thread if there
 * is one; without it, the folders are listed and searched anew. Bundles opened on the way stay
 * open, whether or not a memo lives.
 */
#include "Platform/System/Applications.h"

#include "Platform/System/Bundle.h"
#include "Platform/System/DesktopEntry.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Security/Quarantine.h"

#include <QDir>

#include <functional>

namespace kestrune::Applications {

namespace {

bool isApplicationPath(const QString& path)
{
    return Files::extension(path) == u"app";
}

bool isSameText(const QString& text, const QString& other)
{
    return text.compare(other, Qt::CaseInsensitive) == 0;
}

QString fileNameOf(const QString& path)
{
    return Files::removingExtension(Files::lastComponent(path));
}

// The depth says how many levels of plain folders are entered below this one. With 1,
// "Utilities/Terminal.app" is found in an Applications folder, but "Utilities/More/Terminal.app"
// is not. Folders with another extension are not entered. The bound also ends a walk through links
// that lead back up.
void collectBundles(const QString& folder, int depth, QStringList& paths)
{
    for (const QString& name : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (isApplicationPath(name))
            paths.append(Files::join(folder, name));
        else if (depth > 0 && Files::extension(name).isEmpty())
            collectBundles(Files::join(folder, name), depth - 1, paths);
    }
}

/// Bundles stay open, so that a series of searches reads each Info.plist once.
std::shared_ptr<Bundle> openBundle(const QString& path)
{
    static std::mutex mutex;
    static QHash<QString, std::shared_ptr<Bundle>> bundles;

    // Bundle itself keeps only weak references, so this table is what keeps a parsed Info.plist
    // alive. Asking Bundle each time lets a replaced Info.plist be noticed: the new object takes
    // the place of the old, and null that of a bundle whose folder is gone.
    auto bundle = Bundle::atPath(path);
    const std::lock_guard lock(mutex);
    bundles.insert(path, bundle);
    return bundle;
}

InstalledApplication describe(const Bundle& bundle)
{
    const QString displayName = bundle.infoValue("CFBundleDisplayName").toString();
    return { bundle.path(), displayName.isEmpty() ? fileNameOf(bundle.path()) : displayName, bundle.identifier(),
        bundle.infoValue("CFBundleShortVersionString").toString() };
}

using Matcher = std::function<bool(const Bundle&)>;

/// The first bundle that the first matcher accepts, else the first that the second accepts, and so on. A download
/// that the user has not approved takes the place of no other application: it is found only when no other bundle
/// matches, and then its code waits for approval (`BundleAssessment`).
std::optional<InstalledApplication> findBundle(const QStringList& paths, const QList<Matcher>& matchers)
{
    std::shared_ptr<Bundle> downloaded;
    for (const Matcher& matches : matchers) {
        for (const QString& path : paths) {
            const auto bundle = openBundle(path);
            if (!bundle || !matches(*bundle))
                continue;
            if (!Quarantine::isQuarantined(bundle->path()))
                return describe(*bundle);
            // Only the first such bundle is kept, and the search goes on through the remaining
            // matchers. An approved bundle that merely calls itself "Notes" thus wins over a
            // downloaded "Notes.app", although file names are tried first.
            if (!downloaded)
                downloaded = bundle;
        }
    }
    return downloaded ? std::optional(describe(*downloaded)) : std::nullopt;
}

std::optional<InstalledApplication> findDesktopEntry(const auto& matches)
{
    for (const QList<DesktopEntry> entries = DesktopEntry::installed(); const DesktopEntry& entry : entries) {
        if (matches(entry))
            return InstalledApplication { entry.path, entry.localizedName, entry.identifier, {} };
    }
    return std::nullopt;
}

} // namespace

struct MemoAnswers {
    std::optional<QStringList> bundlePaths;
    /// By the kind of search, then what was searched for.
    QHash<QString, std::optional<InstalledApplication>> found;
};

namespace {

/// The answer of the current memo, or else of the search.
std::optional<InstalledApplication> remembered(
    QChar kind, const QString& key, const std::function<std::optional<InstalledApplication>()>& search)
{
    if (!Memo::current())
        return search();
    // The kind keeps apart searches for the same text: the name "ABCD" is stored as "nABCD", the
    // creator code as "cABCD".
    const QString entry = kind + key;
    if (const auto found = Memo::current()->found.constFind(entry); found != Memo::current()->found.cend())
        return *found;
    auto application = search();
    // A search that found nothing is stored too, so it is not repeated.
    Memo::current()->found.insert(entry, application);
    return application;
}

QStringList listBundlePaths()
{
    QStringList paths;
    if (const QString running = Bundle::mainBundle()->path(); isApplicationPath(running))
        paths.append(running);
    for (const Folder folder : { Folder::UserApplications, Folder::LocalApplications, Folder::SystemApplications })
        collectBundles(Locations::path(folder), 1, paths);
    collectBundles(Locations::path(Folder::SystemLibrary, "CoreServices"), 1, paths);
    // Keeps the first of equal paths, so the running application stays at the front even if it
    // also lies in one of the folders.
    paths.removeDuplicates();
    return paths;
}

std::optional<InstalledApplication> searchByName(const QString& name)
{
    // The test looks at the path of the opened bundle, which Bundle has cleaned, so
    // "/Applications/Notes.app/" passes as well. For an absolute path, neither the folders nor the
    // desktop entries are searched.
    if (name.startsWith(u'/'))
        return findBundle({ name }, { [](const Bundle& bundle) { return isApplicationPath(bundle.path()); } });

    const QString plainName = isApplicationPath(name) ? Files::removingExtension(name) : name;
    const auto hasFileName = [&](const Bundle& bundle) { return isSameText(fileNameOf(bundle.path()), plainName); };
    const auto hasOwnName = [&](const Bundle& bundle) {
        return isSameText(bundle.infoValue("CFBundleDisplayName").toString(), plainName)
            || isSameText(bundle.infoValue("CFBundleName").toString(), plainName);
    };

    if (auto application = findBundle(bundlePaths(), { hasFileName, hasOwnName }))
        return application;
    return findDesktopEntry([&](const DesktopEntry& entry) {
        return isSameText(entry.name, plainName) || isSameText(entry.localizedName, plainName);
    });
}

} // namespace

Memo::Memo() = default;
Memo::~Memo() = default;

std::optional<InstalledApplication> withName(const QString& name)
{
    // An empty text would equal the missing display name of a bundle that has none.
    if (name.isEmpty())
        return std::nullopt;
    return remembered(u'n', name, [&] { return searchByName(name); });
}

std::optional<InstalledApplication> withIdentifier(const QString& identifier)
{
    if (identifier.isEmpty())
        return std::nullopt;
    return remembered(u'i', identifier, [&]() -> std::optional<InstalledApplication> {
        const auto hasIdentifier = [&](const Bundle& bundle) { return isSameText(bundle.identifier(), identifier); };
        if (auto application = findBundle(bundlePaths(), { hasIdentifier }))
            return application;
        return findDesktopEntry([&](const DesktopEntry& entry) { return isSameText(entry.identifier, identifier); });
    });
}

std::optional<InstalledApplication> withCreatorCode(const QString& code)
{
    // Question marks are what a bundle says when it has no code.
    if (code.size() != 4 || code == u"????")
        return std::nullopt;
    // Unlike names and identifiers, codes are compared with their case, and desktop entries are
    // not searched.
    return remembered(u'c', code, [&] {
        return findBundle(bundlePaths(),
            { [&](const Bundle& bundle) { return bundle.infoValue("CFBundleSignature").toString() == code; } });
    });
}

QStringList bundlePaths()
{
    if (!Memo::current())
        return listBundlePaths();
    if (!Memo::current()->bundlePaths)
        Memo::current()->bundlePaths = listBundlePaths();
    return *Memo::current()->bundlePaths;
}

// A bundle without that folder adds nothing. Items come in the order of the bundles, then by name,
// and equal names from two bundles both stay.
QStringList libraryItems(const QString& folderName, const QString& extension)
{
    QStringList items;
    for (const QString& application : bundlePaths()) {
        const QDir folder(Files::join(application, "Contents/Library/" + folderName));
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
            if (Files::extension(name) == extension)
                items.append(folder.filePath(name));
        }
    }
    return items;
}

} // namespace kestrune::Applications
