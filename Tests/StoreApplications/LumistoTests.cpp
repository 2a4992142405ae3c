/*
 * Checks how the Lumisto application presents a folder of pictures as photos and albums, to
 * scripts, action templates, a type conversion and the functions that show items. The fixture puts
 * a scratch folder in place of Pictures and fills it with known metadata, and the tests then
 * compare names, ratings, paths and errors as script source text. Folders serve as albums and full
 * paths as identifiers, so several tests change the files on disk and ask again. Hidden, linked,
 * damaged and missing items are there to show what is left out and what is still listed.
 */
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Conversion/Actions/KTAutoConversionAction.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Files.h"
#include "Platform/System/Image.h"
#include "Platform/System/Locations.h"
#include "Tests/Scripting/ScriptTesting.h"
#include "Tests/StoreApplications/MediaFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStandardPaths>

namespace kestrune {
namespace {

const QString InLumisto = R"(tell application "Lumisto" to %1)";

/// A Pictures folder of the test's own: two photos at the top, two in an album and one in an album inside that.
class LumistoTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Today comes from the program's clock, so that Coast falls within the day that the
        // filters on currentDate ask for.
        const QDateTime today(Clock::current()->now().date(), QTime(8, 0));
        // After the title, comment and keywords comes the rating in stars, which scripts see times
        // twenty: 4 here is read as 80. The last two numbers are the width and height that a test
        // asks for.
        writeJPEG(picture("beach.jpg"),
            { "Beach", "Warm", { "beach", "sun" }, 4, QDateTime({ 2014, 5, 14 }, { 9, 30 }) }, 24, 16);
        // An empty title makes the name fall back on the file name, so this photo is called "Alps"
        // while its title stays empty.
        writeJPEG(picture("Trips/Alps.jpg"), { "", "", { "mountain" }, 2, QDateTime({ 2020, 1, 2 }, { 10, 0 }) });
        writeJPEG(picture("Trips/Coast.jpg"), { "", "", { "beach" }, 5, today });
        writeJPEG(picture("Trips/Nested/Deep.jpg"), { "", "", {}, 3, QDateTime({ 2019, 3, 1 }, { 12, 0 }) });
        // The extension is enough for it to be listed as a photo. Its 13 bytes hold no metadata,
        // so its rating is 0 and its keywords are empty.
        writeFile(picture("broken.jpg"), "not a picture");
        // It would match the filters for "beach" and for today, so it would show up in their
        // results if hidden folders were searched.
        writeJPEG(picture(".hidden/Hidden.jpg"), { "Hidden", "", { "beach" }, 5, today });
        writeFile(picture("notes.txt"), "");
    }

    static QString picture(const QString& relativePath) { return scratchPath("Pictures/" + relativePath); }

    static QString script(const QString& key, const QStringList& fillings)
    {
        // "find items" and "filter items" take one filling after the application's name. "find
        // every item" takes two: the class to go through, and the clause in which i stands for one
        // of that class.
        const auto definition
            = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Lumisto");
        const QString format = definition->scripts()[key].toString();
        return fillings.size() == 1 ? formatString(format, "Lumisto", fillings[0])
                                    : formatString(format, "Lumisto", fillings[0], fillings[1]);
    }

    // Runs the script with the input and an empty record as its arguments, then puts the result's
    // source form into a second script that asks for the names. An error comes back as text, so a
    // failed comparison shows it.
    static QString namesFound(const QString& source, const Descriptor& input = Descriptor::list())
    {
        Error error;
        const auto found = Script(source).executeEvent(
            Descriptor::runEvent(Descriptor::list({ input, Descriptor::record() })), &error);
        if (error)
            return "error " + error.description();
        return outcomeOf(InLumisto.arg("name of %1").arg(found->sourceForm()));
    }

    // Builds the reference without asking the application, so the path may name a file that no
    // longer exists.
    static Descriptor photo(const QString& path)
    {
        return Descriptor::specifier("ipmr", KeyForm::ID, Descriptor::text(path), Descriptor::application("Lumisto"));
    }

    // As a member it is initialised before SetUp runs, and it is held for the whole test.
    Subscription m_pictures = Locations::replace(Folder::Pictures, scratchPath("Pictures"));
};

TEST_F(LumistoTest, FindsPhotosWithTheGeneratedClauses)
{
    // In the second case Coast is in the library and in Trips, yet is expected once. In the third,
    // Deep has a rating of 60 and would pass, but it lies in Nested, and an album holds just the
    // photos directly in its folder. The last case shows that "t" also matches the capital in
    // Trips.
    const struct {
        const char* key = nullptr;
        QStringList fillings;
        const char* names = nullptr;
    } cases[] {
        { "find items", { R"(photos of album "Library")" }, R"({"Beach", "broken", "Alps", "Coast", "Deep"})" },
        { "find every item", { "album", R"(photos of i whose keywords contains "beach" and rating > 60)" },
            R"({"Beach", "Coast"})" },
        { "find items", { R"(photos of album "Trips" whose rating > 20)" }, R"({"Alps", "Coast"})" },
        { "find every item",
            { "album",
                "photos of i whose date is greater than or equal to currentDate and date < (currentDate + 24 * "
                "hours)" },
            R"({"broken", "Coast"})" },
        { "find every item", { "album", "photos of i whose date < (currentDate - 1 + -86400)" },
            R"({"Beach", "Alps", "Deep"})" },
        { "find items", { "albums whose album type is regular album" }, R"({"Trips", "Nested"})" },
        { "find items", { R"(albums whose name contains "t")" }, R"({"Trips", "Nested"})" },
    };
    // The clause is printed on failure, since the key alone would not tell the cases apart.
    for (const auto& one : cases)
        EXPECT_EQ(namesFound(script(one.key, one.fillings)), one.names) << one.fillings.last().toStdString();
}

TEST_F(LumistoTest, AnswersWhatThePicturesSay)
{
    // The library comes first and holds the photos of the nested folders too, while albums are
    // listed flat, so Nested stands beside Trips. What a photo does not have, such as an album
    // type, gives -1728.
    expectOutcomes(
        {
            { "name of photos", R"({"Beach", "broken", "Alps", "Coast", "Deep"})" },
            { "name of albums", R"({"Library", "Trips", "Nested"})" },
            { "name of photos of album \"Trips\"", R"({"Alps", "Coast"})" },
            { "name of photos of album \"Nested\"", R"({"Deep"})" },
            { "album type of album \"Library\"", "library album" },
            { "album type of album \"Trips\"", "regular album" },
            { "keywords of photo \"Beach\"", R"({"beach", "sun"})" },
            { "comment of photo \"Beach\"", R"("Warm")" },
            { "title of photo \"Alps\"", R"("")" },
            { "rating of every photo", "{80, 0, 40, 100, 60}" },
            { "width of photo \"Beach\"", "24" },
            { "height of photo \"Beach\"", "16" },
            { "date of photo \"Beach\" = date \"2014-05-14 09:30\"", "true" },
            { "image filename of photo \"Deep\"", R"("Deep.jpg")" },
            { "keywords of photo \"broken\"", "{}" },
            { "size of photo \"broken\"", "13" },
            { "album type of photo 1", "error -1728" },
            { "name of albums of photo 1", "error -1728" },
        },
        InLumisto);
    EXPECT_EQ(outcomeOf(InLumisto.arg("(image path of photo \"Deep\") as POSIX file")),
        QString(R"(POSIX file "%1")").arg(picture("Trips/Nested/Deep.jpg")));
    EXPECT_EQ(outcomeOf(InLumisto.arg("name of album id \"%1\"").arg(picture("Trips"))), R"("Trips")");
    // A full path is not enough to make an album: a hidden folder, the folder above Pictures and a
    // text file are all refused.
    for (const QString& unlisted : { picture(".hidden"), scratchPath(), picture("notes.txt") })
        EXPECT_EQ(outcomeOf(InLumisto.arg("name of album id \"%1\"").arg(unlisted)), "error -1728");
    // The photo exists, but at the top of the folder, and an album finds by identifier just what
    // it holds.
    EXPECT_EQ(outcomeOf(InLumisto.arg("name of photo id \"%1\" of album \"Trips\"").arg(picture("beach.jpg"))),
        "error -1728");
}

TEST_F(LumistoTest, NothingIsHadThroughALinkedFolder)
{
    writeJPEG(scratchPath("Elsewhere/Inner/Secret.jpg"), { "Secret" });
    // If the link could not be made, the errors expected below would come anyway and prove
    // nothing, so the test stops here.
    ASSERT_TRUE(QFile::link(scratchPath("Elsewhere"), picture("Linked")));

    EXPECT_EQ(outcomeOf(InLumisto.arg("name of albums")), R"({"Library", "Trips", "Nested"})");
    // Refused are both the link and a real folder whose path passes through it.
    for (const QString& album : { picture("Linked"), picture("Linked/Inner") })
        EXPECT_EQ(outcomeOf(InLumisto.arg("name of album id \"%1\"").arg(album)), "error -1728") << qPrintable(album);
    EXPECT_EQ(
        outcomeOf(InLumisto.arg("name of photo id \"%1\"").arg(picture("Linked/Inner/Secret.jpg"))), "error -1728");
}

TEST_F(LumistoTest, TheThumbnailIsTheDesktopsWhileItIsCurrent)
{
    const QString path = picture("beach.jpg");
    const QString thumbnailPath = InLumisto.arg("thumbnail path of photo \"Beach\"");
    // With no thumbnail in the cache, the picture stands in for it.
    EXPECT_EQ(outcomeOf(thumbnailPath), '"' + path + '"');

    // The desktop names a thumbnail after the MD5 of the picture's encoded file URL, so the path
    // has to be encoded before it is hashed.
    const QByteArray address = QUrl::fromLocalFile(path).toEncoded();
    const QString thumbnail
        = Files::join(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation), "thumbnails/normal/")
        + QCryptographicHash::hash(address, QCryptographicHash::Md5).toHex() + ".png";
    // An empty file will do, because the choice rests on its being there and on its time, not on
    // its contents.
    writeFile(thumbnail, "");
    EXPECT_EQ(outcomeOf(thumbnailPath), '"' + thumbnail + '"');

    QFile changed(path);
    // setFileTime needs an open file, and ReadWrite keeps the contents where WriteOnly alone would
    // truncate them. A picture changed a minute after the thumbnail makes that out of date, so the
    // answer goes back to the picture.
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    ASSERT_TRUE(changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    changed.close();
    EXPECT_EQ(outcomeOf(thumbnailPath), '"' + path + '"');
}

TEST_F(LumistoTest, FiltersAndGivesFiles)
{
    // The input below still refers to this photo, so the loop meets an item whose file is gone.
    // Its try block keeps such an item from ending the whole run.
    QFile::remove(picture("Trips/Alps.jpg"));
    const QString loop = "repeat with i from 1 to count of input\n"
                         "\t\t\tset currentItem to item i of input\n"
                         "\t\t\ttry\n"
                         "\t\t\t\tif ((class of currentItem) as string) contains \"photo\" and keywords of currentItem "
                         "contains \"beach\" or width of currentItem is 8 then\n"
                         "\t\t\t\t\tcopy currentItem to end of foundItems\n"
                         "\t\t\t\tend if\n"
                         "\t\t\tend try\n"
                         "\t\tend repeat";
    const Descriptor album = Descriptor::specifier(
        "ipal", KeyForm::ID, Descriptor::text(picture("Trips")), Descriptor::application("Lumisto"));
    // Beside photos there are an album and the text "photo", which has the right word as its value
    // but not as its class.
    const Descriptor input = Descriptor::list({ photo(picture("beach.jpg")), photo(picture("Trips/Alps.jpg")),
        photo(picture("Trips/Coast.jpg")), album, Descriptor::text("photo"), photo(picture("broken.jpg")) });
    EXPECT_EQ(namesFound(script("filter items", { loop }), input), R"({"Beach", "Coast"})");

    // A photo becomes an alias to its file, and an album becomes aliases to the photos directly in
    // it. Alps is deleted and Deep lies one folder further down, so Trips gives Coast alone.
    const Value files
        = KTAutoConversionAction::stepDownConversionActionFromType(
            "com.vantrel.lumisto.item-object", "com.vantrel.vantrelscript.alias-object")
              ->_runConversionActionWithInput(Value(Descriptor::list({ photo(picture("beach.jpg")), album })));
    Descriptor aliases = Descriptor::list();
    for (const QString& path : { picture("beach.jpg"), picture("Trips/Coast.jpg") })
        aliases.append(*Descriptor::alias(path));
    EXPECT_EQ(files, Value(aliases));
}

TEST_F(LumistoTest, PhotosAndAlbumsAreShownByWhatTheyHold)
{
    const Descriptor album = Descriptor::specifier(
        "ipal", KeyForm::ID, Descriptor::text(picture("Trips")), Descriptor::application("Lumisto"));
    // The Pictures folder itself is the library, and its type differs from that of an album below
    // it.
    const Descriptor library
        = Descriptor::specifier("ipal", KeyForm::ID, Descriptor::text(picture("")), Descriptor::application("Lumisto"));
    EXPECT_EQ(thumbnailPath(photo(picture("Trips/Coast.jpg"))), picture("Trips/Coast.jpg"));
    EXPECT_EQ(typeOfAlbum(album), "albm");
    EXPECT_EQ(typeOfAlbum(library), "aral");
    EXPECT_EQ(_kt_imageRepresentation(photo(picture("beach.jpg"))).path(), picture("beach.jpg"));
    EXPECT_EQ(_kt_humanReadableNameWithDelimiter(Descriptor::list({ photo(picture("beach.jpg")), album }), ", "),
        "Beach, Trips");
}

TEST_F(LumistoTest, ReadsMetadataOnlyForAPropertyAndLogsADamagedFileOnce)
{
    // Capturing has to begin before the first question, so that a message logged by the count
    // would be seen.
    const CapturedLog log;
    const auto damaged = [&] {
        const auto records = log.records();
        return std::ranges::count_if(
            records, [](const Log::Record& record) { return record.message.contains("damaged file"); });
    };
    // Counting needs no metadata, so the damaged file goes unnoticed until a rating is asked for.
    // Two questions then read it, and one message is expected in all.
    EXPECT_EQ(outcomeOf(InLumisto.arg("count of photos")), "5");
    EXPECT_EQ(damaged(), 0);
    EXPECT_EQ(outcomeOf(InLumisto.arg("name of photos whose rating is 0")), R"({"broken"})");
    EXPECT_EQ(outcomeOf(InLumisto.arg("rating of photo \"broken\"")), "0");
    EXPECT_EQ(damaged(), 1);
}

TEST_F(LumistoTest, AMissingFolderHasOnlyTheLibrary)
{
    // This replaces the fixture's folder in turn. As a local it goes before the fixture's own
    // replacement does, so the two are undone in reverse order.
    const Subscription missing = Locations::replace(Folder::Pictures, scratchPath("none"));
    expectOutcomes({ { "count of photos", "0" }, { "name of albums", R"({"Library"})" } }, InLumisto);
}

} // namespace
} // namespace kestrune
