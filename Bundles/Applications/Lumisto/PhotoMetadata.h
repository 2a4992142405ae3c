#pragma once

#include <QDateTime>
#include <QStringList>

#include <memory>

namespace kestrune {

/// What a picture file says of itself in its Exif, IPTC and XMP metadata. Unset texts are empty, and unset dates
/// invalid.
struct PhotoMetadata {
    /// Null for a file whose metadata cannot be read, which is logged.
    static std::shared_ptr<const PhotoMetadata> read(const QString& path);

    QString title;
    QString comment;
    QStringList keywords;
    /// From 0 to 100, a star being 20.
    int rating = 0;
    /// When the picture was taken, and when it was last changed, as the camera's clock showed them.
    QDateTime taken;
    QDateTime modified;
    int width = 0;
    int height = 0;
};

} // namespace kestrune
