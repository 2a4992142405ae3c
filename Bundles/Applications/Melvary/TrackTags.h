#pragma once

#include <QString>

#include <memory>

namespace kestrune {

/// What an audio file says of itself: its tags and the properties of its sound. Unset texts are empty and unset
/// numbers 0, as the application answers for them.
struct TrackTags {
    /// Null for a file whose tags cannot be read, which is logged.
    static std::shared_ptr<const TrackTags> read(const QString& path);

    QString title;
    QString artist;
    QString albumArtist;
    QString album;
    QString composer;
    QString genre;
    QString comment;
    int year = 0;
    int trackNumber = 0;
    int trackCount = 0;
    int discNumber = 0;
    int discCount = 0;
    bool compilation = false;
    /// From 0 to 100, a star being 20.
    int rating = 0;
    int playedCount = 0;

    /// In seconds.
    double duration = 0;
    /// In kilobits a second, and in hertz.
    int bitRate = 0;
    int sampleRate = 0;
};

} // namespace kestrune
