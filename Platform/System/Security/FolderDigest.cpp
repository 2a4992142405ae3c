/*
 * Walks a folder with all its subfolders and maps the relative path of each file to its SHA-256 in
 * hex, giving no digest at all when something cannot be read.
 */
#include "Platform/System/Security/FolderDigest.h"

#include <QCryptographicHash>
#include <QFile>

#include <filesystem>
#include <fstream>

namespace kestrune {

namespace {

// Paths stay bytes throughout, so that a name that is not valid text cannot hide a file.
namespace fs = std::filesystem;

std::optional<QByteArray> hashOfFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::array<char, 16384> buffer {};
    while (file.read(buffer.data(), buffer.size()) || file.gcount() > 0)
        hash.addData(QByteArrayView(buffer.data(), file.gcount()));
    // The loop also stops on a read error or a file that did not open; only the end-of-file mark
    // shows that the hash covers everything.
    return file.eof() ? std::optional(hash.result().toHex()) : std::nullopt;
}

} // namespace

std::optional<FolderDigest> FolderDigest::of(const QString& folder)
try {
    const fs::path root = QFile::encodeName(folder).toStdString();
    FolderDigest digest;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        // This status does not follow links, so a link counts as special even when it leads to a
        // regular file.
        const fs::file_status status = entry.symlink_status();
        digest.hasSpecialFiles |= !fs::is_regular_file(status) && !fs::is_directory(status);
        if (!entry.is_regular_file())
            continue;
        const auto hash = hashOfFile(entry.path());
        if (!hash)
            return std::nullopt;
        digest.hashes.insert(entry.path().lexically_relative(root).c_str(), *hash);
    }
    return digest;
} catch (const fs::filesystem_error&) {
    return std::nullopt;
}

} // namespace kestrune
