#pragma once

#include "Platform/Objects/Value.h"
#include "Platform/Stores/MediaNames.h"

#include <stop_token>

namespace kestrune {

/// The numbers are stored.
enum class MediaType { Audio = 0, Image = 1, Movie = 2 };

/// A collection of media of one type.
struct MediaGroup {
    MediaType mediaType = MediaType::Audio;
    /// One of `MediaNames`.
    QString typeIdentifier;
    QString name;
    QString path;
};

/// A song, a picture or a film.
struct MediaObject {
    QString name;
    QString path;
};

/// What a picture says of itself in its Exif, IPTC and XMP metadata: what the media browser and the photo library know
/// of a photo. Unset texts are empty, and unset dates invalid.
struct PictureMetadata {
    QString title;
    QString comment;
    QStringList keywords;
    /// From 0 to 100, a star being 20.
    int rating = 0;
    /// Marked as a keeper (`xmpDM:good`).
    bool isFlagged = false;
    /// When the picture was taken, and when it was last changed, as the camera's clock showed them.
    QDateTime taken;
    QDateTime modified;
    int width = 0;
    int height = 0;
    /// The picture from which this one was made by editing it (`xmpMM:DerivedFrom`), as an absolute path; else empty.
    QString originalPath;
};

/// The user's music, pictures and films, as they are on disk when asked for. Safe on any thread.
class MediaStore {
public:
    static constexpr char moduleName[] = "Media";

    virtual MediaGroup rootMediaGroup(MediaType type) const = 0;
    /// By name.
    virtual QList<MediaGroup> childGroups(const MediaGroup& group) const = 0;
    /// Those of the group and of all below it, by name. This can take long; once stopped it answers nothing.
    virtual QList<MediaObject> mediaObjects(const MediaGroup& group, std::stop_token stop = {}) const = 0;
    /// Read from the file each time. Null for a file whose metadata cannot be read, which is logged.
    virtual std::shared_ptr<const PictureMetadata> pictureMetadata(const QString& path) const = 0;

protected:
    ~MediaStore() = default;
};

} // namespace kestrune
