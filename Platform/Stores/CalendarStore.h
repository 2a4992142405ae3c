#pragma once

#include "Platform/Objects/Error.h"
#include "Platform/Stores/CalendarItems.h"

#include <functional>

namespace kestrune {

/// Codes are `CalendarError`s.
inline constexpr char CalendarErrorDomain[] = "Calendar";

enum CalendarError { NoSuchCalendar = 1, InvalidCalendarItem = 2, CalendarIsReadOnly = 16 };

/// The user's calendars: each folder below `Folder::Calendars` is one, and its ".ics" files hold the items. A file
/// "displayname" in the folder gives the title, and "description" the notes.
///
/// Every answer comes from the files as they are now. A damaged file is logged and skipped, and never rewritten. There
/// is one store, which lives in a module (see `StoreModule`). Safe on any thread.
class CalendarStore {
public:
    static constexpr char moduleName[] = "Calendars";

    /// An alarm of an event, with the time at which it goes off.
    struct DueAlarm {
        QDateTime date;
        CalendarAlarm alarm;
        CalendarEvent event;
    };

    virtual ~CalendarStore() = default;

    virtual QList<Calendar> calendars() = 0;
    virtual std::optional<Calendar> calendar(const QString& identifier) = 0;

    /// Each event that the files hold once: a recurring one as its first occurrence, with its rules, and a change of
    /// one of its occurrences as what the change says.
    virtual QList<CalendarEvent> events(const QString& calendarIdentifier) = 0;
    /// Every occurrence in those calendars that takes place at or after `from` and before `to`, earliest first.
    virtual QList<CalendarEvent> eventsBetween(
        const QDateTime& from, const QDateTime& to, const QStringList& calendarIdentifiers)
        = 0;
    /// The event as `events` gives it or, with a date, the occurrence that was to start then.
    virtual std::optional<CalendarEvent> event(const QString& identifier, const QDateTime& occurrence = {}) = 0;

    virtual QList<CalendarTask> tasks(const QString& calendarIdentifier) = 0;
    virtual std::optional<CalendarTask> task(const QString& identifier) = 0;

    /// The alarms of all events that go off at or after `from` and before `to`, earliest first.
    virtual QList<DueAlarm> alarmsBetween(const QDateTime& from, const QDateTime& to) = 0;
    /// The earliest of those that `isWanted` accepts. Occurrences are worked out only as far as that needs, so that an
    /// event that recurs every second costs no more than one that does not.
    virtual std::optional<DueAlarm> nextAlarmBetween(
        const QDateTime& from, const QDateTime& to, const std::function<bool(const CalendarAlarm&)>& isWanted)
    {
        for (const DueAlarm& due : alarmsBetween(from, to)) {
            if (isWanted(due.alarm))
                return due;
        }
        return std::nullopt;
    }

    /// These store something new, and answer it as it was stored, with its identifier.
    virtual std::optional<Calendar> addCalendar(const QString& title, Error* error = nullptr) = 0;
    virtual std::optional<CalendarEvent> addEvent(const CalendarEvent& event, Error* error = nullptr) = 0;
    virtual std::optional<CalendarTask> addTask(const CalendarTask& task, Error* error = nullptr) = 0;
};

} // namespace kestrune
