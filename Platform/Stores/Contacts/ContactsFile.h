#pragma once

#include "Platform/Stores/ContactRecords.h"

namespace kestrune {

/// The people and groups of one vCard file.
struct ContactsFile {
    /// Null for a damaged file.
    static std::unique_ptr<ContactsFile> parse(const QString& path, const QByteArray& text);

    QStringList identifiers() const;

    QString path;
    QList<Person> people;
    QList<ContactGroup> groups;
    /// The identifiers of the people in each category.
    QMap<QString, QStringList> categories;
};

} // namespace kestrune
