/*
 * Runs the conversions of tracks, photos, playlists and albums through the shared converter, from
 * a type identifier to another, instead of calling actions directly. The fixture first creates the
 * songs and photos as files and then installs the two applications that present them. The tests
 * check which action is preferred, what comes out in each direction, and that one unsuitable item
 * makes the whole conversion nil.
 */
#include "Platform/System/Locations.h"
#include "Tests/Conversion/ConversionTesting.h"

namespace kestrune {

namespace {

constexpr char Track[] = "com.vantrel.melvary.track-object";
constexpr char Playlist[] = "com.vantrel.melvary.playlist-object";
constexpr char Photo[] = "com.vantrel.lumisto.photo-object";
constexpr char Album[] = "com.vantrel.lumisto.album-object";

Descriptor objects(const QString& application, FourCharCode classCode, const QStringList& paths)
{
    Descriptor list = Descriptor::list();
    for (const QString& path : paths)
        list.append(mediaObject(application, classCode, path));
    return list;
}

} // namespace

/// The music application's tracks are the files of the Music folder, and its playlists are folders; so are the photo
/// library's photos and albums.
class ShippedConversions : public testing::Test {
protected:
    // The members below are initialized before this body runs, so the files already exist when the
    // applications are installed.
    ShippedConversions()
    {
        installMediaApplication("Melvary");
        installMediaApplication("Lumisto");
    }

    KTConverter& converter = KTConverter::sharedConverter();
    // These must lie directly in the Music folder, because the application offers that folder's
    // files as its own tracks. Photos are reached through their paths or album and can lie
    // elsewhere.
    const QStringList songs { writeFile(Locations::path(Folder::Music, "1.mp3"), {}),
        writeFile(Locations::path(Folder::Music, "2.mp3"), {}) };
    const QStringList photos { scratchFile("Album/1.jpg"), scratchFile("Album/2.png") };
};

TEST_F(ShippedConversions, TracksAndPhotosBecomeFiles)
{
    // The converted values would not show which action produced them, so the first step of the
    // preferred path is checked by name.
    for (const auto& [type, action] :
        { std::pair(Track, "Convert Melvary Tracks to Files"), std::pair(Photo, "Convert Lumisto Photos to Files") })
        EXPECT_EQ(converter.conversionFromUTI(type, TypeId::CocoaPath)->preferredPath().value(0)->name(), action);
    // Asking for strings instead of paths shows that a track can be converted on beyond its file,
    // here to the text of the path.
    EXPECT_EQ(
        converter.convertValue(objects("Melvary", "cFlT", songs), Track, TypeId::CocoaString), Value(Array(songs)));
    EXPECT_EQ(converter.convertValue(objects("Lumisto", "ipmr", photos), Photo, TypeId::Image), Value(Array(photos)));
    EXPECT_EQ(converter.convertValue(
                  objects("Melvary", "cUsP", { Locations::path(Folder::Music) }), Playlist, TypeId::CocoaPath),
        Value(Array(songs)));
    EXPECT_EQ(converter.convertValue(objects("Lumisto", "ipal", { scratchPath("Album") }), Album, TypeId::CocoaPath),
        Value(Array(photos)));
}

TEST_F(ShippedConversions, FilesBecomeTheirTracks)
{
    // The songs are given in reverse, so the result must follow the input and not the folder's
    // order by name.
    EXPECT_EQ(converter.convertValue(Array { songs[1], songs[0] }, TypeId::CocoaPath, Track),
        Value(objects("Melvary", "cFlT", { songs[1], songs[0] })));
    // A song that is not in the library has no track, and a conversion gives all or nothing.
    EXPECT_TRUE(
        converter.convertValue(Array { songs[0], scratchFile("Elsewhere.mp3") }, TypeId::CocoaPath, Track).isNil());
}

TEST_F(ShippedConversions, OnlyObjectsOfTheirKindConvert)
{
    // The track alone would convert; the playlist beside it is not of the declared type and spoils
    // the whole list.
    const Descriptor mixed = Descriptor::list(
        { mediaObject("Melvary", "cFlT", songs[0]), mediaObject("Melvary", "cUsP", Locations::path(Folder::Music)) });
    EXPECT_TRUE(converter.convertValue(mixed, Track, TypeId::CocoaPath).isNil());
    // Here every object is a real track, but the list is declared to hold playlists.
    EXPECT_TRUE(converter.convertValue(objects("Melvary", "cFlT", songs), Playlist, TypeId::CocoaPath).isNil());
}

} // namespace kestrune
