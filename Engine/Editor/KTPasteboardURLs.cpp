/*
 * Collects web addresses from a pasteboard by trying three forms in turn: a pair of lists with
 * addresses and titles, a tree of bookmark dictionaries, and a plain list of URLs. The first two
 * bring titles along, the last does not. Entries from each form pass through `addEntry`, so an
 * empty address never reaches the result.
 */
#include "Engine/Editor/KTPasteboardURLs.h"

#include "Platform/Objects/PropertyList.h"
#include "Platform/System/Files.h"

namespace kestrune {

namespace {

constexpr char BookmarksPboardType[] = "BookmarkDictionaryListPboardType";

/// Adds nothing without an address.
void addEntry(Array& entries, const Value& url, const Value& title = {})
{
    if (!url.toString().isEmpty())
        entries.append(Dictionary { { "url", url }, { "title", title.toString() } });
}

std::optional<Array> titledURLs(const QMimeData& pasteboard)
{
    // Two parallel lists are expected, addresses first and titles second. Any other shape gives no
    // value, which lets the caller try the next form.
    const Array lists = Pasteboard::propertyList(pasteboard, PasteboardType::URLsWithTitles).toArray();
    if (lists.size() != 2 || !lists[0].isArray() || !lists[1].isArray())
        return std::nullopt;

    const Array urls = lists[0].toArray();
    const Array titles = lists[1].toArray();
    Array entries;
    // Stops at the shorter list: three addresses with two titles give two entries.
    for (qsizetype index = 0; index < std::min(urls.size(), titles.size()); ++index)
        addEntry(entries, urls[index], titles[index]);
    return entries;
}

} // namespace

Array KTGetSpecifiedURLsAction_urlsAndTitlesFromPasteboard(const QMimeData& pasteboard)
{
    // A well-formed pair ends the search even if it yields no entries, unlike the bookmarks below,
    // which must yield at least one.
    if (const auto entries = titledURLs(pasteboard))
        return *entries;

    Array entries = KTGetSpecifiedURLsAction_urlsAndTitlesFromArrayOfBookmarkDictionaries(
        Pasteboard::propertyList(pasteboard, BookmarksPboardType));
    if (!entries.isEmpty())
        return entries;

    // One list can hold both files and addresses. A file counts only for the address in it.
    for (const QString& text : Pasteboard::propertyList(pasteboard, PasteboardType::URL).toStringList()) {
        const QUrl url(text);
        // A local file that is no ".webloc" gives an empty address here, and `addEntry` then
        // leaves it out.
        addEntry(entries, url.isLocalFile() ? KTGetSpecifiedURLsAction_urlFromWeblocFile(url) : text);
    }
    return entries;
}

Array KTGetSpecifiedURLsAction_urlsAndTitlesFromArrayOfBookmarkDictionaries(const Value& bookmarks)
{
    Array entries;
    for (const Value& bookmark : bookmarks.toArray()) {
        // Folders are flattened in place: leaf A, a list of B and C, then leaf D give A, B, C, D.
        // A bookmark of any other type is skipped.
        const QString type = bookmark["WebBookmarkType"].toString();
        if (type == u"WebBookmarkTypeLeaf")
            addEntry(entries, bookmark["URLString"], bookmark["URIDictionary"]["title"]);
        else if (type == u"WebBookmarkTypeList")
            entries.appendAll(
                KTGetSpecifiedURLsAction_urlsAndTitlesFromArrayOfBookmarkDictionaries(bookmark["Children"]));
    }
    return entries;
}

QString KTGetSpecifiedURLsAction_urlFromWeblocFile(const QUrl& file)
{
    const QString path = Files::expandTilde(file.toLocalFile());
    // The suffix alone decides whether the file is opened at all.
    return path.endsWith(u".webloc") ? PropertyList::readFile(path)["URL"].toString() : QString();
}

} // namespace kestrune
