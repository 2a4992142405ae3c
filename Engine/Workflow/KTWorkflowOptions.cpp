/*
 * Holds what should start a workflow, and turns it into either a property list of its own or a
 * launchd job description. Options that were not given stay unset until a getter is asked for
 * them. The getter then stores a default, so merely reading an option can change what is written
 * later. The two methods that write read the fields directly and leave them as they are.
 */
#include "Engine/Workflow/KTWorkflowOptions.h"

#include "Platform/System/Clock.h"

namespace kestrune {

namespace {

// The constructor and propertyList() share these keys, so a renamed key no longer finds options
// stored under the old name.
constexpr char RunDateKey[] = "KTRunDate";
constexpr char RepeatDataKey[] = "KTRepeatData";
constexpr char WatchedPathsKey[] = "KTWatchedPaths";
constexpr char WatchedNotificationsKey[] = "KTWatchedNotifications";

// These numbers are stored under "repeatType", so changing one would alter the meaning of existing
// lists.
enum RepeatType { NoRepeat = 0, Daily = 3, Weekly = 4 };

constexpr int secondsPerDay = 24 * 60 * 60;

// launchd treats a missing field as matching any value, so hour and minute alone match every day.
// For 3 May at 14:30, a single run adds Month 5 and Day 3 to Hour 14 and Minute 30.
Dictionary calendarInterval(const QDateTime& moment, bool repeats)
{
    const QDateTime local = moment.toTimeZone(Clock::current()->timeZone());
    Dictionary interval { { "Hour", local.time().hour() }, { "Minute", local.time().minute() } };
    if (!repeats) {
        interval.set("Month", local.date().month());
        interval.set("Day", local.date().day());
    }
    return interval;
}

Array watchedPaths(const Array& entries)
{
    Array paths;
    for (const Value& entry : entries) {
        // The location may be a URL or plain text, and entries that yield an empty path are left
        // out.
        const Value location = entry["path"];
        const QString path = location.isUrl() ? location.toUrl().path() : location.toString();
        if (!path.isEmpty())
            paths.append(path);
    }
    return paths;
}

} // namespace

KTWorkflowOptions::KTWorkflowOptions(const Dictionary& propertyList)
    : m_repeatInfo(propertyList[RepeatDataKey].asDictionary())
    , m_pathsToWatch(propertyList[WatchedPathsKey].asArray())
    , m_notificationsToWatch(propertyList[WatchedNotificationsKey].asArray())
{
    // A value that is not a date leaves the option unset.
    if (const Value date = propertyList[RunDateKey]; date.isDate())
        m_dateToRun = date.toDate();
}

std::shared_ptr<KTWorkflowOptions> KTWorkflowOptions::copy() const
{
    // Options that are still unset do not get their defaults by being copied.
    return std::make_shared<KTWorkflowOptions>(propertyList());
}

QDateTime KTWorkflowOptions::dateToRun()
{
    // The first call fixes the moment, and later calls return that same one.
    if (!m_dateToRun)
        m_dateToRun = Clock::current()->now();
    return *m_dateToRun;
}

Dictionary KTWorkflowOptions::repeatInfo()
{
    if (!m_repeatInfo) {
        m_repeatInfo = Dictionary { { "repeatType", int(NoRepeat) }, { "intervalUnit", 0 }, { "intervalValue", 1 },
            { "weekdays", Array() }, { "daysOfMonth", Array() } };
    }
    return *m_repeatInfo;
}

Array KTWorkflowOptions::pathsToWatch()
{
    return m_pathsToWatch ? *m_pathsToWatch : m_pathsToWatch.emplace();
}

Array KTWorkflowOptions::notificationsToWatch()
{
    return m_notificationsToWatch ? *m_notificationsToWatch : m_notificationsToWatch.emplace();
}

Dictionary KTWorkflowOptions::propertyList() const
{
    return Dictionary { { RunDateKey, m_dateToRun }, { RepeatDataKey, m_repeatInfo },
        { WatchedPathsKey, m_pathsToWatch }, { WatchedNotificationsKey, m_notificationsToWatch } };
}

Dictionary KTWorkflowOptions::launchdplist() const
{
    const qint64 repeatType = Value(m_repeatInfo)["repeatType"].toInteger();

    Dictionary job;
    if (m_dateToRun && m_dateToRun->isValid())
        job.set("StartCalendarInterval", calendarInterval(*m_dateToRun, repeatType != NoRepeat));
    // The interval is in seconds: 86,400 for daily and 604,800 for weekly.
    if (repeatType == Daily || repeatType == Weekly)
        job.set("StartInterval", repeatType == Daily ? secondsPerDay : 7 * secondsPerDay);
    if (m_pathsToWatch && !m_pathsToWatch->isEmpty())
        job.set("WatchPaths", watchedPaths(*m_pathsToWatch));
    return job;
}

} // namespace kestrune
