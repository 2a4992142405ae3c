#include "Platform/System/MainThread.h"

#include "Platform/Objects/Exception.h"
#include "Platform/System/HandedOver.h"

#include <QCoreApplication>
#include <QThread>

#include <future>

namespace kestrune::MainThread {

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

    // If the application ends with the task still queued, the task dies unrun and the wait ends with an exception.
    auto task = std::make_shared<std::packaged_task<void()>>(std::cref(work));
    std::future<void> done = task->get_future();
    post([task = std::move(task)] { (*task)(); });
    done.get();
}

} // namespace kestrune::MainThread
