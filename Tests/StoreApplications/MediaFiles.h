#pragma once

#include <QDateTime>
#include <QStringList>

namespace kestrune {

/// Tags to write into a test's audio file.
struct AudioTags {
    QString title;
    QString artist;
    QString album;
    QString genre;
    int year = 0;
    int trackNumber = 0;
    int trackCount = 0;
    /// From 0 to 100; 0 writes none.
    int rating = 0;
    bool compilation = false;
};

/// Metadata to write into a test's photo.
struct PhotoMetadata {
    QString title;
    QString comment;
    QStringList keywords;
    /// Stars, from 0 to 5; -1 writes none.
    int stars = -1;
    /// Written as the camera would, without a zone.
    QDateTime taken;
};

/// Real, playable files of about a second of silence, with the tags written by the tag library, as players write
/// them. Each answers the path, and makes the folders on the way.
QString writeMP3(const QString& path, const AudioTags& tags);
QString writeFLAC(const QString& path, const AudioTags& tags);
/// Opus in an Ogg stream.
QString writeOpus(const QString& path, const AudioTags& tags);

/// Copies the files of Tests/StoreApplications/Media/`folder`, which other programs made and tagged, into
/// `destination`, making the folders on the way.
void copyMediaFixtures(const QString& folder, const QString& destination);

/// A grey baseline JPEG of the size, with the metadata written by the metadata library.
QString writeJPEG(const QString& path, const PhotoMetadata& metadata, int width = 16, int height = 8);

} // namespace kestrune
