#pragma once

#include "Platform/Objects/Value.h"

#include <QDateTime>

namespace kestrune {

class CalendarStore;

/// The calendar store as one of the two calendar frameworks offers it: the older one, whose items are the types
/// "com.vantrel.calendar-store.*", or the newer one, whose items are "com.vantrel.event-kit.*" and whose to-dos are
/// called reminders. The calendar conversions are written once, against this. Loads the store on first use; safe on
/// any thread.
///
/// Each lookup answers nil when there is nothing of that identifier.
class KTCalendarFramework {
public:
    enum class Kind { CalendarStore, EventKit };

    /// The older framework's default store, or the newer one's shared store for events and reminders alike. Null only
    /// when the store's module is missing.
    static std::optional<KTCalendarFramework> open(Kind kind);

    Kind kind() const { return m_kind; }

    /// The older framework tells the occurrences of a recurring event apart: with a date, the one that was to start
    /// then. The newer answers the event as it first takes place.
    Value event(const QString& identifier, const QDateTime& occurrence = {}) const;
    /// The older framework looks up only a task, the newer events and reminders alike.
    Value toDo(const QString& identifier) const;
    Value calendar(const QString& identifier) const;
    /// What the lookup of an event did not find: a to-do, else a calendar.
    Value otherItem(const QString& identifier) const;

    /// The occurrences in the calendars that take place at or after `from` and before `to`.
    Array events(const Array& calendars, const QDateTime& from, const QDateTime& to) const;
    Array toDos(const Array& calendars) const;

private:
    KTCalendarFramework(Kind kind, CalendarStore& store) : m_kind(kind), m_store(&store) { }

    Kind m_kind;
    CalendarStore* m_store;
};

} // namespace kestrune
