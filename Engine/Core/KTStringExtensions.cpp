/*
 * Makes identifiers, compares versions, puts texts into and out of variable form, and reads typed
 * text as URLs or paths. The variable functions agree on one pair of delimiters, and the feed
 * functions on one prefix. The guesses return nothing when no reading fits, so callers have to
 * test the result.
 */
#include "Engine/Core/KTStringExtensions.h"

#include "Engine/Core/KTCollectionExtensions.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"

#include <QFileInfo>
#include <QUuid>

#include <compare>

namespace kestrune {
namespace {

constexpr QLatin1String tokenBeginning("$(");
constexpr QLatin1String tokenEnd(")");
constexpr QLatin1String feedsPrefix("feeds:");

std::optional<QUrl> parseURL(const QString& text, QUrl::ParsingMode mode)
{
    const QUrl url(text, mode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

} // namespace

QString createUUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

int kt_compareToVersion(const QString& version, const QString& other)
{
    if (!version.contains(u'.') || !other.contains(u'.'))
        return 0;
    const auto majorAndMinor = [](const QString& text) {
        // Compared as numbers, not as text: "2.10" against "2.9" compares 10 with 9 and gives 1.
        // Later components are not read, so "2.9.1" and "2.9.5" are equal.
        return std::pair(Value(text.section(u'.', 0, 0)).toInteger(), Value(text.section(u'.', 1, 1)).toInteger());
    };
    const auto order = majorAndMinor(version) <=> majorAndMinor(other);
    return int(std::is_gt(order)) - int(std::is_lt(order));
}

const QStringList& kt_addressBookPersonNameExtensionsThatDoNotNeedCommas()
{
    static const QStringList suffixes { "jr.", "sr.", "iii", "jr", "sr", "ii", "iv", "v", "vi", "vii", "viii", "ix" };
    return suffixes;
}

bool hasVariableForm(const QString& text)
{
    return text.startsWith(tokenBeginning) && text.endsWith(tokenEnd);
}

QString addVariableForm(const QString& text)
{
    // A text already in variable form stays as it is, so adding the form twice does no more than
    // adding it once.
    return hasVariableForm(text) ? text : tokenBeginning + text + tokenEnd;
}

QString removeVariableForm(const QString& text)
{
    // The shortest text that passes the test is "$()", three characters long, so both cuts fit and
    // leave an empty text.
    return hasVariableForm(text) ? text.sliced(tokenBeginning.size()).chopped(tokenEnd.size()) : text;
}

QStringList variableTokensIn(const Value& text)
{
    return tokensBetweenBeginningDelimiter(text, tokenBeginning, tokenEnd);
}

QStringList splitURLs(const QString& text)
{
    if (!text.startsWith(feedsPrefix))
        return { text };

    QStringList urls;
    for (QString part : text.sliced(feedsPrefix.size()).split(u'&')) {
        part.remove(0, std::ranges::find_if_not(part, [](QChar c) { return c.isSpace(); }) - part.begin());
        if (part.isEmpty())
            break;
        if (!part.startsWith("uuid:"))
            urls.append("feed://" + part);
    }
    return urls;
}

std::optional<QUrl> bestGuessAtURL(const QString& text)
{
    // By the bytes of the name, which may not be UTF-8.
    if (const QString path = FileNames::absolutePath(Files::expandTilde(text)); FileNames::status(path, true))
        return FileNames::urlForPath(path);
    // The strict reading comes first so that a well-formed URL is not altered. A "feeds:" text
    // ends here even if it is not valid, and does not get the tolerant reading.
    if (auto url = parseURL(text, QUrl::StrictMode); url || text.startsWith(feedsPrefix))
        return url;
    return parseURL(text, QUrl::TolerantMode);
}

std::optional<QString> bestGuessAtPath(const QString& text)
{
    if (!text.startsWith("file://"))
        return Files::expandTilde(text);
    const auto url = parseURL(text, QUrl::TolerantMode);
    // The same path on another machine is not this file, and no path holds a null character.
    const bool isHere = url && (url->host().isEmpty() || url->host() == "localhost");
    const QString path = isHere ? FileNames::pathOfUrl(*url) : QString();
    if (!isHere || path.contains(QChar()))
        return std::nullopt;
    // Drops one trailing slash, so "/tmp/a/" becomes "/tmp/a", but the root "/" keeps its only
    // character.
    return path.size() > 1 && path.endsWith(u'/') ? path.chopped(1) : path;
}

bool isFeedURL(const QUrl& url)
{
    return url.scheme() == "feed" || url.scheme() == "feeds";
}

} // namespace kestrune
