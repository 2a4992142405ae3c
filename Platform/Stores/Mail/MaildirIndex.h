#pragma once

#include "Platform/Stores/MailItems.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace kestrune {

/// The messages of one Maildir. It is listed again only after its "cur" or "new" folder has changed, and then only the
/// files it has not seen before are looked at. Headers, once read, stay with a message under its unique name while it
/// is in the Maildir. Used by one thread at a time.
class MaildirIndex {
public:
    /// Brings the index up to date with the folder. A file that cannot be read is logged, once, and left out.
    void update(const QString& folder, const QString& mailboxIdentifier);

    /// In the order of their unique names.
    QList<MailMessage> messages() const;
    std::optional<MailMessage> message(const QString& identifier) const;

    /// Null when none have been read.
    std::shared_ptr<const MailHeaders> headers(const QString& identifier) const;
    void setHeaders(const QString& identifier, std::shared_ptr<const MailHeaders> headers);

private:
    struct Entry {
        MailMessage message;
        std::shared_ptr<const MailHeaders> headers;
    };

    void addFilesOf(const QString& folder, bool isNew, const QString& mailboxIdentifier, QList<Entry>& entries);

    qint64 m_curChangeTime = -1;
    qint64 m_newChangeTime = -1;
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_positions;
    QSet<QString> m_reportedPaths;
};

} // namespace kestrune
