#include "Platform/System/Security/Quarantine.h"

#include "Platform/System/Files.h"

#include <QFileInfo>

#include <linux/limits.h>
#include <sys/xattr.h>

namespace kestrune::Quarantine {

namespace {

struct Mark {
    /// Zero for flags that cannot be understood.
    quint32 flags = 0;
    /// From the semicolon on.
    QByteArray remarks;
};

Error unreadable(int number, const QString& path)
{
    return Error::fromErrno(number, "The quarantine mark of " + path + " cannot be read.");
}

/// The names of the item's extended attributes. Most items have none, which one call tells.
std::optional<QByteArrayList> attributeNames(const QByteArray& file, const QString& path, Error* error)
{
    for (;;) {
        const ssize_t size = listxattr(file.constData(), nullptr, 0);
        QByteArray names(qMax<ssize_t>(size, 0), Qt::Uninitialized);
        const ssize_t listed = size > 0 ? listxattr(file.constData(), names.data(), names.size()) : size;
        if (listed >= 0) {
            names.truncate(listed);
            return names.split('\0');
        }
        // Another program may add one between the two calls.
        if (const int number = errno; number != ERANGE) {
            if (number != ENOTSUP)
                reportError(error, unreadable(number, path));
            return std::nullopt;
        }
    }
}

/// Nothing, without an error, for an item that has no mark. Where a downloader left only the address it came from, the
/// item counts as downloaded and not yet approved.
std::optional<Mark> readMark(const QString& path, Error* error)
{
    const QByteArray file = QFile::encodeName(path);
    const auto names = attributeNames(file, path, error);
    if (!names)
        return std::nullopt;
    if (!names->contains(AttributeName)) {
        const bool hasAddress = names->contains(OriginAttributeName) || names->contains(ReferrerAttributeName);
        return hasAddress ? std::optional(Mark { Downloaded, {} }) : std::nullopt;
    }

    QByteArray text(XATTR_SIZE_MAX, Qt::Uninitialized);
    const ssize_t size = getxattr(file.constData(), AttributeName, text.data(), text.size());
    if (size < 0) {
        // Removed in the meantime, or not to be read: either way it says nothing that could be trusted.
        if (const int number = errno; number != ENODATA)
            reportError(error, unreadable(number, path));
        return std::nullopt;
    }
    text.truncate(size);
    const QByteArray flags = text.split(';').first();
    return Mark { flags.toUInt(nullptr, 16), text.mid(flags.size()) };
}

/// The item's own mark, or else that of the nearest folder around it: a download is marked once, at its top.
std::optional<Mark> effectiveMark(const QString& path, Error* error)
{
    auto mark = readMark(path, error);
    for (QString item = QFileInfo(path).canonicalFilePath(); !mark && item.size() > 1;) {
        item = Files::parent(item);
        // A folder on the way that may not be read, as is common for "/home", is no reason for suspicion.
        mark = readMark(item, nullptr);
    }
    return mark;
}

bool writeMark(const QString& path, const Mark& mark, Error* error)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray text = QByteArray::number(mark.flags, 16).rightJustified(4, '0') + mark.remarks;
    if (setxattr(file.constData(), AttributeName, text.constData(), text.size(), 0) == 0)
        return true;
    const int number = errno;
    return fail(error, Error::fromErrno(number, "The quarantine mark of " + path + " cannot be written."));
}

} // namespace

bool isQuarantined(const QString& path)
{
    Error error;
    const auto mark = effectiveMark(path, &error);
    return mark ? !(mark->flags & UserApproved) : bool(error);
}

bool mark(const QString& path, quint32 flags, Error* error)
{
    return writeMark(path, { flags, {} }, error);
}

bool isApproved(const QString& path)
{
    Error error;
    const auto mark = effectiveMark(path, &error);
    return mark && (mark->flags & UserApproved) && !error;
}

bool approve(const QString& path, Error* error)
{
    Error readError;
    const Mark mark = effectiveMark(path, &readError).value_or(Mark { Downloaded, {} });
    if (readError)
        return fail(error, readError);
    return writeMark(path, { mark.flags | UserApproved, mark.remarks }, error);
}

} // namespace kestrune::Quarantine
