#pragma once

#include <QMap>
#include <QString>

#include <optional>

namespace kestrune {

/// The SHA-256 hashes of everything in a folder. Safe on any thread.
struct FolderDigest {
    /// Lower-case hexadecimal, by the file's path below the folder. A link to a file counts as that file.
    QMap<QByteArray, QByteArray> hashes;
    /// Whether the folder holds links, pipes or devices, whose content can change while the folder stays the same.
    bool hasSpecialFiles = false;

    /// Nothing when any part of the folder cannot be read.
    static std::optional<FolderDigest> of(const QString& folder);
};

} // namespace kestrune
