// WorkflowServiceRunner: runs the workflows that are installed as services. It is started by the first request, and
// ends when nobody has needed it for a while.

#include "Platform/System/BackgroundLaunch.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Log.h"
#include "Platform/System/Sockets/SocketListener.h"
#include "WorkflowServiceRunner/KTServiceHandlers.h"

#include <QCoreApplication>

using namespace kestrune;

namespace {

constexpr std::chrono::seconds idleTime(10);

class Service {
public:
    bool start(Error* error)
    {
        m_listener
            = SocketListener::listen(KTServiceMessage::SocketName, std::bind_front(&Service::serve, this), error);
        quitLater();
        return m_listener != nullptr;
    }

private:
    void serve(const std::shared_ptr<SocketConnection>& connection)
    {
        ++m_clients;
        m_idleTimer.cancel();
        workflow_service_runner_xpc_handler(connection, [this] {
            if (--m_clients == 0)
                quitLater();
        });
    }

    void quitLater()
    {
        m_idleTimer = Clock::current()->callAfter(idleTime, [this] {
            if (m_listener->acceptPending() && m_clients > 0)
                return;
            m_listener.reset();
            QCoreApplication::quit();
        });
    }

    std::unique_ptr<SocketListener> m_listener;
    int m_clients = 0;
    Subscription m_idleTimer;
};

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    Service service;
    if (Error error; !service.start(&error)) {
        // Two clients may each have started one. Both are served by the first.
        if (error.code() == EADDRINUSE)
            return 0;
        Log::message("%s: Top level XPC listener recieved connection error event: %s. Exiting.",
            "workflow_service_runner_xpc_handler", error.description());
        return 1;
    }
    BackgroundLaunch::announceFinishedLaunching();
    return QCoreApplication::exec();
}
