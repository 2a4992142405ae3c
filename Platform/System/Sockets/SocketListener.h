#pragma once

#include "Platform/System/Sockets/SocketConnection.h"

namespace kestrune {

class SocketAddress;

/// Takes connections under a name for as long as it lives, from processes of the same user only.
///
/// Used on the thread that made it, which needs an event loop.
class SocketListener {
public:
    /// Keeps the connection and starts it, or lets it go to refuse it. It may destroy the listener.
    using Handler = std::function<void(const std::shared_ptr<SocketConnection>& connection)>;

    /// The name is any text. Null on failure; the code is `EADDRINUSE` when a living process has the name already.
    static std::unique_ptr<SocketListener> listen(const QString& name, Handler handler, Error* error = nullptr);
    ~SocketListener();

    /// Hands over, now, the next connection that waits. False when there is none.
    bool acceptPending();

private:
    SocketListener(std::unique_ptr<SocketAddress> address, int socket, Handler handler);

    const std::unique_ptr<SocketAddress> m_address;
    const int m_socket;
    const Handler m_handler;
    QSocketNotifier* const m_notifier;
};

} // namespace kestrune
