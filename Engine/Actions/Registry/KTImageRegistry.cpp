/*
 * Finds pictures in files, bundles and the system's icons, and keeps each one under a string key.
 * The lookups that own a kind of source build a prefixed key and hand a generator to _imageForKey,
 * which runs it only if the key is absent and scales the picture afterwards. The application
 * lookups turn a name or identifier into the application's path and go on through imageForURL. The
 * cache lies behind one mutex, which is not held while a generator runs.
 */
#include "Engine/Actions/Registry/KTImageRegistry.h"

#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Files.h"
#include "Platform/System/Icons.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <atomic>
#include <mutex>

namespace kestrune {

namespace {

/// A results view can ask for the icons of any number of files.
constexpr qsizetype largestCacheSize = 10'000;

// A null bundle gives a null Image, so callers can pass on the result of a bundle search without a
// check.
Image imageResource(const std::shared_ptr<Bundle>& bundle, const QString& name)
{
    return bundle ? Image::fromFile(bundle->pathForImageResource(name)) : Image();
}

std::shared_ptr<Bundle> editorBundle()
{
    // Inside the editor itself its own bundle answers, and no search for an installed copy is
    // made.
    if (auto host = Bundle::mainBundle(); host->identifier() == KTKestruneBundleIdentifier)
        return host;
    const auto editor = Applications::withIdentifier(KTKestruneBundleIdentifier);
    return editor ? Bundle::atPath(editor->path) : nullptr;
}

Image imageOfFile(const QString& path)
{
    // The type is looked up only to find out whether it can be had. An empty one is logged and
    // gives a null Image in place of an icon.
    if (Error error; TypeIdentifiers::typeOfFile(path, &error).isEmpty()) {
        Log::message("Error in %s: %@", "imageForURL", error.description());
        return {};
    }
    return Icons::isPicture(path) ? Image::fromFile(path) : Icons::forFile(path);
}

Image systemImage(const QString& name)
{
    // Filled on the first call, which the language guards against a second thread. All five
    // pictures are made then, whichever name was asked for. The table is const, so looking a name
    // up can't add to it.
    static const QHash<QString, Image> images {
        { "GenericFolderIcon", Icons::forFileType("'fldr'") },
        { "GenericNetworkIcon", Image::fromTheme({ "network-workgroup", "folder-remote", Icons::GenericFolder }) },
        { "SmartFolderIcon", imageResource(_KTKestruneFrameworkBundle(), "SmartFolder") },
        { "BurningIcon", Icons::forFileType("'burn'") },
        { "GenericDoucmentIcon", Icons::forFileType("'docu'") },
    };
    if (images.contains(name))
        return images[name];
    // The editor's, whichever program asks: the kind chooser and the library show it in other hosts too.
    if (name == u"ToolbarAdvanced")
        return imageResource(editorBundle(), "KestruneService");
    // A name not handled above is taken for a resource of the system's own bundle.
    return imageResource(Bundle::atPath(Locations::path(Folder::SystemLibrary, "CoreServices/CoreTypes.bundle")), name);
}

Image statusImage(const char* name, const char* type)
{
    return KTImageRegistry::sharedImageRegistry().imageFromFrameworkNamed(name, type, KTImageSize::Natural);
}

} // namespace

namespace {

std::mutex sharedInstanceMutex;
// Read without the mutex in sharedImageRegistry, so it has to be atomic. Writes happen under the
// mutex.
std::atomic<KTImageRegistry*> sharedInstance = nullptr;

} // namespace

KTImageRegistry& KTImageRegistry::sharedImageRegistry()
{
    // The acquire load ensures that a thread which sees the pointer also sees the finished object
    // behind it.
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    const std::lock_guard lock(sharedInstanceMutex);
    // Tested again because two threads may both have found null above: the second to get the lock
    // finds the first one's registry.
    if (!sharedInstance)
        sharedInstance = new KTImageRegistry;
    return *sharedInstance;
}

void KTImageRegistry::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // Dropped without a delete, since references to the old registry may still be in use.
    sharedInstance = nullptr;
}

Image KTImageRegistry::imageForURL(const QUrl& url, KTImageSize size)
{
    if (!requireParameter(!url.isEmpty(), "url"))
        return {};
    const QString path = url.toLocalFile();
    // Workflow documents share one picture of the editor's: "/tmp/a.workflow" and "/tmp/b.wflow"
    // both end at the key "kestruneApplication_KestruneDocument", and neither file is looked at.
    if (const QString extension = Files::extension(path); extension == u"workflow" || extension == u"wflow")
        return imageFromKestruneApplicationNamed("KestruneDocument", size);
    // The generator may hold references to locals because _imageForKey calls it, if at all, before
    // it returns.
    return _imageForKey("file_" + path, size, [&] { return imageOfFile(path); });
}

Image KTImageRegistry::iconForFileType(const QString& fileType, KTImageSize size)
{
    return _imageForKey("type_" + fileType, size, [&] { return Icons::forFileType(fileType); });
}

Image KTImageRegistry::imageFromFrameworkNamed(const QString& name, const QString&, KTImageSize size)
{
    // Without a prefix for each source, a framework image and a system image of the same name
    // would take each other's place in the cache.
    return _imageForKey(
        "kestruneFramework_" + name, size, [&] { return imageResource(_KTKestruneFrameworkBundle(), name); });
}

Image KTImageRegistry::imageFromSystemNamed(const QString& name, KTImageSize size)
{
    return _imageForKey("system_" + name, size, [&] { return systemImage(name); });
}

Image KTImageRegistry::imageFromKestruneApplicationNamed(const QString& name, KTImageSize size)
{
    return _imageForKey("kestruneApplication_" + name, size, [&] { return imageResource(editorBundle(), name); });
}

Image KTImageRegistry::iconForApplicationWithIdentifier(const QString& identifier, KTImageSize size)
{
    const auto application = Applications::withIdentifier(identifier);
    return application ? imageForURL(QUrl::fromLocalFile(application->path), size) : Image();
}

// A well-known name is settled by its identifier alone. If no such application is found, the
// answer is a null Image, and the search by name is not tried. That search serves the names
// missing from the table.
Image KTImageRegistry::iconForApplicationName(const QString& displayName, KTImageSize size)
{
    if (const QString identifier = _bundleIdentifierForApplicationNamed(displayName); !identifier.isEmpty())
        return iconForApplicationWithIdentifier(identifier, size);
    const auto application = Applications::withName(displayName);
    return application ? imageForURL(QUrl::fromLocalFile(application->path), size) : Image();
}

QString KTImageRegistry::_bundleIdentifierForApplicationNamed(const QString& displayName)
{
    static constexpr std::pair<const char*, const char*> applications[] = {
        { "Contacts", "com.vantrel.AddressBook" },
        { "Tavrin", "com.vantrel.tavrin" },
        { "Glyphary", "com.vantrel.Glyphary" },
        { "Calendar", "com.vantrel.Horavel" },
        { "Messages", "com.vantrel.Parlen" },
        { "Melvary", "com.vantrel.Melvary" },
        { "Slidara", "com.vantrel.Tarnell.Slidara" },
        { "Mail", "com.vantrel.mail" },
        { "Preview", "com.vantrel.Preview" },
        { "Framory Player", "com.vantrel.FramoryPlayerX" },
        { "Framory", "com.vantrel.FramoryPlayerX" },
        { "System Preferences", "com.vantrel.systempreferences" },
        { "Scribwell", "com.vantrel.Scribwell" },
        { "Devora", "com.vantrel.Devora" },
    };
    const auto host = Bundle::mainBundle();
    for (const auto& [name, identifier] : applications) {
        // The table's names are keys for the host's translations, so the comparison is with the
        // name in the user's language. It is exact, including case.
        if (host->localizedString(name) == displayName)
            return identifier;
    }
    return {};
}

Image KTImageRegistry::resizeImage()
{
    return statusImage("KTActionViewResize", "tif");
}

Image KTImageRegistry::progressImage()
{
    return statusImage("Log_Status_Progress", "pdf");
}

Image KTImageRegistry::warningImage()
{
    return statusImage("Log_Status_Warning", "pdf");
}

Image KTImageRegistry::successImage()
{
    return statusImage("Log_Status_Succeeded", "pdf");
}

Image KTImageRegistry::errorImage()
{
    return statusImage("Log_Status_Error", "pdf");
}

Image KTImageRegistry::_imageForKey(const QString& key, KTImageSize size, const std::function<Image()>& generate)
{
    std::unique_lock lock(m_mutex);
    Image image = m_imageCache.value(key);
    // Asks for the key and not for a null Image, because a picture that could not be found is
    // stored too and is not searched for again.
    if (!m_imageCache.contains(key)) {
        // Other threads can use the cache during a slow load. Two threads that miss the same key
        // both generate it, and the later insert replaces the earlier.
        lock.unlock();
        image = generate();
        lock.lock();
        // There is no order of age to go by: at 10,000 entries the whole cache is emptied, and it
        // then holds just the new one.
        if (m_imageCache.size() >= largestCacheSize)
            m_imageCache.clear();
        m_imageCache.insert(key, image);
    }

    // The cache holds the unscaled picture, so one entry serves all three sizes.
    if (size == KTImageSize::Small)
        return image.withSize({ 16, 16 });
    return size == KTImageSize::Large ? image.withSize({ 32, 32 }) : image;
}

} // namespace kestrune
