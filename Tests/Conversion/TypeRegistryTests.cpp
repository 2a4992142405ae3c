/*
 * Tests the registry of types offered to users: the basic types by category, the types that
 * applications declare in their Info.plist, and the names and pictures shown for values. Helpers
 * write application bundles and build web archives, and the tests then question the shared
 * registry. Since the registry asks applications only once, bundles have to be written before the
 * first question that concerns them.
 */
#include "Engine/Core/KTTypeRegistry.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/Stores/CalendarItems.h"
#include "Platform/Stores/WebArchive.h"
#include "Platform/System/Image.h"
#include "Platform/System/Locations.h"
#include "Tests/Conversion/ConversionTesting.h"

namespace kestrune {

using testing::ElementsAre;

namespace {

constexpr char ComputerType[] = "com.vantrel.Pellory.computer-object";

// The types are taken as any value, not as an array, so that a test can also write a malformed
// entry such as a plain text.
void installApplication(const QString& bundleID, const Value& customTypes)
{
    writePropertyList(Locations::path(Folder::UserApplications, bundleID + ".app/Contents/Info.plist"),
        Dictionary { { "CFBundleIdentifier", bundleID }, { "KTCustomServiceTypes", customTypes } });
}

QStringList names(const KTTypeRegistry::Types& types)
{
    QStringList result;
    for (const auto& type : types)
        result.append(type->name());
    return result;
}

// Builds the smallest archive these tests need, a main page and nothing else, so cases differ only
// in their address.
Value webArchive(const char* address)
{
    const Dictionary page { { "WebResourceURL", address }, { "WebResourceData", QByteArray("<p>") } };
    return WebArchive::fromData(*PropertyList::encode(Dictionary { { "WebMainResource", page } })).value();
}

} // namespace

TEST(TypeRegistry, ListsTheBasicTypesByCategory)
{
    const auto& registry = KTTypeRegistry::sharedTypeRegistry();
    const auto categories = registry.categorizedBasicTypes();

    EXPECT_EQ(categories.size(), 3);
    EXPECT_THAT(names(categories["Text"]),
        ElementsAre("text", "rich text", "URLs", "addresses", "phone numbers", "dates", "email addresses"));
    EXPECT_EQ(categories["Files and Folders"].size(), 7);
    EXPECT_THAT(names(categories["Other"]), ElementsAre("web content"));
    EXPECT_EQ(
        registry.typeWithKestruneIdentifier("com.vantrel.Kestrune.fileSystemObject.music")->fileType(), TypeId::Audio);
    EXPECT_EQ(registry.typeWithKestruneIdentifier("test.none"), nullptr);
    EXPECT_THAT(
        names(registry.typesForApplicationWithBundleIdentifier("com.vantrel.Pellory")), ElementsAre(ComputerType));
}

TEST(TypeRegistry, AsksApplicationsOnceAndSkipsMalformedEntries)
{
    const auto& registry = KTTypeRegistry::sharedTypeRegistry();
    // This comes before the bundles are written, and they are still found afterwards, so looking
    // up the "nothing" type must not make the registry ask the applications.
    EXPECT_EQ(registry.typeWithKestruneIdentifier(KTTypeID::Nothing), registry.nothingType());
    // Of these four entries two count: the PDF type appears under its known name, and the
    // undescribed one under its own identifier. The empty text and the number are skipped and
    // logged.
    installApplication("test.mixed", Array { "", 7, TypeId::PDF, "test.undescribed" });
    installApplication("test.broken", "no list");
    installApplication("com.vantrel.Pellory", Array { ComputerType });
    const CapturedLog log;

    EXPECT_THAT(names(registry.typesForApplicationWithBundleIdentifier("test.mixed")),
        ElementsAre("PDF document", "test.undescribed"));
    EXPECT_TRUE(registry.typeWithKestruneIdentifier("test.undescribed")->isCustomApplicationType());
    // The type declared here must not be listed twice, although the registry test above finds the
    // same type for this application without writing a bundle.
    EXPECT_EQ(registry.typesForApplicationWithBundleIdentifier("com.vantrel.Pellory").size(), 1);
    EXPECT_TRUE(log.contains("test.mixed.app") && log.contains("test.broken.app"));

    // Written after the applications were asked, so it must not show up in the list below. Neither
    // does "test.broken", which declared no usable type.
    installApplication("test.late", Array { "test.late-type" });
    EXPECT_THAT(registry.appBundleIDsDeclaringTypes(), ElementsAre("com.vantrel.Pellory", "test.mixed"));
    EXPECT_THROW(KTType("test.application", ""), Exception);
}

TEST(TypeRegistry, NamesAndPicturesWhatAWorkflowProduces)
{
    using enum KTImageRepresentationType;
    const QString file = scratchFile("a.txt");
    const std::tuple<Value, QString, KTImageRepresentationType> cases[] {
        { Calendar { .title = "Home" }, "Calendar 'Home'", Image },
        { CalendarEvent { { .title = "Lunch" } }, "Event 'Lunch'", Image },
        { CalendarTask { { .title = "Shop" } }, "Reminder 'Shop'", Image },
        { webArchive("http://www.example.org/news/"), "Web Content: example.org/news", Image },
        { webArchive("https://www.example.org/"), "Web Content: https://example.org", Image },
        { textList({ "a", "b" }), "a, b", Image },
        { Descriptor::alias(file), file, Path },
        { 42, "42", Path },
    };
    const auto& registry = KTTypeRegistry::sharedTypeRegistry();
    for (const auto& [object, name, representation] : cases) {
        // The separator passed here is what joins the two texts into "a, b"; single values do not
        // show it.
        EXPECT_EQ(registry.humanReadableNameForObject(object, ", "), name);
        EXPECT_EQ(registry.imageRepresentationTypeForObject(object), representation) << object;
    }
    EXPECT_FALSE(registry.imageRepresentationForObject(webArchive("https://example.org")).isNull());
    // A file is represented by its path, so there is no image to give for it.
    EXPECT_TRUE(registry.imageRepresentationForObject(file).isNull());
}

} // namespace kestrune
