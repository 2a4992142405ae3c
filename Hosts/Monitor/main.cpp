// The monitor, which hosts start when they have a run to show.

#include "Engine/Workflow/Running/KTLauncherMessages.h"
#include "Hosts/Monitor/RunMonitor.h"
#include "Platform/System/BackgroundLaunch.h"
#include "Platform/System/Log.h"
#include "Platform/System/Sockets/SocketListener.h"

#include <QApplication>

using namespace kestrune;

int main(int argc, char* argv[])
{
    const QApplication application(argc, argv);
    // The monitor lives in the tray without a main window, so closing a window must not end it;
    // RunMonitor quits when idle.
    QApplication::setQuitOnLastWindowClosed(false);

    RunMonitor monitor;
    Error error;
    const auto listener = SocketListener::listen(
        KTKestruneLauncherName, [&](const auto& connection) { monitor.addHost(connection); }, &error);
    // The name is already being listened on, so this process is not needed, which is no failure.
    if (!listener && error.code() == EADDRINUSE)
        return EXIT_SUCCESS;
    if (!listener) {
        Log::message("Tessimar cannot take connections: %@", error);
        return EXIT_FAILURE;
    }
    // Announced only once connections can be taken.
    BackgroundLaunch::announceFinishedLaunching();
    return QApplication::exec();
}
