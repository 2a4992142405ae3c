#include "Platform/System/Termination.h"

#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/Exception.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/MainThread.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kestrune::Termination {
namespace {

constexpr std::array terminatingSignals { SIGTERM, SIGINT, SIGHUP };

// What the signal handler reads. It passes a signal that has to wait to the main thread, through a pipe.
std::atomic<int> disabledCount = 0;
std::array<std::atomic<bool>, NSIG> hasHandler {};
std::array<int, 2> signalPipe { -1, -1 };

/// Main thread only.
std::map<int, std::function<void()>>& handlers()
{
    static auto& handlers = *new std::map<int, std::function<void()>>;
    return handlers;
}

void dieOf(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void catchSignal(int signal)
{
    if (disabledCount == 0 && !hasHandler[signal])
        return dieOf(signal);
    const int earlierError = errno;
    const auto byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = earlierError;
}

void announceTermination()
{
    // What one observer writes can leave work for another that has already been told.
    for (int round = 0; round < 3 && (round == 0 || disabledCount > 0); ++round)
        logExceptions([] { NotificationCenter::post(ApplicationWillTerminateNotification); });
}

void actOnSignals()
{
    for (char signal = 0; ::read(signalPipe[0], &signal, 1) == 1;) {
        if (const auto handler = handlers()[signal]) {
            logExceptions(handler);
        } else {
            announceTermination();
            dieOf(signal);
        }
    }
}

/// A signal that the process was started with ignored, as `nohup` and a shell's background jobs start it, stays so.
bool wasIgnoredAtStart(int signal)
{
    static const auto ignored = [] {
        std::array<bool, NSIG> ignored {};
        for (const int each : terminatingSignals) {
            struct sigaction current { };
            ignored[each] = ::sigaction(each, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
        }
        return ignored;
    }();
    return ignored[signal];
}

void install(int signal)
{
    struct sigaction action { };
    action.sa_handler = catchSignal;
    action.sa_flags = SA_RESTART;
    ::sigaction(signal, &action, nullptr);
}

void watchSignals()
{
    static std::atomic_flag isWatching;
    if (!QCoreApplication::instance() || isWatching.test_and_set()
        || ::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK))
        return;

    for (const int signal : terminatingSignals) {
        struct sigaction current { };
        if (!wasIgnoredAtStart(signal) && ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            install(signal);
    }
    MainThread::post([] {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, actOnSignals);
    });
}

void announceWhenApplicationEnds()
{
    qAddPostRoutine(announceTermination);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(announceWhenApplicationEnds)

Subscription disableSuddenTermination()
{
    watchSignals();
    ++disabledCount;
    return Subscription([] { --disabledCount; });
}

bool isSuddenTerminationEnabled()
{
    return disabledCount == 0;
}

Subscription handleSignal(int signal, std::function<void()> handler)
{
    if (!requireParameter(std::ranges::count(terminatingSignals, signal) > 0, "SIGTERM, SIGINT or SIGHUP"))
        return {};

    const auto exchangeHandler = [signal](std::function<void()> replacement) {
        hasHandler[signal] = static_cast<bool>(replacement);
        return std::exchange(handlers()[signal], std::move(replacement));
    };
    watchSignals();
    auto previous = exchangeHandler(std::move(handler));
    if (!wasIgnoredAtStart(signal))
        install(signal);
    return Subscription([exchangeHandler, previous = std::move(previous)] { exchangeHandler(previous); });
}

} // namespace kestrune::Termination
