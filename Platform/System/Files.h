#pragma once

#include "Platform/Objects/Error.h"

/// Paths and whole files. Errors are in `PosixErrorDomain`. Safe on any thread.
namespace kestrune::Files {

/// Replaces a leading "~" or "~user" by that home folder.
QString expandTilde(const QString& path);
QString abbreviateWithTilde(const QString& path);
/// "b.txt" for "/a/b.txt" and for "/a/b.txt/".
QString lastComponent(const QString& path);
/// "txt" for "/a/b.c.txt"; empty for "/a/.b".
QString extension(const QString& path);
QString removingExtension(const QString& path);
/// "/a" for "/a/b".
QString parent(const QString& path);
QString join(const QString& folder, const QString& relativePath);
/// Whether the path is the folder or lies below it, going by whole components.
bool isInside(const QString& path, const QString& folder);
/// Whether outside text can serve as a file name: one component, and neither "." nor "..".
bool isPlainName(const QString& name);

/// Reads a regular file.
std::optional<QByteArray> read(const QString& path, Error* error = nullptr);
/// Replaces the file's content so that a crash or a full disk leaves the old content or the new, whole. An existing
/// file keeps its mode, and a link is written through. The folder must exist.
bool writeAtomically(const QString& path, const QByteArray& content, Error* error = nullptr);
/// The same for what only this user may read: the file is of mode 0600, whatever it was before.
bool writePrivately(const QString& path, const QByteArray& content, Error* error = nullptr);
/// Makes the folder and its missing parents. True when it is a folder afterwards.
bool createFolder(const QString& path, Error* error = nullptr);
/// Makes a folder of mode 0700 in one that others can write to. Anyone can take the name first, so a folder that is
/// already there will do only if it is this user's own, and no link.
bool createPrivateFolder(const QString& path);
/// Removes a file or a whole folder, never following a link. True when nothing is there afterwards.
bool remove(const QString& path, Error* error = nullptr);

} // namespace kestrune::Files
