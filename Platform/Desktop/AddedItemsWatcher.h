#pragma once

#include "Platform/Desktop/FolderMonitor.h"

#include <QMap>
#include <QSet>

#include <chrono>

namespace kestrune {

/// Reports the items that are added to a folder: each once, when it is completely written, and those that arrive
/// together in one call. A folder is complete when everything in it is.
///
/// What was there at the start is not added, and neither is an item that is changed, replaced or renamed in place.
/// Hidden items and unfinished downloads count when they get their real names. A folder that is missing is waited for.
/// Main thread only.
class AddedItemsWatcher {
public:
    /// How long an item must be left alone to count as complete.
    static constexpr std::chrono::seconds quietTime { 1 };

    AddedItemsWatcher(QString folder, std::function<void(const QStringList& paths)> handler);

private:
    struct Arrival {
        bool wasTouched = true;
        /// The files that were seen being written and not yet closed.
        QSet<QString> openFiles;
    };

    void start();
    void handle(const FolderMonitor::Event& event);
    void handleOwnItem(const FolderMonitor::Event& event);
    void findUnseenItems();
    void addArrival(const QString& name);
    void touch(const QString& name, const FolderMonitor::Event& event);
    void watchTree(const QString& path);
    void scheduleCheck();
    void reportCompleteItems();
    bool isBeingWritten(const QString& path, const Arrival& arrival) const;

    const QString m_folder;
    const std::function<void(const QStringList&)> m_handler;
    FolderMonitor m_monitor;
    /// The nearest folder above, while the folder itself is missing.
    QString m_awaitedIn;
    QSet<QString> m_knownNames;
    QMap<QString, Arrival> m_arrivals;
    /// The last move that took a known item away. It may turn out to be a renaming.
    std::optional<quint32> m_moveOfKnownItem;
    Subscription m_check;
};

} // namespace kestrune
