#pragma once

#include <QStringList>

#include <functional>

/// The files in a folder of the user's that a store application stands on, found by their names so that listing them
/// opens none. Safe on any thread.
namespace kestrune::StoreFolder {

/// The regular files below the folder, at any depth, whose names the test accepts, in the order of their paths with
/// "2" before "10". Hidden items are left out, a link to a folder is not followed, since it may lead in a circle, and a
/// file that cannot be read is logged, once, and left out. A missing folder holds none.
QStringList files(const QString& folder, const std::function<bool(const QString& fileName)>& accepts);
/// The same for the files directly in the folder.
QStringList filesIn(const QString& folder, const std::function<bool(const QString& fileName)>& accepts);
/// The folders below the folder, at any depth, in the same order and with the same exceptions.
QStringList folders(const QString& folder);

/// Whether a file's name says that it holds media of the kind, as "audio/" or "image/".
bool holdsMedia(const QString& fileName, const QString& mimePrefix);
/// Whether the path, as a script gives it, is that of a regular file below the folder that `files` could list.
bool isListable(const QString& folder, const QString& path);
/// Whether the path is that of a folder below the folder that `folders` could list.
bool isListableFolder(const QString& folder, const QString& path);

} // namespace kestrune::StoreFolder
