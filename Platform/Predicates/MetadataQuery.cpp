#include "Platform/Predicates/MetadataQuery.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ranges>
#include <unordered_set>

namespace kestrune {
namespace {

/// How many entries of a folder are looked at between two checks for a request to stop.
constexpr int entriesBetweenChecks = 1024;

/// A folder's device and inode, which stay the same by whatever path it is reached.
using Identity = std::pair<quint64, quint64>;

struct IdentityHash {
    size_t operator()(const Identity& identity) const
    {
        return std::hash<quint64>()(identity.first * 0x9E37'79B9'7F4A'7C15 ^ identity.second);
    }
};

using Identities = std::unordered_set<Identity, IdentityHash>;

std::optional<Identity> identityOf(const QString& folder)
{
    struct stat status { };
    if (stat(QFile::encodeName(folder).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return Identity(status.st_dev, status.st_ino);
}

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
    // A folder that was given is searched under the path it was given by, and not again where another of them holds
    // it or a link leads to it, so that nothing is found twice.
    Identities given;
    for (const QString& folder : folders) {
        if (const auto identity = identityOf(folder))
            given.insert(*identity);
    }
    Identities searched;
    QStringList found;
    QList<std::pair<QString, bool>> pending;
    for (const QString& folder : folders | std::views::reverse)
        pending.append({ folder, true });
    while (!pending.isEmpty() && !stop.stop_requested()) {
        const auto [folder, isGiven] = pending.takeLast();
        const int descriptor = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat status { };
        if (descriptor < 0)
            continue;
        if (fstat(descriptor, &status) != 0 || (!isGiven && given.contains({ status.st_dev, status.st_ino }))
            || !searched.emplace(status.st_dev, status.st_ino).second) {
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
        for (const QString& subfolder : subfolders | std::views::reverse)
            pending.append({ subfolder, false });
    }
    std::ranges::sort(found);
    return found;
}

} // namespace kestrune
