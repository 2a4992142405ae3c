#pragma once

#include "Platform/System/Pasteboard.h"

// Finds the web addresses in what a browser or a file manager has dropped. Each is a dictionary with "url" and "title".

namespace kestrune {

Array KTGetSpecifiedURLsAction_urlsAndTitlesFromPasteboard(const QMimeData& pasteboard);
/// The leaves, depth first.
Array KTGetSpecifiedURLsAction_urlsAndTitlesFromArrayOfBookmarkDictionaries(const Value& bookmarks);
/// The address in a ".webloc" file, which is a property list with the key "URL". Empty for any other file.
QString KTGetSpecifiedURLsAction_urlFromWeblocFile(const QUrl& file);

} // namespace kestrune
