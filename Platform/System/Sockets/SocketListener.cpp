#include "Platform/System/Sockets/SocketListener.h"

#include "Platform/Objects/Exception.h"
#include "Platform/System/Sockets/SocketAddress.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

namespace kestrune {

std::unique_ptr<SocketListener> SocketListener::listen(const QString& name, Handler handler, Error* error)
{
    auto address = std::make_unique<SocketAddress>(name);
    const int socket = address->listen();
    if (socket < 0) {
        const int number = errno;
        reportError(error, Error::fromErrno(number, QString("The name “%1” could not be registered.").arg(name)));
        return nullptr;
    }
    return std::unique_ptr<SocketListener>(new SocketListener(std::move(address), socket, std::move(handler)));
}

SocketListener::SocketListener(std::unique_ptr<SocketAddress> address, int socket, Handler handler)
    : m_address(std::move(address))
    , m_socket(socket)
    , m_handler(std::move(handler))
    , m_notifier(new QSocketNotifier(socket, QSocketNotifier::Read))
{
    QObject::connect(m_notifier, &QSocketNotifier::activated, m_notifier, [this] { acceptPending(); });
}

SocketListener::~SocketListener()
{
    // The notifier may be the one that is calling.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_address->remove();
    ::close(m_socket);
}

bool SocketListener::acceptPending()
{
    const int socket = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (socket < 0)
        return false;
    if (const auto connection = SocketConnection::adopt(socket))
        logExceptions([handler = m_handler, &connection] { handler(connection); });
    return true;
}

} // namespace kestrune
