#pragma once

#include "Platform/Stores/MediaStore.h"

#include <mutex>

namespace kestrune {

/// A picture of the photo library as the media browser knows it: a media object with the attributes that the
/// browser shows, by the keys of `MediaNames`. It can travel in a Value, in which predicates reach them under the key
/// "attributes": `attributes.NVLumistoRatingKey > 3`.
///
/// The attributes are read from the file when first asked for, through the media store, and then kept. Copies share
/// them. Safe on any thread.
///
/// | Key | Value |
/// | --- | --- |
/// | NVPathKey, NVLumistoImagePathKey | the path |
/// | NVNameKey | the title, else the file's name without its extension |
/// | NVLumistoCommentKey | the comment |
/// | NVMediaObjectKeywordsKey | an array of the keywords |
/// | NVLumistoRatingKey | the stars, from 0 to 5 |
/// | NVLumistoFlaggedKey | whether it is marked as a keeper |
/// | NVLumistoDateAsTimerIntervalKey, NVLumistoModDateAsTimerIntervalKey | when it was taken and last changed, else
/// when the file was, in seconds since 1 January 2001 GMT | | NVLumistoOriginalPathKey | the picture it was edited
/// from, else the path |
struct MediaBrowserPhoto {
    static constexpr char boxedName[] = "MediaBrowserPhoto";
    /// Where the media browser's dates are counted from, in seconds since 1970.
    static constexpr qint64 referenceDate = 978'307'200;

    /// The store must live as long as the photo.
    MediaBrowserPhoto(const MediaStore& store, MediaObject object);

    const QString& path() const { return m_object.path; }
    Dictionary attributes() const;

    Value valueForKey(const QString& key) const;
    QString description() const { return m_object.name; }
    bool operator==(const MediaBrowserPhoto& other) const { return path() == other.path(); }

private:
    /// Made only when first asked for, since a filter pairs every photo of a library and looks at few.
    struct Attributes {
        std::once_flag once;
        std::optional<Dictionary> values;
    };

    const MediaStore* m_store;
    MediaObject m_object;
    std::shared_ptr<Attributes> m_attributes = std::make_shared<Attributes>();
};

} // namespace kestrune
