#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// Reads a ".strings" file: entries of the form `"key" = "text";` among C comments, in UTF-8 or in UTF-16 with a
/// byte-order mark, or else a property list. Of a damaged table, the entries before the damage are kept.
Dictionary decodeStringTable(const QByteArray& data);

} // namespace kestrune
