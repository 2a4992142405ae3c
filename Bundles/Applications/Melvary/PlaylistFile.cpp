/*
 * Turns the text of a playlist into a list of entries. The bytes are decoded first, then each line
 * is trimmed and either skipped, remembered as a title, or resolved to a stream or a file in the
 * given folder. A title waits in a local variable until the next location line uses it up.
 */
#include "Bundles/Applications/Melvary/PlaylistFile.h"

#include "Bundles/Applications/Support/StoreFolder.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

namespace kestrune {

namespace {

/// ".m3u8" is UTF-8 by name, and most ".m3u" are too; the others are taken to be Latin-1.
QString decoded(const QByteArray& bytes, bool isUtf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // A lone byte 0xE9 before an ASCII letter is invalid UTF-8, for example, so the whole text is
    // decoded again and it becomes "é".
    if (!isUtf8 && decoder.hasError())
        text = QString::fromLatin1(bytes);
    return text.startsWith(QChar::ByteOrderMark) ? text.mid(1) : text;
}

std::optional<PlaylistFile::Entry> entryOf(const QString& line, const QString& playlistFolder, const QString& folder)
{
    const QUrl url(line);
    const QString scheme = url.scheme().toLower();
    // Any scheme but these two and "file" falls through and is tried as a path.
    if (scheme == u"http" || scheme == u"https")
        return PlaylistFile::Entry { url.toString(), true, {} };

    QString path = scheme == u"file" ? url.toLocalFile() : QDir(playlistFolder).absoluteFilePath(line);
    // A playlist written on another system may part its folders with backslashes, which here may be in a name.
    if (scheme != u"file" && line.contains(u'\\') && !QFileInfo::exists(path))
        path = QDir(playlistFolder).absoluteFilePath(QString(line).replace(u'\\', u'/'));
    if (!StoreFolder::isListable(folder, path))
        return std::nullopt;
    return PlaylistFile::Entry { QDir::cleanPath(path), false, {} };
}

} // namespace

bool PlaylistFile::isPlaylist(const QString& fileName)
{
    const QString extension = Files::extension(fileName).toLower();
    return extension == u"m3u" || extension == u"m3u8";
}

std::shared_ptr<const PlaylistFile> PlaylistFile::read(const QString& path, const QString& folder)
{
    Error error;
    const auto bytes = Files::read(path, &error);
    if (!bytes) {
        Log::message("Skipping the unreadable file %@: %@", path, error.failureReason());
        return nullptr;
    }

    auto playlist = std::make_shared<PlaylistFile>();
    QString title;
    const QString text = decoded(*bytes, Files::extension(path).toLower() == u"m3u8");
    for (QString line : text.split(u'\n')) {
        // Trimming also removes the carriage return that a CRLF file leaves after the split.
        line = line.trimmed();
        // Only the first comma separates: "#EXTINF:215,Rain, Live" gives "Rain, Live".
        if (line.startsWith(u"#EXTINF:"))
            title = line.section(u',', 1).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (auto entry = entryOf(line, Files::parent(path), folder)) {
            entry->title = title;
            playlist->entries.append(*entry);
        }
        // Cleared even when the entry was left out, or its title would pass to the next one.
        title.clear();
    }
    return playlist;
}

} // namespace kestrune
