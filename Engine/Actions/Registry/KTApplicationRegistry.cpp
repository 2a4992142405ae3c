/*
 * Gathers definition files from the user, local and system libraries and from applications, and
 * keeps one definition for each application name. Making the shared instance loads the current
 * ones; the system's deprecated ones wait for the first lookup by name or an express request. A
 * URL becomes a definition, is refused if it has no application name, and then fills both the
 * definition map and the table of type names. A later definition replaces an earlier one of the
 * same name, so the order of the URLs matters. The type names have a mutex of their own, as other
 * threads may ask for them.
 */
#include "Engine/Actions/Registry/KTApplicationRegistry.h"

#include "Engine/Actions/KTActionKeys.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/Security/BundleAssessment.h"
#include "Platform/System/TypeIdentifiers.h"

#include <QDir>
#include <atomic>
#include <mutex>

namespace kestrune {

namespace {

QStringList definitionsIn(Folder library)
{
    const QDir folder(Locations::path(library, "Kestrune"));
    QStringList paths;
    // The System flag makes the listing include links whose target is gone. Those fail the check
    // for existence below and are logged instead of loaded.
    for (const QString& name :
        folder.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (!name.endsWith(u".definition"))
            continue;
        if (const QString path = folder.filePath(name); QFileInfo::exists(path))
            paths.append(path);
        else
            Log::message("%s: Error getting UTI for url %@",
                "-[KTApplicationRegistry _definitionURLsAtLocations:deprecatedOnly:]", QUrl::fromLocalFile(path));
    }
    // The folder is listed unsorted, so sorting here is what makes the order of loading
    // repeatable.
    paths.sort();
    return paths;
}

/// Of the system's definitions, all but one are deprecated.
QStringList systemDefinitions(bool deprecated)
{
    QStringList paths = definitionsIn(Folder::SystemLibrary);
    // With deprecated true the comparison removes Glyphary.definition and keeps the rest; with
    // false it removes the rest and keeps that one.
    paths.removeIf([&](const QString& path) { return path.endsWith(u"/Glyphary.definition") == deprecated; });
    return paths;
}

QStringList definitionsInApplications()
{
    QStringList paths = Applications::libraryItems("Kestrune", "definition");
    paths.removeIf([](const QString& path) { return path.contains(u".Trash"); });
    // Puts the paths on the network behind the others. The partition is stable, so the order
    // within both groups stays.
    std::ranges::stable_partition(paths, [](const QString& path) { return !path.startsWith(u"/Network"); });
    return paths;
}

QList<QUrl> urlsOf(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

} // namespace

namespace {

std::mutex sharedInstanceMutex;
std::atomic<KTApplicationRegistry*> sharedInstance = nullptr;

} // namespace

KTApplicationRegistry& KTApplicationRegistry::sharedApplicationRegistry()
{
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    // Threads that find no instance queue here, and the second check stops the later ones from
    // making another. The constructor runs under this lock, which is not recursive, so nothing
    // that it calls may ask for the shared registry.
    const std::lock_guard lock(sharedInstanceMutex);
    if (!sharedInstance)
        sharedInstance = new KTApplicationRegistry;
    return *sharedInstance;
}

void KTApplicationRegistry::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // The old instance is not deleted, because references to it may still be in use.
    sharedInstance = nullptr;
}

KTApplicationRegistry::KTApplicationRegistry()
{
    _loadDefinitionsAtURLS(externalDefinitionURLs());
}

QList<QUrl> KTApplicationRegistry::externalDefinitionURLs()
{
    // The order is that of loading, so a definition found in an application replaces one of the
    // same name from the library folders.
    QStringList paths = definitionsIn(Folder::UserLibrary) + definitionsIn(Folder::LocalLibrary)
        + systemDefinitions(false) + definitionsInApplications();
    // A downloaded definition, or one in a downloaded application, would otherwise stand in for the one of its
    // application and give find and filter actions scripts of its own.
    paths.removeIf([](const QString& path) { return BundleAssessment::isDownloaded(path); });
    return urlsOf(paths);
}

QList<QUrl> KTApplicationRegistry::deprecatedSystemDefinitionURLs()
{
    return urlsOf(systemDefinitions(true));
}

void KTApplicationRegistry::loadDeprecatedSystemDefinitionsIfNeeded()
{
    // The flag is set before the loading, so a nested call returns at once and the files are read
    // a single time.
    if (!std::exchange(m_didLoadDeprecatedDefinitions, true))
        _loadDefinitionsAtURLS(deprecatedSystemDefinitionURLs());
}

void KTApplicationRegistry::_loadDefinitionsAtURLS(const QList<QUrl>& urls)
{
    // One bad file is logged and passed over; the rest still load.
    for (const QUrl& url : urls) {
        if (!loadDefinitionAtURL(url))
            Log::message(
                "%s: Failed to load definition at URL %@", "-[KTApplicationRegistry _loadDefinitionsAtURLS:]", url);
    }
}

bool KTApplicationRegistry::loadDefinitionAtURL(const QUrl& url)
{
    const auto definition = KTApplicationDefinition::createWithDefinitionURL(url);
    if (!definition)
        return false;
    // The name is the key in the registry, so a definition without one could not be looked up.
    if (definition->applicationName().isEmpty()) {
        Log::message(
            "%s: No application name for definition at URL %@", "-[KTApplicationRegistry loadDefinitionAtURL:]", url);
        return false;
    }
    loadDefinition(definition);
    return true;
}

void KTApplicationRegistry::loadDefinition(const std::shared_ptr<KTApplicationDefinition>& definition)
{
    // Replacing a definition does not take back the type names that the earlier one registered.
    // They stay until a new name for the same type overwrites them.
    m_definitionRegistry.insert(definition->applicationName(), definition);
    for (const auto& [type, name] : definition->registryTypes().asKeyValueRange())
        setNameForDefinedType(name, type);
}

std::shared_ptr<KTApplicationDefinition> KTApplicationRegistry::definitionForApplicationName(const QString& name)
{
    // Must come before the lookup, or an application that has only a deprecated definition would
    // not be found.
    loadDeprecatedSystemDefinitionsIfNeeded();
    return m_definitionRegistry.value(name);
}

QList<std::shared_ptr<KTApplicationDefinition>> KTApplicationRegistry::applicationDefinitions() const
{
    return m_definitionRegistry.values();
}

std::shared_ptr<KTApplicationDefinition> KTApplicationRegistry::definitionForMainBundle() const
{
    const QString hostPath = Bundle::mainBundle()->path();
    std::shared_ptr<KTApplicationDefinition> last;
    // The map is walked in the order of names and the last match wins: of "Alpha" and "Beta", both
    // inside the host, "Beta" is returned.
    for (const auto& definition : m_definitionRegistry) {
        if (definition->bundle() && Files::isInside(definition->bundle()->path(), hostPath))
            last = definition;
    }
    return last;
}

QString KTApplicationRegistry::nameForDefinedType(const QString& type)
{
    if (type.isEmpty())
        return {};
    // The lock lasts to the end of this statement, so the name is copied out while it is held. It
    // is free again before the call to setNameForDefinedType below, which takes the same mutex and
    // would otherwise block on it.
    if (const std::lock_guard lock(m_typeMutex); m_typeNames.contains(type))
        return m_typeNames[type];

    QString name = type == KTAnyType ? KTLocalized("Anything") : TypeIdentifiers::description(type);
    // Storing the identifier for an undescribed type spares the next call the lookup.
    setNameForDefinedType(name.isEmpty() ? type : name, type);
    return name;
}

void KTApplicationRegistry::setNameForDefinedType(const QString& name, const QString& type)
{
    const std::lock_guard lock(m_typeMutex);
    // An empty name is ignored, so it cannot blank out one that is already known.
    if (!name.isEmpty() && !type.isEmpty())
        m_typeNames.insert(type, name);
}

QString KTApplicationRegistry::imagePathKeyForApplicationWithName(const QString& name)
{
    if (const auto application = Applications::withName(name))
        return application->path;
    const auto library = _KTKestruneFrameworkBundle();
    if (!library || name.isEmpty())
        return {};
    // The larger picture is preferred: for "Paint" the library is asked for "PaintLarge" and then
    // for "Paint".
    const QString large = library->pathForImageResource(name + "Large");
    return large.isEmpty() ? library->pathForImageResource(name) : large;
}

} // namespace kestrune
