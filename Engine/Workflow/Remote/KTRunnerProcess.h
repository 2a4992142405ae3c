#pragma once

#include "Platform/Objects/Error.h"

class QProcess;

namespace kestrune {

class SocketConnection;
class SocketListener;

/// One started runner process and the connection to it, which no other process is let onto. Main thread only.
///
/// When this dies the connection closes, upon which the process stops its run and exits by itself.
class KTRunnerProcess : public std::enable_shared_from_this<KTRunnerProcess> {
public:
    struct Handlers {
        std::function<void(const Value& message)> received;
        /// Nothing more will arrive.
        std::function<void()> disconnected;
        /// Comes last: every message that the process sent has been handed over.
        std::function<void()> exited;
    };

    /// The program to start: that in the debug folder if there is one, else the system's. It need not exist.
    static QString executablePath();

    /// The connection's name is the program's only argument. Null when it cannot be started.
    static std::shared_ptr<KTRunnerProcess> launch(const QString& connectionName, Handlers handlers, Error* error);
    ~KTRunnerProcess();

    qint64 processId() const;
    /// Messages wait until the process has connected.
    void send(const Value& message);
    /// No more messages are handed over.
    void kill();
    /// Closes the connection, upon which the process ends its run, and returns when it has exited. One that is not
    /// gone within the time is killed.
    void closeAndWaitForExit(std::chrono::milliseconds patience);

private:
    explicit KTRunnerProcess(Handlers handlers);

    bool start(const QString& connectionName, Error* error);
    void accept(const std::shared_ptr<SocketConnection>& connection);
    void processDidExit();

    const Handlers m_handlers;
    /// Deletes itself when the process has exited, which may be after this object has gone.
    QProcess* m_process = nullptr;
    qint64 m_processId = 0;
    std::unique_ptr<SocketListener> m_listener;
    std::shared_ptr<SocketConnection> m_connection;
    QList<Value> m_unsent;
};

} // namespace kestrune
