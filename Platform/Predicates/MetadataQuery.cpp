#include "Platform/Predicates/MetadataQuery.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <unordered_set>

namespace kestrune {
namespace {

/// How many entries of a folder are looked at between two checks for a request to stop.
constexpr int entriesBetweenChecks = 1024;

struct IdentityHash {
    size_t operator()(const std::pair<quint64, quint64>& identity) const
    {
        return std::hash<quint64>()(identity.first * 0x9E37'79B9'7F4A'7C15 ^ identity.second);
    }
};

bool isQuote(QChar character)
{
    return character == u'\'' || character == u'"';
}

/// Closes the folder when it goes.
struct Listing {
    explicit Listing(int folder) : handle(fdopendir(folder))
    {
        if (!handle)
            close(folder);
    }
    ~Listing()
    {
        if (handle)
            closedir(handle);
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    DIR* handle;
};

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

QStringList MetadataQuery::filter(const QStringList& paths, std::stop_token stop) const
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

QStringList MetadataQuery::search(const QStringList& folders, std::stop_token stop) const
{
    std::unordered_set<std::pair<quint64, quint64>, IdentityHash> searched;
    QStringList found;
    QStringList pending(folders.rbegin(), folders.rend());
    while (!pending.isEmpty() && !stop.stop_requested()) {
        const QString folder = pending.takeLast();
        const int descriptor = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status { };
        if (descriptor < 0)
            continue;
        if (fstat(descriptor, &status) != 0 || !searched.emplace(status.st_dev, status.st_ino).second) {
            close(descriptor);
            continue;
        }

        const Listing listing(descriptor);
        QStringList subfolders;
        int count = 0;
        while (const dirent* entry = listing.handle ? readdir(listing.handle) : nullptr) {
            if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0)
                continue;
            if (++count % entriesBetweenChecks == 0 && stop.stop_requested())
                break;
            MetadataItem item(descriptor, folder, entry->d_name, entry->d_type);
            if (matches(item))
                found.append(item.path());
            if (item.isFolder())
                subfolders.append(item.path());
        }
        std::ranges::reverse_copy(subfolders, std::back_inserter(pending));
    }
    std::ranges::sort(found);
    return found;
}

} // namespace kestrune
