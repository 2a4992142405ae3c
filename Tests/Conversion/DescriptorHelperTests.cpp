/*
 * Checks the helpers that inspect, compare, name and picture script descriptors. The first tests
 * need only values and scratch files. The later ones install a fixture media application and build
 * specifiers for its objects, which the helpers must trace back to the application, to a file or
 * to a contact. Links, missing files and unknown identifiers serve to separate what a helper
 * resolves from what it merely compares.
 */
#include "Engine/Actions/Registry/KTImageRegistry.h"
#include "Engine/Core/KTCollectionExtensions.h"
#include "Engine/Core/KTDescriptorExtensions.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/Locations.h"
#include "Tests/Conversion/ConversionTesting.h"

namespace kestrune {

namespace {

// Denotes the second track of the first playlist, so the application sits two containers deep and
// a helper has to walk the whole chain to find or replace it.
Descriptor trackIn(const Descriptor& application)
{
    const auto playlist = Descriptor::specifier("cUsP", KeyForm::Index, Descriptor::integer(1), application);
    return Descriptor::specifier("cFlT", KeyForm::Index, Descriptor::integer(2), playlist);
}

} // namespace

TEST(DescriptorHelpers, TextAndRecordTestsLookIntoLists)
{
    // Text is a test of the whole: each item at any depth must be text and there must be at least
    // one, so the 1 spoils the second case. Records need only one hit at any depth, as in the last
    // case. A record of text passes both.
    const std::tuple<Value, bool, bool> cases[] {
        { Array { "a", Array { "b", "c" } }, true, false },
        { Array { "a", 1 }, false, false },
        { Array {}, false, false },
        { Dictionary { { "key", "a" } }, true, true },
        { Array { 1, Array { Dictionary {}, 2 } }, false, true },
    };
    for (const auto& [value, text, records] : cases) {
        EXPECT_EQ(isText(Descriptor::fromValue(value)), text) << value;
        EXPECT_EQ(containsRecords(Descriptor::fromValue(value)), records) << value;
    }
}

TEST(DescriptorHelpers, EqualityResolvesAliases)
{
    const QString file = scratchFile("file");
    const QString link = scratchPath("link");
    // The link is a second path to the same file, so comparing the paths as text would call the
    // two different.
    ASSERT_TRUE(QFile::link(file, link));
    const auto equal = _isEqualToVantrelEventDescriptor;

    EXPECT_TRUE(equal(aliasList({ file }), aliasList({ link })));
    EXPECT_FALSE(equal(aliasList({ file }), aliasList({ scratchFile("other") })));
    EXPECT_FALSE(equal(textList({ "a" }), textList({ "a", "b" })));
    // A list of one equals its only item, but two equal items don't collapse into one, as the
    // check on "a", "a" shows.
    EXPECT_TRUE(equal(textList({ "a" }), Descriptor::text("a")));
    EXPECT_TRUE(equal(Descriptor::alias(link), aliasList({ file })));
    EXPECT_FALSE(equal(textList({ "a", "a" }), Descriptor::text("a")));
    // This comparison isn't an ordinary equality: an empty list doesn't equal even another empty
    // list, while two absent descriptors do match.
    EXPECT_FALSE(equal(Descriptor::list(), Descriptor::list()));
    EXPECT_TRUE(equal(std::nullopt, std::nullopt));
    EXPECT_FALSE(equal(std::nullopt, Descriptor::list()));

    // The alias is made while the file exists. Once the file is gone it can't be resolved, and so
    // it no longer equals even itself.
    const Descriptor stale = aliasList({ file });
    QFile::remove(file);
    EXPECT_FALSE(equal(stale, stale));
}

TEST(DescriptorHelpers, ObjectsAreComparedByTheKindsOfBothSides)
{
    const QString file = scratchFile("file");
    const QString link = scratchPath("link");
    ASSERT_TRUE(QFile::link(file, link));
    // Descriptors keep the rules of the previous test, including the list of one and the empty
    // list. Plain values compare as they are, so "a" isn't equal to an array that holds it, while
    // 1 and 1.0 are equal.
    const std::tuple<Value, Value, bool> cases[] {
        { aliasList({ file }), *Descriptor::alias(link), true },
        { Descriptor::text("a"), textList({ "a" }), true },
        { Descriptor::list(), Descriptor::list(), false },
        { Value(), Value(), true },
        { Value(), Descriptor::text("a"), false },
        { "a", Array { "a" }, false },
        { Array { "a", 1 }, Array { "a", 1 }, true },
        { Dictionary { { "k", "v" } }, Dictionary { { "k", "w" } }, false },
        { 1, 1.0, true },
    };
    for (const auto& [object, other, isEqual] : cases) {
        EXPECT_EQ(_isEqualToObject(object, other), isEqual) << object << " " << other;
        // Each pair is tried both ways round, because the kind of either side may decide which
        // comparison is used.
        EXPECT_EQ(_isEqualToObject(other, object), isEqual) << other << " " << object;
    }
}

TEST(DescriptorHelpers, AListOfAliasesIsWholeOrNothing)
{
    const QString file = scratchFile("file");
    const CapturedLog log;

    EXPECT_EQ(KTPathFromAliasDescriptor(AEDescListOfAliases({ file })->items().first()), file);
    EXPECT_FALSE(AEDescListOfAliases({}));
    // One missing path costs the whole list, including the alias of the file that does exist.
    EXPECT_FALSE(AEDescListOfAliases({ file, scratchPath("missing") }));
    EXPECT_TRUE(log.contains("No Path"));
}

TEST(DescriptorHelpers, FindAndRemoveTheApplicationOfASpecifier)
{
    const QString installed = installMediaApplication("Melvary");
    // The two specifiers name the same application in different ways. The first loses it and ends
    // in a null container, while the second, which names it by a specifier, comes back unchanged.
    // The installed path must be found for both.
    const Descriptor byProcess = trackIn(Descriptor::application("Melvary"));
    const Descriptor byName
        = trackIn(Descriptor::specifier(ClassCode::Application, KeyForm::Name, Descriptor::text("Melvary")));

    for (const auto& [specifier, expected] : { std::pair(byProcess, trackIn({})), std::pair(byName, byName) }) {
        QString path;
        EXPECT_EQ(descriptorCopyWithNullApplicationFromPath(specifier, &path), expected);
        EXPECT_EQ(path, installed);
        EXPECT_EQ(objectDescriptorByRemovingApplicationPSN(specifier), expected);
        EXPECT_EQ(applicationName(specifier), "Melvary");
    }
    EXPECT_EQ(applicationName(trackIn(Descriptor::application("Not Installed"))), "");
    EXPECT_EQ(applicationName(Descriptor::text("Melvary")), "");
    // Text that merely spells the application's name isn't a specifier, so there is no result. The
    // path argument may be null.
    EXPECT_FALSE(descriptorCopyWithNullApplicationFromPath(Descriptor::text("Melvary"), nullptr));
}

TEST(DescriptorHelpers, FetchTheObjectThatASpecifierDenotes)
{
    installMediaApplication("Melvary");
    const auto application = ScriptingApplication::withName("Melvary");
    // The object's identifier is the path of a real file. The second check uses a path where
    // nothing exists, and the fetch then gives no object.
    const Descriptor track = mediaObject("Melvary", "cFlT", scratchFile("Song.mp3"));

    EXPECT_EQ(KTSBObjectFromObjectDescriptor(track, *application).value().qualifiedSpecifier(), track);
    EXPECT_FALSE(KTSBObjectFromObjectDescriptor(mediaObject("Melvary", "cFlT", scratchPath("gone")), *application));
}

TEST(DescriptorHelpers, NamesComeFromTheApplicationOrElseTheContacts)
{
    installMediaApplication("Melvary");
    // The card's UID is the identifier used for the second object below, which is how the contact
    // is found. Its N and FN fields differ, so the expected name shows that the parts of N were
    // used.
    writeFile(Locations::path(Folder::Contacts, "book/ada.vcf"),
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ada-1\r\nN:Marsh;Ada;Q.;;\r\nFN:Ada\r\nEND:VCARD\r\n");
    const Descriptor record = Descriptor::fromValue(Dictionary { { "size", 2 } });
    const Descriptor items = Descriptor::list(
        { mediaObject("Melvary", "cFlT", scratchFile("Song.mp3")), mediaObject("Melvary", "azf4", "ada-1"),
            mediaObject("Melvary", "cFlT", "unknown"), textList({ "a", "b" }), record });

    // The unknown track leaves no gap between delimiters, the inner list is spread out into "a"
    // and "b", and the record, having no name, appears in its source form.
    EXPECT_EQ(_kt_humanReadableNameWithDelimiter(items, "|"), "Song|Ada Q. Marsh|a|b|" + record.sourceForm());
    EXPECT_EQ(_kt_humanReadableNameWithDelimiter(Descriptor::integer(7)), "7");
    // An empty descriptor is skipped together with its delimiter, so the result is "7" and not
    // "7|".
    EXPECT_EQ(_kt_humanReadableNameWithDelimiter(Descriptor::list({ Descriptor::integer(7), Descriptor() }), "|"), "7");
}

TEST(DescriptorHelpers, PhotosAndAlbumsHaveTheirOwnImages)
{
    installMediaApplication("Lumisto");
    // The photo lies inside Album, the folder that the album object below stands for.
    const QString photo = scratchFile("Album/a.png");
    auto& images = KTImageRegistry::sharedImageRegistry();

    EXPECT_EQ(_kt_imageRepresentation(mediaObject("Lumisto", "ipmr", photo)).path(), photo);
    EXPECT_EQ(_kt_imageRepresentation(mediaObject("Lumisto", "ipal", scratchPath("Album"))),
        images.imageFromSystemNamed("GenericFolderIcon", KTImageSize::Small));
    // The text is the path of a real image, but without a specifier it gets no picture.
    EXPECT_TRUE(_kt_imageRepresentation(Descriptor::text(photo)).isNull());
}

TEST(DescriptorHelpers, ATrackShowsItsFileTypeOrElseTheApplication)
{
    const QString application = installMediaApplication("Melvary");
    const Descriptor track = mediaObject("Melvary", "cFlT", scratchFile("Song.mp3"));
    auto& images = KTImageRegistry::sharedImageRegistry();

    // The icon goes by the extension of the track's file, here mp3. An identifier that leads to no
    // file falls back to the icon of the installed application.
    EXPECT_EQ(_kt_imageRepresentation(track), images.iconForFileType("mp3", KTImageSize::Natural));
    EXPECT_EQ(_kt_imageRepresentation(mediaObject("Melvary", "cFlT", "unknown")),
        images.imageForURL(QUrl::fromLocalFile(application), KTImageSize::Natural));
    EXPECT_EQ(thumbnailPath(track), "");
}

} // namespace kestrune
