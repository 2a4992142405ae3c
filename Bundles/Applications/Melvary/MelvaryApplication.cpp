#include "Bundles/Applications/Melvary/PlaylistFile.h"
#include "Bundles/Applications/Melvary/TrackTags.h"
#include "Bundles/Applications/Support/FileCache.h"
#include "Bundles/Applications/Support/Lazy.h"
#include "Bundles/Applications/Support/StoreClass.h"
#include "Bundles/Applications/Support/StoreFolder.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/System/ClassRegistry.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

// The music application: the audio files of the user's Music folder are the tracks of its library, and the ".m3u"
// files there its playlists. It has one source, the library, whose library playlist holds every track and is named
// like it, so that "tracks of playlist (get name of source 1)" are all of them.

namespace kestrune {
namespace {

constexpr char LibraryName[] = "Library";
constexpr char LibraryID[] = "library";

/// The root, the source and the library playlist are all the Music folder.
struct Library {
    QString folder;
};

struct Track {
    /// A path, or a stream's address.
    QString location;
    bool isStream = false;
    /// What the playlist calls a stream.
    QString streamTitle;
    Lazy<std::shared_ptr<const TrackTags>> tags;
};

struct Playlist {
    QString path;
    QString folder;
};

QString musicFolder()
{
    return QDir::cleanPath(Locations::path(Folder::Music));
}

/// The formats whose tags can be read.
bool isTrackFile(const QString& fileName)
{
    static const QSet<QString> extensions { "mp3", "mp2", "m4a", "m4b", "m4p", "aac", "flac", "ogg", "oga", "opus",
        "spx", "wav", "aif", "aiff", "aifc", "wma", "ape", "wv", "mpc", "tta" };
    return extensions.contains(Files::extension(fileName).toLower());
}

// Reading.

FileCache<TrackTags> tagCache;
FileCache<PlaylistFile> playlistCache;

/// A file of a track's name that holds no sound, such as an empty file, a text or an Ogg of video alone, is no track.
/// Telling reads the file's headers, which the tags are then read with.
bool holdsSound(const QString& path)
{
    return tagCache.content(path, TrackTags::read) != nullptr;
}

bool isTrack(const QString& path)
{
    return isTrackFile(path) && holdsSound(path);
}

const TrackTags& tagsOf(const Track& track)
{
    static const TrackTags none;
    if (track.isStream)
        return none;
    const auto tags = track.tags.get([&] {
        if (!QFileInfo::exists(track.location))
            throw ScriptFailure { ScriptErrorNumber::FileNotFound,
                "The file " + quotedForScript(track.location) + " wasn't found." };
        return tagCache.content(track.location, TrackTags::read);
    });
    return tags ? *tags : none;
}

/// Its streams, and those of its files that the library has as tracks: a playlist may name a picture or another
/// playlist too.
QList<PlaylistFile::Entry> entriesOf(const Playlist& playlist)
{
    const auto file = playlistCache.content(
        playlist.path, [&](const QString& path) { return PlaylistFile::read(path, playlist.folder); });
    QList<PlaylistFile::Entry> entries = file ? file->entries : QList<PlaylistFile::Entry>();
    entries.removeIf([](const PlaylistFile::Entry& entry) { return !entry.isStream && !isTrack(entry.location); });
    return entries;
}

QString kindOfFile(const QString& path)
{
    static const QHash<QString, QString> kinds { { "mp3", "MPEG audio file" }, { "m4a", "AAC audio file" },
        { "flac", "FLAC audio file" }, { "ogg", "Ogg Vorbis audio file" }, { "opus", "Opus audio file" },
        { "wav", "WAV audio file" }, { "aif", "AIFF audio file" }, { "aiff", "AIFF audio file" } };
    const QString kind = kinds.value(Files::extension(path).toLower());
    return kind.isEmpty() ? QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).comment() : kind;
}

QDateTime dateAdded(const QFileInfo& file)
{
    const QDateTime born = file.birthTime();
    return born.isValid() ? born : file.lastModified();
}

// Properties.

using TrackProperty = StoreClass<Track>::Property;

TrackProperty text(FourCharCode code, QString TrackTags::*field)
{
    return { code, [field](const Track& track) { return Descriptor::text(tagsOf(track).*field); } };
}

TrackProperty number(FourCharCode code, int TrackTags::*field)
{
    return { code, [field](const Track& track) { return Descriptor::integer(tagsOf(track).*field); } };
}

TrackProperty ofFile(FourCharCode code, const std::function<Descriptor(const QFileInfo&)>& read)
{
    return { code, [read](const Track& track) -> Descriptor {
                const QFileInfo file(track.location);
                if (!file.exists())
                    throw ScriptFailure { ScriptErrorNumber::FileNotFound,
                        "The file " + quotedForScript(track.location) + " wasn't found." };
                return read(file);
            } };
}

Descriptor nameOf(const Track& track)
{
    if (track.isStream)
        return Descriptor::text(track.streamTitle.isEmpty() ? track.location : track.streamTitle);
    const QString& title = tagsOf(track).title;
    return Descriptor::text(title.isEmpty() ? QFileInfo(track.location).completeBaseName() : title);
}

/// What every track has; a stream has no tags, so its are all unset.
const QList<TrackProperty> trackProperties {
    { PropertyCode::Name, nameOf },
    text("mAlb", &TrackTags::album),
    text("mAlA", &TrackTags::albumArtist),
    text("mArt", &TrackTags::artist),
    text("mCmp", &TrackTags::composer),
    text("mGen", &TrackTags::genre),
    text("mCmt", &TrackTags::comment),
    number("mYr ", &TrackTags::year),
    number("mTrN", &TrackTags::trackNumber),
    number("mTrC", &TrackTags::trackCount),
    number("mDsN", &TrackTags::discNumber),
    number("mDsC", &TrackTags::discCount),
    number("mRat", &TrackTags::rating),
    number("mPlC", &TrackTags::playedCount),
    { "mCpl", [](const Track& track) { return Descriptor::boolean(tagsOf(track).compilation); } },
    { "mEnb", [](const Track&) { return Descriptor::boolean(true); } },
    { "mPlD", [](const Track&) { return Descriptor::missingValue(); } },
};

const QList<TrackProperty> fileTrackProperties = trackProperties
    + QList<TrackProperty> {
          { "pLoc", [](const Track& track) { return Descriptor::alias(track.location); } },
          ofFile("mKnd", [](const QFileInfo& file) { return Descriptor::text(kindOfFile(file.filePath())); }),
          ofFile("mSiz", [](const QFileInfo& file) { return Descriptor::integer(file.size()); }),
          ofFile("mAdd", [](const QFileInfo& file) { return Descriptor::date(dateAdded(file)); }),
          ofFile("mMod", [](const QFileInfo& file) { return Descriptor::date(file.lastModified()); }),
          number("mBRt", &TrackTags::bitRate),
          number("mSRt", &TrackTags::sampleRate),
          { "mDur", [](const Track& track) { return Descriptor::real(tagsOf(track).duration); } },
      };

/// A stream has no file, so its sizes and rates are unset and it has no dates; a search of a playlist that holds
/// both kinds of track compares them all.
const QList<TrackProperty> streamProperties = trackProperties
    + QList<TrackProperty> {
          // A stream has an address and no file.
          { "pLoc", [](const Track&) { return Descriptor::missingValue(); } },
          { "pURL", [](const Track& track) { return Descriptor::text(track.location); } },
          { "mKnd", [](const Track&) { return Descriptor::text("Internet audio stream"); } },
          { "mSiz", [](const Track&) { return Descriptor::integer(0); } },
          { "mAdd", [](const Track&) { return Descriptor::missingValue(); } },
          { "mMod", [](const Track&) { return Descriptor::missingValue(); } },
          { "mBRt", [](const Track&) { return Descriptor::integer(0); } },
          { "mSRt", [](const Track&) { return Descriptor::integer(0); } },
          { "mDur", [](const Track&) { return Descriptor::real(0); } },
      };

// Classes. The tree is that of the dictionary; only file tracks, URL tracks, the library playlist and user playlists
// are ever made, and the others are there so that scripts may ask for them and find none.

Descriptor idOfTrack(const Track& track)
{
    return Descriptor::text(track.location);
}

const StoreKind trackKind("cTrk");
const StoreClass<Track> fileTrackClass({
    .code = "cFlT",
    .parent = &trackKind,
    .id = idOfTrack,
    .properties = fileTrackProperties,
});
const StoreClass<Track> urlTrackClass({
    .code = "cURT",
    .parent = &trackKind,
    .id = idOfTrack,
    .properties = streamProperties,
});
const StoreKind audioCDTrackKind("cCDT", &trackKind);
const StoreKind deviceTrackKind("cDVT", &trackKind);
const StoreKind sharedTrackKind("cShT", &trackKind);

ScriptableObject::Pointer fileTrack(const QString& path)
{
    return fileTrackClass.object(std::make_shared<Track>(path));
}

ScriptableObject::List fileTracks(const QStringList& paths)
{
    ScriptableObject::List tracks;
    tracks.reserve(paths.size());
    for (const QString& path : paths)
        tracks.append(fileTrack(path));
    return tracks;
}

ScriptableObject::Pointer trackOfEntry(const PlaylistFile::Entry& entry)
{
    if (!entry.isStream)
        return fileTrack(entry.location);
    return urlTrackClass.object(std::make_shared<Track>(entry.location, true, entry.title));
}

ScriptableObject::List libraryTracks(const Library& library)
{
    QStringList paths = StoreFolder::files(library.folder, isTrackFile);
    paths.removeIf([](const QString& path) { return !holdsSound(path); });
    return fileTracks(paths);
}

ScriptableObject::Pointer libraryTrackWithID(const Library& library, const Descriptor& id)
{
    const QString path = id.stringValue().value_or(QString());
    return isTrackFile(path) && StoreFolder::isListable(library.folder, path) && holdsSound(path)
        ? fileTrack(QDir::cleanPath(path))
        : nullptr;
}

QList<std::shared_ptr<const Playlist>> userPlaylists(const Library& library)
{
    QList<std::shared_ptr<const Playlist>> playlists;
    for (const QString& path : StoreFolder::files(library.folder, PlaylistFile::isPlaylist))
        playlists.append(std::make_shared<Playlist>(path, library.folder));
    return playlists;
}

/// The streams of all playlists, each once.
ScriptableObject::List streams(const Library& library)
{
    ScriptableObject::List tracks;
    QSet<QString> seen;
    for (const auto& playlist : userPlaylists(library)) {
        for (const PlaylistFile::Entry& entry : entriesOf(*playlist)) {
            if (entry.isStream && !seen.contains(entry.location)) {
                seen.insert(entry.location);
                tracks.append(trackOfEntry(entry));
            }
        }
    }
    return tracks;
}

/// What a list of tracks adds up to. It reads the tags of every one.
template <class Value> Descriptor totalOf(const ScriptableObject::List& tracks, FourCharCode property)
{
    Value total = 0;
    for (const auto& track : tracks) {
        if (const auto value = track->property(property))
            total += static_cast<Value>(std::is_integral_v<Value> ? value->integerValue() : value->realValue());
    }
    if constexpr (std::is_integral_v<Value>)
        return Descriptor::integer(total);
    else
        return Descriptor::real(total);
}

template <class Item>
QList<typename StoreClass<Item>::Property> playlistProperties(const std::function<Descriptor(const Item&)>& name,
    const std::function<ScriptableObject::List(const Item&)>& tracks)
{
    return {
        { PropertyCode::Name, name },
        { "mSiz", [tracks](const Item& item) { return totalOf<qint64>(tracks(item), "mSiz"); } },
        { "mDur", [tracks](const Item& item) { return totalOf<double>(tracks(item), "mDur"); } },
        { "mShf", [](const Item&) { return Descriptor::boolean(false); } },
    };
}

ScriptableObject::List tracksOfPlaylist(const Playlist& playlist)
{
    ScriptableObject::List tracks;
    for (const PlaylistFile::Entry& entry : entriesOf(playlist))
        tracks.append(trackOfEntry(entry));
    return tracks;
}

const StoreKind playlistKind("cPly");
const StoreClass<Library> libraryPlaylistClass({
    .code = "cLiP",
    .parent = &playlistKind,
    .id = [](const Library&) { return Descriptor::text(LibraryID); },
    .properties
    = playlistProperties<Library>([](const Library&) { return Descriptor::text(LibraryName); }, libraryTracks),
    .elements = { { &trackKind, libraryTracks, libraryTrackWithID } },
});
const StoreClass<Playlist> userPlaylistClass({
    .code = "cUsP",
    .parent = &playlistKind,
    .id = [](const Playlist& playlist) { return Descriptor::text(playlist.path); },
    .properties = playlistProperties<Playlist>(
        [](const Playlist& playlist) { return Descriptor::text(QFileInfo(playlist.path).completeBaseName()); },
        tracksOfPlaylist),
    .elements = { { &trackKind, tracksOfPlaylist } },
});
const StoreKind audioCDPlaylistKind("cCDP", &playlistKind);
const StoreKind devicePlaylistKind("cDvP", &playlistKind);

ScriptableObject::List playlists(const Library& library)
{
    ScriptableObject::List playlists { libraryPlaylistClass.object(std::make_shared<Library>(library)) };
    for (const auto& playlist : userPlaylists(library))
        playlists.append(userPlaylistClass.object(playlist));
    return playlists;
}

ScriptableObject::Pointer playlistWithID(const Library& library, const Descriptor& id)
{
    const QString key = id.stringValue().value_or(QString());
    if (key == LibraryID)
        return libraryPlaylistClass.object(std::make_shared<Library>(library));
    if (!PlaylistFile::isPlaylist(key) || !StoreFolder::isListable(library.folder, key))
        return nullptr;
    return userPlaylistClass.object(std::make_shared<Playlist>(QDir::cleanPath(key), library.folder));
}

const StoreClass<Library> sourceClass({
    .code = "cSrc",
    .id = [](const Library&) { return Descriptor::text(LibraryID); },
    .properties = {
        { PropertyCode::Name, [](const Library&) { return Descriptor::text(LibraryName); } },
        { "mSKd", [](const Library&) { return Descriptor::enumerator("kLib"); } },
    },
    .elements = { { &playlistKind, playlists, playlistWithID } },
});

const StoreClass<Library> applicationClass({
    .code = ClassCode::Application,
    .elements = {
        { &sourceClass,
            [](const Library& library) {
                return ScriptableObject::List { sourceClass.object(std::make_shared<Library>(library)) };
            } },
        { &playlistKind, playlists, playlistWithID },
        { &trackKind, [](const Library& library) { return libraryTracks(library) + streams(library); },
            [](const Library& library, const Descriptor& id) {
                if (auto track = libraryTrackWithID(library, id))
                    return track;
                const auto all = streams(library);
                const auto stream = std::ranges::find_if(
                    all, [&](const auto& track) { return track->property(PropertyCode::ID) == id; });
                return stream == all.end() ? nullptr : *stream;
            } },
    },
});

} // namespace

class MelvaryApplication : public ScriptableApplication {
public:
    ScriptableObject::Pointer rootObject() override
    {
        return applicationClass.object(std::make_shared<Library>(musicFolder()));
    }
};
KT_REGISTER_CLASS(MelvaryApplication, ScriptableApplication)

} // namespace kestrune
