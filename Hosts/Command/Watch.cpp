/*
 * Stays in an event loop and runs workflows when items arrive in watched folders or a calendar
 * alarm is due. Both kinds of event end in `Watcher::run`, which puts the items into a queue that
 * belongs to the workflow. A notification makes the watcher read the folder actions again, so
 * changes take effect without a restart. A lock file in the runtime folder keeps a second watcher
 * from starting.
 */
#include "Engine/Core/SoftLinking/KTSoftLinking.h"
#include "Hosts/Command/RunQueue.h"
#include "Hosts/Command/Verb.h"
#include "Platform/Desktop/AddedItemsWatcher.h"
#include "Platform/Desktop/AlarmScheduler.h"
#include "Platform/Desktop/DistributedNotifications.h"
#include "Platform/Desktop/FolderActions.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"

#include <QCoreApplication>
#include <QLockFile>

#include <map>

namespace kestrune {
namespace {

/// Does what a desktop would: starts folder actions and calendar alarms when their time has come.
class Watcher {
public:
    explicit Watcher(CalendarStore& calendars)
        : m_alarms(calendars, [this](const QString& application) { run(application, {}); })
        , m_attachmentChanges(
              DistributedNotifications::observe(FolderActions::ChangedNotification, [this] { readAttachments(); }))
    {
        readAttachments();
    }

private:
    /// Folders that stay attached keep their watchers, and with them the items that are still being written.
    void readAttachments()
    {
        // When reading fails, the earlier attachments and their watchers stay in force.
        Error error;
        const auto attachments = FolderActions::activeAttachments(&error);
        if (!attachments)
            return printErrorLine("kestrune: the folder actions cannot be read: " + error.description());

        // Replaced first, since the erasing below compares against the new list. Going from
        // folders A and B to B and C drops A's watcher, leaves B's alone and makes one for C:
        // `try_emplace` builds nothing for a key that is there, and its `second` is true just for
        // C, which is announced.
        m_attachments = *attachments;
        std::erase_if(m_folders, [this](const auto& entry) { return !m_attachments.contains(entry.first); });
        for (const QString& folder : m_attachments.keys()) {
            if (m_folders.try_emplace(folder, folder, std::bind_front(&Watcher::itemsWereAdded, this, folder)).second)
                printErrorLine("Watching " + folder);
        }
    }

    void itemsWereAdded(const QString& folder, const QStringList& items)
    {
        // Looked up when the items arrive, so a workflow newly attached to a watched folder is run
        // without a new watcher. A folder that is no longer attached gives an empty list.
        for (const QString& workflow : m_attachments.value(folder))
            run(workflow, items);
    }

    void run(const QString& workflow, const QStringList& items)
    {
        // The queue is made at the workflow's first run and then kept. A workflow attached to two
        // folders gets the items of both through the same queue.
        m_queues.try_emplace(workflow, workflow).first->second.enqueue(items);
    }

    // The order matters: members are destroyed from the last to the first, so the notifications,
    // alarms and folder watchers end before the queues that their callbacks fill.
    std::map<QString, RunQueue> m_queues;
    FolderActions::Attachments m_attachments;
    std::map<QString, AddedItemsWatcher> m_folders;
    AlarmScheduler m_alarms;
    Subscription m_attachmentChanges;
};

ExitCode watch(const QStringList& arguments)
{
    if (!arguments.isEmpty())
        return WrongUsage;

    // Two watchers would run everything twice.
    const QString runtime = Locations::path(Folder::Runtime);
    QLockFile lock(runtime + "/watch.lock");
    // The lock is held for as long as the watcher runs. By default QLockFile may take a lock older
    // than 30 seconds for a stale one; zero turns that age limit off.
    lock.setStaleLockTime(0);
    if (runtime.isEmpty() || !lock.tryLock()) {
        // With an empty runtime path the lock is never tried and has no error, which leads to the
        // second message.
        printErrorLine(lock.error() == QLockFile::LockFailedError ? "kestrune: another watcher is already running"
                                                                  : "kestrune: there is no private runtime folder");
        return Failure;
    }

    // A folder that cannot be watched or an alarm that is refused is news for whoever started this.
    const auto logging = Log::replaceSink([](const Log::Record& record) { printErrorLine(record.message); });
    CalendarStore* calendars = KTEventKitSoftLinking::EKEventStore();
    if (!calendars)
        return Failure;

    Watcher watcher(*calendars);
    printErrorLine("Watching the calendars");
    QCoreApplication::exec();
    return Success;
}

const bool added = addVerb({
    .name = "watch",
    .summary = "Run folder actions and calendar alarms, until interrupted.",
    .details = "A folder action runs on the items that are added to its folder, once they are completely written. A\n"
               "calendar alarm runs at the time of its event. Newly installed ones are picked up at once.",
    .run = watch,
});

} // namespace
} // namespace kestrune
