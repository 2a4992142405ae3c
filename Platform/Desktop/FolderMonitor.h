#pragma once

#include "Platform/Objects/Error.h"

#include <QHash>

class QSocketNotifier;

namespace kestrune {

/// Tells what happens in some folders, as the kernel reports it. Made, used and destroyed on the main thread, and not
/// destroyed from within its handler.
class FolderMonitor {
public:
    struct Event {
        enum Kind {
            Created,
            Written,
            /// By someone who had it open for writing.
            Closed,
            MovedIn,
            MovedOut,
            Deleted,
            /// The folder itself was moved, deleted or unmounted, and is no longer watched.
            FolderGone,
            /// Too much happened at once. Anything may have changed, in any folder.
            EventsLost,
        };

        Kind kind;
        QString folder;
        QString name;
        /// The same for the two halves of one move.
        quint32 move = 0;
    };

    explicit FolderMonitor(std::function<void(const Event&)> handler);
    FolderMonitor(const FolderMonitor&) = delete;
    FolderMonitor& operator=(const FolderMonitor&) = delete;
    ~FolderMonitor();

    /// The items directly in the folder, until it is gone or unwatched.
    bool watch(const QString& folder, Error* error = nullptr);
    /// The folder and those below it.
    void unwatch(const QString& folder);

private:
    void readEvents();
    void dispatch(int watch, quint32 mask, quint32 move, const QString& name);

    const std::function<void(const Event&)> m_handler;
    int m_descriptor = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QHash<int, QString> m_folders;
};

} // namespace kestrune
