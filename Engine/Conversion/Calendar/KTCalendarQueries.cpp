/*
 * Turns a mixed list of values into calendar identifiers, asks the store by those, and gathers the
 * answers into an Array in the order the store gives them.
 */
#include "Engine/Conversion/Calendar/KTCalendarQueries.h"

#include "Platform/Stores/CalendarStore.h"

namespace kestrune::KTCalendarQueries {

namespace {

QStringList identifiersOf(const Array& calendars)
{
    QStringList identifiers;
    for (const Value& calendar : calendars) {
        if (const auto found = calendar.as<Calendar>())
            identifiers.append(found->identifier);
    }
    return identifiers;
}

} // namespace

Array eventsBetween(CalendarStore& store, const Array& calendars, const QDateTime& from, const QDateTime& to)
{
    const QStringList identifiers = identifiersOf(calendars);
    Array events;
    // Without a calendar to ask about, the answer is empty and the store is not queried.
    if (identifiers.isEmpty())
        return events;
    for (const CalendarEvent& event : store.eventsBetween(from, to, identifiers))
        events.append(event);
    return events;
}

Array tasksOf(CalendarStore& store, const Array& calendars)
{
    Array tasks;
    // Identifiers are not made unique: a calendar listed twice gives its tasks twice.
    for (const QString& identifier : identifiersOf(calendars)) {
        for (const CalendarTask& task : store.tasks(identifier))
            tasks.append(task);
    }
    return tasks;
}

} // namespace kestrune::KTCalendarQueries
