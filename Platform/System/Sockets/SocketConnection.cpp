#include "Platform/System/Sockets/SocketConnection.h"

#include "Platform/Objects/Archive.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Sockets/SocketAddress.h"

#include <QSocketNotifier>
#include <QtEndian>

#include <cerrno>
#include <climits>
#include <poll.h>
#include <unistd.h>

namespace kestrune {

namespace {

constexpr qsizetype headerSize = sizeof(quint32);
/// Memory is taken as bytes arrive, not on the word of a header.
constexpr qsizetype largestRead = qsizetype(256) * 1024;

Error receiveError(int number)
{
    return Error::fromErrno(number, "No message could be received from the other process.");
}

void discard(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    // The notifier may be the one that is calling.
    notifier->setEnabled(false);
    std::exchange(notifier, nullptr)->deleteLater();
}

} // namespace

std::shared_ptr<SocketConnection> SocketConnection::connectTo(const QString& name, Error* error)
{
    const SocketAddress address(name);
    const int socket = address.connect();
    const int number = socket < 0 ? errno : EACCES;
    auto connection = socket < 0 ? nullptr : adopt(socket);
    if (!connection)
        reportError(error, Error::fromErrno(number, QString("No connection could be made to “%1”.").arg(name)));
    return connection;
}

std::shared_ptr<SocketConnection> SocketConnection::adopt(int socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid()) {
        ::close(socket);
        return nullptr;
    }
    return std::shared_ptr<SocketConnection>(new SocketConnection(socket, peer.pid));
}

SocketConnection::SocketConnection(int socket, qint64 peerProcessId) : m_socket(socket), m_peerProcessId(peerProcessId)
{
}

SocketConnection::~SocketConnection()
{
    close();
}

void SocketConnection::close()
{
    if (!isOpen())
        return;
    discard(m_readable);
    discard(m_writable);
    ::close(std::exchange(m_socket, -1));
    m_incoming.clear();
    m_outgoing.clear();
    // Last, because the handlers may hold the only reference to this connection.
    const Handlers released = std::exchange(m_handlers, {});
}

// Receiving

void SocketConnection::start(Handlers handlers)
{
    if (!isOpen())
        return;
    m_handlers = std::move(handlers);
    if (m_readable)
        return;
    m_readable = new QSocketNotifier(m_socket, QSocketNotifier::Read);
    QObject::connect(m_readable, &QSocketNotifier::activated, m_readable, [this] { deliverOne(); });
}

void SocketConnection::deliverPending()
{
    const auto self = shared_from_this();
    while (deliverOne()) { }
}

// Later messages stay in the socket while a handler runs, so an event loop inside the handler gets them, in order.
bool SocketConnection::deliverOne()
{
    if (!isOpen())
        return false;
    const auto self = shared_from_this();
    const Handlers handlers = m_handlers;
    Value message;
    Error error;
    const Progress progress = readMessage(message, error);
    if (progress == Progress::Message && handlers.received)
        logExceptions([&] { handlers.received(message); });
    if (progress == Progress::Ended) {
        close();
        if (handlers.closed)
            logExceptions([&] { handlers.closed(error); });
    }
    return progress == Progress::Message;
}

std::optional<Value> SocketConnection::receive(QDeadlineTimer deadline, Error* error)
{
    const auto self = shared_from_this();
    Error failure;
    while (isOpen()) {
        Value message;
        const Progress progress = readMessage(message, failure);
        if (progress == Progress::Message)
            return message;
        if (progress == Progress::Ended) {
            close();
            break;
        }
        // The peer may be waiting for the rest of a request before it answers.
        writeQueued();
        if (!waitFor(m_outgoing.empty() ? POLLIN : POLLIN | POLLOUT, deadline)) {
            failure = receiveError(ETIMEDOUT);
            break;
        }
    }
    reportError(error, failure ? failure : receiveError(ENOTCONN));
    return std::nullopt;
}

SocketConnection::Progress SocketConnection::readMessage(Value& message, Error& error)
{
    if (const Progress progress = readUpTo(headerSize, error); progress != Progress::Message)
        return progress;
    const qsizetype length = qFromBigEndian<quint32>(m_incoming.constData());
    if (length > Archive::maximumSize) {
        error = receiveError(EMSGSIZE);
        return Progress::Ended;
    }
    if (const Progress progress = readUpTo(headerSize + length, error); progress != Progress::Message)
        return progress;

    const auto decoded = Archive::decode(std::exchange(m_incoming, {}).remove(0, headerSize), &error);
    if (!decoded)
        return Progress::Ended;
    message = *decoded;
    return Progress::Message;
}

SocketConnection::Progress SocketConnection::readUpTo(qsizetype size, Error& error)
{
    while (m_incoming.size() < size) {
        const qsizetype had = m_incoming.size();
        m_incoming.resize(std::min(size, had + largestRead));
        const ssize_t count = ::recv(m_socket, m_incoming.data() + had, m_incoming.size() - had, 0);
        const int number = errno;
        m_incoming.resize(had + std::max<ssize_t>(count, 0));
        if (count > 0 || (count < 0 && number == EINTR))
            continue;
        if (count < 0 && number == EAGAIN)
            return Progress::Incomplete;
        // A peer that closes its end with messages unread shows as a reset.
        if (count < 0 && number != ECONNRESET)
            error = receiveError(number);
        else if (had > 0)
            error = receiveError(EBADMSG);
        return Progress::Ended;
    }
    return Progress::Message;
}

// Sending

bool SocketConnection::send(const Value& message, Error* error)
{
    auto archive = Archive::encode(message, error);
    if (!archive)
        return false;
    const auto refuse = [error](int number) {
        return fail(error, Error::fromErrno(number, "A message could not be sent to the other process."));
    };
    if (archive->size() > Archive::maximumSize)
        return refuse(EMSGSIZE);
    if (!isOpen())
        return refuse(ENOTCONN);

    const quint32 length = qToBigEndian<quint32>(archive->size());
    m_outgoing.push_back(std::move(archive->prepend(reinterpret_cast<const char*>(&length), headerSize)));
    if (!writeQueued())
        return refuse(EPIPE);

    if (!m_outgoing.empty() && !m_writable) {
        m_writable = new QSocketNotifier(m_socket, QSocketNotifier::Write);
        QObject::connect(m_writable, &QSocketNotifier::activated, m_writable, [this] { writeQueued(); });
    }
    return true;
}

bool SocketConnection::flush(QDeadlineTimer deadline)
{
    while (isOpen() && writeQueued()) {
        if (m_outgoing.empty())
            return true;
        if (!waitFor(POLLOUT, deadline))
            break;
    }
    return false;
}

// A peer that is gone does not close the connection here: what it sent before is still to be read.
bool SocketConnection::writeQueued()
{
    while (!m_outgoing.empty()) {
        const QByteArray& bytes = m_outgoing.front();
        const ssize_t count = ::send(m_socket, bytes.constData() + m_written, bytes.size() - m_written, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno == EAGAIN)
            return true;
        if (count < 0)
            break;
        m_written += count;
        if (m_written == bytes.size()) {
            m_outgoing.pop_front();
            m_written = 0;
        }
    }
    const bool wroteAll = m_outgoing.empty();
    m_outgoing.clear();
    m_written = 0;
    discard(m_writable);
    return wroteAll;
}

bool SocketConnection::waitFor(short events, QDeadlineTimer deadline) const
{
    pollfd entry { m_socket, events, 0 };
    int result = 0;
    do
        result = ::poll(&entry, 1, static_cast<int>(std::min<qint64>(deadline.remainingTime(), INT_MAX)));
    while (result < 0 && errno == EINTR);
    return result > 0;
}

} // namespace kestrune
