#pragma once

#include "Platform/Objects/Value.h"

#include <chrono>

// What the calendar store holds, as plain data. A copy does not follow later changes of the store. Calendars, events
// and tasks travel in a Value (`value.is<CalendarEvent>()`), and can be read by key without the store being loaded.

namespace kestrune {

struct Calendar {
    static constexpr char boxedName[] = "Calendar";

    QString identifier;
    QString title;
    QString notes;
    bool isWritable = true;

    /// "uid", "title", "notes" and "allowsContentModifications".
    Value valueForKey(const QString& key) const;
    QString description() const { return title; }
    bool operator==(const Calendar&) const = default;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);
};

struct CalendarAlarm {
    /// From the start of an event, or from the time a task is due. Not used when there is a `date`.
    std::chrono::seconds offset {};
    QDateTime date;
    /// What the alarm opens; empty for one that only reminds.
    QUrl procedure;

    bool operator==(const CalendarAlarm&) const = default;
};

struct CalendarAttendee {
    QString name;
    QString email;

    bool operator==(const CalendarAttendee&) const = default;
};

/// What events and tasks have in common. A date that the item lacks is invalid.
struct CalendarItem {
    /// Unique in the store, and the same whatever other calendars and files hold: the calendar's identifier and the
    /// item's name in that calendar ("home/invite"). The current version of an item has the UID that its files give it
    /// as its name, and another version, such as an invitation that an update replaced, the name of its file as well
    /// ("home/invite.ics/invite"). A change of one occurrence adds the occurrence as the file names it
    /// ("home/standup/20240102T090000Z"). The occurrences of a series share the identifier of the series, but for those
    /// that were changed, which have that of their change.
    QString identifier;
    QString calendarIdentifier;
    QString title;
    QString location;
    QString notes;
    QUrl url;
    QDateTime creationDate;
    QDateTime lastModifiedDate;
    /// As in a file: "FREQ=WEEKLY;BYDAY=MO".
    QStringList recurrenceRules;
    QList<CalendarAttendee> attendees;
    QList<CalendarAlarm> alarms;

    /// "uid", "calendarIdentifier", "title", "location", "notes", "URL", "creationDate", "lastModifiedDate",
    /// "recurrenceRules", "attendees" (each with "name" and "email"), "alarms" and "hasAlarms". What is empty is nil.
    Value valueForKey(const QString& key) const;
    QString description() const { return title; }
    bool operator==(const CalendarItem&) const = default;
};

/// An event, or one occurrence of a recurring event.
struct CalendarEvent : CalendarItem {
    static constexpr char boxedName[] = "CalendarEvent";

    QDateTime startDate;
    /// The first moment after the event: for an all-day event, the midnight that follows its last day.
    QDateTime endDate;
    /// When this occurrence was to start, even if it has been moved since.
    QDateTime occurrenceDate;
    bool isAllDay = false;

    /// Also "startDate", "endDate", "occurrenceDate" and "isAllDay".
    Value valueForKey(const QString& key) const;
    bool operator==(const CalendarEvent&) const = default;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);
};

/// A to-do, which some call a reminder.
struct CalendarTask : CalendarItem {
    static constexpr char boxedName[] = "CalendarTask";

    enum Priority { NoPriority = 0, High = 1, Medium = 5, Low = 9 };
    /// Files count from 1, the highest, to 9.
    static Priority priorityForNumber(qint64 number);

    QDateTime dueDate;
    QDateTime completedDate;
    bool isCompleted = false;
    Priority priority = NoPriority;

    /// Also "dueDate", "completedDate", "isCompleted" and "priority".
    Value valueForKey(const QString& key) const;
    bool operator==(const CalendarTask&) const = default;

    Value archivedState() const;
    static Value fromArchivedState(const Value& state);
};

} // namespace kestrune
