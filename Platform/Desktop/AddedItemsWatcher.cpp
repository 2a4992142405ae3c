/*
 * Watches a folder and reports new items once they have been left alone and none of their files is
 * open for writing. start() records the names already there as known; later events put new names
 * among the arrivals, and touch() marks an arrival as changed. A single timer looks at the
 * arrivals, and those that are complete become known and go to the handler together. While the
 * folder is missing, its nearest existing parent is watched instead, and start() runs again when
 * the next part of the path appears.
 */
#include "Platform/Desktop/AddedItemsWatcher.h"

#include "Platform/System/Clock.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

#include <QDir>

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace kestrune {
namespace {

using Event = FolderMonitor::Event;

/// The names of all that the folder holds, by their bytes, which may not be UTF-8.
QStringList namesIn(const QString& folder)
{
    QStringList names;
    FileNames::walk({ folder }, [&](const FileNames::Entry& entry) {
        // Returning false keeps the walk from going below the entry.
        names.append(FileNames::text(entry.name));
        return false;
    });
    return names;
}

bool isProvisional(const QString& name)
{
    static const QStringList extensions { "part", "partial", "crdownload", "download", "tmp" };
    return name.startsWith('.') || name.endsWith('~') || extensions.contains(Files::extension(name));
}

bool isFolder(const QString& path)
{
    const auto status = FileNames::status(path, false);
    return status && S_ISDIR(status->st_mode);
}

/// The files of the item and of all that is below it, without following links.
QStringList filesAt(const QString& path)
{
    const auto status = FileNames::status(path, false);
    if (!status || !S_ISDIR(status->st_mode))
        return status && S_ISREG(status->st_mode) ? QStringList { path } : QStringList();
    QStringList files;
    FileNames::walk({ path }, [&](const FileNames::Entry& entry) {
        if (entry.type == DT_REG)
            files.append(entry.path);
        return true;
    });
    return files;
}

/// The kernel refuses a lease on a file that anyone has open for writing. Nothing when it grants none at all: for
/// another user's file, and on some file systems.
std::optional<bool> isOpenForWriting(const QString& path)
{
    // Neither a pipe nor a lease held by another process may block the main thread here, hence
    // O_NONBLOCK.
    const int file = FileNames::open(path, O_RDONLY | O_NONBLOCK | O_NOFOLLOW);
    if (file < 0)
        return std::nullopt;
    // A writer that turns up meanwhile causes a signal, and this one is ignored by default.
    fcntl(file, F_SETSIG, SIGURG);
    // The error number is saved before close(), which may change it and which also gives up the
    // lease. A granted lease means false, EAGAIN means true, and any other error leaves the answer
    // to the events seen so far.
    const int refusal = fcntl(file, F_SETLEASE, F_RDLCK) == 0 ? 0 : errno;
    close(file);
    return refusal == 0 || refusal == EAGAIN ? std::optional(refusal == EAGAIN) : std::nullopt;
}

} // namespace

AddedItemsWatcher::AddedItemsWatcher(QString folder, std::function<void(const QStringList&)> handler)
    : m_folder(std::move(folder))
    , m_handler(std::move(handler))
    , m_monitor([this](const Event& event) { handle(event); })
{
    start();
}

void AddedItemsWatcher::start()
{
    // For /a/b/In with only /a present, this climbs from /a/b/In over /a/b to /a.
    const auto nearestFolder = [this] {
        QString folder = m_folder;
        while (!isFolder(folder) && folder.lastIndexOf('/') >= 0 && folder != u"/")
            folder = Files::parent(folder);
        return folder;
    };

    // More of the path may appear between looking and watching.
    QString watched;
    // Ends when a second look, made after the watch was set, finds the same folder.
    for (QString nearest; (nearest = nearestFolder()) != watched; watched = nearest) {
        m_monitor.unwatch("/");
        if (Error error; !m_monitor.watch(nearest, &error))
            Log::message("%@ %@", error.description(), error.failureReason());
    }

    m_awaitedIn = watched == m_folder ? QString() : watched;
    // Listed after the watch is set: an item that comes in between is taken as known, and its
    // event then adds nothing.
    const QStringList names = namesIn(m_folder);
    m_knownNames = { names.begin(), names.end() };
    // A download under way must not be known. If "film.mkv.part" were, its renaming to "film.mkv"
    // would pass for that of an old item and not be reported.
    m_knownNames.removeIf(isProvisional);
    m_arrivals.clear();
}

void AddedItemsWatcher::handle(const Event& event)
{
    if (!m_awaitedIn.isEmpty()) {
        // While /a/b/In is awaited in /a, an event for "b" lies on the way and restarts the
        // search, but one for "c" does not.
        if (event.name.isEmpty() || Files::isInside(m_folder, Files::join(m_awaitedIn, event.name)))
            start();
    } else if (event.kind == Event::EventsLost) {
        findUnseenItems();
    } else if (event.folder == m_folder) {
        handleOwnItem(event);
    } else {
        // A change in Album/disc1 counts as a change of the arrival "Album", the first part of the
        // relative path.
        touch(QDir(m_folder).relativeFilePath(event.folder).section('/', 0, 0), event);
    }
}

void AddedItemsWatcher::handleOwnItem(const Event& event)
{
    switch (event.kind) {
    case Event::FolderGone:
        return start();
    case Event::MovedOut:
    case Event::Deleted:
        // A renaming arrives as MovedOut and MovedIn with the same move. Remembering it lets the
        // new name of a known item become known too, instead of being reported. A deleted name is
        // forgotten, so a later item of that name is new.
        if (m_knownNames.remove(event.name) && event.kind == Event::MovedOut)
            m_moveOfKnownItem = event.move;
        if (m_arrivals.remove(event.name))
            m_monitor.unwatch(Files::join(m_folder, event.name));
        return;
    case Event::Created:
    case Event::MovedIn:
        if (event.move == m_moveOfKnownItem && !m_arrivals.contains(event.name))
            m_knownNames.insert(event.name);
        addArrival(event.name);
        [[fallthrough]];
    default:
        touch(event.name, event);
    }
}

// After lost events the folder is compared with the known names. Those that vanished are dropped,
// and everything unknown starts afresh as an arrival, since its record of open files can no longer
// be relied on.
void AddedItemsWatcher::findUnseenItems()
{
    const QStringList names = namesIn(m_folder);
    m_knownNames.intersect({ names.begin(), names.end() });
    m_arrivals.clear();
    for (const QString& name : names)
        addArrival(name);
}

void AddedItemsWatcher::addArrival(const QString& name)
{
    if (isProvisional(name) || m_knownNames.contains(name))
        return;
    // A new arrival starts as touched, so the first check that meets it cannot report it yet.
    m_arrivals.insert(name, {});
    watchTree(Files::join(m_folder, name));
    scheduleCheck();
}

void AddedItemsWatcher::touch(const QString& name, const Event& event)
{
    const auto arrival = m_arrivals.find(name);
    if (arrival == m_arrivals.end())
        return;

    const QString path = Files::join(event.folder, event.name);
    if (event.kind == Event::Written)
        arrival->openFiles.insert(path);
    else if (event.kind == Event::Closed)
        arrival->openFiles.remove(path);
    else if (event.kind == Event::MovedOut)
        m_monitor.unwatch(path);
    else if (event.folder != m_folder && (event.kind == Event::Created || event.kind == Event::MovedIn))
        watchTree(path);
    // The running timer is not restarted. With checks each second, an item last touched at 1.5 s
    // is cleared at 2 s and can be reported at 3 s.
    arrival->wasTouched = true;
    scheduleCheck();
}

void AddedItemsWatcher::watchTree(const QString& path)
{
    // A folder is watched before it is listed, so that nothing can appear in it unnoticed.
    if (!isFolder(path) || !m_monitor.watch(path))
        return;
    // One level at a time: each subfolder goes through watchTree() itself, so that it too is
    // watched before it is listed.
    FileNames::walk({ path }, [&](const FileNames::Entry& entry) {
        if (entry.type == DT_DIR)
            watchTree(entry.path);
        return false;
    });
}

void AddedItemsWatcher::scheduleCheck()
{
    if (!m_check)
        m_check = Clock::current()->callAfter(quietTime, [this] { reportCompleteItems(); });
}

void AddedItemsWatcher::reportCompleteItems()
{
    // Moving the subscription out lets scheduleCheck() set a new one in the loop, while the one
    // whose callback is running lasts until the end.
    const Subscription finishedCheck = std::move(m_check);

    // An item that is quiet but still open needs no further check: closing it is an event.
    QStringList complete;
    // keys() returns a copy, so arrivals can be removed in the loop.
    for (const QString& name : m_arrivals.keys()) {
        const QString path = Files::join(m_folder, name);
        if (std::exchange(m_arrivals[name].wasTouched, false)) {
            scheduleCheck();
        } else if (!isBeingWritten(path, m_arrivals[name])) {
            m_arrivals.remove(name);
            m_knownNames.insert(name);
            m_monitor.unwatch(path);
            complete.append(path);
        }
    }
    // Called last, when the reported items are already known and no longer watched.
    if (!complete.isEmpty())
        m_handler(complete);
}

// One open file holds back the whole item. An empty folder has no files and counts as complete.
bool AddedItemsWatcher::isBeingWritten(const QString& path, const Arrival& arrival) const
{
    return std::ranges::any_of(filesAt(path),
        [&](const QString& file) { return isOpenForWriting(file).value_or(arrival.openFiles.contains(file)); });
}

} // namespace kestrune
