#include "Platform/Predicates/MetadataQuery.h"

#include "Platform/System/FileNames.h"

#include <algorithm>

namespace kestrune {
namespace {

bool isQuote(QChar character)
{
    return character == u'\'' || character == u'"';
}

} // namespace

std::optional<MetadataQuery> MetadataQuery::withText(const QString& text, Error* error)
{
    auto condition = MetadataCondition::parse(text, error);
    return condition ? std::optional(MetadataQuery(std::move(*condition))) : std::nullopt;
}

QString MetadataQuery::escapedText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar character : text) {
        if (character == u'\\' || character == u'*' || character == u'?' || isQuote(character))
            escaped += u'\\';
        escaped += character;
    }
    return escaped;
}

QString MetadataQuery::escapedPattern(const QString& pattern)
{
    QString escaped;
    escaped.reserve(pattern.size());
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        // A pair of a backslash and a character is already an escape. A lone one at the end would take the quote.
        if (pattern[index] == u'\\' && index + 1 < pattern.size())
            escaped += pattern[index++];
        else if (pattern[index] == u'\\' || isQuote(pattern[index]))
            escaped += u'\\';
        escaped += pattern[index];
    }
    return escaped;
}

bool MetadataQuery::matches(MetadataItem& item) const
{
    // A test of what could not be read may have gone either way.
    return m_condition.evaluate(item) && !item.isUnreadable();
}

bool MetadataQuery::matches(const QString& path) const
{
    MetadataItem item(path);
    return item.exists() && matches(item);
}

QStringList MetadataQuery::filter(const QStringList& paths, const std::stop_token& stop) const
{
    QStringList found;
    for (const QString& path : paths) {
        if (stop.stop_requested())
            break;
        if (matches(path))
            found.append(path);
    }
    return found;
}

QStringList MetadataQuery::search(const QStringList& folders, const std::stop_token& stop) const
{
    // In the order of the names' bytes, as other programs sort paths.
    QList<std::pair<QByteArray, QString>> found;
    FileNames::walk(
        folders,
        [&](const FileNames::Entry& entry) {
            MetadataItem item(entry.folder, entry.path, entry.name, entry.type);
            if (matches(item))
                found.append({ FileNames::bytes(entry.path), entry.path });
            return true;
        },
        stop);
    std::ranges::sort(found, {}, &std::pair<QByteArray, QString>::first);
    QStringList paths;
    paths.reserve(found.size());
    for (auto& [bytes, path] : found)
        paths.append(std::move(path));
    return paths;
}

} // namespace kestrune
