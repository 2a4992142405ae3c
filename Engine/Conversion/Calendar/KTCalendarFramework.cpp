/*
 * Picks one of two soft-linked stores by kind and wraps it, so that callers hold a single object
 * whichever framework they convert for. Lookups and list queries all go to that store; the kind
 * matters again only for events and to-dos, where the frameworks differ. The store is held by
 * pointer and not owned.
 */
#include "Engine/Conversion/Calendar/KTCalendarFramework.h"

#include "Engine/Conversion/Calendar/KTCalendarQueries.h"
#include "Engine/Core/SoftLinking/KTSoftLinking.h"

namespace kestrune {

std::optional<KTCalendarFramework> KTCalendarFramework::open(Kind kind)
{
    CalendarStore* store = kind == Kind::CalendarStore ? KTCalendarStoreSoftLinking::CalCalendarStore()
                                                       : KTEventKitSoftLinking::EKEventStore();
    return store ? std::optional(KTCalendarFramework(kind, *store)) : std::nullopt;
}

Value KTCalendarFramework::event(const QString& identifier, const QDateTime& occurrence) const
{
    return m_kind == Kind::CalendarStore ? m_store->event(identifier, occurrence) : m_store->event(identifier);
}

Value KTCalendarFramework::toDo(const QString& identifier) const
{
    if (m_kind == Kind::EventKit) {
        // The event is tried first, so it wins over a task of the same identifier. `this->` is
        // needed because the new variable already hides the method in its own initializer.
        if (Value event = this->event(identifier); !event.isNil())
            return event;
    }
    return m_store->task(identifier);
}

Value KTCalendarFramework::calendar(const QString& identifier) const
{
    return m_store->calendar(identifier);
}

Value KTCalendarFramework::otherItem(const QString& identifier) const
{
    const Value item = toDo(identifier);
    return item.isNil() ? calendar(identifier) : item;
}

Array KTCalendarFramework::events(const Array& calendars, const QDateTime& from, const QDateTime& to) const
{
    return KTCalendarQueries::eventsBetween(*m_store, calendars, from, to);
}

Array KTCalendarFramework::toDos(const Array& calendars) const
{
    return KTCalendarQueries::tasksOf(*m_store, calendars);
}

} // namespace kestrune
