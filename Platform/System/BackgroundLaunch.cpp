/*
 * Starts a detached program with a pipe as its standard output and takes the closing of that pipe
 * as the sign that the launch is over. The same sign comes when the program ends, so a crash ends
 * the wait too.
 */
#include "Platform/System/BackgroundLaunch.h"

#include <QProcess>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace kestrune {
namespace {

bool startDetached(const QString& program, int standardOutput, Error* error)
{
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory("/");
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile("/proc/self/fd/" + QString::number(standardOutput));
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached() || fail(error, Error::fromErrno(ENOEXEC, program + " could not be started."));
}

} // namespace

std::unique_ptr<BackgroundLaunch> BackgroundLaunch::start(const QString& program, Error* error)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        reportError(error, Error::fromErrno(errno, program + " could not be started."));
        return nullptr;
    }
    std::unique_ptr<BackgroundLaunch> launch(new BackgroundLaunch(ends[0]));
    // Our writing end is closed after the start, since the pipe reports its end only when nobody
    // holds one.
    const bool didStart = startDetached(program, ends[1], error);
    ::close(ends[1]);
    return didStart ? std::move(launch) : nullptr;
}

void BackgroundLaunch::announceFinishedLaunching()
{
    // Replacing standard output closes the pipe yet leaves later output a place to go.
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(nowhere, STDOUT_FILENO);
    ::close(nowhere);
}

BackgroundLaunch::BackgroundLaunch(int pipe)
    : m_pipe(pipe)
    , m_notifier(std::make_unique<QSocketNotifier>(pipe, QSocketNotifier::Read))
{
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char ignored[256];
        if (::read(m_pipe, ignored, sizeof ignored) > 0)
            return;
        // At its end the pipe stays readable, so the notifier would fire again and again.
        m_notifier->setEnabled(false);
        m_end.complete();
    });
}

BackgroundLaunch::~BackgroundLaunch()
{
    // The notifier goes first, so that it does not watch a closed descriptor.
    m_notifier.reset();
    ::close(m_pipe);
}

} // namespace kestrune
