#pragma once

#include "Platform/Objects/Value.h"

#include <QDateTime>

namespace kestrune {

class CalendarStore;

/// The calendar store as the newer calendar framework offers it, whose items are the types "com.vantrel.event-kit.*"
/// and whose to-dos are called reminders. It has the functions of `KTCalendarStoreAdapter`. Loads the store on first
/// use; safe on any thread.
///
/// Each lookup answers nil when there is nothing of that identifier.
class KTEventKitAdapter {
public:
    /// One store for the process, for events and reminders alike. Null only when the store's module is missing.
    static std::optional<KTEventKitAdapter> sharedEventStore();

    /// This framework does not tell occurrences apart: the answer is the event as it first takes place.
    Value event(const QString& identifier, const QDateTime& occurrence = {}) const;
    /// This framework looks up events and reminders alike.
    Value toDo(const QString& identifier) const;
    Value calendar(const QString& identifier) const;
    /// What the lookup of an event did not find: an event or a reminder, else a calendar.
    Value otherItem(const QString& identifier) const;

    /// The occurrences in the calendars that take place at or after `from` and before `to`.
    Array events(const Array& calendars, const QDateTime& from, const QDateTime& to) const;
    Array toDos(const Array& calendars) const;

private:
    explicit KTEventKitAdapter(CalendarStore& store) : m_store(&store) { }

    CalendarStore* m_store;
};

} // namespace kestrune
