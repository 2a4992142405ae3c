#pragma once

#include "Platform/Objects/Error.h"

#include <map>

namespace kestrune {

/// A file, a link or a folder with everything in it, held in memory: the form in which a bundle is edited and saved.
///
/// What was read is written back as it was, with its modes and links. Used by one thread at a time.
class FileWrapper {
public:
    enum class Kind { RegularFile, Directory, SymbolicLink };
    using Children = std::map<QString, std::shared_ptr<FileWrapper>>;

    static std::shared_ptr<FileWrapper> regularFile(const QString& preferredFilename, QByteArray contents);
    static std::shared_ptr<FileWrapper> directory(const QString& preferredFilename = {});
    static std::shared_ptr<FileWrapper> symbolicLink(const QString& preferredFilename, QString destination);
    /// Reads all that is at the path. The path itself may be a link; links below it are kept as links.
    static std::shared_ptr<FileWrapper> read(const QString& path, Error* error = nullptr);

    Kind kind() const { return m_kind; }
    bool isRegularFile() const { return m_kind == Kind::RegularFile; }
    bool isDirectory() const { return m_kind == Kind::Directory; }

    /// The name it was read under, or is to have in its folder.
    const QString& preferredFilename() const { return m_preferredFilename; }
    void setPreferredFilename(QString name) { m_preferredFilename = std::move(name); }

    /// The permission bits; nothing for a new item, which gets the user's usual ones.
    std::optional<unsigned> mode() const { return m_mode; }
    void setMode(std::optional<unsigned> mode) { m_mode = mode; }

    const QByteArray& contents() const { return m_contents; }
    const QString& linkDestination() const { return m_linkDestination; }

    const Children& children() const { return m_children; }
    /// The item at a relative path such as "Contents/Info.plist", or null.
    std::shared_ptr<FileWrapper> child(const QString& relativePath) const;
    /// Stores the item under its preferred file name, in place of any other of that name.
    void setChild(std::shared_ptr<FileWrapper> child);
    void removeChild(const QString& name);

    /// Puts the item at the path in one step, in place of whatever is there: after a crash or a failure the path
    /// holds the old item or the new one, whole. A path that is a link is written through.
    bool write(const QString& path, Error* error = nullptr) const;

private:
    FileWrapper(Kind kind, QString preferredFilename);

    Kind m_kind;
    QString m_preferredFilename;
    std::optional<unsigned> m_mode;
    QByteArray m_contents;
    QString m_linkDestination;
    Children m_children;
};

} // namespace kestrune
