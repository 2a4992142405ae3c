/*
 * Starts the runner program and carries messages to and from it over a named local socket. The
 * listener is opened first, then the program is started with the socket's name, and the first
 * connection from that very process replaces the listener. Messages sent before then are queued
 * and flushed in order. When the process exits, what it had still sent is delivered before the
 * exit handler is called.
 */
#include "Engine/Workflow/Remote/KTRunnerProcess.h"

#include "Engine/Core/KTErrors.h"
#include "Engine/Core/KTFramework.h"
#include "Platform/Objects/Exception.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/Sockets/SocketListener.h"

#include <QProcess>

#include <unistd.h>

namespace kestrune {

QString KTRunnerProcess::executablePath()
{
    const QString program = "Kestrune Runner.app/Contents/Linux/Kestrune Runner";
    if (QString debugPath = KTPathInDebugDirectory(program); !debugPath.isEmpty()) {
        Log::message("Launching Kestrune Runner from \"%@\"", KTPathInDebugDirectory());
        return debugPath;
    }
    return Locations::path(Folder::SystemLibrary, Files::join("CoreServices", program));
}

std::shared_ptr<KTRunnerProcess> KTRunnerProcess::launch(const QString& connectionName, Handlers handlers, Error* error)
{
    // The constructor is private, which rules out `std::make_shared`. The object must have its
    // shared owner before `start()`, which calls `weak_from_this()`.
    const std::shared_ptr<KTRunnerProcess> process(new KTRunnerProcess(std::move(handlers)));
    return process->start(connectionName, error) ? process : nullptr;
}

KTRunnerProcess::KTRunnerProcess(Handlers handlers) : m_handlers(std::move(handlers)) { }

KTRunnerProcess::~KTRunnerProcess()
{
    // One that has not connected has nothing to clean up, and might never notice that it is not wanted.
    if (m_process && !m_connection)
        m_process->kill();
}

bool KTRunnerProcess::start(const QString& connectionName, Error* error)
{
    // Listening comes before the launch, so that the name already exists when the program tries to
    // connect.
    m_listener = SocketListener::listen(connectionName, std::bind_front(&KTRunnerProcess::accept, this), error);
    if (!m_listener)
        return false;

    auto process = std::make_unique<QProcess>();
    // The runner reads nothing from the host's terminal, while its output and errors go to the
    // host's own.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Ctrl-C is for the host to act on, which then stops the run.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });
    process->start(executablePath(), { connectionName });
    if (!process->waitForStarted()) {
        return fail(error,
            KTError(KTGeneralError, KTLocalized("Kestrune Runner could not be started."),
                formatString("%@: %@", process->program(), process->errorString())));
    }

    // Destroying a QProcess kills it, so its owner outlives even the application: the runner may still be cleaning up.
    static auto* const runningProcesses = new QObject;
    // Until here the unique pointer disposes of a process that failed to start. From here on the
    // process belongs to `runningProcesses` and is deleted by its own finished handler.
    m_process = process.release();
    m_process->setParent(runningProcesses);
    m_processId = m_process->processId();
    // The process is captured by itself because this object may be gone by then. The weak pointer
    // keeps the connection from extending this object's life.
    QObject::connect(m_process, &QProcess::finished, m_process, [process = m_process, weakSelf = weak_from_this()] {
        if (const auto self = weakSelf.lock())
            logExceptions([&] { self->processDidExit(); });
        process->deleteLater();
    });
    return true;
}

qint64 KTRunnerProcess::processId() const
{
    return m_processId;
}

void KTRunnerProcess::accept(const std::shared_ptr<SocketConnection>& connection)
{
    // The name can be reached by other processes, so the peer's id decides. After a refusal the
    // listener stays open for the real runner.
    if (connection->peerProcessId() != m_processId) {
        Log::message("Refused a connection from process %d, which is not Kestrune Runner", connection->peerProcessId());
        return;
    }
    m_listener.reset();
    m_connection = connection;
    m_connection->start({ m_handlers.received, [disconnected = m_handlers.disconnected](const Error& error) {
                             if (error)
                                 Log::message("Lost the connection to Kestrune Runner: %@", error.description());
                             disconnected();
                         } });
    // The queue is emptied before sending, and `m_connection` is already set, so `send()` passes
    // each message on instead of queuing it again.
    for (const Value& message : std::exchange(m_unsent, {}))
        send(message);
}

void KTRunnerProcess::send(const Value& message)
{
    if (m_connection)
        m_connection->send(message);
    else
        m_unsent.append(message);
}

void KTRunnerProcess::kill()
{
    m_listener.reset();
    if (m_connection)
        m_connection->close();
    if (m_process)
        m_process->kill();
}

void KTRunnerProcess::closeAndWaitForExit(std::chrono::milliseconds patience)
{
    m_listener.reset();
    // Without a connection there is nothing whose closing would tell the process to end, so it is
    // killed at once.
    if (m_connection)
        m_connection->close();
    else if (m_process)
        m_process->kill();
    // Each wait may hand the exit over, which clears the pointer.
    if (m_process && !m_process->waitForFinished(static_cast<int>(patience.count())) && m_process) {
        // Reached when the patience has run out and the exit has not been handled yet. The kill
        // may bring that about, hence the second look at the pointer.
        m_process->kill();
        if (m_process)
            m_process->waitForFinished();
    }
}

void KTRunnerProcess::processDidExit()
{
    // Cleared first, so that the `kill()` below only closes the listener and connection, and a
    // caller in `closeAndWaitForExit()` sees that the process is gone.
    const QProcess* process = std::exchange(m_process, nullptr);
    if (process->exitStatus() == QProcess::CrashExit)
        Log::message("Kestrune Runner was ended by signal %d", process->exitCode());
    else if (process->exitCode() != 0)
        Log::message("Kestrune Runner exited with status %d", process->exitCode());

    // A short-lived process may have connected and exited before its connection was accepted. The
    // loop ends when none is waiting, or when `accept()` takes the right one and drops the
    // listener.
    while (m_listener && m_listener->acceptPending()) { }
    if (m_connection)
        m_connection->deliverPending();
    kill();
    m_handlers.exited();
}

} // namespace kestrune
