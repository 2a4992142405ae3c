#pragma once

#include "Platform/Objects/Error.h"

#include <QStringList>

#include <chrono>

namespace kestrune {

/// Runs a program once, to its end: feeds it its input and collects what it prints, all at the same time, so that
/// neither side can block the other. The program leads a process group, so stopping reaches its children too.
///
/// A group that is still running when this process ends is killed, however this process ends: a small process of
/// this one's, its guard, which starts with the first program, sees to it.
///
/// It needs no event loop and works on any thread. While `run` blocks, another thread may call `stop`.
class ChildProcess {
public:
    struct Command {
        /// A path; no search is made.
        QString program;
        QStringList arguments;
        /// Set in the program's environment, which is otherwise that of this process. A later entry of a name wins.
        QList<std::pair<QString, QString>> environment;
        /// What the program leaves unread is dropped.
        QByteArray input;
        /// How long a stopped program has to end after the interrupt, and then after the request to terminate,
        /// before it is killed.
        std::chrono::milliseconds interruptGrace = std::chrono::seconds(5);
        std::chrono::milliseconds terminateGrace = std::chrono::seconds(2);
    };

    struct Result {
        /// 128 plus the signal's number when a signal ended the program.
        int exitStatus = 0;
        /// The signal that ended the program, or 0.
        int signal = 0;
        bool wasStopped = false;
        QByteArray output;
        QByteArray errors;

        bool succeeded() const { return exitStatus == 0 && !wasStopped; }
    };

    explicit ChildProcess(Command command);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    /// Returns when the program has ended and its standard output is closed. Nothing, and an error in
    /// `PosixErrorDomain`, when it could not be started.
    std::optional<Result> run(Error* error = nullptr);
    /// From any thread, without waiting. Before `run`, it keeps the program from starting.
    void stop();

    /// Starts the guard now, as for a process that counts its children before it starts a program.
    static void startGuard();

private:
    const Command m_command;
    /// An event counter that `stop` makes readable.
    const int m_stopRequest;
};

} // namespace kestrune
