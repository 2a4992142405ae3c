#pragma once

#include "Platform/Objects/Value.h"

#include <QDateTime>

namespace kestrune {

class CalendarStore;

/// The calendar store as the older calendar framework offers it, whose items are the types
/// "com.vantrel.calendar-store.*". `KTEventKitAdapter` has the same functions, so that the calendar conversions can
/// be written once for both. Loads the store on first use; safe on any thread.
///
/// Each lookup answers nil when there is nothing of that identifier.
class KTCalendarStoreAdapter {
public:
    /// Null only when the store's module is missing.
    static std::optional<KTCalendarStoreAdapter> defaultCalendarStore();

    /// This framework tells the occurrences of a recurring event apart: with a date, the one that was to start then.
    Value event(const QString& identifier, const QDateTime& occurrence = {}) const;
    /// Only a task.
    Value toDo(const QString& identifier) const;
    Value calendar(const QString& identifier) const;
    /// What is not an event: a task, else a calendar.
    Value otherItem(const QString& identifier) const;

    /// The occurrences in the calendars that take place at or after `from` and before `to`.
    Array events(const Array& calendars, const QDateTime& from, const QDateTime& to) const;
    Array toDos(const Array& calendars) const;

private:
    explicit KTCalendarStoreAdapter(CalendarStore& store) : m_store(&store) { }

    CalendarStore* m_store;
};

} // namespace kestrune
