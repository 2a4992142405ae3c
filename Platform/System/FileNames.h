#pragma once

#include <QByteArray>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <stop_token>

#include <sys/stat.h>

/// The one place where bytes become Kestrune's strings and back, for file names and for what programs print.
///
/// A name on disk is bytes, most often UTF-8 but not always: an old archive or a shared drive may hold Latin-1. Qt
/// turns such bytes into U+FFFD, which names no file. Here valid UTF-8 is decoded as usual, and each byte that is not
/// part of it becomes the lone surrogate U+DC80 + (byte − 0x80), which no valid text holds; encoding turns that
/// surrogate back into its byte. So `bytes(text(b)) == b` for all bytes b, and a name goes through strings, URLs,
/// archives and other programs unchanged. NUL stays U+0000.
///
/// A path with such a name must not be given to `QFile`, `QDir` or `QFileInfo`, which encode it lossily: use `bytes`
/// and the functions below. Safe on any thread.
namespace kestrune::FileNames {

/// UTF-8, each stray byte kept as its lone surrogate.
QString text(QByteArrayView bytes);
/// The inverse of `text`. A lone surrogate that no byte stands for, which no name holds, becomes "?".
QByteArray bytes(QStringView text);

/// A file URL whose path is the bytes of the path: what is not UTF-8 stays percent-encoded as the byte it is.
QUrl urlForPath(const QString& path);
/// The path of a file URL, by its bytes; empty for a URL that is not a file's.
QString pathOfUrl(const QUrl& url);
/// The absolute form of a path, relative to the working folder; "." and ".." are resolved by name, not by links.
QString absolutePath(const QString& path);

/// The status of what the path names: of a link itself, unless `followLinks`. Nothing when there is nothing there.
std::optional<struct stat> status(const QString& path, bool followLinks);
/// Opens the file at that path with the flags of open(2), adding close-on-exec. -1 and errno on failure.
int open(const QString& path, int flags);

/// An entry that a walk comes to: its path (below the folder it started at) and its type as readdir tells it.
struct Entry {
    /// The folder it lies in, open for reading.
    int folder = -1;
    QString path;
    QByteArray name;
    unsigned char type = 0;
};

/// Walks all that lies below the folders, depth first, in their order and in that of each folder's entries, as `find`
/// does without `-L`: a link is an entry of its own and never entered, so the walk stays inside each folder. A folder
/// that is given by a link is entered, as the folder given. A folder given twice, or inside another that is given, is
/// walked once, by the path it was given by. What cannot be read is passed over. `visit` answers whether to enter the
/// entry when it is a folder.
void walk(const QStringList& folders, const std::function<bool(const Entry&)>& visit, const std::stop_token& stop = {});

} // namespace kestrune::FileNames
