#include "Platform/System/Sockets/SocketAddress.h"

#include "Platform/System/Locations.h"

#include <QCryptographicHash>
#include <QFile>
#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kestrune {

namespace {

int closeAfterFailure(int socket)
{
    const int number = errno;
    ::close(socket);
    errno = number;
    return -1;
}

} // namespace

SocketAddress::SocketAddress(const QString& name)
    : m_fileName(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).left(16).toHex() + ".socket")
    , m_folder(::open(QFile::encodeName(Locations::path(Folder::Runtime)), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

SocketAddress::~SocketAddress()
{
    if (isValid())
        ::close(m_folder);
}

int SocketAddress::connect() const
{
    return openSocket(::connect);
}

int SocketAddress::listen() const
{
    if (!isValid()) {
        errno = ENOENT;
        return -1;
    }

    // Of two processes that find the same abandoned socket, the second must not remove the first one's new one.
    while (::flock(m_folder, LOCK_EX) != 0 && errno == EINTR) { }
    const auto unlock = qScopeGuard([this] { ::flock(m_folder, LOCK_UN); });

    int socket = openSocket(::bind);
    if (socket < 0 && errno == EADDRINUSE) {
        const int probe = connect();
        if (probe >= 0 || errno != ECONNREFUSED) {
            if (probe >= 0)
                ::close(probe);
            errno = EADDRINUSE;
            return -1;
        }
        remove();
        socket = openSocket(::bind);
    }
    if (socket >= 0 && ::listen(socket, SOMAXCONN) != 0)
        return closeAfterFailure(socket);
    return socket;
}

void SocketAddress::remove() const
{
    ::unlinkat(m_folder, m_fileName, 0);
}

int SocketAddress::openSocket(int (*attach)(int, const sockaddr*, socklen_t)) const
{
    // An address has room for about a hundred bytes, and the folder's own path may be longer.
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(m_folder) + '/' + m_fileName;
    sockaddr_un address { .sun_family = AF_UNIX };
    qstrncpy(address.sun_path, path, sizeof address.sun_path);

    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket >= 0 && attach(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return closeAfterFailure(socket);
    return socket;
}

} // namespace kestrune
