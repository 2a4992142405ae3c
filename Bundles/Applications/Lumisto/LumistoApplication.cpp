#include "Bundles/Applications/Support/FileCache.h"
#include "Bundles/Applications/Support/Lazy.h"
#include "Bundles/Applications/Support/StoreClass.h"
#include "Bundles/Applications/Support/StoreFolder.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Stores/MediaStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/ClassRegistry.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The photo application: the pictures of the user's Pictures folder are its photos. The album "Library" holds them
// all, and each folder below is an album of the pictures directly in it.

namespace kestrune {
namespace {

constexpr char LibraryName[] = "Library";

struct Photo {
    QString path;
    Lazy<std::shared_ptr<const PictureMetadata>> metadata;
};

struct Album {
    /// The Pictures folder for the library album.
    QString folder;
    QString root;

    bool isLibrary() const { return folder == root; }
};

QString picturesFolder()
{
    return QDir::cleanPath(Locations::path(Folder::Pictures));
}

/// The formats whose metadata can be read.
bool isPhotoFile(const QString& fileName)
{
    static const QSet<QString> extensions { "jpg", "jpeg", "jpe", "png", "tif", "tiff", "webp", "gif", "bmp", "psd",
        "jp2", "tga", "pgf", "dng", "cr2", "crw", "nef", "orf", "arw", "rw2", "pef", "srw", "raf", "mrw" };
    return extensions.contains(Files::extension(fileName).toLower());
}

// Reading.

/// The media store reads the pictures' metadata as the media browser knows it.
const MediaStore* mediaStore()
{
    static const MediaStore* const opened = [] {
        const auto module = StoreModule::open(MediaStore::moduleName);
        return module ? module->store<MediaStore>() : nullptr;
    }();
    return opened;
}

FileCache<PictureMetadata> metadataCache;

/// By the bytes of the name, which may not be UTF-8; invalid when there is no such file.
QDateTime modificationDateOf(const QString& path)
{
    const auto status = FileNames::status(path, true);
    return status
        ? QDateTime::fromMSecsSinceEpoch(qint64(status->st_mtim.tv_sec) * 1000 + status->st_mtim.tv_nsec / 1'000'000)
        : QDateTime();
}

[[noreturn]] void failForMissing(const QString& path)
{
    throw ScriptFailure { ScriptErrorNumber::FileNotFound, "The file " + quotedForScript(path) + " wasn't found." };
}

const PictureMetadata& metadataOf(const Photo& photo)
{
    static const PictureMetadata none;
    const auto metadata = photo.metadata.get([&] {
        if (!FileNames::status(photo.path, true))
            failForMissing(photo.path);
        return metadataCache.content(photo.path,
            [](const QString& path) { return mediaStore() ? mediaStore()->pictureMetadata(path) : nullptr; });
    });
    return metadata ? *metadata : none;
}

/// The picture that the desktop's thumbnail cache keeps of the file, when it is no older than the file; else the
/// file itself, which serves as its own.
QString thumbnailOf(const QString& path)
{
    const QByteArray address = FileNames::urlForPath(path).toEncoded();
    const QString name = QCryptographicHash::hash(address, QCryptographicHash::Md5).toHex() + ".png";
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QDateTime changed = modificationDateOf(path);
    for (const char* size : { "large", "normal" }) {
        const QFileInfo thumbnail(Files::join(cache, QString("thumbnails/%1/%2").arg(size, name)));
        if (thumbnail.isFile() && thumbnail.lastModified() >= changed)
            return thumbnail.filePath();
    }
    return path;
}

QDateTime dateOf(const Photo& photo, QDateTime PictureMetadata::*field)
{
    const QDateTime date = metadataOf(photo).*field;
    return date.isValid() ? date : modificationDateOf(photo.path);
}

// Classes.

using PhotoProperty = StoreClass<Photo>::Property;

const StoreClass<Photo> photoClass({
    .code = "ipmr",
    .id = [](const Photo& photo) { return Descriptor::text(photo.path); },
    .properties = {
        { PropertyCode::Name,
            [](const Photo& photo) {
                const QString& title = metadataOf(photo).title;
                return Descriptor::text(title.isEmpty() ? QFileInfo(photo.path).completeBaseName() : title);
            } },
        { "ipth", [](const Photo& photo) { return Descriptor::text(photo.path); } },
        { "itpt", [](const Photo& photo) { return Descriptor::text(thumbnailOf(photo.path)); } },
        { "lFnm", [](const Photo& photo) { return Descriptor::text(Files::lastComponent(photo.path)); } },
        { "lCmt", [](const Photo& photo) { return Descriptor::text(metadataOf(photo).comment); } },
        { "lTtl", [](const Photo& photo) { return Descriptor::text(metadataOf(photo).title); } },
        { "lKwd",
            [](const Photo& photo) {
                Descriptor keywords = Descriptor::list();
                for (const QString& keyword : metadataOf(photo).keywords)
                    keywords.append(Descriptor::text(keyword));
                return keywords;
            } },
        { "lRat", [](const Photo& photo) { return Descriptor::integer(metadataOf(photo).rating); } },
        { "lDat", [](const Photo& photo) { return Descriptor::date(dateOf(photo, &PictureMetadata::taken)); } },
        { "lMod", [](const Photo& photo) { return Descriptor::date(dateOf(photo, &PictureMetadata::modified)); } },
        { "lWid", [](const Photo& photo) { return Descriptor::integer(metadataOf(photo).width); } },
        { "lHgt", [](const Photo& photo) { return Descriptor::integer(metadataOf(photo).height); } },
        { "lSiz",
            [](const Photo& photo) {
                const auto status = FileNames::status(photo.path, true);
                if (!status)
                    failForMissing(photo.path);
                return Descriptor::integer(status->st_size);
            } },
    },
});

ScriptableObject::List photosAt(const QStringList& paths)
{
    ScriptableObject::List photos;
    photos.reserve(paths.size());
    for (const QString& path : paths)
        photos.append(photoClass.object(std::make_shared<Photo>(path)));
    return photos;
}

ScriptableObject::List photosOf(const Album& album)
{
    return photosAt(album.isLibrary() ? StoreFolder::files(album.folder, isPhotoFile)
                                      : StoreFolder::filesIn(album.folder, isPhotoFile));
}

ScriptableObject::Pointer photoWithID(const Album& album, const Descriptor& id)
{
    const QString path = QDir::cleanPath(id.stringValue().value_or(QString()));
    const bool isListed = isPhotoFile(path) && StoreFolder::isListable(album.root, path)
        && (album.isLibrary() || Files::parent(path) == album.folder);
    return isListed ? photoClass.object(std::make_shared<Photo>(path)) : nullptr;
}

const StoreClass<Album> albumClass({
    .code = "ipal",
    .id = [](const Album& album) { return Descriptor::text(album.folder); },
    .properties = {
        { PropertyCode::Name,
            [](const Album& album) {
                return Descriptor::text(album.isLibrary() ? LibraryName : Files::lastComponent(album.folder));
            } },
        { "alTy", [](const Album& album) { return Descriptor::enumerator(album.isLibrary() ? "aral" : "albm"); } },
    },
    .elements = { { &photoClass, photosOf, photoWithID } },
});

ScriptableObject::Pointer albumOf(const QString& folder, const QString& root)
{
    return albumClass.object(std::make_shared<Album>(folder, root));
}

const StoreClass<Album> applicationClass({
    .code = ClassCode::Application,
    .elements = {
        { &albumClass,
            [](const Album& library) {
                ScriptableObject::List albums { albumOf(library.root, library.root) };
                for (const QString& folder : StoreFolder::folders(library.root))
                    albums.append(albumOf(folder, library.root));
                return albums;
            },
            [](const Album& library, const Descriptor& id) {
                const QString folder = QDir::cleanPath(id.stringValue().value_or(QString()));
                const bool isAlbum = folder == library.root || StoreFolder::isListableFolder(library.root, folder);
                return isAlbum ? albumOf(folder, library.root) : nullptr;
            } },
        { &photoClass, photosOf, photoWithID },
    },
});

} // namespace

class LumistoApplication : public ScriptableApplication {
public:
    ScriptableObject::Pointer rootObject() override
    {
        const QString pictures = picturesFolder();
        return applicationClass.object(std::make_shared<Album>(pictures, pictures));
    }
};
KT_REGISTER_CLASS(LumistoApplication, ScriptableApplication)

} // namespace kestrune
