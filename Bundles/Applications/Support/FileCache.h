#pragma once

#include "Platform/Stores/ParsedFiles.h"

#include <QHash>

#include <list>
#include <mutex>

namespace kestrune {

/// What a store application has read of its files, such as tags, kept from one request to the next until the file
/// changes. Each request finds its objects again by their specifiers, so without it a script that asks for two
/// properties of a thousand tracks would read each file twice. Safe on any thread, several at once.
///
/// `read` answers null for a file that cannot be read, and logs why; that answer is kept too, so the log has one line
/// for each version of a damaged file. The cache holds the latest `capacity` files.
template <class Content> class FileCache {
public:
    using Pointer = std::shared_ptr<const Content>;

    explicit FileCache(qsizetype capacity = 20'000) : m_capacity(capacity) { }
    Q_DISABLE_COPY_MOVE(FileCache)

    /// Null when there is no such file now, or `read` gave nothing.
    Pointer content(const QString& path, const std::function<Pointer(const QString& path)>& read)
    {
        const auto version = FileVersion::of(path);
        if (!version)
            return nullptr;
        {
            const std::lock_guard lock(m_mutex);
            if (const auto entry = m_entries.find(path); entry != m_entries.end() && entry->version == *version)
                return entry->content;
        }

        // Not under the lock, so that other files are read meanwhile. Two threads may read one file at once.
        Pointer content = read(path);
        const std::lock_guard lock(m_mutex);
        if (!m_entries.contains(path))
            m_order.push_back(path);
        m_entries.insert(path, { *version, content });
        while (m_entries.size() > m_capacity) {
            m_entries.remove(m_order.front());
            m_order.pop_front();
        }
        return content;
    }

private:
    struct Entry {
        FileVersion version;
        Pointer content;
    };

    const qsizetype m_capacity;
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
    // Oldest first.
    std::list<QString> m_order;
};

} // namespace kestrune
