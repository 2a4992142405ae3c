#include "Platform/Desktop/DistributedNotifications.h"

#include "Platform/Desktop/FolderMonitor.h"
#include "Platform/Objects/Assertion.h"
#include "Platform/Objects/NotificationCenter.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"
#include "Platform/System/MainThread.h"

#include <QCoreApplication>
#include <QFile>

// Posting opens and closes a file of that name in a private folder, which every observing process watches.

namespace kestrune::DistributedNotifications {
namespace {

constexpr char localPrefix[] = "Distributed ";

/// Empty when there is no safe place for it.
QString mailbox()
{
    const QString runtime = Locations::path(Folder::Runtime);
    const QString folder = Files::join(runtime, "Notifications");
    return !runtime.isEmpty() && Files::createFolder(folder) ? folder : QString();
}

/// Listens at the mailbox that posting uses now, which moves with the runtime folder.
void startListening()
{
    static std::unique_ptr<FolderMonitor> monitor;
    static QString watched;
    const QString folder = mailbox();
    if ((monitor && watched == folder) || !QCoreApplication::instance())
        return;

    if (!monitor)
        qAddPostRoutine([] { monitor.reset(); });
    monitor = std::make_unique<FolderMonitor>([](const FolderMonitor::Event& event) {
        if (event.kind == FolderMonitor::Event::Closed)
            NotificationCenter::post(localPrefix + event.name);
    });
    watched = folder;
    if (Error error; !monitor->watch(folder, &error))
        Log::message("Notifications from other processes will not arrive: %@", error.failureReason());
}

} // namespace

void post(const QString& name)
{
    const QString folder = mailbox();
    if (requireParameter(Files::isPlainName(name), "name") && !folder.isEmpty())
        QFile(Files::join(folder, name)).open(QFile::Append);
}

Subscription observe(const QString& name, std::function<void()> handler)
{
    if (MainThread::isCurrent())
        startListening();
    else
        MainThread::post(startListening);
    return NotificationCenter::observe(
        localPrefix + name, [handler = std::move(handler)](const Notification&) { handler(); });
}

} // namespace kestrune::DistributedNotifications
