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

/// The user's music, pictures and films, as they are on disk when asked for. Safe on any thread.
class MediaStore {
public:
    virtual MediaGroup rootMediaGroup(MediaType type) const = 0;
    /// By name.
    virtual QList<MediaGroup> childGroups(const MediaGroup& group) const = 0;
    /// Those of the group and of all below it, by name. This can take long; once stopped it answers nothing.
    virtual QList<MediaObject> mediaObjects(const MediaGroup& group, std::stop_token stop = {}) const = 0;

protected:
    ~MediaStore() = default;
};

} // namespace kestrune
