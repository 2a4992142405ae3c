#pragma once

#include "Platform/System/Image.h"

/// The icons by which the desktop shows files. Safe on any thread.
///
/// A list of theme icons from here includes `GenericFolder`, `GenericDocument` or `GenericApplication`, for which
/// whoever draws it has a picture even on a desktop without an icon theme; so do the generic icons of music, pictures
/// and films.
namespace kestrune::Icons {

inline constexpr char GenericFolder[] = "folder";
inline constexpr char GenericDocument[] = "text-x-generic";
inline constexpr char GenericApplication[] = "application-x-executable";
inline constexpr char GenericAudio[] = "audio-x-generic";
inline constexpr char GenericImage[] = "image-x-generic";
inline constexpr char GenericMovie[] = "video-x-generic";

/// A bundle's or desktop entry's own icon, else that of the item's kind.
Image forFile(const QString& path);
/// For a file name extension, a type identifier, or a four-character code in single quotes.
Image forFileType(const QString& type);
/// Whether the file holds a picture, going by its name.
bool isPicture(const QString& path);

} // namespace kestrune::Icons
