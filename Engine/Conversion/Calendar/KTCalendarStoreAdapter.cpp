/*
 * Wraps the store that the older framework's soft link supplies and passes lookups straight to it,
 * while list queries go through the shared query functions. The adapter keeps a pointer to the
 * store and nothing else, so copies of it work on the same store.
 */
#include "Engine/Conversion/Calendar/KTCalendarStoreAdapter.h"

#include "Engine/Conversion/Calendar/KTCalendarQueries.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"

namespace kestrune {

std::optional<KTCalendarStoreAdapter> KTCalendarStoreAdapter::defaultCalendarStore()
{
    CalendarStore* store = KTCalendarStoreSoftLinking::CalCalendarStore();
    return store ? std::optional(KTCalendarStoreAdapter(*store)) : std::nullopt;
}

Value KTCalendarStoreAdapter::event(const QString& identifier, const QDateTime& occurrence) const
{
    return m_store->event(identifier, occurrence);
}

Value KTCalendarStoreAdapter::toDo(const QString& identifier) const
{
    return m_store->task(identifier);
}

Value KTCalendarStoreAdapter::calendar(const QString& identifier) const
{
    return m_store->calendar(identifier);
}

Value KTCalendarStoreAdapter::otherItem(const QString& identifier) const
{
    // The calendar is looked up only when no task is found, so a task hides a calendar of the same
    // identifier.
    const Value task = toDo(identifier);
    return task.isNil() ? calendar(identifier) : task;
}

Array KTCalendarStoreAdapter::events(const Array& calendars, const QDateTime& from, const QDateTime& to) const
{
    return KTCalendarQueries::eventsBetween(*m_store, calendars, from, to);
}

Array KTCalendarStoreAdapter::toDos(const Array& calendars) const
{
    return KTCalendarQueries::tasksOf(*m_store, calendars);
}

} // namespace kestrune
