/*
 * Works out the occurrences and alarms of one event series from its main event and the changes
 * made to single occurrences. add sorts components into these two groups, in any order, but all
 * must be in before the queries are asked. The queries combine regularOccurrencesStarting, which
 * expands the rules and leaves out changed occurrences, with changedOccurrences, which supplies
 * their replacements. Components are kept as plain pointers, so the tree they belong to must
 * outlive the series.
 */
#include "Platform/Stores/Calendars/EventSeries.h"

#include "Platform/Stores/Calendars/Recurrence.h"

namespace kestrune {

void EventSeries::add(icalcomponent* component, const CalendarEvent& event)
{
    // A change is filed under the start that was planned for it, not the one it was moved to. That
    // key is what hides the regular occurrence.
    if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
        m_changes.insert(event.occurrenceDate, { component, event });
    else
        m_main = { component, event };
}

// Needs at least one earlier add: without a main event it falls back on a change.
const CalendarEvent& EventSeries::first() const
{
    return m_main ? m_main->event : m_changes.first().event;
}

QList<CalendarEvent> EventSeries::occurrencesBetween(const QDateTime& from, const QDateTime& to) const
{
    // An occurrence that began earlier may still be going on. Whole days differ in length, hence the extra one.
    const QDateTime earliestStart = from.addSecs(first().endDate.secsTo(first().startDate)).addDays(-1);
    QList<CalendarEvent> events = regularOccurrencesStarting(earliestStart, to) + changedOccurrences();
    // Trims the surplus from that early start, and the changes, which come unfiltered. An event
    // that ends exactly at from is dropped, but one without length that starts at from stays. The
    // result is not sorted by start.
    events.removeIf([&](const CalendarEvent& event) {
        return event.startDate >= to || (event.endDate <= from && event.startDate < from);
    });
    return events;
}

std::optional<CalendarEvent> EventSeries::occurrence(const QDateTime& plannedStart) const
{
    for (const CalendarEvent& event : regularOccurrencesStarting(plannedStart, plannedStart) + changedOccurrences()) {
        // Compares the planned start, so an occurrence moved from 9:00 to 11:00 is found under
        // 9:00. A cancelled one is in neither list and gives nothing.
        if (event.occurrenceDate == plannedStart)
            return event;
    }
    return std::nullopt;
}

QList<CalendarStore::DueAlarm> EventSeries::alarmsBetween(const QDateTime& from, const QDateTime& to) const
{
    QList<CalendarStore::DueAlarm> due;
    const auto consider = [&](const CalendarAlarm& alarm, const CalendarEvent& event) {
        const QDateTime date = alarm.date.isValid() ? alarm.date : event.startDate.addSecs(alarm.offset.count());
        if (date >= from && date < to)
            due.append({ date, alarm, event });
    };

    // A cancelled main event silences the alarms of the changed occurrences too.
    if (m_main && m_main->isCancelled())
        return due;
    if (m_main) {
        const CalendarEvent& main = m_main->event;
        for (const CalendarAlarm& alarm : main.alarms) {
            // Shifts the window from alarm times to starts. With an offset of -900 the lead is
            // 900, so alarms from 9:00 to 10:00 belong to starts from 9:15 to 10:15.
            const qint64 lead = -alarm.offset.count();
            // An alarm with a fixed date goes off once, so it is paired with the main event alone
            // and not with each occurrence.
            const auto events = alarm.date.isValid() ? QList { main }
                                                     : regularOccurrencesStarting(from.addSecs(lead), to.addSecs(lead));
            for (const CalendarEvent& event : events)
                consider(alarm, event);
        }
    }
    for (const CalendarEvent& event : changedOccurrences()) {
        for (const CalendarAlarm& alarm : event.alarms)
            consider(alarm, event);
    }
    return due;
}

std::optional<CalendarStore::DueAlarm> EventSeries::nextAlarmBetween(
    const QDateTime& from, const QDateTime& to, const std::function<bool(const CalendarAlarm&)>& isWanted) const
{
    std::optional<CalendarStore::DueAlarm> next;
    const auto consider = [&](const CalendarAlarm& alarm, const CalendarEvent& event) {
        const QDateTime date = alarm.date.isValid() ? alarm.date : event.startDate.addSecs(alarm.offset.count());
        // The strict comparison keeps the alarm found first when two fall at the same time.
        if (date >= from && date < to && (!next || date < next->date))
            next = CalendarStore::DueAlarm { date, alarm, event };
    };

    if (m_main && m_main->isCancelled())
        return next;
    // Changes come first because they need no expansion of rules, and an alarm found here already
    // limits the search below.
    for (const CalendarEvent& event : changedOccurrences()) {
        for (const CalendarAlarm& alarm : event.alarms) {
            if (isWanted(alarm))
                consider(alarm, event);
        }
    }
    if (!m_main)
        return next;
    const CalendarEvent& main = m_main->event;
    for (const CalendarAlarm& alarm : main.alarms) {
        if (!isWanted(alarm))
            continue;
        if (alarm.date.isValid()) {
            consider(alarm, main);
            continue;
        }
        // In windows that double, from the earliest: no more occurrences are worked out than about twice as many as
        // come before the alarm, however often the event recurs and however far off the alarm is.
        const qint64 lead = -alarm.offset.count();
        qint64 width = 64;
        // The windows cover seconds 0 to 64, 64 to 192, 192 to 448 and so on after from; an alarm
        // 100 seconds away is found in the second. The search ends once a window would begin at or
        // after the best alarm so far.
        for (QDateTime start = from; start < to && (!next || start < next->date); width *= 2) {
            const QDateTime end = std::min(to, start.addSecs(width));
            for (const CalendarEvent& event : regularOccurrencesStarting(start.addSecs(lead), end.addSecs(lead)))
                consider(alarm, event);
            // Later windows hold only alarms at or after end, so none of them can beat this one.
            if (next && next->date < end)
                break;
            start = end;
        }
    }
    return next;
}

QList<CalendarEvent> EventSeries::regularOccurrencesStarting(const QDateTime& from, const QDateTime& to) const
{
    if (!m_main)
        return {};

    const CalendarEvent& pattern = m_main->event;
    QList<CalendarEvent> events;
    for (const WallTime& start : occurrenceStarts(m_main->component, from, to)) {
        CalendarEvent event = pattern;
        event.startDate = event.occurrenceDate = start.instant();
        // An all-day event is measured in days, so that it still ends at midnight when the clocks
        // change: 24 hours added to a day of 23 would end at 1:00. Other events keep their length
        // in seconds.
        event.endDate = pattern.isAllDay ? start.plusDays(pattern.startDate.daysTo(pattern.endDate)).instant()
                                         : event.startDate.addSecs(pattern.startDate.secsTo(pattern.endDate));
        // Cancelled changes count here as well, which is how a cancelled occurrence disappears
        // altogether.
        if (!m_changes.contains(event.occurrenceDate))
            events.append(event);
    }
    return events;
}

QList<CalendarEvent> EventSeries::changedOccurrences() const
{
    QList<CalendarEvent> events;
    for (const Part& change : m_changes) {
        if (change.isCancelled())
            continue;
        events.append(change.event);
        // The rules come from the main event, or from the first change if there is none, so a
        // changed occurrence still shows that it recurs.
        events.last().recurrenceRules = first().recurrenceRules;
    }
    return events;
}

} // namespace kestrune
