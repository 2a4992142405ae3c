#include "Platform/System/MainThread.h"

#include "Platform/Objects/Exception.h"
#include "Platform/System/HandedOver.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <future>
#include <thread>

namespace kestrune::MainThread {
namespace {

/// What a thread waiting in `run` learns from the main thread. Only the outcome is read before it is known to be
/// `Done`, so a waiter that is told anything else reads nothing more that the main thread wrote.
struct Reply {
    enum Outcome { Pending, Done, Dropped, DroppedAtTheEnd };
    std::atomic<Outcome> outcome = Pending;
    std::exception_ptr exception;

    void give(Outcome given)
    {
        outcome.store(given, std::memory_order_release);
        outcome.notify_all();
    }
};

/// Held only by the queued task, in all its copies: the last one to go answers for work that was never done.
struct Unanswered {
    std::shared_ptr<Reply> reply;

    ~Unanswered()
    {
        if (reply->outcome.load(std::memory_order_relaxed) == Reply::Pending)
            reply->give(QCoreApplication::closingDown() ? Reply::DroppedAtTheEnd : Reply::Dropped);
    }
};

/// The application ended with the work still queued. The main thread is now ending the process, and this thread
/// must not go on meanwhile: what it would do next belongs to a run or a document of the main thread, which it would
/// then destroy, or, with the application gone, take for main-thread work of its own.
[[noreturn]] void waitForTheEnd()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

} // namespace

bool isCurrent()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || application->thread() == QThread::currentThread();
}

void post(std::function<void()> work)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, HandedOver([work = std::move(work)] { logExceptions(work); }), Qt::QueuedConnection);
    else
        logExceptions(work);
}

void run(const std::function<void()>& work)
{
    if (isCurrent())
        return work();

    const auto reply = std::make_shared<Reply>();
    post([&work, reply, unanswered = std::make_shared<Unanswered>(reply)] {
        try {
            work();
        } catch (...) {
            reply->exception = std::current_exception();
        }
        reply->give(Reply::Done);
    });
    reply->outcome.wait(Reply::Pending, std::memory_order_acquire);
    switch (reply->outcome.load(std::memory_order_acquire)) {
    case Reply::Done:
        if (reply->exception)
            std::rethrow_exception(reply->exception);
        return;
    case Reply::DroppedAtTheEnd:
        waitForTheEnd();
    default:
        throw std::future_error(std::future_errc::broken_promise);
    }
}

} // namespace kestrune::MainThread
