/*
 * Turns descriptors into names and pictures for the user. An object specifier is split into an
 * application path and a relative specifier, the registry supplies the scripting application for
 * that path, and the object's properties are then read from it. Names try several properties and
 * then the address book; pictures are chosen from a table by application and class code, with the
 * application's own picture as the fallback. Values that are not specifiers are named from their
 * own content and get no picture.
 */
#include "Engine/Core/KTDescriptorPresentation.h"

#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Conversion/ScriptingBridge/KTScriptingBridgeAppRegistry.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/KTStringExtensions.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/Scripting/Script.h"
#include "Platform/System/Applications.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Files.h"

namespace kestrune {

namespace {

// These are compared with application names exactly, including case.
constexpr char PhotoApplication[] = "Lumisto";
constexpr char MusicApplication[] = "Melvary";
constexpr char MailApplication[] = "Mail";

constexpr FourCharCode SummaryProperty = "wr11";
constexpr FourCharCode SubjectProperty = "subj";
constexpr FourCharCode ThumbnailPathProperty = "itpt";
constexpr FourCharCode AlbumTypeProperty = "alTy";
constexpr FourCharCode LocationProperty = "pLoc";

/// A reference to the object, provided that its application is installed. Asks the application nothing.
std::optional<ScriptingObject> objectForSpecifier(const Descriptor& specifier)
{
    QString path;
    const auto relative = descriptorCopyWithNullApplicationFromPath(specifier, &path);
    // The relative specifier no longer says which application it belongs to, so without a path
    // there is nobody to ask.
    if (!relative || path.isEmpty())
        return {};
    // Naming the items of a long list asks one application many times.
    const auto application
        = KTScriptingBridgeAppRegistry::sharedAppRegistry().scriptingAppForURL(QUrl::fromLocalFile(path));
    return application ? std::optional(application->objectWithSpecifier(*relative)) : std::nullopt;
}

/// Null unless the object belongs to that application and has a value for the property.
Descriptor propertyInApplication(const Descriptor& specifier, const QString& application, FourCharCode property)
{
    const auto object = objectForSpecifier(specifier);
    // The application's name is checked before the property is read, so an object of another
    // application is not asked for a property code that may mean something else there.
    if (!object || object->application()->name() != application)
        return {};
    // No answer and an explicit missing value both become the null descriptor, so callers have one
    // case to handle.
    const auto value = object->property(property);
    return value && !value->isMissingValue() ? *value : Descriptor();
}

/// The four characters of a type or an enumerator, whatever scripts call it; the text of anything else.
QString codeText(const Descriptor& descriptor)
{
    const bool isCode = descriptor.type() == DescriptorType::Type || descriptor.type() == DescriptorType::Enumerator;
    return isCode ? descriptor.codeValue().toString() : descriptor.stringValue().value_or(QString());
}

// Names.

std::optional<QString> nameOfPerson(const Descriptor& specifier)
{
    // The specifier's key serves as the contact's identifier. Without a key that has a text, or
    // without an address book, there is no name.
    const auto key = specifier.descriptorForKeyword(Keyword::KeyData);
    const auto identifier = key ? key->stringValue() : std::nullopt;
    if (!identifier)
        return {};
    ContactsStore* addressBook = KTAddressBookSoftLinking::ABAddressBook();
    const auto person = addressBook ? addressBook->person(*identifier) : std::nullopt;
    if (!person)
        return {};

    const Value first = person->value(ContactProperty::FirstName);
    const Value middle = person->value(ContactProperty::MiddleName);
    const Value last = person->value(ContactProperty::LastName);
    // First name Ann, middle name B and last name Lee give "Lee Ann B" when the address book puts
    // last names first, and "Ann B Lee" otherwise.
    const bool lastNameFirst = addressBook->defaultNameOrdering() == ContactsStore::NameOrdering::LastNameFirst;
    return (lastNameFirst ? Array { last, first, middle } : Array { first, middle, last }).toStringList().join(' ');
}

std::optional<QString> nameOfObject(const Descriptor& specifier)
{
    const auto object = objectForSpecifier(specifier);
    if (!object)
        return {};
    // The order sets the preference: the first property with a value wins, and those after it are
    // not requested. The address book comes last, and is not reached at all when the object's
    // application cannot be found.
    for (const FourCharCode property : { PropertyCode::Name, SummaryProperty, SubjectProperty }) {
        if (const Value name = object->propertyValue(property); !name.isNil())
            return name.description();
    }
    return nameOfPerson(specifier);
}

std::optional<QString> nameOfItem(const Descriptor& item, const QString& delimiter)
{
    // Specifiers must be handled first, since their name comes from the application and not from
    // their own content. Records come next, because they are shown in source form.
    if (item.isSpecifier())
        return nameOfObject(item);
    if (containsRecords(item))
        return Script::richTextFromDescriptor(item).string();
    const Value value = item.toValue();
    // A list inside a list is joined with the same delimiter, so with ", " the items [a, b] and c
    // end up as "a, b, c".
    if (value.isArray())
        return value.toArray().join(delimiter);
    // A number in a list is named as it would be on its own.
    return value.isString() ? value.asString() : item.stringValue();
}

// Images.

Image imageAtPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    return KTImageRegistry::sharedImageRegistry().imageForURL(QUrl::fromLocalFile(path), KTImageSize::Natural);
}

Image iconForFileType(const QString& type)
{
    return KTImageRegistry::sharedImageRegistry().iconForFileType(type, KTImageSize::Natural);
}

Image imageInBundle(const QString& bundleIdentifier, const QString& name)
{
    auto bundle = Bundle::withIdentifier(bundleIdentifier);
    // The installed application is looked up only when no bundle was found by its identifier. If
    // neither exists, the result is a null image.
    if (const auto application = bundle ? std::nullopt : Applications::withIdentifier(bundleIdentifier))
        bundle = Bundle::atPath(application->path);
    return bundle ? imageAtPath(bundle->pathForImageResource(name)) : Image();
}

Image imageOfAlbum(const Descriptor& album)
{
    static const QHash<QString, QString> imageNames {
        { "albm", "MBLumistoAlbum" },
        { "lstM", "MBLumistoCalendar" },
        { "lstR", "MBLumistoRoll" },
        { "aral", "MBLumistoLibrary" },
        { "smrt", "MBLumistoSmartAlbum" },
        { "subs", "MBLumistoSubscribedAlbum" },
    };

    // An empty or unlisted type gives a null image, which makes _kt_imageRepresentation fall back
    // to the application's picture.
    const QString type = typeOfAlbum(album);
    if (type == "fldr")
        return KTImageRegistry::sharedImageRegistry().imageFromSystemNamed("GenericFolderIcon", KTImageSize::Small);
    return imageNames.contains(type) ? imageInBundle("com.vantrel.NuvaneMediaBrowser", imageNames[type]) : Image();
}

Image imageOfFileTrack(const Descriptor& track)
{
    const Descriptor location = propertyInApplication(track, MusicApplication, LocationProperty);
    // The location may arrive as a text or as a file reference. A text is turned into a path by
    // bestGuessAtPath, and counts as no path when that finds none.
    const auto written = location.isString() ? location.stringValue() : std::nullopt;
    const QString path = written ? bestGuessAtPath(*written).value_or(QString()) : location.filePath();
    const QString extension = Files::extension(path);
    // With an extension the icon of the file type is used, without looking up an image for the
    // file itself. Only a path without one is looked up directly, and an empty path gives a null
    // image.
    return extension.isEmpty() ? imageAtPath(path) : iconForFileType(extension);
}

// Ties class codes of one application to the function that makes their picture. The function is a
// plain pointer, so a lambda used here cannot capture anything.
struct ImageRule {
    const char* application = nullptr;
    QStringList classCodes;
    Image (*image)(const Descriptor& specifier) = nullptr;
};

Image imageOfObject(const Descriptor& specifier, const QString& application)
{
    // The first matching rule decides. No class code is listed twice for the same application, so
    // the order of the rules does not matter now, but it would for a code added to a second rule.
    static const ImageRule rules[] {
        { PhotoApplication, { "ipmr" }, [](const Descriptor& photo) { return imageAtPath(thumbnailPath(photo)); } },
        { PhotoApplication, { "ipal" }, imageOfAlbum },
        { MusicApplication, { "cFlT", "cCDT" }, imageOfFileTrack },
        { MusicApplication, { "cDVT", "cShT", "cTrk", "cURT", "cLiP" },
            [](const Descriptor&) { return imageInBundle("com.vantrel.Melvary", "Melvary-generic"); } },
        { MusicApplication, { "cUsP", "cCDP", "cDvP", "cPly" },
            [](const Descriptor&) { return iconForFileType("m3u"); } },
        { MailApplication, { "mssg" }, [](const Descriptor&) { return iconForFileType("emlx"); } },
        { MailApplication, { "mbxp" }, [](const Descriptor&) { return iconForFileType("mbox"); } },
        { MailApplication, { "mact", "iact", "itac", "pact" },
            [](const Descriptor&) { return imageInBundle("com.vantrel.mail", "GenericAccountLarge"); } },
    };

    // A specifier without a wanted class is looked up with the text of a null descriptor, and
    // takes part in the search like any other.
    const QString classCode = codeText(specifier.descriptorForKeyword(Keyword::Want).value_or(Descriptor()));
    for (const ImageRule& rule : rules) {
        if (application == rule.application && rule.classCodes.contains(classCode))
            return rule.image(specifier);
    }
    return {};
}

} // namespace

QString _kt_humanReadableNameWithDelimiter(const Descriptor& descriptor, const QString& delimiter)
{
    QStringList parts;
    for (const Descriptor& item : descriptor.toList()) {
        // An item without a name is left out together with its delimiter. If a, an unnamed item
        // and c are joined with "-", the result is "a-c".
        if (const auto name = nameOfItem(item, delimiter))
            parts.append(*name);
    }
    // When no item has a name, the text of the whole descriptor is used, or an empty string if it
    // has none.
    return parts.isEmpty() ? descriptor.stringValue().value_or(QString()) : parts.join(delimiter);
}

Image _kt_imageRepresentation(const Descriptor& descriptor)
{
    if (!descriptor.isSpecifier())
        return {};
    const QString application = applicationName(descriptor);
    // A rule can match and still give a null image, as for a photo without a thumbnail path, so
    // the test is on the image and not on whether a rule was found.
    if (Image image = imageOfObject(descriptor, application))
        return image;
    return imageAtPath(KTApplicationRegistry::imagePathKeyForApplicationWithName(application));
}

QString thumbnailPath(const Descriptor& specifier)
{
    // A null descriptor from the lookup ends up as an empty string, so a specifier of another
    // application needs no test of its own here.
    return propertyInApplication(specifier, PhotoApplication, ThumbnailPathProperty).toValue().toString();
}

QString typeOfAlbum(const Descriptor& specifier)
{
    // Exceptions from the lookup become an empty type here, so for an album they lead to the
    // fallback picture. thumbnailPath has no such handler, and an exception there reaches its
    // caller.
    try {
        return codeText(propertyInApplication(specifier, PhotoApplication, AlbumTypeProperty));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kestrune
