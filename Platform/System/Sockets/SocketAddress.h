#pragma once

#include "Platform/Objects/Error.h"

#include <sys/socket.h>
#include <sys/un.h>

namespace kestrune {

/// Where the socket of a name is: a file in the user's private runtime folder. A name is any text; it is hashed, never
/// used as a path.
class SocketAddress {
public:
    explicit SocketAddress(const QString& name);
    SocketAddress(const SocketAddress&) = delete;
    SocketAddress& operator=(const SocketAddress&) = delete;
    ~SocketAddress();

    /// False when there is no private folder to put sockets in.
    bool isValid() const { return m_folder >= 0; }

    /// These make a new socket, which is not inherited and does not block. -1 and `errno` on failure.
    int connect() const;
    /// Takes the place of a socket that nobody listens on any more; `EADDRINUSE` when somebody does.
    int listen() const;

    void remove() const;

private:
    int openSocket(int (*attach)(int, const sockaddr*, socklen_t)) const;

    QByteArray m_fileName;
    int m_folder = -1;
};

} // namespace kestrune
