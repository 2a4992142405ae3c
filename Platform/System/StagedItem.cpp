#include "Platform/System/StagedItem.h"

#include "Platform/System/FileDescriptor.h"
#include "Platform/System/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {
namespace {

QString followingLinks(const QString& path)
{
    const QFileInfo info(QDir::cleanPath(path));
    if (!info.isSymLink())
        return info.absoluteFilePath();
    return info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

/// For file systems that cannot exchange two names. The old item is never lost, though a crash can leave it aside.
bool replaceInTwoSteps(const QByteArray& staged, const QByteArray& destination)
{
    const QByteArray aside = staged + ".old";
    if (::rename(destination, aside) != 0)
        return false;
    if (::rename(staged, destination) == 0) {
        ::rename(aside, staged);
        return true;
    }
    const int failure = errno;
    ::rename(aside, destination);
    errno = failure;
    return false;
}

bool replace(const QByteArray& staged, const QByteArray& destination)
{
    if (::rename(staged, destination) == 0)
        return true;
    // A folder takes the place of a file, or of a folder that has content, only by an exchange.
    if (errno != ENOTEMPTY && errno != EEXIST && errno != ENOTDIR)
        return false;
    if (::renameat2(AT_FDCWD, staged, AT_FDCWD, destination, RENAME_EXCHANGE) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS) && replaceInTwoSteps(staged, destination);
}

} // namespace

StagedItem::StagedItem(const QString& destination)
    : m_destination(followingLinks(destination))
    , m_path(Files::join(
          Files::parent(m_destination), ".kestrune-" + QString::number(QRandomGenerator::system()->generate64(), 36)))
{
}

StagedItem::~StagedItem()
{
    Files::remove(m_path);
}

bool StagedItem::commit()
{
    if (!replace(QFile::encodeName(m_path), QFile::encodeName(m_destination)))
        return false;
    // The item is in place whether or not this succeeds.
    syncFolder(Files::parent(m_destination));
    return true;
}

bool StagedItem::writeFile(const QString& path, const QByteArray& content, std::optional<unsigned> mode)
{
    const FileDescriptor file(
        ::open(QFile::encodeName(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666));
    return file && file.writeAll(content) && (!mode || ::fchmod(file.number(), *mode) == 0 || errno == EPERM)
        && ::fsync(file.number()) == 0;
}

bool StagedItem::syncFolder(const QString& path)
{
    const FileDescriptor folder(::open(QFile::encodeName(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && (::fsync(folder.number()) == 0 || errno == EINVAL);
}

} // namespace kestrune
