/*
 * Runs AppleScript against the application Melvary, whose library is a scratch folder of generated
 * or copied audio files, and compares the answers with what was written there. The fixtures point
 * Folder::Music at that folder and fill it before each test. Some tests run the application's own
 * find and filter scripts through script and run; others put one expression at a time into a tell
 * statement and compare its outcome as source text. Further tests follow the found tracks into
 * file actions, into their shown names and pictures, and into the log.
 */
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Actions/Registry/KTApplicationDefinition.h"
#include "Engine/Actions/Registry/KTApplicationRegistry.h"
#include "Engine/Conversion/Actions/KTAutoConversionAction.h"
#include "Engine/Core/KTDescriptorPresentation.h"
#include "Platform/System/Files.h"
#include "Platform/System/Image.h"
#include "Platform/System/Locations.h"
#include "Tests/Running/RunTesting.h"
#include "Tests/Scripting/ScriptTesting.h"
#include "Tests/StoreApplications/MediaFiles.h"

#include <QFile>

namespace kestrune {
namespace {

// The expression replaces %1. It may hold a %1 of its own, which a second arg then fills, as the
// checks with scratch paths do.
const QString InMelvary = R"(tell application "Melvary" to %1)";

/// A Music folder of the test's own, with six tracks, one of them damaged, and a playlist.
class MelvaryTest : public testing::Test {
protected:
    // The tracks differ just enough for the queries: Three's rating of 60 sits on the edge of ">
    // 60", Four's artist lacks the quotation mark, and Six would match but lies in a hidden
    // folder. The playlist names two tracks and a stream, then entries that must yield nothing: a
    // missing file, an absolute path outside the folder, a real track outside it, a picture and
    // the playlist itself.
    void SetUp() override
    {
        writeMP3(music("AB Band/One.mp3"), { "One", R"(A"B)", "First", "Rock", 2001, 1, 2, 80, false });
        writeFLAC(music("Two.flac"), { "Two", R"(The A"B Trio)", "", "", 0, 0, 0, 100, true });
        writeOpus(music("Three.opus"), { "Three", R"(A"B)", "", "", 0, 0, 0, 60, false });
        writeMP3(music("Four.mp3"), { "Four", "AB", "", "", 0, 0, 0, 100, false });
        writeMP3(music("Sub/Five.mp3"), { "Five", "Someone" });
        writeFile(music("broken.mp3"), "not a sound");
        writeMP3(music(".hidden/Six.mp3"), { "Six", R"(A"B)", "", "", 0, 0, 0, 100, false });
        writeFile(music("cover.jpg"), "");
        writeMP3(scratchPath("outside.mp3"), { "Outside" });
        writeFile(music("Mix.m3u"),
            "#EXTM3U\n#EXTINF:1,Two\nTwo.flac\nSub/Five.mp3\n#EXTINF:-1,Radio Example\nhttp://radio.example/stream\n"
            "missing.mp3\n/etc/passwd\n../outside.mp3\ncover.jpg\nMix.m3u\n");
    }

    // Absolute path of a file in the test's Music folder; it also serves as the id of a track or
    // playlist.
    static QString music(const QString& relativePath) { return scratchPath("Music/" + relativePath); }

    // The script that the application's definition keeps under key, with the application's name
    // and then filling put into its places. Filling is a piece of AppleScript, so it can use the
    // variables of the script around it.
    static QString script(const QString& key, const QString& filling)
    {
        const auto definition
            = KTApplicationRegistry::sharedApplicationRegistry().definitionForApplicationName("Melvary");
        return formatString(definition->scripts()[key].toString(), "Melvary", filling);
    }

    // A track is referred to by its path as an id, so comparing with this checks both which file
    // was found and the form of the reference.
    static Descriptor track(const QString& path)
    {
        return Descriptor::specifier("cFlT", KeyForm::ID, Descriptor::text(path), Descriptor::application("Melvary"));
    }

    /// As a script action runs it.
    static std::optional<Descriptor> run(const QString& source, const Descriptor& input, Error* error)
    {
        // The run event carries a list of two: the input and an empty record.
        return Script(source).executeEvent(
            Descriptor::runEvent(Descriptor::list({ input, Descriptor::record() })), error);
    }

    // Set when the fixture is constructed, so before SetUp writes the files, and held for the
    // length of the test.
    Subscription m_music = Locations::replace(Folder::Music, scratchPath("Music"));
};

TEST_F(MelvaryTest, FindsTracksByTagsAndHandsTheirPathsOn)
{
    // The quotation mark in the artist has to survive the script's own escaping. One at 80 and Two
    // at 100 pass; Three at 60 does not, and Four has no mark.
    const QString find = script(
        "find items", R"(tracks of playlist (get name of source 1) whose artist contains "A\"B" and rating > 60)");
    Error error;
    const auto found = run(find, Descriptor::list(), &error);
    // Checked before found is dereferenced, since it may be empty after an error.
    ASSERT_FALSE(error) << error.description().toStdString();
    EXPECT_EQ(*found, Descriptor::list({ track(music("AB Band/One.mp3")), track(music("Two.flac")) }));

    // Tracks and playlists reach file actions as aliases of their files, as the application's script answers them.
    const Descriptor playlist = Descriptor::specifier(
        "cUsP", KeyForm::ID, Descriptor::text(music("Mix.m3u")), Descriptor::application("Melvary"));
    // The playlist is added to the two tracks to show that it is replaced by the files of its
    // tracks.
    Descriptor items = *found;
    items.append(playlist);
    Value files = KTAutoConversionAction::stepDownConversionActionFromType(
        "com.vantrel.melvary.item-object", "com.vantrel.vantrelscript.alias-object")
                      ->_runConversionActionWithInput(Value(items));
    // Two.flac stands here twice, once as a found track and once from the playlist, and duplicates
    // stay. The playlist's stream has no file and adds nothing.
    const QStringList paths { music("AB Band/One.mp3"), music("Two.flac"), music("Two.flac"), music("Sub/Five.mp3") };
    Descriptor aliases = Descriptor::list();
    for (const QString& path : paths)
        aliases.append(*Descriptor::alias(path));
    EXPECT_EQ(files, Value(aliases));

    // Hands the converted files to a shell action, as a workflow would after finding them.
    const auto finder = TestAction::create({ .name = "Find", .provides = { "com.vantrel.vantrelscript.alias-object" } },
        [&](const Value&) { return files; });
    // The parameter is set on a copy, not on the action that the shared registry answers.
    const auto shell = KTActionRegistry::sharedActionRegistry()
                           .regularActionWithBundleIdentifier("com.vantrel.RunShellScript")
                           ->realAction()
                           ->copy();
    // cat repeats its input, so the output shows the paths exactly as the shell received them, in
    // order.
    shell->parameters().set("source", "cat");
    const TestRun run({ finder, shell });
    run.runToEnd();
    EXPECT_EQ(run.recorder->error, Error());
    EXPECT_EQ(run.workflow->output(), Value(Array(paths)));
}

// Each row is a filling for the find script and the names it should find. The date rows use
// currentDate, which the script around them supplies. "ro" and "mi" find Rock and Mix because
// AppleScript ignores case, and "AB" finds Four alone because "is" compares the whole artist.
TEST_F(MelvaryTest, FindsWithEachKindOfGeneratedClause)
{
    const struct {
        const char* elements;
        const char* names;
    } cases[] {
        { "tracks of playlist (get name of source 1)", R"({"One", "Four", "Five", "Three", "Two"})" },
        { R"(tracks of playlist "Mix" whose rating > 60)", R"({"Two"})" },
        { "tracks of playlist (get name of source 1) whose date added is greater than or equal to currentDate and "
          "date added < (currentDate + 24 * hours) and artist is \"AB\"",
            R"({"Four"})" },
        { "tracks of playlist (get name of source 1) whose modification date < (currentDate - 1 + 0)", "{}" },
        { "tracks of playlist (get name of source 1) whose compilation is true", R"({"Two"})" },
        { "tracks of playlist (get name of source 1) whose year is 2001 and genre contains \"ro\"", R"({"One"})" },
        { "tracks of playlist (get name of source 1) whose size > 50 and artist is \"AB\"", R"({"Four"})" },
        { "sources whose kind is library", R"({"Library"})" },
        { R"(playlists of source 1 whose name contains "mi" and shuffle is false)", R"({"Mix"})" },
    };
    for (const auto& one : cases) {
        Error error;
        const auto found = run(script("find items", one.elements), Descriptor::list(), &error);
        ASSERT_FALSE(error) << one.elements << ": " << error.description().toStdString();
        // The result is turned back into source and asked for its names in a new script, so the
        // references must also hold outside the run that made them.
        EXPECT_EQ(outcomeOf(InMelvary.arg("name of " + found->sourceForm())), one.names) << one.elements;
    }
}

// Checks single properties against what SetUp wrote. Tracks come in the order of their paths, not
// their names: AB Band/One, Four, Sub/Five, Three, Two, with the playlist's stream last.
TEST_F(MelvaryTest, AnswersWhatTheFilesSay)
{
    // The ratings come back on one scale though the files store them differently: One's byte 196
    // reads as 80, while Three holds the text 60. The play count of 3 comes from the counter that
    // writeTags sets along with an MP3's rating. Three lasts exactly 1.0 second because the
    // pre-skip is not counted. Error -1728 is AppleScript's answer for an object that does not
    // exist.
    expectOutcomes(
        {
            { "name of file tracks", R"({"One", "Four", "Five", "Three", "Two"})" },
            { "name of every track", R"({"One", "Four", "Five", "Three", "Two", "Radio Example"})" },
            { "name of tracks whose artist contains \"A\\\"B\" and rating > 60", R"({"One", "Two"})" },
            { "rating of file tracks", "{80, 100, 0, 60, 100}" },
            { "artist of track \"One\"", R"("A\"B")" },
            { "album of track \"One\"", R"("First")" },
            { "genre of track \"One\"", R"("Rock")" },
            { "year of track \"One\"", "2001" },
            { "track number of track \"One\"", "1" },
            { "track count of track \"One\"", "2" },
            { "played count of track \"One\"", "3" },
            { "compilation of track \"Two\"", "true" },
            { "compilation of track \"One\"", "false" },
            { "bit rate of track \"One\"", "128" },
            { "sample rate of track \"One\"", "44100" },
            { "sample rate of track \"Two\"", "44100" },
            { "sample rate of track \"Three\"", "48000" },
            { "duration of track \"Three\"", "1.0" },
            { "duration of track \"Two\" > 1", "true" },
            { "kind of track \"Two\"", R"("FLAC audio file")" },
            // A file that holds no sound is no track.
            { "artist of track \"broken\"", "error -1728" },
            { "date added of track \"One\" > (current date) - 1 * days", "true" },
            { "address of URL track 1", R"("http://radio.example/stream")" },
            // A stream is compared as a track that has no file.
            { "bit rate of URL track 1", "0" },
            { "size of URL track 1", "0" },
            { "date added of URL track 1", "missing value" },
            { "location of URL track 1", "missing value" },
            { "name of shared tracks", "{}" },
        },
        InMelvary);
}

// The whole library appears as a playlist beside Mix. Its count of 5 leaves out the damaged file,
// the hidden track, the picture and the stream; Mix keeps the stream as a track but not as a file
// track.
TEST_F(MelvaryTest, HasOneSourceAndTheFolderPlaylists)
{
    // The five files last about a second each, so the library's duration is compared with 4 to
    // leave room for rounding.
    expectOutcomes(
        {
            { "name of playlists", R"({"Library", "Mix"})" },
            { "name of playlists of source 1", R"({"Library", "Mix"})" },
            { "name of user playlists", R"({"Mix"})" },
            { "name of audio CD playlists", "{}" },
            { "name of source 1", R"("Library")" },
            { "kind of source 1", "library" },
            { "count of tracks of playlist (get name of source 1)", "5" },
            { "name of tracks of playlist \"Mix\"", R"({"Two", "Five", "Radio Example"})" },
            { "name of file tracks of playlist \"Mix\"", R"({"Two", "Five"})" },
            { "size of playlist \"Mix\" > 0", "true" },
            { "duration of playlist \"Library\" > 4", "true" },
            { "name of playlist id \"/etc\"", "error -1728" },
        },
        InMelvary);
    // These ids hold scratch paths known only while the test runs, so they are filled in by a
    // second arg.
    EXPECT_EQ(outcomeOf(InMelvary.arg("name of playlist id \"%1\"").arg(music("Mix.m3u"))), R"("Mix")");
    // This is a real MP3 with a title, so only its place outside the Music folder can be the
    // reason for the error.
    EXPECT_EQ(outcomeOf(InMelvary.arg("name of file track id \"%1\"").arg(scratchPath("outside.mp3"))), "error -1728");
    EXPECT_EQ(outcomeOf(InMelvary.arg("POSIX path of (location of track \"Two\")")), '"' + music("Two.flac") + '"');
}

TEST_F(MelvaryTest, NothingIsHadThroughALinkedFolder)
{
    // The library does not enter a linked folder, so neither an id nor a playlist reaches what lies behind one.
    writeMP3(scratchPath("Elsewhere/Secret.mp3"), { "Secret" });
    // The link must exist, or the checks below would pass merely because there is nothing behind
    // the path.
    ASSERT_TRUE(QFile::link(scratchPath("Elsewhere"), music("Linked")));
    // Two.flac is listed as well, to show that the playlist is read and only the entry behind the
    // link is dropped.
    writeFile(music("Sneak.m3u"), "Linked/Secret.mp3\nTwo.flac\n");
    // This entry names a real track of the library, so the playlist would have something to show
    // if it were reached.
    writeFile(scratchPath("Elsewhere/Hidden.m3u"), "../Music/Two.flac\n");

    EXPECT_EQ(outcomeOf(InMelvary.arg("count of file tracks")), "5");
    EXPECT_EQ(outcomeOf(InMelvary.arg("name of tracks of playlist \"Sneak\"")), R"({"Two"})");
    // The second path goes into a real folder and back out, so comparing only the beginning of the
    // id would not be enough to refuse it.
    for (const QString& id : { music("Linked/Secret.mp3"), music("Sub/../Linked/Secret.mp3") })
        EXPECT_EQ(outcomeOf(InMelvary.arg("name of file track id \"%1\"").arg(id)), "error -1728") << qPrintable(id);
    EXPECT_EQ(outcomeOf(InMelvary.arg("name of playlist id \"%1\"").arg(music("Linked/Hidden.m3u"))), "error -1728");
}

TEST_F(MelvaryTest, TracksAreShownByTheirFiles)
{
    // The stream is known only from Mix.m3u, where its title stands in the line before its
    // address.
    const Descriptor stream = Descriptor::specifier(
        "cURT", KeyForm::ID, Descriptor::text("http://radio.example/stream"), Descriptor::application("Melvary"));
    EXPECT_EQ(_kt_humanReadableNameWithDelimiter(Descriptor::list({ track(music("Two.flac")), stream }), ", "),
        "Two, Radio Example");
    // With no file to take a picture from, the stream is shown with the application's generic one.
    EXPECT_TRUE(_kt_imageRepresentation(stream).path().endsWith("Melvary.app/Contents/Resources/Melvary-generic.svg"))
        << _kt_imageRepresentation(stream).path().toStdString();
}

// broken.mp3 has the extension of a sound file but no sound. It must be reported when first met
// and not again each time the folder is listed.
TEST_F(MelvaryTest, LogsADamagedFileOnce)
{
    // Made before the first query, so that it catches the message.
    const CapturedLog log;
    // Reads the records anew at each call, so the two counts can be compared.
    const auto damaged = [&] {
        const auto records = log.records();
        return std::ranges::count_if(
            records, [](const Log::Record& record) { return record.message.contains("damaged file"); });
    };
    EXPECT_EQ(outcomeOf(InMelvary.arg("count of file tracks")), "5");
    EXPECT_EQ(damaged(), 1);
    // Answers 0, so the damaged file does not slip in as a track with an empty artist.
    EXPECT_EQ(outcomeOf(InMelvary.arg("count of (file tracks whose artist is \"\")")), "0");
    EXPECT_EQ(outcomeOf(InMelvary.arg("name of file tracks")), R"({"One", "Four", "Five", "Three", "Two"})");
    EXPECT_EQ(damaged(), 1);
}

// Items that fail a test and items that cannot answer it are both left out, and neither ends the
// script with an error.
TEST_F(MelvaryTest, FilteringSkipsWhatLacksTheProperty)
{
    // Four would pass every condition of the loop if its file were still there, so its absence
    // from the result comes from the missing file alone.
    QFile::remove(music("Four.mp3"));
    // The loop reads input and adds to foundItems, both names of the script around it. The try
    // block drops an item whose property raises an error and goes on with the next. Five fails on
    // its artist, the stream on its bit rate of 0, and the playlist and the text on their class,
    // which leaves One and Two.
    const QString loop = "repeat with i from 1 to count of input\n"
                         "\t\t\tset currentItem to item i of input\n"
                         "\t\t\ttry\n"
                         "\t\t\t\tif ((class of currentItem) as string) contains \"track\" and bit rate of currentItem "
                         "is greater than 0 and artist of currentItem does not contain \"Someone\" then\n"
                         "\t\t\t\t\tcopy currentItem to end of foundItems\n"
                         "\t\t\t\tend if\n"
                         "\t\t\tend try\n"
                         "\t\tend repeat";
    // Listed before the file went, as an earlier action would have.
    const Descriptor input
        = Descriptor::list({ track(music("AB Band/One.mp3")), track(music("Four.mp3")), track(music("Sub/Five.mp3")),
            Descriptor::specifier("cURT", KeyForm::ID, Descriptor::text("http://radio.example/stream"),
                Descriptor::application("Melvary")),
            Descriptor::specifier(
                "cUsP", KeyForm::ID, Descriptor::text(music("Mix.m3u")), Descriptor::application("Melvary")),
            Descriptor::text("x"), track(music("Two.flac")) });

    Error error;
    const auto found = run(script("filter items", loop), input, &error);
    ASSERT_FALSE(error) << error.description().toStdString();
    EXPECT_EQ(*found, Descriptor::list({ track(music("AB Band/One.mp3")), track(music("Two.flac")) }));
    // A single track that is not in a list must work as input too, and the answer is still a list.
    EXPECT_EQ(run(script("filter items", loop), track(music("Two.flac")), &error),
        Descriptor::list({ track(music("Two.flac")) }));
}

TEST_F(MelvaryTest, AMissingFolderIsAnEmptyLibrary)
{
    // Replaces the fixture's folder with a path that is never created. The library then answers
    // with zero tracks and its one playlist instead of an error.
    const Subscription missing = Locations::replace(Folder::Music, scratchPath("none"));
    expectOutcomes(
        {
            { "count of tracks", "0" },
            { "name of playlists", R"({"Library"})" },
            { "count of tracks of playlist (get name of source 1)", "0" },
        },
        InMelvary);
}

/// Tracks as the taggers of other programs wrote them (Tests/StoreApplications/Media says how).
class TaggedElsewhere : public testing::Test {
protected:
    // Copies the fixtures into scratch space, so the tests work on copies and not on the source
    // tree.
    void SetUp() override { copyMediaFixtures("Music", scratchPath("Tagged/Music")); }

    Subscription m_music = Locations::replace(Folder::Music, scratchPath("Tagged/Music"));
};

// Covers tag layouts that writeTags does not produce. Released has a track number without a count,
// and the missing count reads as 0.
TEST_F(TaggedElsewhere, ReadsWhatTheTaggersWrote)
{
    expectOutcomes(
        {
            // metaflac and vorbiscomment keep the count apart from the number, each under a name of its own.
            { "track number of track \"Counts\"", "3" },
            { "track count of track \"Counts\"", "12" },
            { "disc number of track \"Counts\"", "1" },
            { "disc count of track \"Counts\"", "2" },
            { "track number of track \"Totals\"", "4" },
            { "track count of track \"Totals\"", "9" },
            { "year of track \"Totals\"", "1999" },
            // eyeD3 wrote only a release date, id3v2 a year and "n/m".
            { "year of track \"Released\"", "2007" },
            { "track number of track \"Released\"", "5" },
            { "track count of track \"Released\"", "0" },
            { "year of track \"Recorded\"", "2001" },
            { "track number of track \"Recorded\"", "2" },
            { "track count of track \"Recorded\"", "5" },
        },
        InMelvary);
}

// Three of the copied files have names that look like audio but must not be listed, nor be reached
// by their path. Counts is missing from the tracks with a year above 0, though it is a track.
TEST_F(TaggedElsewhere, AFileThatHoldsNoSoundIsNoTrack)
{
    // Has to be in place before the first listing, since each damaged file is reported only then.
    const CapturedLog log;
    expectOutcomes(
        {
            { "name of file tracks", R"({"Counts", "Totals", "Recorded", "Released"})" },
            { "count of tracks of playlist (get name of source 1)", "4" },
            { "name of tracks whose year > 0", R"({"Totals", "Recorded", "Released"})" },
        },
        InMelvary);
    for (const char* name : { "notes.mp3", "empty.flac", "video.ogg" }) {
        const QString path = scratchPath("Tagged/Music/") + name;
        EXPECT_EQ(outcomeOf(InMelvary.arg("name of file track id \"%1\"").arg(path)), "error -1728") << name;
    }
    // Each is logged once, however often it is listed.
    EXPECT_EQ(std::ranges::count_if(
                  log.records(), [](const Log::Record& record) { return record.message.contains("damaged file"); }),
        3);
}

TEST_F(TaggedElsewhere, APlaylistFromAnotherSystemFindsItsTracks)
{
    // Both entries must be found in the order of the playlist. The location is then compared with
    // the real path on disk, in the subfolder Album.
    EXPECT_EQ(outcomeOf(InMelvary.arg("name of tracks of playlist \"Windows\"")), R"({"Counts", "Totals"})");
    EXPECT_EQ(outcomeOf(InMelvary.arg("POSIX path of (location of track 1 of playlist \"Windows\")")),
        '"' + scratchPath("Tagged/Music/Album/counts.flac") + '"');
}

} // namespace
} // namespace kestrune
