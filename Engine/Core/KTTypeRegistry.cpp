/*
 * Builds the catalogue of data types from a fixed table and from what installed applications
 * declare, and finds a name and a picture for a given object. One shared registry is made on first
 * request. Its lookups go through generatedTypes(), which fills three maps once, after which they
 * are only read and need no lock. The name and picture functions do not use those maps: they
 * choose by the kind of the object.
 */
#include "Engine/Core/KTTypeRegistry.h"

#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Scripting/Descriptor.h"
#include "Platform/Stores/CalendarItems.h"
#include "Platform/Stores/WebArchive.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Log.h"
#include "Platform/System/TypeIdentifiers.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace kestrune {

namespace {

constexpr char CustomServiceTypesKey[] = "KTCustomServiceTypes";
constexpr char RemoteAdministrationApplication[] = "com.vantrel.Pellory";
constexpr char ComputerType[] = "com.vantrel.Pellory.computer-object";

KTType::Fields plainTextType(const char* name, const char* identifier, const char* content, const char* detected = "")
{
    return { .name = name,
        .utiTypes = { TypeId::UTF8PlainText },
        .kestruneTypeID = identifier,
        .textContent = content,
        .detectedDataType = detected,
        .category = KTTypeCategory::Text };
}

// The suffix is appended to the common identifier, so ".folder" gives
// "com.vantrel.Kestrune.fileSystemObject.folder", and an empty suffix gives the common identifier
// itself.
KTType::Fields fileType(const char* name, const char* suffix, const char* type)
{
    return { .name = name,
        .fileType = type,
        .kestruneTypeID = QString(KTTypeID::FileSystemObject) + suffix,
        .category = KTTypeCategory::FilesAndFolders };
}

// The order of the rows matters: generatedTypes() appends them one by one, so it becomes the order
// within each category.
QList<KTType::Fields> basicTypes()
{
    return {
        plainTextType("text", KTTypeID::Text, ""),
        { .name = "rich text",
            .utiTypes = { TypeId::FlatRTFD, TypeId::RTF },
            .kestruneTypeID = KTTypeID::RichText,
            .textContent = "Rich Text",
            .category = KTTypeCategory::Text },
        { .name = "web content",
            .utiTypes = { TypeId::WebArchive },
            .kestruneTypeID = KTTypeID::WebContent,
            .category = KTTypeCategory::Other },
        plainTextType("URLs", KTTypeID::URL, "URL"),
        plainTextType("addresses", KTTypeID::Address, "Address"),
        plainTextType("phone numbers", KTTypeID::PhoneNumber, "", "PhoneNumber"),
        plainTextType("dates", KTTypeID::Date, "Date"),
        plainTextType("email addresses", KTTypeID::EmailAddress, "Email"),
        fileType("files or folders", "", TypeId::Item),
        fileType("folders", ".folder", TypeId::Folder),
        fileType("documents", ".document", TypeId::Content),
        fileType("image files", ".image", TypeId::Image),
        fileType("PDF files", ".PDF", TypeId::PDF),
        fileType("movie files", ".movie", TypeId::Movie),
        fileType("audio files", ".music", TypeId::Audio),
    };
}

/// A malformed declaration is left out, so that one application cannot spoil the registry for all.
KTTypeRegistry::Types typesDeclaredBy(const Bundle& application)
{
    const QString bundleID = application.identifier();
    const Value declaration = application.infoDictionary()[CustomServiceTypesKey];
    // Having no declaration is no mistake, so it is not logged. A bundle without an identifier is
    // passed over, because the types are filed under that identifier.
    if (bundleID.isEmpty() || declaration.isNil())
        return {};

    KTTypeRegistry::Types types;
    for (const Value& identifier : declaration.toList()) {
        // The array test is made for each entry, so a declaration of another kind adds no type,
        // and whatever entries toList() finds in it are logged. One bad entry does not cost the
        // application its good ones.
        if (declaration.isArray() && !identifier.toString().isEmpty())
            types.append(std::make_shared<KTType>(bundleID, identifier.toString()));
        else
            Log::message("Skipping a malformed %@ entry of %@", CustomServiceTypesKey, application.path());
    }
    return types;
}

KTTypeRegistry::Types customApplicationTypes()
{
    KTTypeRegistry::Types types;
    for (const QString& path : Applications::bundlePaths()) {
        if (const auto application = Bundle::atPath(path))
            types.append(typesDeclaredBy(*application));
    }

    // This type is offered whether or not the application is installed or declares it.
    const auto computer = std::make_shared<KTType>(RemoteAdministrationApplication, ComputerType);
    // Identifier and applications must both match. The same identifier declared by another
    // application does not count, and the type is then still added.
    const bool isDeclared = std::ranges::any_of(types, [&](const auto& type) {
        return type->kestruneTypeID() == computer->kestruneTypeID()
            && type->applicationBundleIDs() == computer->applicationBundleIDs();
    });
    if (!isDeclared)
        types.append(computer);
    return types;
}

std::shared_ptr<KTType> builtInType(const char* name, const char* identifier)
{
    return std::make_shared<KTType>(KTType::Fields { .name = name, .kestruneTypeID = identifier });
}

bool isCalendarObject(const Value& object)
{
    return object.is<Calendar>() || object.is<CalendarEvent>() || object.is<CalendarTask>();
}

QString titledName(const char* kind, const QString& title)
{
    return formatString("%@ '%@'", KTLocalized(kind), title);
}

// Shortens an address for display; the result is not meant to be opened. An https address keeps
// its scheme. The loops strip every slash at either end, so "//a/b//" becomes "a/b", and they stop
// at an empty string.
QString shortAddress(const QUrl& url)
{
    QString address = url.toString(QUrl::FullyEncoded).remove("http://").remove("www.");
    while (address.startsWith('/'))
        address.remove(0, 1);
    while (address.endsWith('/'))
        address.chop(1);
    return address;
}

} // namespace

KTTypeRegistry::KTTypeRegistry()
    : m_unknownType(builtInType("Unknown", KTTypeID::Unknown))
    , m_nothingType(builtInType("Nothing", KTTypeID::Nothing))
{
}

namespace {

// Held while the shared registry is made or reset. The pointer is atomic as well, so that the
// usual call can read it without the lock.
std::mutex sharedInstanceMutex;
std::atomic<KTTypeRegistry*> sharedInstance = nullptr;

} // namespace

KTTypeRegistry& KTTypeRegistry::sharedTypeRegistry()
{
    // The acquiring load pairs with the store below: a thread that sees the pointer also sees the
    // finished registry behind it.
    if (auto* shared = sharedInstance.load(std::memory_order_acquire))
        return *shared;
    const std::lock_guard lock(sharedInstanceMutex);
    // Looked at again under the lock, since two threads may both have found null above and the
    // second must not make another registry.
    if (!sharedInstance)
        sharedInstance = new KTTypeRegistry;
    return *sharedInstance;
}

void KTTypeRegistry::resetSharedForTesting()
{
    const std::lock_guard lock(sharedInstanceMutex);
    // Only the pointer is cleared. Deleting the registry would break references that were handed
    // out earlier.
    sharedInstance = nullptr;
}

// Threads that arrive during the first call wait for it to finish. Nothing called from within the
// generation may come back here for the same registry, as it would wait for itself.
const KTTypeRegistry::GeneratedTypes& KTTypeRegistry::generatedTypes() const
{
    std::call_once(m_generation, [this] {
        // Filled apart and moved into place at the end. If something throws midway, the member is
        // still empty and call_once() lets the next call start again.
        GeneratedTypes generated;
        for (const KTType::Fields& fields : basicTypes()) {
            const auto type = std::make_shared<KTType>(fields);
            generated.basicByCategory[type->category()].append(type);
            generated.byIdentifier.insert(type->kestruneTypeID(), type);
        }
        for (const auto& type : customApplicationTypes()) {
            for (const QString& bundleID : type->applicationBundleIDs())
                generated.customByApplication[bundleID].append(type);
            // An insert replaces an equal key, so when two applications declare the same
            // identifier, the later one is found here, while both stay in their applications'
            // lists.
            generated.byIdentifier.insert(type->kestruneTypeID(), type);
        }
        m_generatedTypes = std::move(generated);
    });
    return m_generatedTypes;
}

std::shared_ptr<KTType> KTTypeRegistry::typeWithKestruneIdentifier(const QString& identifier) const
{
    // These two are not in the maps. Testing them first also means that asking for them does not
    // set off the generation.
    for (const auto& type : { m_unknownType, m_nothingType }) {
        if (type->kestruneTypeID() == identifier)
            return type;
    }
    return generatedTypes().byIdentifier.value(identifier);
}

QMap<QString, KTTypeRegistry::Types> KTTypeRegistry::categorizedBasicTypes() const
{
    return generatedTypes().basicByCategory;
}

QStringList KTTypeRegistry::appBundleIDsDeclaringTypes() const
{
    return generatedTypes().customByApplication.keys();
}

KTTypeRegistry::Types KTTypeRegistry::typesForApplicationWithBundleIdentifier(const QString& bundleID) const
{
    return generatedTypes().customByApplication.value(bundleID);
}

QString KTTypeRegistry::humanReadableNameForObject(const Value& object, const QString& delimiter) const
{
    if (const auto descriptor = object.as<Descriptor>())
        return _kt_humanReadableNameWithDelimiter(*descriptor, delimiter);
    if (const auto calendar = object.as<Calendar>())
        return titledName("Calendar", calendar->title);
    if (const auto event = object.as<CalendarEvent>())
        return titledName("Event", event->title);
    if (const auto task = object.as<CalendarTask>())
        return titledName("Reminder", task->title);
    if (const auto archive = object.as<WebArchive>())
        return formatString("%@: %@", KTLocalized("Web Content"), shortAddress(archive->mainResourceUrl()));
    // Nil gets an empty name, not the description of a nil value.
    return object.isNil() ? QString() : object.description();
}

Image KTTypeRegistry::imageRepresentationForObject(const Value& object) const
{
    auto& images = KTImageRegistry::sharedImageRegistry();
    if (const auto descriptor = object.as<Descriptor>())
        return _kt_imageRepresentation(*descriptor);
    if (isCalendarObject(object))
        return images.iconForApplicationWithIdentifier("com.vantrel.Horavel", KTImageSize::Large);
    if (object.is<WebArchive>())
        return images.iconForFileType("webarchive", KTImageSize::Natural);
    return {};
}

// Must stay in step with imageRepresentationForObject(): a kind of object that gets a picture
// there needs the answer Image here. An alias descriptor is the exception among descriptors and is
// answered with Path.
KTImageRepresentationType KTTypeRegistry::imageRepresentationTypeForObject(const Value& object) const
{
    const auto descriptor = object.as<Descriptor>();
    const bool hasImage = descriptor ? !descriptor->isAlias() : isCalendarObject(object) || object.is<WebArchive>();
    return hasImage ? KTImageRepresentationType::Image : KTImageRepresentationType::Path;
}

} // namespace kestrune
