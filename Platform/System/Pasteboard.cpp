/*
 * Translates between pasteboard types and the MIME formats of a `QMimeData`, in both directions.
 * File names and URLs are two views of the same uri-list, and a browser's titled links stand in
 * for URLs when that list has none that is valid. Types without a format of their own travel as
 * plain bytes, which the callers read as data, text or a binary property list.
 */
#include "Platform/System/Pasteboard.h"

#include "Platform/Objects/PropertyList.h"
#include "Platform/System/FileNames.h"

#include <QDir>
#include <QStringDecoder>

namespace kestrune::Pasteboard {

namespace {

constexpr char UriList[] = "text/uri-list";
/// Browsers' links: a URL and its title on a line each, in UTF-16.
constexpr char TitledLinks[] = "text/x-moz-url";

struct Links {
    QStringList urls;
    QStringList titles;
};

Links titledLinks(const QMimeData& pasteboard)
{
    const QByteArray bytes = pasteboard.data(TitledLinks);
    // Qt hands on UTF-8 when it has converted the data itself.
    const bool isWide = bytes.contains('\0');
    // A zero byte tells the encodings apart: the "h" of "http" is the bytes 68 and 00 in UTF-16,
    // but 68 alone in UTF-8.
    const QString text = QStringDecoder(isWide ? QStringDecoder::Utf16 : QStringDecoder::Utf8)(bytes);
    const QStringList lines = QString(text).remove(QChar(0)).split(u'\n');
    Links links;
    // Lines are taken in pairs. A pair with a blank URL is dropped together with its title, and a
    // missing last title becomes an empty one, so both lists stay equally long: the lines "a",
    // "A", "b" give the URLs "a", "b" and the titles "A", "".
    for (qsizetype index = 0; index < lines.size(); index += 2) {
        if (const QString url = lines[index].trimmed(); !url.isEmpty()) {
            links.urls.append(url);
            links.titles.append(lines.value(index + 1).trimmed());
        }
    }
    return links;
}

QStringList urlTexts(const QMimeData& pasteboard)
{
    QStringList texts;
    for (const QUrl& url : pasteboard.urls()) {
        if (url.isValid())
            texts.append(url.toString(QUrl::FullyEncoded));
    }
    return texts.isEmpty() ? titledLinks(pasteboard).urls : texts;
}

QStringList filePaths(const QMimeData& pasteboard)
{
    QStringList paths;
    for (QUrl url : pasteboard.urls()) {
        if (url.host() == "localhost" || url.host().compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0)
            url.setHost({});
        if (url.isLocalFile() && url.host().isEmpty() && !url.path().isEmpty())
            paths.append(QDir::cleanPath(FileNames::pathOfUrl(url)));
    }
    return paths;
}

void setURLs(QMimeData& pasteboard, const QStringList& texts, QUrl (*convert)(const QString&))
{
    QList<QUrl> urls;
    for (const QString& text : texts)
        urls.append(convert(text));
    pasteboard.setUrls(urls);
}

void setTitledLinks(QMimeData& pasteboard, const Links& links)
{
    QStringList lines;
    // A line break inside a title would shift every pair after it, so `simplified` turns it into a
    // blank: "My\nPage" is written as "My Page". A URL without a title still gets its empty second
    // line.
    for (qsizetype index = 0; index < links.urls.size(); ++index)
        lines << links.urls[index] << links.titles.value(index).simplified();
    pasteboard.setData(TitledLinks, QStringEncoder(QStringEncoder::Utf16)(lines.join(u'\n')));
}

} // namespace

QString mimeTypeFor(const QString& type)
{
    if (type == PasteboardType::String)
        return "text/plain";
    if (type == PasteboardType::Filenames || type == PasteboardType::URL)
        return UriList;
    if (type == PasteboardType::URLsWithTitles)
        return TitledLinks;
    // Percent-encoding keeps blanks and slashes out of the MIME type: "my type/1" becomes
    // "application/x-kestrune.my%20type%2F1".
    return "application/x-kestrune." + QString::fromLatin1(QUrl::toPercentEncoding(type));
}

bool offers(const QMimeData& pasteboard, const QString& type)
{
    // Judged by what can be read, not by the format alone: a uri-list with nothing but web
    // addresses offers URLs but no file names.
    if (type == PasteboardType::Filenames)
        return !filePaths(pasteboard).isEmpty();
    if (type == PasteboardType::URL)
        return !urlTexts(pasteboard).isEmpty();
    return pasteboard.hasFormat(mimeTypeFor(type));
}

QString availableType(const QMimeData& pasteboard, const QStringList& types)
{
    const auto found = std::ranges::find_if(types, [&](const QString& type) { return offers(pasteboard, type); });
    return found == types.end() ? QString() : *found;
}

QByteArray data(const QMimeData& pasteboard, const QString& type)
{
    return pasteboard.data(mimeTypeFor(type));
}

QString string(const QMimeData& pasteboard, const QString& type)
{
    return type == PasteboardType::String ? pasteboard.text() : QString::fromUtf8(data(pasteboard, type));
}

Value propertyList(const QMimeData& pasteboard, const QString& type)
{
    if (!offers(pasteboard, type))
        return {};
    if (type == PasteboardType::String)
        return pasteboard.text();
    if (type == PasteboardType::Filenames)
        return Array(filePaths(pasteboard));
    if (type == PasteboardType::URL)
        return Array(urlTexts(pasteboard));
    if (type == PasteboardType::URLsWithTitles) {
        const Links links = titledLinks(pasteboard);
        return Array { Array(links.urls), Array(links.titles) };
    }
    return PropertyList::decode(data(pasteboard, type));
}

void setData(QMimeData& pasteboard, const QString& type, const QByteArray& data)
{
    pasteboard.setData(mimeTypeFor(type), data);
}

void setString(QMimeData& pasteboard, const QString& type, const QString& text)
{
    if (type == PasteboardType::String)
        pasteboard.setText(text);
    else
        setData(pasteboard, type, text.toUtf8());
}

bool setPropertyList(QMimeData& pasteboard, const QString& type, const Value& value)
{
    // Encoded for all types, although only the last branch writes these bytes: this is the check
    // that refuses a value before the pasteboard is touched.
    const std::optional<QByteArray> encoded = PropertyList::encode(value, PropertyList::Format::Binary);
    if (!encoded)
        return false;
    if (type == PasteboardType::String)
        pasteboard.setText(value.toString());
    else if (type == PasteboardType::Filenames)
        setURLs(pasteboard, value.toStringList(), FileNames::urlForPath);
    else if (type == PasteboardType::URL)
        setURLs(pasteboard, value.toStringList(), [](const QString& text) { return QUrl(text); });
    else if (type == PasteboardType::URLsWithTitles)
        setTitledLinks(pasteboard, { value.toArray()[0].toStringList(), value.toArray()[1].toStringList() });
    else
        setData(pasteboard, type, *encoded);
    return true;
}

} // namespace kestrune::Pasteboard
