/*
 * Checks the photo filter below the level of the action, with real pictures whose properties are
 * spread over two sources: the media browser's attributes and the metadata query on files.
 * Criteria are converted, split by source, run and joined again, and the tests look at both the
 * split and the photos that are kept. Most tests share a fixture that redirects the Pictures
 * folder and writes four pictures with differing metadata. Others cover failures, listing, unusual
 * file names, keywords written by another tool, and the editor's rows.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Engine/PredicateEditorSupport/_KTLumistoItemsRowTemplateFactory.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Locations.h"
#include "Tests/Filters/FilterTesting.h"
#include "Tests/StoreApplications/MediaFiles.h"

#include <QFile>
#include <QFileInfo>

#include <exiv2/exiv2.hpp>

namespace kestrune {
namespace {

using Stored = _KTPredicateUtilities;
using Factory = _KTLumistoItemsRowTemplateFactory;
using enum PredicateOperator;

constexpr char Photos[] = "com.vantrel.lumisto.photo-object";

const Factory& photos = Factory::sharedInstance();

/// Writes what the camera and the editor would, in Exif and in XMP.
void addMetadata(const QString& path, const QList<std::pair<const char*, QString>>& values)
{
    // The path is handed over as encoded bytes, since Exiv2 takes a plain string.
    const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    // The existing metadata is read first because writing puts back the whole set held in memory;
    // without this, what `writeJPEG` stored would be lost.
    image->readMetadata();
    for (const auto& [key, value] : values) {
        // The key's prefix selects the container: "Xmp." goes to XMP and anything else to Exif.
        if (QString(key).startsWith("Xmp."))
            image->xmpData()[key] = value.toStdString();
        else
            image->exifData()[key] = value.toStdString();
    }
    // Nothing reaches the file until this call.
    image->writeMetadata();
}

/// A Pictures folder of the test's own, and the photo library's objects for its pictures.
class PhotoFilter : public testing::Test {
protected:
    // Runs after the members are initialised, so the Pictures folder has already been redirected
    // when the files are written.
    void SetUp() override
    {
        // This is in local time, unlike the dates from `at`, which are in UTC.
        const QDateTime today(QDate(2014, 5, 14), QTime(8, 0));
        // Harbour carries a title, keywords, a rating of 4, a width of 1200, an aperture of f/2, a
        // flash that fired and a camera model.
        addMetadata(
            writeJPEG(picture("Harbour.jpg"), { "Harbour", "Boats at dawn", { "sea", "boats" }, 4, today }, 1200, 800),
            { { "Exif.Image.Model", "Finepix X100" }, { "Exif.Photo.FNumber", "2/1" }, { "Exif.Photo.Flash", "1" } });
        // Quay has no title or camera model, a rating of 5 and an aperture of f/8, and at 800 it
        // is narrower than the widths asked for below.
        addMetadata(writeJPEG(picture("Trips/Quay.jpg"), { "", "", { "sea" }, 5, at("2013-07-01T10:00") }, 800, 600),
            { { "Exif.Photo.FNumber", "8/1" } });
        // The two Field pictures share title, rating, date and size. The second names the first as
        // its source, which makes it the edited one, and it alone carries the mark behind
        // "flagged".
        writeJPEG(picture("Trips/Field original.jpg"), { "Field", "", {}, 2, at("2013-07-02T10:00") }, 1600, 900);
        addMetadata(writeJPEG(picture("Trips/Field.jpg"), { "Field", "", {}, 2, at("2013-07-02T10:00") }, 1600, 900),
            { { "Xmp.xmpDM.good", "True" }, { "Xmp.xmpMM.DerivedFrom/stRef:filePath", "Field original.jpg" } });
    }

    static QString picture(const QString& relativePath) { return scratchPath("Pictures/" + relativePath); }

    /// The photo library's objects for those pictures, in this order.
    static QList<ScriptingObject> photosAt(const QStringList& names)
    {
        const auto application = ScriptingApplication::withName("Lumisto");
        QList<ScriptingObject> objects;
        for (const QString& name : names) {
            // A photo is identified by its full path, so an object can be made before its file
            // exists; `everyPhoto` depends on that.
            objects.append(application->objectWithSpecifier(Descriptor::specifier(
                "ipmr", KeyForm::ID, Descriptor::text(picture(name)), Descriptor::application("Lumisto"))));
        }
        return objects;
    }

    static QString namesOf(const std::optional<QList<Factory::PhotoRecord>>& records)
    {
        // A failure is kept apart from an empty result, which gives an empty string.
        if (!records)
            return "(failed)";
        QStringList names;
        for (const Factory::PhotoRecord& record : *records)
            names.append(QFileInfo(record.path).completeBaseName());
        return names.join(u'|');
    }

    /// Those of all the pictures that the criterion, as the editor made it, keeps.
    QString found(const Predicate& criterion, Error* error = nullptr) const
    {
        // The criterion has to convert, as the result is dereferenced; failures in filtering
        // arrive through `error`.
        const auto evaluation = photos.convertToEvaluationPredicateFromUIPredicate(criterion, Photos);
        return namesOf(photos.filterPhotos(everyPhoto, *evaluation, error));
    }

    // The clock is declared first, so today is already 2014-05-14 when the rest of the fixture is
    // set up.
    ManualClock clock;
    Subscription m_pictures = Locations::replace(Folder::Pictures, scratchPath("Pictures"));
    // The expected strings below list names in this order, because the filter keeps the order of
    // its input.
    QList<ScriptingObject> everyPhoto
        = photosAt({ "Harbour.jpg", "Trips/Quay.jpg", "Trips/Field original.jpg", "Trips/Field.jpg" });
};

// `isAny` is for properties that hold a list, such as keywords, where the comparison is made with
// the elements and not with the list.
Predicate text(const QString& keyPath, PredicateOperator type, const QString& value, bool isAny = false)
{
    return Predicate::compare(
        keyPath, type, value, IgnoringCaseAndDiacritics, isAny ? PredicateModifier::Any : PredicateModifier::Direct);
}

TEST_F(PhotoFilter, FindsPhotosByWhatEitherSourceKnows)
{
    // The first rows need both sources: Harbour has rating 4 and width 1200, while Quay has rating
    // 5 but width 800. Aperture runs against its number: "greater than 2.8" finds Harbour at f/2,
    // and "less or equal" finds Quay at f/8. The Field pictures have no aperture and appear in
    // neither. A value of 0 for "flagged" or "edited" also finds pictures that lack the metadata.
    // "Before" includes the named day, so Quay, taken on 1 July 2013, is kept.
    const std::pair<Predicate, const char*> cases[] = {
        { Predicate::allOf({ Predicate::compare("rating", Greater, 3), Predicate::compare("width", Greater, 1000) }),
            "Harbour" },
        { Predicate::anyOf({ Predicate::compare("rating", Greater, 4), Predicate::compare("width", Greater, 1500) }),
            "Quay|Field original|Field" },
        { text("anyContent", Contains, "boats"), "Harbour" },
        { text("anyContent", Contains, "x100"), "Harbour" },
        { text("anyContent", Contains, "original"), "Field original" },
        { text("anyKeyword", Equal, "SEA", true), "Harbour|Quay" },
        { text("title", Equal, "field"), "Field original|Field" },
        { text("fileName", EndsWith, "y.jpg"), "Quay" },
        { Predicate::compare("fNumber", Greater, 2.8), "Harbour" },
        { Predicate::compare("fNumber", LessOrEqual, 2.8), "Quay" },
        { Predicate::compare("flashEnabled", Equal, 1), "Harbour" },
        { Predicate::compare("flagged", Equal, 1), "Field" },
        { Predicate::compare("flagged", Equal, 0), "Harbour|Quay|Field original" },
        { Predicate::compare("edited", Equal, 1), "Field" },
        { Predicate::compare("edited", Equal, 0), "Harbour|Quay|Field original" },
        { Stored::isTodayPredicateWithKeyPath("originalDate"), "Harbour" },
        { Stored::predicateWithKeyPathIsBeforeDate("originalDate", at("2013-07-01T23:00")), "Quay" },
        { *Stored::predicateForBytesWithKeyPath("fileSize", Greater, 0, _KTByteUnit::Kilobytes),
            "Harbour|Quay|Field original|Field" },
        { Predicate::anyOf({ Predicate::allOf({ text("title", Contains, "harb"),
                                 Predicate::anyOf({ Predicate::compare("width", Greater, 1000),
                                     Predicate::compare("rating", Equal, 5) }) }),
              text("fileName", BeginsWith, "field o") }),
            "Harbour|Field original" },
    };
    for (const auto& [criterion, expected] : cases) {
        // A new error for each row keeps one failure from showing up in the next.
        Error error;
        EXPECT_EQ(found(criterion, &error), expected) << criterion;
        EXPECT_FALSE(error) << error;
    }
}

TEST_F(PhotoFilter, SplitsCriteriaByTheSourceThatKnowsThem)
{
    // Conversion comes first, because the split works on the evaluation form and not on the
    // editor's.
    const auto split = [](const Predicate& criterion) {
        return *photos._segregateDomainsInPredicate(
            *photos.convertToEvaluationPredicateFromUIPredicate(criterion, Photos));
    };

    // Any content becomes five alternatives, four for the media browser and one for the query,
    // joined by Or.
    const Factory::PredicateDictionary content = split(text("anyContent", Contains, "sea"));
    EXPECT_EQ(content.compoundPredicateType, CompoundType::Or);
    ASSERT_EQ(content.nvMBPredicates.size(), 4);
    // Keywords are a list, hence the ANY in this predicate.
    EXPECT_EQ(content.nvMBPredicates[3].format(), R"(ANY attributes.NVMediaObjectKeywordsKey CONTAINS[cd] "sea")");
    ASSERT_EQ(content.beaconryPredicates.size(), 1);
    EXPECT_EQ(content.beaconryPredicates[0].format(), R"(kMDItemAcquisitionModel CONTAINS[cd] "sea")");

    // The query narrows the batch first, and the rating is then tested in memory on what it kept.
    const Factory::PredicateDictionary both = split(
        Predicate::allOf({ Predicate::compare("rating", Greater, 3), Predicate::compare("width", Greater, 1000) }));
    EXPECT_EQ(both.compoundPredicateType, CompoundType::And);
    ASSERT_EQ(both.nvMBPredicates.size(), 1);
    ASSERT_EQ(both.beaconryPredicates.size(), 1);
    // Each source gets its own name for the property, while the operator and number stay as they
    // were.
    EXPECT_EQ(both.nvMBPredicates[0].format(), "attributes.NVLumistoRatingKey > 3");
    EXPECT_EQ(both.beaconryPredicates[0].format(), "kMDItemPixelWidth > 1000");

    // Groups within groups are kept as nested dictionaries, because mixing their rows would lose
    // which are joined by And and which by Or. The outer group holds a single And; that holds the
    // title and an inner Or, which has one row for each source.
    const Factory::PredicateDictionary nested = split(Predicate::anyOf({ Predicate::allOf({ text(
                                                                                                "title", Contains, "a"),
        Predicate::anyOf({ Predicate::compare("width", Greater, 1000), Predicate::compare("rating", Equal, 5) }) }) }));
    ASSERT_EQ(nested.subPredicateDictionaries.size(), 1);
    const Factory::PredicateDictionary& inner = nested.subPredicateDictionaries[0];
    EXPECT_EQ(inner.nvMBPredicates.size(), 1);
    ASSERT_EQ(inner.subPredicateDictionaries.size(), 1);
    EXPECT_EQ(inner.subPredicateDictionaries[0].beaconryPredicates.size(), 1);
    EXPECT_EQ(inner.subPredicateDictionaries[0].nvMBPredicates.size(), 1);

    // A wider aperture has a smaller f-number, so the operator is turned round: greater than 2.8
    // becomes less than 2.8.
    EXPECT_EQ(photos._beaconryLumistoPhotoPredicateForPersistentPredicate(Predicate::compare("fNumber", Greater, 2.8))
                  ->format(),
        "kMDItemFNumber < 2.8");
    // Both paths have to be present and differ, so a photo with just one of them does not count as
    // edited.
    EXPECT_EQ(photos._nvMBLumistoPhotoPredicateForPersistentPredicate(Predicate::compare("edited", Equal, 1))->format(),
        "attributes.NVLumistoOriginalPathKey != nil AND attributes.NVLumistoImagePathKey != nil AND "
        "attributes.NVLumistoOriginalPathKey != attributes.NVLumistoImagePathKey");
    // A yes-or-no property has no order, so `Less` gives no predicate.
    EXPECT_FALSE(photos._nvMBLumistoPhotoPredicateForPersistentPredicate(Predicate::compare("edited", Less, 1)));
}

TEST_F(PhotoFilter, FailsWithAReasonWhereItCannotFilter)
{
    // The log is captured before the call that writes to it.
    const CapturedLog log;
    Error error;
    // One row that neither source knows fails the whole criterion, even though the rating beside
    // it could have been tested.
    EXPECT_EQ(
        found(Predicate::allOf({ Predicate::compare("rating", Greater, 3), Predicate::compare("colour", Equal, 1) }),
            &error),
        "(failed)");
    EXPECT_EQ(error.code(), -212);
    EXPECT_THAT(error.description().toStdString(), testing::HasSubstr("can’t be filtered"));
    // The log names the row at fault, which the message for the user leaves out.
    EXPECT_TRUE(log.contains("Unregognized predicate:colour == 1"));

    // A file that went after the photos were paired with the media browser's.
    const auto batch = photos._prepareBatchFromPhotos(everyPhoto);
    ASSERT_EQ(batch.size(), 4);
    // The file is removed after the pairing; removed earlier, it would not be in the batch and
    // nothing would fail.
    QFile::remove(picture("Trips/Quay.jpg"));
    Error missing;
    // This step takes a predicate that is already in the query's terms, so the metadata name is
    // used directly.
    EXPECT_FALSE(photos._filterLumistoPhotoBatchItemsWithBeaconryPredicate(
        batch, Predicate::compare("kMDItemPixelWidth", Greater, 1), &missing));
    EXPECT_EQ(missing.code(), -212);
    EXPECT_THAT(missing.description().toStdString(), testing::HasSubstr("the file named “Quay.jpg.”"));

    // Photos that the media browser does not know are left out, and no photos are no photos.
    EXPECT_EQ(namesOf(photos.filterPhotos(photosAt({ "Trips/Quay.jpg", "Harbour.jpg", "Nowhere.jpg" }),
                  Predicate::compare("attributes.x", Equal, 1))),
        "(failed)");
    // Quay was removed above, so Harbour remains although the predicate accepts anything.
    EXPECT_EQ(namesOf(photos.filterPhotos(photosAt({ "Trips/Quay.jpg", "Harbour.jpg" }), Predicate::constant(true))),
        "Harbour");
    // An empty input gives an empty list and not a failure.
    EXPECT_EQ(namesOf(photos.filterPhotos({}, Predicate::compare("width", Greater, 1))), "");
}

TEST_F(PhotoFilter, PairsThePicturesThatTheMediaBrowserLists)
{
    // The capital suffix counts as a picture, while the text and sound files beside it do not.
    writeJPEG(picture("Loud.JPG"), {});
    writeFile(picture("notes.txt"), "");
    writeFile(picture("Sound.mp3"), "");
    const MediaStore* store = KTNVMediaBrowserSoftLinking::NVPluginManager();
    QStringList names;
    // The root group includes pictures from subfolders, such as Quay from Trips.
    for (const MediaObject& object : store->mediaObjects(store->rootMediaGroup(MediaType::Image)))
        names.append(object.name);
    // The list is in order of name, unlike the order in which the files were written.
    EXPECT_EQ(names, QStringList({ "Field", "Field original", "Harbour", "Loud", "Quay" }));
    EXPECT_EQ(namesOf(photos.filterPhotos(photosAt({ "Loud.JPG" }), Predicate::constant(true))), "Loud");
}

// A picture whose name is not UTF-8 is listed, and its own data found, by the bytes of its name.
TEST_F(PhotoFilter, FindsAPictureWhoseNameIsNotUtf8)
{
    // The shell makes the names from bytes: `\351` is octal for 0xE9, which is not valid UTF-8
    // where it stands here. The argument after the script becomes `$0`, the Pictures folder. The
    // test stops here on failure, since the rest needs the copied file.
    ASSERT_EQ(
        runProgram("/bin/sh",
            { "-c", R"sh(mkdir "$0/$(printf 'f\351te')" && cp "$0/Harbour.jpg" "$0/$(printf 'f\351te/caf\351.jpg')")sh",
                picture("") })
            .exitCode,
        0);
    // `FileNames::text` turns the bytes into a string from which `FileNames::bytes` recovers them,
    // as the comparison of paths below requires.
    const QString latin = FileNames::text("caf\xe9");
    const MediaStore* store = KTNVMediaBrowserSoftLinking::NVPluginManager();
    const MediaGroup root = store->rootMediaGroup(MediaType::Image);
    QStringList groups;
    for (const MediaGroup& group : store->childGroups(root)) {
        groups.append(group.name);
        if (group.name == FileNames::text("f\xe9te")) {
            const QList<MediaObject> objects = store->mediaObjects(group);
            ASSERT_EQ(objects.size(), 1);
            EXPECT_EQ(objects.first().name, latin);
            EXPECT_EQ(FileNames::bytes(objects.first().path), FileNames::bytes(picture("")) + "f\xe9te/caf\xe9.jpg");
            // Asserted before it is dereferenced on the next line.
            ASSERT_TRUE(store->pictureMetadata(objects.first().path));
            // The picture is a copy of Harbour, so finding that title shows that its own file was
            // read.
            EXPECT_EQ(store->pictureMetadata(objects.first().path)->title, "Harbour");
        }
    }
    // Without this, a missing group would go unnoticed, because the checks inside the loop would
    // not run.
    EXPECT_TRUE(groups.contains(FileNames::text("f\xe9te"))) << groups.join(", ").toStdString();
    Error error;
    // The copy is 1200 wide, and the width comes from the query, so the second source has to cope
    // with the name as well.
    EXPECT_EQ(namesOf(photos.filterPhotos(photosAt({ FileNames::text("f\xe9te/caf\xe9.jpg") }),
                  Predicate::compare("width", Greater, 1000), &error)),
        latin)
        << error;
}

/// Photos whose keywords exiftool wrote, in XMP and in IPTC (Tests/StoreApplications/Media says how).
class KeywordsTaggedElsewhere : public testing::Test {
protected:
    void SetUp() override { copyMediaFixtures("Pictures", scratchPath("Tagged/Pictures")); }

    // The folder is redirected when the fixture is constructed, before `SetUp` copies the pictures
    // into it.
    Subscription m_pictures = Locations::replace(Folder::Pictures, scratchPath("Tagged/Pictures"));
};

TEST_F(KeywordsTaggedElsewhere, EachCriterionAsksWhetherAnyKeywordMeetsIt)
{
    // As exiftool reads them back: harbour "sea", "boats"; quay "Sea", "Quay wall"; field none.
    const auto application = ScriptingApplication::withName("Lumisto");
    // The order field, harbour, quay is the order of the expected names.
    QList<ScriptingObject> all;
    for (const char* name : { "field", "harbour", "quay" }) {
        all.append(application->objectWithSpecifier(Descriptor::specifier("ipmr", KeyForm::ID,
            Descriptor::text(scratchPath(QString("Tagged/Pictures/%1.jpg").arg(name))),
            Descriptor::application("Lumisto"))));
    }
    // Equality is with a whole keyword, so "quay" does not find "Quay wall". Not equal means that
    // no keyword equals the value: harbour has "boats", which differs from "sea", yet it is left
    // out because it has "sea" too. Field has no keywords and so passes both negative rows. The
    // last row adds a width, to join the keyword test with the other source.
    const std::pair<Predicate, const char*> cases[] = {
        { text("anyKeyword", Equal, "SEA", true), "harbour|quay" },
        { text("anyKeyword", Equal, "quay", true), "" },
        { text("anyKeyword", NotEqual, "sea", true), "field" },
        { text("anyKeyword", NotEqual, "boats", true), "field|quay" },
        { text("anyKeyword", Contains, "wall", true), "quay" },
        { text("anyKeyword", BeginsWith, "bo", true), "harbour" },
        { text("anyKeyword", EndsWith, "ALL", true), "quay" },
        { text("anyContent", Contains, "wall"), "quay" },
        { Predicate::allOf({ text("anyKeyword", NotEqual, "boats", true), Predicate::compare("width", Equal, 24) }),
            "field|quay" },
    };
    for (const auto& [criterion, expected] : cases) {
        Error error;
        const auto evaluation = photos.convertToEvaluationPredicateFromUIPredicate(criterion, Photos);
        const auto kept = photos.filterPhotos(all, *evaluation, &error);
        QStringList names;
        // A failed filter is read as an empty list here, so the row that expects no names relies
        // on the check of `error` below to tell the two apart.
        for (const Factory::PhotoRecord& record : kept.value_or(QList<Factory::PhotoRecord>()))
            names.append(QFileInfo(record.path).completeBaseName());
        EXPECT_EQ(names.join(u'|'), expected) << criterion;
        EXPECT_FALSE(error) << error;
    }
}

TEST(PhotoRows, OfferWhatEitherSourceKnows)
{
    // The menu joins the properties of both sources in one list, with double bars at the
    // separators.
    EXPECT_EQ(propertyMenu(photos.rowTemplatesForItemType(Photos)),
        "Any content|Title|Description|Filename|Any keyword||Date photographed|Date last modified||"
        "Photo is marked as|Photo is not marked as||My rating|Height|Width|Size|Aperture|Shutter speed|"
        "Camera model|ISO speed|Focal length|Flash");
    EXPECT_EQ(propertyMenu(photos.rowTemplatesForItemType("com.vantrel.lumisto.album-object")), "Name");
    // An item type from another application gives no rows and does not throw.
    EXPECT_TRUE(photos.rowTemplatesForItemType("com.vantrel.melvary.track-object").isEmpty());

    // The search for files begins where all of them are, and a folder's name is not a part of another's.
    EXPECT_EQ(Factory::commonParentOfPaths({ "/a/b/x.jpg", "/a/bc/y.jpg" }), "/a");
    // The shared part ends at the deepest folder that holds both files, even when one lies
    // directly in it.
    EXPECT_EQ(Factory::commonParentOfPaths({ "/a/b/c.jpg", "/a/b/d/e.jpg" }), "/a/b");
    // Without paths there is no parent, and the result is empty.
    EXPECT_FALSE(Factory::commonParentOfPaths({}));
}

} // namespace
} // namespace kestrune
