#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace kestrune {

/// What an ".m3u" or ".m3u8" playlist lists, in order: files, by their paths, and streams, by their addresses.
struct PlaylistFile {
    struct Entry {
        /// An absolute path, or the address of a stream.
        QString location;
        bool isStream = false;
        /// From the line "#EXTINF:<seconds>,<title>" before it; empty when there is none.
        QString title;
    };

    /// Null for a file that cannot be read, which is logged. Files that the playlist names outside the folder, and
    /// those that are not there, are left out: each track of the application is one of the folder's.
    static std::shared_ptr<const PlaylistFile> read(const QString& path, const QString& folder);
    static bool isPlaylist(const QString& fileName);

    QList<Entry> entries;
};

} // namespace kestrune
