// The program of a saved application. Its arguments are the workflow's input. While it is running, a second launch of
// the same application hands its input over and ends.

#include "Engine/Core/KTViewsLibrary.h"
#include "Hosts/ApplicationStub/ApplicationStubDelegate.h"
#include "Platform/System/Bundle.h"
#include "Platform/System/Sockets/SocketListener.h"
#include "Platform/System/Termination.h"

#include <QFileInfo>

#include <csignal>

using namespace kestrune;

namespace {

/// Files become absolute paths, which mean the same to an instance that was started in another folder.
QStringList itemsFromArguments(const QStringList& arguments)
{
    QStringList items;
    for (const QString& argument : arguments) {
        const QString item = argument.startsWith("file://") ? QUrl(argument).toLocalFile() : argument;
        items.append(QFileInfo::exists(item) ? QFileInfo(item).absoluteFilePath() : item);
    }
    return items;
}

/// False when no instance has taken the items, as when it was just quitting.
bool handOver(const QString& socketName, const QStringList& items)
{
    const auto connection = SocketConnection::connectTo(socketName);
    return connection && connection->send(Array(items)) && connection->flush() && connection->receive().has_value();
}

void takeItemsFrom(const std::shared_ptr<SocketConnection>& connection, ApplicationStubDelegate& stub)
{
    // The handler holds the connection until it is closed.
    const auto received = [connection, &stub](const Value& message) {
        const bool isTaken = message.isArray() && !stub.isDone() && connection->send(true) && connection->flush();
        connection->close();
        if (isTaken)
            stub.open(message.toStringList());
    };
    connection->start({ received, [](const Error&) {} });
}

} // namespace

int main(int argc, char* argv[])
{
    const auto application = KTViewsLibrary::createApplication(
        argv[0], KTViewsLibrary::isWantedForDocumentAtPath(Bundle::mainBundle()->path()));
    const QStringList items = itemsFromArguments(QStringList(argv + 1, argv + argc));
    const auto stub = KTApplicationStub::create<ApplicationStubDelegate>();

    const QString socketName = "KTApplicationStub " + Bundle::mainBundle()->path();
    const auto listener
        = SocketListener::listen(socketName, [&](const auto& connection) { takeItemsFrom(connection, *stub); });
    if (!listener && handOver(socketName, items))
        return EXIT_SUCCESS;

    std::vector<Subscription> signalHandlers;
    for (const int signal : { SIGINT, SIGTERM, SIGHUP })
        signalHandlers.push_back(Termination::handleSignal(signal, [&, signal] { stub->interrupt(signal); }));
    stub->open(items);
    return stub->waitUntilDone();
}
