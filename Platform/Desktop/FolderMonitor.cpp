/*
 * Turns the kernel's inotify events into calls of one handler. The first watch opens a descriptor
 * and a notifier on it, which serve all folders; when the descriptor becomes readable, a buffer of
 * events is read, and each is matched to its folder by watch number. Events whose number is no
 * longer in that table are dropped, which also silences those still queued when a folder is
 * unwatched.
 */
#include "Platform/Desktop/FolderMonitor.h"

#include "Platform/Objects/Exception.h"
#include "Platform/System/FileNames.h"
#include "Platform/System/Files.h"

#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace kestrune {
namespace {

using Event = FolderMonitor::Event;

// An event is reported as the first kind whose bits it carries. The rows together also make up the
// mask of each watch, so a new row is both asked for and dispatched.
constexpr std::pair<quint32, Event::Kind> kindsByMask[] = {
    { IN_CREATE, Event::Created },
    { IN_MODIFY, Event::Written },
    { IN_CLOSE_WRITE, Event::Closed },
    { IN_MOVED_TO, Event::MovedIn },
    { IN_MOVED_FROM, Event::MovedOut },
    { IN_DELETE, Event::Deleted },
    { IN_MOVE_SELF | IN_DELETE_SELF | IN_UNMOUNT, Event::FolderGone },
};

} // namespace

FolderMonitor::FolderMonitor(std::function<void(const Event&)> handler) : m_handler(std::move(handler)) { }

FolderMonitor::~FolderMonitor()
{
    // The notifier must go before its descriptor is closed.
    m_notifier.reset();
    if (m_descriptor >= 0)
        close(m_descriptor);
}

bool FolderMonitor::watch(const QString& folder, Error* error)
{
    const auto failure = [&](int number) {
        return fail(error, Error::fromErrno(number, "The folder " + folder + " cannot be watched."));
    };
    if (m_descriptor < 0) {
        m_descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_descriptor < 0)
            return failure(errno);
        m_notifier = std::make_unique<QSocketNotifier>(m_descriptor, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readEvents(); });
    }

    quint32 mask = IN_ONLYDIR | IN_EXCL_UNLINK;
    for (const auto& [bits, kind] : kindsByMask)
        mask |= bits;
    // Adding a folder that is already watched gives the same number again, so repeated calls only
    // renew its entry. AlarmScheduler does this at each update.
    const int watch = inotify_add_watch(m_descriptor, FileNames::bytes(folder).constData(), mask);
    if (watch < 0)
        return failure(errno);
    m_folders.insert(watch, folder);
    return true;
}

void FolderMonitor::unwatch(const QString& folder)
{
    m_folders.removeIf([&](auto entry) {
        if (!Files::isInside(entry.value(), folder))
            return false;
        inotify_rm_watch(m_descriptor, entry.key());
        return true;
    });
}

void FolderMonitor::readEvents()
{
    alignas(inotify_event) char buffer[64 * 1024];
    const ssize_t size = read(m_descriptor, buffer, sizeof buffer);
    for (ssize_t offset = 0; offset < size;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
        // The name's length includes its padding, so this leads exactly to the next record.
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        // By its bytes, which may not be UTF-8.
        const QString name = event->len ? FileNames::text(event->name) : QString();
        logExceptions([&] { dispatch(event->wd, event->mask, event->cookie, name); });
    }
}

void FolderMonitor::dispatch(int watch, quint32 mask, quint32 move, const QString& name)
{
    // An overflow belongs to no watch, so the lookup below would drop it.
    if (mask & IN_Q_OVERFLOW)
        return m_handler({ Event::EventsLost });

    const QString folder = m_folders.value(watch);
    const auto* entry = std::ranges::find_if(kindsByMask, [&](const auto& entry) { return mask & entry.first; });
    if (folder.isEmpty() || entry == std::end(kindsByMask))
        return;
    if (entry->second == Event::FolderGone) {
        // A folder that was only moved would go on reporting under its old path. After a deletion
        // the kernel has already ended the watch, and this call merely fails.
        inotify_rm_watch(m_descriptor, watch);
        m_folders.remove(watch);
    }
    m_handler({ entry->second, folder, name, move });
}

} // namespace kestrune
