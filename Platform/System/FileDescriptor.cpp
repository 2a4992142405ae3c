/*
 * Closes, replaces and writes to a descriptor with a single owner, where -1 stands for none.
 */
#include "Platform/System/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

namespace kestrune {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // `other` is emptied first, so assigning an object to itself keeps its number. The replaced
    // descriptor is closed on return.
    const FileDescriptor replaced(std::exchange(m_number, std::exchange(other.m_number, -1)));
    return *this;
}

void FileDescriptor::close()
{
    if (m_number < 0)
        return;
    const int earlierError = errno;
    ::close(std::exchange(m_number, -1));
    errno = earlierError;
}

bool FileDescriptor::writeAll(QByteArrayView bytes) const
{
    // A write may take only part: 4 of 10 bytes leave 6 for the next turn.
    while (!bytes.isEmpty()) {
        const ssize_t written = ::write(m_number, bytes.data(), bytes.size());
        if (written >= 0)
            bytes = bytes.sliced(written);
        else if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace kestrune
