// The script menu, which the desktop starts at log-in once a workflow has been installed in it.

#include "Hosts/ScriptMenu/ScriptMenu.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Sockets/SocketListener.h"

#include <QApplication>

using namespace kestrune;

int main(int argc, char* argv[])
{
    const QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    // Holding the name keeps a second menu out of the tray.
    Error error;
    const auto claim = SocketListener::listen(
        Bundle::mainBundle()->identifier(), [](const auto&) {}, &error);
    if (!claim && error.code() == EADDRINUSE)
        return EXIT_SUCCESS;

    const ScriptMenu menu;
    return QApplication::exec();
}
