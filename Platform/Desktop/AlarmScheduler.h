#pragma once

#include "Platform/Desktop/FolderMonitor.h"
#include "Platform/Desktop/TimeJumpMonitor.h"

namespace kestrune {

class CalendarStore;

/// Tells when a calendar alarm that starts one of the `AlarmApplications` goes off, and follows changes of the
/// calendars. Alarms from before it was made are past. Those that fell due while the machine slept go off when it
/// wakes, once for each event. Main thread only.
class AlarmScheduler {
public:
    AlarmScheduler(CalendarStore& store, std::function<void(const QString& applicationPath)> handler);

private:
    void watchCalendars();
    void calendarsDidChange();
    void update();
    void fireAlarmsBetween(const QDateTime& from, const QDateTime& now);
    void scheduleNextUpdate(const QDateTime& now);

    CalendarStore& m_store;
    const std::function<void(const QString&)> m_handler;
    const QDateTime m_startDate;
    FolderMonitor m_monitor;
    TimeJumpMonitor m_timeJumps;
    /// When an alarm last went off, by event and application.
    QHash<std::pair<QString, QString>, QDateTime> m_fired;
    QDateTime m_nextUpdateDate;
    Subscription m_nextUpdate;
    Subscription m_pendingChange;
};

} // namespace kestrune
