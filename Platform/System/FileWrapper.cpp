/*
 * Reads a file, link or folder from disk into a tree of wrappers, and writes such a tree back.
 * Reading goes down by readItem() and readFolder() calling each other, and one failure gives up
 * the whole tree. Writing builds the new item at a staged path with writeNew() and puts it in
 * place only when all of it is there. Folders hold their children by name, which is also how a
 * child is looked up.
 */
#include "Platform/System/FileWrapper.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Format.h"
#include "Platform/System/Files.h"
#include "Platform/System/StagedItem.h"

#include <QFile>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// Returns null in every case, so that a caller can report and give up in one expression.
std::shared_ptr<FileWrapper> unreadable(const fs::path& path, std::error_code code, Error* error)
{
    const QString name = QFile::decodeName(path.filename().c_str());
    reportError(error, Error::fromErrno(code.value(), formatString("The file “%@” could not be opened.", name)));
    return nullptr;
}

std::shared_ptr<FileWrapper> readItem(const fs::path& path, fs::file_status status, Error* error);

std::shared_ptr<FileWrapper> readFolder(const fs::path& path, const QString& name, Error* error)
{
    auto folder = FileWrapper::directory(name);
    std::error_code code;
    // A failed step also ends the loop, so `code` must be looked at afterwards to tell an error
    // from the end of the folder.
    for (fs::directory_iterator entry(path, code), end; !code && entry != end; entry.increment(code)) {
        const fs::file_status status = entry->symlink_status(code);
        if (code)
            break;
        // Sockets, pipes and devices have no content to keep.
        if (fs::is_other(status))
            continue;
        auto child = readItem(entry->path(), status, error);
        // The error was already reported where the child failed.
        if (!child)
            return nullptr;
        folder->setChild(std::move(child));
    }
    return code ? unreadable(path, code, error) : folder;
}

std::shared_ptr<FileWrapper> readItem(const fs::path& path, fs::file_status status, Error* error)
{
    const QString name = QFile::decodeName(path.filename().c_str());
    // Tested first, so a link below the top is stored by its destination and never followed.
    if (fs::is_symlink(status)) {
        std::error_code code;
        const fs::path destination = fs::read_symlink(path, code);
        return code ? unreadable(path, code, error)
                    : FileWrapper::symbolicLink(name, QFile::decodeName(destination.c_str()));
    }

    std::shared_ptr<FileWrapper> item;
    if (fs::is_directory(status))
        item = readFolder(path, name, error);
    else if (auto contents = Files::read(QFile::decodeName(path.c_str()), error))
        item = FileWrapper::regularFile(name, std::move(*contents));
    // Only the nine permission bits are kept: 04755 becomes 0755.
    if (item)
        item->setMode(static_cast<unsigned>(status.permissions() & fs::perms::all));
    return item;
}

/// Makes the item at a path where nothing is. False, with `errno` set, on failure.
bool writeNew(const FileWrapper& item, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (item.isRegularFile())
        return StagedItem::writeFile(path, item.contents(), item.mode());
    // Neither a file nor a folder leaves only a link. Its destination is written as stored, so a
    // relative one stays relative.
    if (!item.isDirectory())
        return ::symlink(QFile::encodeName(item.linkDestination()), name) == 0;

    // The owner's rights are added so that the children can be created: 0555 becomes 0755 here,
    // and the chmod at the end brings back 0555. A new item without a mode asks for 0777, less the
    // umask, and gets no chmod.
    const auto mode = item.mode();
    if (::mkdir(name, mode.value_or(ACCESSPERMS) | S_IRWXU) != 0)
        return false;
    for (const auto& [childName, child] : item.children()) {
        if (!writeNew(*child, Files::join(path, childName)))
            return false;
    }
    // The mode comes last, since it may forbid writing. A file system without modes refuses it.
    return StagedItem::syncFolder(path) && (!mode || ::chmod(name, *mode) == 0 || errno == EPERM);
}

} // namespace

FileWrapper::FileWrapper(Kind kind, QString preferredFilename)
    : m_kind(kind)
    , m_preferredFilename(std::move(preferredFilename))
{
}

std::shared_ptr<FileWrapper> FileWrapper::regularFile(const QString& preferredFilename, QByteArray contents)
{
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<FileWrapper> file(new FileWrapper(Kind::RegularFile, preferredFilename));
    file->m_contents = std::move(contents);
    return file;
}

std::shared_ptr<FileWrapper> FileWrapper::directory(const QString& preferredFilename)
{
    return std::shared_ptr<FileWrapper>(new FileWrapper(Kind::Directory, preferredFilename));
}

std::shared_ptr<FileWrapper> FileWrapper::symbolicLink(const QString& preferredFilename, QString destination)
{
    std::shared_ptr<FileWrapper> link(new FileWrapper(Kind::SymbolicLink, preferredFilename));
    link->m_linkDestination = std::move(destination);
    return link;
}

std::shared_ptr<FileWrapper> FileWrapper::read(const QString& path, Error* error)
{
    // readItem() takes the item's name from filename(), which would be empty if this path ended in
    // a slash.
    const fs::path item = QFile::encodeName(Files::join(Files::parent(path), Files::lastComponent(path))).toStdString();
    std::error_code code;
    // Follows links, unlike the symlink_status() used for children, so a link given as the path is
    // read as what it leads to but keeps its own name.
    const fs::file_status status = fs::status(item, code);
    return code ? unreadable(item, code, error) : readItem(item, status, error);
}

std::shared_ptr<FileWrapper> FileWrapper::child(const QString& relativePath) const
{
    // Takes one component at a time: "Contents/Info.plist" finds "Contents", which then looks for
    // "Info.plist". Files and links have no children, so a path that leads through one ends in
    // null.
    const auto found = m_children.find(relativePath.section(u'/', 0, 0));
    if (found == m_children.end())
        return nullptr;
    const QString rest = relativePath.section(u'/', 1);
    return rest.isEmpty() ? found->second : found->second->child(rest);
}

void FileWrapper::setChild(std::shared_ptr<FileWrapper> child)
{
    if (!requireParameter(isDirectory(), "isDirectory()")
        || !requireParameter(child && Files::isPlainName(child->preferredFilename()), "the child has a plain name"))
        return;
    // The entry is filed under the name of this moment. Renaming the child later does not move it,
    // and writing uses the name it is filed under.
    const QString name = child->preferredFilename();
    m_children[name] = std::move(child);
}

void FileWrapper::removeChild(const QString& name)
{
    m_children.erase(name);
}

bool FileWrapper::write(const QString& path, Error* error) const
{
    // Nothing at the path itself is replaced before commit(), which runs only if the whole tree
    // could be written.
    StagedItem staged(path);
    staged.removeAbandonedItems();
    if (writeNew(*this, staged.path()) && staged.commit())
        return true;
    // Saved at once, since building the message may change `errno`.
    const int number = errno;
    return fail(error, Error::fromErrno(number, formatString("“%@” could not be saved.", Files::lastComponent(path))));
}

} // namespace kestrune
