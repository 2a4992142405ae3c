#include "Platform/System/StagedItem.h"

#include "Platform/System/FileDescriptor.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrune {
namespace {

/// A hidden name goes on with the number of its process. That says nothing on another computer or in another container,
/// which may share the folder, so each has a prefix of its own.
const QString& hiddenNamePrefix()
{
    static const QString& prefix = *[] {
        struct stat processes { };
        ::stat("/proc/self/ns/pid", &processes);
        const QByteArray place
            = QSysInfo::machineHostName().toUtf8() + ' ' + QByteArray::number(quint64(processes.st_ino));
        return new QString(
            ".kestrune-" + QCryptographicHash::hash(place, QCryptographicHash::Sha1).toHex().left(8) + '-');
    }();
    return prefix;
}

QString newHiddenName()
{
    return hiddenNamePrefix() + QString::number(::getpid()) + u'-'
        + QString::number(QRandomGenerator::system()->generate64(), 36);
}

/// Not an item that was set aside as ".old", which may be the only copy.
bool isAbandoned(const QString& path)
{
    static const QRegularExpression ending("-([1-9][0-9]{0,8})-[0-9a-z]+$");
    const QRegularExpressionMatch match = ending.match(path);
    struct stat status { };
    return match.hasMatch() && ::lstat(FileNames::bytes(path), &status) == 0 && status.st_uid == ::geteuid()
        && ::kill(match.captured(1).toInt(), 0) != 0 && errno == ESRCH;
}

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
    , m_path(Files::join(Files::parent(m_destination), newHiddenName()))
{
}

StagedItem::~StagedItem()
{
    Files::remove(m_path);
}

bool StagedItem::commit()
{
    if (!replace(FileNames::bytes(m_path), FileNames::bytes(m_destination)))
        return false;
    // The item is in place whether or not this succeeds.
    syncFolder(Files::parent(m_destination));
    return true;
}

void StagedItem::removeAbandonedItems() const
{
    const QDir folder(Files::parent(m_destination));
    const auto anyItem = QDir::AllEntries | QDir::Hidden | QDir::System;
    for (const QString& name : folder.entryList({ hiddenNamePrefix() + u'*' }, anyItem, QDir::Unsorted)) {
        if (const QString path = folder.filePath(name); isAbandoned(path))
            Files::remove(path);
    }
}

bool StagedItem::writeFile(const QString& path, const QByteArray& content, std::optional<unsigned> mode)
{
    const FileDescriptor file(
        ::open(FileNames::bytes(path), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode ? 0600 : 0666));
    return file && file.writeAll(content) && (!mode || ::fchmod(file.number(), *mode) == 0 || errno == EPERM)
        && ::fsync(file.number()) == 0;
}

bool StagedItem::syncFolder(const QString& path)
{
    const FileDescriptor folder(::open(FileNames::bytes(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder && (::fsync(folder.number()) == 0 || errno == EINVAL);
}

} // namespace kestrune
