/*
 * Wraps the store that the newer framework's soft link supplies. Single lookups go straight to it
 * and list queries through the shared query functions.
 */
#include "Engine/Conversion/Calendar/KTEventKitAdapter.h"

#include "Engine/Conversion/Calendar/KTCalendarQueries.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"

namespace kestrune {

std::optional<KTEventKitAdapter> KTEventKitAdapter::sharedEventStore()
{
    CalendarStore* store = KTEventKitSoftLinking::EKEventStore();
    return store ? std::optional(KTEventKitAdapter(*store)) : std::nullopt;
}

// The date is left unnamed because it is ignored; it keeps the signature equal to the other
// adapter's.
Value KTEventKitAdapter::event(const QString& identifier, const QDateTime&) const
{
    return m_store->event(identifier);
}

Value KTEventKitAdapter::toDo(const QString& identifier) const
{
    const Value event = this->event(identifier);
    // The task is looked up only if no event matches. The explicit `Value` gives both branches one
    // type.
    return event.isNil() ? Value(m_store->task(identifier)) : event;
}

Value KTEventKitAdapter::calendar(const QString& identifier) const
{
    return m_store->calendar(identifier);
}

Value KTEventKitAdapter::otherItem(const QString& identifier) const
{
    // This tries event, then task, and the calendar last.
    const Value item = toDo(identifier);
    return item.isNil() ? calendar(identifier) : item;
}

Array KTEventKitAdapter::events(const Array& calendars, const QDateTime& from, const QDateTime& to) const
{
    return KTCalendarQueries::eventsBetween(*m_store, calendars, from, to);
}

Array KTEventKitAdapter::toDos(const Array& calendars) const
{
    return KTCalendarQueries::tasksOf(*m_store, calendars);
}

} // namespace kestrune
