#pragma once

#include "Platform/Stores/CalendarStore.h"

#include <QMap>

#include <libical/ical.h>

namespace kestrune {

/// The components of a file that share one identifier: an event, and those of its occurrences that were changed. An
/// invitation to single occurrences has only the latter. It refers to the file's tree.
class EventSeries {
public:
    void add(icalcomponent* component, const CalendarEvent& event);

    const CalendarEvent& first() const;
    QList<CalendarEvent> occurrencesBetween(const QDateTime& from, const QDateTime& to) const;
    std::optional<CalendarEvent> occurrence(const QDateTime& plannedStart) const;
    QList<CalendarStore::DueAlarm> alarmsBetween(const QDateTime& from, const QDateTime& to) const;
    /// As `CalendarStore::nextAlarmBetween` says.
    std::optional<CalendarStore::DueAlarm> nextAlarmBetween(
        const QDateTime& from, const QDateTime& to, const std::function<bool(const CalendarAlarm&)>& isWanted) const;

private:
    struct Part {
        icalcomponent* component;
        CalendarEvent event;

        bool isCancelled() const { return icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED; }
    };

    /// Both ends are included.
    QList<CalendarEvent> regularOccurrencesStarting(const QDateTime& from, const QDateTime& to) const;
    QList<CalendarEvent> changedOccurrences() const;

    std::optional<Part> m_main;
    QMap<QDateTime, Part> m_changes;
};

} // namespace kestrune
