#include "Platform/Desktop/AlarmScheduler.h"

#include "Platform/Desktop/AlarmApplications.h"
#include "Platform/Stores/CalendarStore.h"
#include "Platform/Stores/ParsedFiles.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Platform/System/Log.h"

#include <ranges>

namespace kestrune {
namespace {

using namespace std::chrono_literals;

/// An alarm that is set for "now" is just past by the time its file has been read.
constexpr int graceInSeconds = 60;
/// Syncing writes many files at once.
constexpr auto changeDelay = 250ms;

/// Files hold no fractions of a second.
QDateTime wholeSecondOf(const QDateTime& date)
{
    return date.addMSecs(-date.time().msec());
}

} // namespace

AlarmScheduler::AlarmScheduler(CalendarStore& store, std::function<void(const QString&)> handler)
    : m_store(store)
    , m_handler(std::move(handler))
    , m_startDate(wholeSecondOf(Clock::current()->now()))
    , m_monitor([this](const FolderMonitor::Event&) { calendarsDidChange(); })
    , m_timeJumps([this] { update(); })
    , m_nextUpdateDate(m_startDate)
{
    update();
}

void AlarmScheduler::watchCalendars()
{
    const QString root = Locations::path(Folder::Calendars);
    Error error;
    if (Files::createFolder(root, &error) && m_monitor.watch(root, &error)) {
        for (const QString& folder : foldersIn(root))
            m_monitor.watch(folder, &error);
    }
    if (error)
        Log::message("%@ %@", error.description(), error.failureReason());
}

void AlarmScheduler::calendarsDidChange()
{
    if (m_pendingChange)
        return;
    m_pendingChange = Clock::current()->callAfter(changeDelay, [this] {
        const Subscription finishedChange = std::move(m_pendingChange);
        update();
    });
}

void AlarmScheduler::update()
{
    watchCalendars();
    const QDateTime now = Clock::current()->now();
    fireAlarmsBetween(std::max(m_startDate, std::min(m_nextUpdateDate, now.addSecs(-graceInSeconds))), now);
    scheduleNextUpdate(now);
}

void AlarmScheduler::fireAlarmsBetween(const QDateTime& from, const QDateTime& now)
{
    // Latest first, so that the occurrences which were slept through count as done.
    const auto alarms = m_store.alarmsBetween(from, now.addMSecs(1));
    for (const auto& due : alarms | std::views::reverse) {
        if (due.alarm.procedure.isEmpty())
            continue;
        const QString path = due.alarm.procedure.toLocalFile();
        QDateTime& lastFired = m_fired[{ due.event.identifier, path }];
        if (lastFired.isValid() && lastFired >= due.date)
            continue;
        lastFired = due.date;

        if (AlarmApplications::contains(path))
            m_handler(path);
        else
            Log::message("Ignoring an alarm that would open %@, which is not installed as one", due.alarm.procedure);
    }
}

void AlarmScheduler::scheduleNextUpdate(const QDateTime& now)
{
    const QDateTime horizon = now.addDays(1);
    const auto next = m_store.nextAlarmBetween(
        now.addMSecs(1), horizon, [](const CalendarAlarm& alarm) { return !alarm.procedure.isEmpty(); });
    m_nextUpdateDate = next ? next->date : horizon;

    // A long timer may be late by a twentieth, so the date is approached in steps.
    const auto remaining = std::chrono::milliseconds(now.msecsTo(m_nextUpdateDate));
    const auto delay = remaining > 10s ? remaining * 9 / 10 : remaining;
    m_nextUpdate = Clock::current()->callAfter(delay, [this] { update(); });
}

} // namespace kestrune
