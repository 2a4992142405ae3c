#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// When and on what a workflow should run by itself, for a host that schedules it. Main thread only.
class KTWorkflowOptions : public Object {
public:
    KTWorkflowOptions() = default;
    /// The reverse of `propertyList`.
    explicit KTWorkflowOptions(const Dictionary& propertyList);

    /// The copy shares the containers.
    std::shared_ptr<KTWorkflowOptions> copy() const;

    // A field that is not set takes its default when it is first asked for, and keeps it.

    QDateTime dateToRun();
    void setDateToRun(std::optional<QDateTime> date) { m_dateToRun = std::move(date); }
    /// "repeatType" (0 for never, 3 daily, 4 weekly), "intervalUnit", "intervalValue", "weekdays", "daysOfMonth".
    Dictionary repeatInfo();
    void setRepeatInfo(std::optional<Dictionary> rule) { m_repeatInfo = std::move(rule); }
    /// Dictionaries with a file URL under "path".
    Array pathsToWatch();
    void setPathsToWatch(std::optional<Array> entries) { m_pathsToWatch = std::move(entries); }
    Array notificationsToWatch();
    void setNotificationsToWatch(std::optional<Array> names) { m_notificationsToWatch = std::move(names); }

    /// The fields that are set.
    Dictionary propertyList() const;
    /// The fields that are set, as a job for a scheduler: "StartCalendarInterval", "StartInterval", "WatchPaths".
    Dictionary launchdplist() const;

private:
    std::optional<QDateTime> m_dateToRun;
    std::optional<Dictionary> m_repeatInfo;
    std::optional<Array> m_pathsToWatch;
    std::optional<Array> m_notificationsToWatch;
};

} // namespace kestrune
