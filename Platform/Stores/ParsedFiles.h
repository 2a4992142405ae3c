#pragma once

#include "Platform/Objects/Error.h"

#include <QHash>
#include <QSet>

namespace kestrune {

/// Tells one state of a file from another. The user's time zone is part of it, because dates are read in that zone.
struct FileVersion {
    /// Nothing when there is no such file.
    static std::optional<FileVersion> of(const QString& path);
    bool operator==(const FileVersion&) const = default;

    quint64 inode = 0;
    qint64 size = 0;
    qint64 changeTimeInNanoseconds = 0;
    QByteArray timeZone;
};

/// The paths of the folders in a folder, and of the files with an extension, in the order of their names.
QStringList foldersIn(const QString& folder);
QStringList filesIn(const QString& folder, const QString& extension);

/// Hands the file's text, without a byte order mark, to the function. A failure of either is logged.
void parseStoreFile(const QString& path, const std::function<bool(const QByteArray&)>& parse);

/// What a store's files hold. A file is parsed when it is first asked for, and again only after it has changed, so a
/// damaged one is logged once. Used by one thread at a time.
///
/// `Content` has `static std::unique_ptr<Content> parse(path, text)`, which answers null for a damaged file, and
/// `QStringList identifiers() const`.
template <class Content> class ParsedFiles {
public:
    using Pointer = std::shared_ptr<const Content>;

    explicit ParsedFiles(QString extension) : m_extension(std::move(extension)) { }

    /// The readable files of those folders.
    QList<Pointer> in(const QStringList& folders)
    {
        QList<Pointer> contents;
        for (const QString& folder : folders) {
            for (const QString& path : filesIn(folder, m_extension)) {
                if (Pointer content = at(path))
                    contents.append(std::move(content));
            }
        }
        return contents;
    }

    /// The file as it is now, parsed again if it has changed; null when it is gone or damaged.
    Pointer file(const QString& path) { return at(path); }

    /// Counts the parsings and the files that went: while it stays the same, each file that was asked for holds what
    /// it held.
    quint64 generation() const { return m_generation; }

    /// The file, in a folder below the root, that has the item; or null. Looking up a long list of items stays
    /// linear, because the folders are searched only for an item that is not where it was last seen.
    Pointer holding(const QString& identifier, const QString& root)
    {
        if (Pointer content = whereLastSeen(identifier, root))
            return content;
        for (const Pointer& content : in(foldersIn(root))) {
            if (content->identifiers().contains(identifier))
                return content;
        }
        return nullptr;
    }

private:
    struct Entry {
        FileVersion version;
        Pointer content;
        QSet<QString> identifiers;
    };

    Pointer whereLastSeen(const QString& identifier, const QString& root)
    {
        const QString path = m_pathsByIdentifier.value(identifier);
        const Pointer content = path.startsWith(root + '/') ? at(path) : nullptr;
        return content && m_entries[path].identifiers.contains(identifier) ? content : nullptr;
    }

    Pointer at(const QString& path)
    {
        const auto version = FileVersion::of(path);
        if (!version) {
            m_generation += m_entries.remove(path) ? 1 : 0;
            return nullptr;
        }
        Entry& entry = m_entries[path];
        if (entry.version != *version) {
            ++m_generation;
            entry = { *version };
            parseStoreFile(
                path, [&](const QByteArray& text) { return (entry.content = Content::parse(path, text)) != nullptr; });
            for (const QString& identifier : entry.content ? entry.content->identifiers() : QStringList()) {
                entry.identifiers.insert(identifier);
                m_pathsByIdentifier.insert(identifier, path);
            }
        }
        return entry.content;
    }

    const QString m_extension;
    QHash<QString, Entry> m_entries;
    QHash<QString, QString> m_pathsByIdentifier;
    quint64 m_generation = 0;
};

} // namespace kestrune
