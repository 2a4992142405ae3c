#include "Platform/System/Sockets/SocketConnection.h"
#include "Tests/Fuzz/Input.h"

#include <sys/socket.h>
#include <unistd.h>

using namespace kestrune;

// The bytes arrive from a peer that then closes its end; the connection reads messages until it ends.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) != 0)
        return 0;
    // What does not fit in the socket's buffer is left out: the reader sees a message cut short.
    for (std::size_t written = 0; written < size;) {
        const ssize_t count = ::send(ends[0], data + written, size - written, MSG_NOSIGNAL);
        if (count <= 0)
            break;
        written += std::size_t(count);
    }
    ::close(ends[0]);

    const auto connection = SocketConnection::adopt(ends[1]);
    if (!connection) {
        ::close(ends[1]);
        return 0;
    }
    while (connection->receive(QDeadlineTimer(0)))
        ;
    return 0;
}
