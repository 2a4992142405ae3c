#pragma once

#include "Platform/Objects/Error.h"

/// The mark on an item that came from the internet: the extended attribute "user.kestrune.quarantine". Its text is
/// hexadecimal flags, optionally followed by a semicolon and whatever the downloader wants to say.
///
/// An item without a mark has that of the nearest marked folder around it. On a file system without extended attributes
/// nothing is marked. Safe on any thread.
namespace kestrune::Quarantine {

inline constexpr char AttributeName[] = "user.kestrune.quarantine";

enum Flag : quint32 { Downloaded = 0x1, UserApproved = 0x40 };

/// Whether the item has a mark without `UserApproved`. A mark that cannot be read or understood counts as one.
bool isQuarantined(const QString& path);

bool mark(const QString& path, quint32 flags = Downloaded, Error* error = nullptr);
/// Adds `UserApproved` to the mark, for this item alone. An item that no mark covers stays as it is.
bool approve(const QString& path, Error* error = nullptr);

} // namespace kestrune::Quarantine
