/*
 * Tests the steps that narrow a general type to a more special one, such as paths to image aliases
 * or an application's items to its tracks. Most tests call stepDown, which gets the automatic
 * action for a pair of types and runs it alone; the first goes through a converter. The common
 * rule is that items which do not fit drop out and the rest keep their order, unlike conversions
 * in which one bad item fails the run.
 */
#include "Engine/Conversion/Actions/KTConversionActionSupport.h"
#include "Engine/Conversion/Actions/KTConvertCocoaTypeToSubType.h"
#include "Tests/Conversion/ConversionTesting.h"

namespace kestrune {

using namespace TypeId;

namespace {

// Runs just the one action, so no other conversion can be chosen or added on the way.
Value stepDown(const QString& parentType, const QString& childType, const Value& input)
{
    return KTAutoConversionAction::stepDownConversionActionFromType(parentType, childType)
        ->_runConversionActionWithInput(input);
}

} // namespace

TEST(StepDown, PathsBecomeAliasesOfTheWantedKind)
{
    const QString jpeg = scratchFile("a.jpg");
    const QString pdf = scratchFile("b.pdf");
    const QString movie = scratchFile("c.mp4");
    // The file that does not exist has a fitting extension, so it shows that a name alone is not
    // enough.
    const Array paths { jpeg, pdf, movie, scratchPath("missing.jpg"), scratchFile("d.txt") };
    auto converter = converterWith();

    // A PDF counts as an image for image aliases, but not for the image type tested last, where
    // only the JPEG remains.
    EXPECT_EQ(converter.convertValue(paths, ScriptImageAlias), Value(aliasList({ jpeg, pdf })));
    EXPECT_EQ(converter.convertValue(paths, ScriptPDFAlias), Value(aliasList({ pdf })));
    EXPECT_EQ(converter.convertValue(paths, ScriptMovieAlias), Value(aliasList({ movie })));
    EXPECT_EQ(converter.convertValue(paths, TypeId::Image), Value(Array { jpeg }));
}

TEST(StepDown, APathStepDownTakesFileURLsOnly)
{
    const QString png = scratchFile("a.png");
    // The web address carries the same path as the real file, so a step that looked only at the
    // path would wrongly accept it. The text file exists but is no image, and 7 is no path.
    const Array items { QUrl::fromLocalFile(png), QUrl("https://host" + png), scratchFile("b.txt"), 7 };

    EXPECT_EQ(stepDown(CocoaPath, TypeId::Image, items), Value(Array { png }));
    EXPECT_EQ(KTAutoConversionAction::stepDownConversionActionFromType(CocoaPath, TypeId::Image)->name(),
        "Convert com.vantrel.cocoa.path to public.image");
}

TEST(StepDown, ScriptValuesBecomeTextsOrAliases)
{
    const QString file = scratchFile("file");
    const Descriptor values
        = Descriptor::fromValue(Array { file, 7, Dictionary {}, Descriptor::alias(file), "no file" });

    // The number becomes "7" and the alias becomes its path, while the dictionary has no text and
    // drops out: five values give four texts.
    EXPECT_EQ(stepDown(ScriptObject, ScriptText, values), Value(textList({ file, "7", file, "no file" })));
    // Only a text naming an existing file, or an alias, becomes an alias, so the same file appears
    // twice.
    EXPECT_EQ(stepDown(ScriptObject, ScriptAlias, values), Value(aliasList({ file, file })));
    // An input without any descriptor gives an empty list, not nil.
    EXPECT_EQ(stepDown(ScriptObject, ScriptText, Array { "no descriptor" }), Value(Descriptor::list()));
}

TEST(StepDown, TracksAndPlaylistsGiveTheirFiles)
{
    installMediaApplication("Melvary");
    installMediaApplication("Other");
    const QStringList files { scratchFile("Single.mp3"), scratchFile("List/1.mp3"), scratchFile("List/2.mp3") };
    // The unknown track is skipped. Single.mp3 is named through two applications but is expected
    // once, followed by the two files of the playlist.
    const Descriptor objects
        = Descriptor::list({ mediaObject("Melvary", "cFlT", files[0]), mediaObject("Melvary", "cFlT", "unknown"),
            mediaObject("Other", "cFlT", files[0]), mediaObject("Melvary", "cUsP", scratchPath("List")) });

    EXPECT_EQ(stepDown(ScriptObject, ScriptAlias, objects), Value(aliasList(files)));
}

TEST(StepDown, PhotosAndAlbumsGiveTheirFiles)
{
    installMediaApplication("Lumisto");
    const QStringList files { scratchFile("Single.jpg"), scratchFile("Album/1.jpg") };
    const Descriptor objects = Descriptor::list(
        { mediaObject("Lumisto", "ipmr", files[0]), mediaObject("Lumisto", "ipal", scratchPath("Album")) });

    EXPECT_EQ(stepDown(ScriptObject, ScriptAlias, objects), Value(aliasList(files)));
}

TEST(StepDown, AnApplicationsItemsNarrowToOneKind)
{
    installMediaApplication("Melvary");
    const QString itemType = "com.vantrel.melvary.item-object";
    const Descriptor single = mediaObject("Melvary", "cFlT", scratchFile("Single.mp3"));
    const Descriptor listed = mediaObject("Melvary", "cFlT", scratchFile("List/1.mp3"));
    const Descriptor playlist = mediaObject("Melvary", "cUsP", scratchPath("List"));
    const Value items = Descriptor::list({ single, playlist });

    // Narrowing to tracks also opens playlists: the single track stays, and the playlist is
    // replaced by the track in its folder.
    EXPECT_EQ(
        stepDown(itemType, "com.vantrel.melvary.track-object", items), Value(Descriptor::list({ single, listed })));
    // Nothing is opened in this direction, so the track just drops out.
    EXPECT_EQ(stepDown(itemType, "com.vantrel.melvary.playlist-object", items), Value(Descriptor::list({ playlist })));
    EXPECT_EQ(stepDown(itemType, "com.vantrel.melvary.item-object.rated", items), items);

    // None of these yields an application and a kind to narrow to, so the input itself must come
    // back. The last one holds line breaks and script words where the name of the kind belongs.
    for (const char* unworkable : { "melvary.track-object", "com.vantrel.melvary.track",
             "com.vantrel.absent.track-object", "com.vantrel.melvary.list then\nreturn 1\nelse if 1 is 1-object" })
        EXPECT_TRUE(stepDown(itemType, unworkable, items).isIdenticalTo(items)) << unworkable;
}

TEST(StepDown, AnApplicationsNameCannotEndItsQuotes)
{
    // Quotes in the name would end a quoted script string early if they were passed on as they
    // are.
    const QString name = "say \"hi\"";
    installMediaApplication(name);
    const Value photos = Descriptor::list({ mediaObject(name, "ipmr", scratchFile("a.jpg")) });
    // The album is the scratch folder itself, where the line above has just created a.jpg, so
    // opening the album must give that one photo.
    const Value items = Descriptor::list({ mediaObject(name, "ipal", scratchPath()) });

    EXPECT_EQ(stepDown("test.of." + name + ".item-object", "test.of." + name + ".photo-object", items), photos);
}

TEST(StepDown, ObjectsNarrowToAClassAndItsSubclasses)
{
    const auto action = KTAction::create<KTConvertCocoaTypeToSubType>();
    declareConversion(*action, "com.vantrel.cocoa.object", "com.vantrel.cocoa.KTAutoConversionAction");

    // Only the object whose class descends from the declared one is kept; the text and the
    // unrelated action drop out.
    EXPECT_EQ(
        action->_runConversionActionWithInput(Array { "text", action, TestAction::create() }), Value(Array { action }));
    // With no input the result is nil and not an empty array.
    EXPECT_TRUE(action->_runConversionActionWithInput(Array {}).isNil());
}

} // namespace kestrune
