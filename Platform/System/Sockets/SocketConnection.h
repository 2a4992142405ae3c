#pragma once

#include "Platform/Objects/Error.h"

#include <QDeadlineTimer>

#include <deque>

class QSocketNotifier;

namespace kestrune {

/// One end of a link between two processes of the same user. A message is any value that an `Archive` can hold; it
/// travels as the archive's length, in four bytes with the highest first, and then the archive.
///
/// What arrives is outside input. A message that is too long or is no archive ends the connection. Used on the thread
/// that made it, which needs an event loop except for `receive` and `flush`. Closes when it dies.
class SocketConnection : public std::enable_shared_from_this<SocketConnection> {
public:
    struct Handlers {
        std::function<void(const Value& message)> received;
        /// Called once, after the last message. There is no error when the peer just closed its end.
        std::function<void(const Error& error)> closed;
    };

    /// Null when no `SocketListener` of this user has the name. Does not wait.
    static std::shared_ptr<SocketConnection> connectTo(const QString& name, Error* error = nullptr);
    /// Takes over a connected socket that does not block. Null when its peer is another user.
    static std::shared_ptr<SocketConnection> adopt(int socket);
    ~SocketConnection();

    /// As the system recorded it when the connection was made.
    qint64 peerProcessId() const { return m_peerProcessId; }
    bool isOpen() const { return m_socket >= 0; }

    /// From now on the event loop hands over what arrives, in order. A handler may run an event loop of its own, and
    /// may close or release the connection.
    void start(Handlers handlers);
    /// Hands over, now, all that has arrived already.
    void deliverPending();
    /// For a connection that is not started: waits for the next message, serving no events. Nothing, and an error,
    /// when the connection ends or the time runs out first.
    std::optional<Value> receive(QDeadlineTimer deadline = QDeadlineTimer::Forever, Error* error = nullptr);

    /// Never waits: what the peer cannot take yet is written from the event loop.
    bool send(const Value& message, Error* error = nullptr);
    /// Waits, serving no events, until all that was sent is written. Needed before closing or exiting.
    bool flush(QDeadlineTimer deadline = QDeadlineTimer::Forever);

    /// No handler is called after this.
    void close();

private:
    enum class Progress { Message, Incomplete, Ended };

    SocketConnection(int socket, qint64 peerProcessId);

    bool deliverOne();
    Progress readMessage(Value& message, Error& error);
    Progress readUpTo(qsizetype size, Error& error);
    bool writeQueued();
    bool waitFor(short events, QDeadlineTimer deadline) const;

    int m_socket;
    const qint64 m_peerProcessId;
    Handlers m_handlers;
    QSocketNotifier* m_readable = nullptr;
    QSocketNotifier* m_writable = nullptr;
    QByteArray m_incoming;
    std::deque<QByteArray> m_outgoing;
    /// How much of the first outgoing message is written.
    qsizetype m_written = 0;
};

} // namespace kestrune
