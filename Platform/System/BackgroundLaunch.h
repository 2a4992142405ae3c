#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/System/Completion.h"

class QSocketNotifier;

namespace kestrune {

/// The start of a program that lives on by itself, with none of this process's standard streams. The launch is over
/// when the program calls `announceFinishedLaunching`, or ends. Main thread only.
class BackgroundLaunch {
public:
    /// Null when the program cannot be started.
    static std::unique_ptr<BackgroundLaunch> start(const QString& program, Error* error = nullptr);
    /// For the program that was started.
    static void announceFinishedLaunching();

    ~BackgroundLaunch();

    bool isOver() const { return m_end.isComplete(); }
    /// Serves events until the launch is over or the time has run out.
    void wait(std::chrono::milliseconds timeout) { m_end.wait(timeout); }

private:
    explicit BackgroundLaunch(int pipe);

    /// The reading end of the program's standard output, whose closing is the announcement.
    const int m_pipe;
    std::unique_ptr<QSocketNotifier> m_notifier;
    Completion m_end;
};

} // namespace kestrune
