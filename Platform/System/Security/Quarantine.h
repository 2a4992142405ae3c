#pragma once

#include "Platform/Objects/Error.h"

/// The mark on an item that came from the internet: the extended attribute "user.kestrune.quarantine". Its text is
/// hexadecimal flags, optionally followed by a semicolon and whatever the downloader wants to say. Browsers, `curl
/// --xattr`, `wget` and file managers mark a download with the address it came from instead; an item with only that
/// mark is downloaded and not approved, and approving it adds the first mark.
///
/// An item without a mark has that of the nearest marked folder around it. On a file system without extended attributes
/// nothing is marked. Safe on any thread.
namespace kestrune::Quarantine {

inline constexpr char AttributeName[] = "user.kestrune.quarantine";
inline constexpr char OriginAttributeName[] = "user.xdg.origin.url";
inline constexpr char ReferrerAttributeName[] = "user.xdg.referrer.url";

enum Flag : quint32 { Downloaded = 0x1, UserApproved = 0x40 };

/// Whether the item has a mark without `UserApproved`. A mark that cannot be read or understood counts as one.
bool isQuarantined(const QString& path);

/// Whether a mark with `UserApproved` covers the item.
bool isApproved(const QString& path);

bool mark(const QString& path, quint32 flags = Downloaded, Error* error = nullptr);
/// Gives the item its own mark with `UserApproved`, keeping the flags of the mark that covers it, if any.
bool approve(const QString& path, Error* error = nullptr);

} // namespace kestrune::Quarantine
