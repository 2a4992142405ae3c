/*
 * Turns a libical component into a CalendarEvent or a CalendarTask. Both readers first fill the
 * part that the two kinds share, then work out the dates, and read the alarms last, because an
 * alarm's offset is computed from the start and the end. Dates go through WallTime, and a missing
 * date shows as an invalid QDateTime rather than as an error.
 */
#include "Platform/Stores/Calendars/ItemReading.h"

#include "Platform/Stores/Calendars/Components.h"
#include "Platform/Stores/Calendars/WallTime.h"

namespace kestrune {
namespace {

QDateTime dateOf(icalcomponent* component, icalproperty_kind kind)
{
    return WallTime::of(component, kind).instant();
}

QString sourceOf(icalproperty* property)
{
    // The caller owns the buffer that the _r call returns, so it is freed here. Without a property
    // the pointer stays null, which gives an empty text.
    const std::unique_ptr<char, void (*)(void*)> text(
        property ? icalproperty_get_value_as_string_r(property) : nullptr, icalmemory_free_buffer);
    return QString::fromUtf8(text.get());
}

QString parameterOf(icalproperty* property, const char* name)
{
    return QString::fromUtf8(icalproperty_get_parameter_as_string(property, name));
}

CalendarAttendee readAttendee(icalproperty* property)
{
    icalparameter* name = icalproperty_get_first_parameter(property, ICAL_CN_PARAMETER);
    // An address is a URL of the form mailto:name, of which the path drops the scheme. It also
    // stands in for the name when there is no CN parameter.
    const QString email = QUrl(sourceOf(property)).path();
    return { name ? QString::fromUtf8(icalparameter_get_cn(name)) : email, email };
}

QUrl procedureOf(icalcomponent* alarm)
{
    // The URL is empty unless the action is PROCEDURE and something is attached;
    // ItemWriter::addAlarm writes an alarm with an empty one as a DISPLAY alarm.
    icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
    icalproperty* attachment = icalcomponent_get_first_property(alarm, ICAL_ATTACH_PROPERTY);
    if (!action || !attachment || icalproperty_get_action(action) != ICAL_ACTION_PROCEDURE)
        return {};
    return QUrl(sourceOf(attachment));
}

/// An alarm may count from the item's start or its end. The result counts from `reference`.
QList<CalendarAlarm> readAlarms(
    icalcomponent* item, const QDateTime& start, const QDateTime& end, const QDateTime& reference)
{
    QList<CalendarAlarm> alarms;
    for (icalcomponent* component : childrenOf(item, ICAL_VALARM_COMPONENT)) {
        icalproperty* property = icalcomponent_get_first_property(component, ICAL_TRIGGER_PROPERTY);
        if (!property)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(property);
        CalendarAlarm alarm { {}, WallTime::of(property, trigger.time).instant(), procedureOf(component) };
        // A trigger holds either a moment or a duration, so an offset is needed only when there is
        // no valid date.
        if (!alarm.date.isValid()) {
            const QDateTime& origin = parameterOf(property, "RELATED") == u"END" ? end : start;
            // For a task from 09:00 to 10:00 the reference is 10:00: a trigger of -PT15M from the
            // start gives -3600 - 900 = -4500 seconds, which is 08:45. If either date is invalid,
            // secsTo gives 0 and the duration stays as it is.
            alarm.offset = std::chrono::seconds(reference.secsTo(origin) + icaldurationtype_as_int(trigger.duration));
        }
        alarms.append(alarm);
    }
    return alarms;
}

CalendarItem readItem(icalcomponent* component)
{
    CalendarItem item;
    item.identifier = QString::fromUtf8(icalcomponent_get_uid(component));
    item.title = QString::fromUtf8(icalcomponent_get_summary(component));
    item.location = QString::fromUtf8(icalcomponent_get_location(component));
    item.notes = QString::fromUtf8(icalcomponent_get_description(component));
    item.url = QUrl(sourceOf(icalcomponent_get_first_property(component, ICAL_URL_PROPERTY)));
    item.creationDate = dateOf(component, ICAL_CREATED_PROPERTY);
    item.lastModifiedDate = dateOf(component, ICAL_LASTMODIFIED_PROPERTY);
    // DTSTAMP is the next best sign of when the item was last changed.
    if (!item.lastModifiedDate.isValid())
        item.lastModifiedDate = dateOf(component, ICAL_DTSTAMP_PROPERTY);
    // Rules stay in their iCalendar text, the form that ItemWriter::addRule parses again.
    for (icalproperty* rule : propertiesOf(component, ICAL_RRULE_PROPERTY))
        item.recurrenceRules.append(sourceOf(rule));
    for (icalproperty* attendee : propertiesOf(component, ICAL_ATTENDEE_PROPERTY))
        item.attendees.append(readAttendee(attendee));
    return item;
}

/// The date of that kind, or else the start plus the duration. Invalid when the item has neither.
QDateTime endOf(icalcomponent* component, icalproperty_kind kind)
{
    const WallTime start = WallTime::of(component, ICAL_DTSTART_PROPERTY);
    icalproperty* property = icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY);
    if (QDateTime end = dateOf(component, kind); end.isValid() || !property || !start.isValid())
        return end;

    // Days are added to the wall time and the rest to the instant, as a day need not last 24 hours
    // when the clocks change. P1DT2H30M is plusDays(1) followed by (2 * 60 + 30) * 60 = 9000
    // seconds.
    const icaldurationtype duration = icalproperty_get_duration(property);
    const qint64 seconds = (duration.hours * 60LL + duration.minutes) * 60 + duration.seconds;
    return start.plusDays(duration.weeks * 7LL + duration.days).instant().addSecs(seconds);
}

} // namespace

CalendarEvent readEvent(icalcomponent* component)
{
    const WallTime start = WallTime::of(component, ICAL_DTSTART_PROPERTY);
    CalendarEvent event { readItem(component) };
    event.isAllDay = start.isWholeDay();
    event.startDate = start.instant();
    event.endDate = endOf(component, ICAL_DTEND_PROPERTY);
    // An end that is missing or not after the start is replaced: an all-day event lasts one day,
    // any other ends when it starts. This must come before the alarms, which may count from the
    // end.
    if (!event.endDate.isValid() || event.endDate <= event.startDate)
        event.endDate = start.plusDays(event.isAllDay ? 1 : 0).instant();

    const QDateTime planned = dateOf(component, ICAL_RECURRENCEID_PROPERTY);
    // A changed occurrence keeps its planned start here even when it was moved: planned for 09:00
    // and held at 11:00, it has occurrenceDate 09:00 and startDate 11:00.
    event.occurrenceDate = planned.isValid() ? planned : event.startDate;
    event.alarms = readAlarms(component, event.startDate, event.endDate, event.startDate);
    return event;
}

CalendarTask readTask(icalcomponent* component)
{
    CalendarTask task { readItem(component) };
    task.dueDate = endOf(component, ICAL_DUE_PROPERTY);
    task.completedDate = dateOf(component, ICAL_COMPLETED_PROPERTY);
    // Either sign is enough, since a file may give the status without the date or the date without
    // the status.
    task.isCompleted = task.completedDate.isValid() || icalcomponent_get_status(component) == ICAL_STATUS_COMPLETED;
    if (icalproperty* priority = icalcomponent_get_first_property(component, ICAL_PRIORITY_PROPERTY))
        task.priority = CalendarTask::priorityForNumber(icalproperty_get_priority(priority));
    // A task's offsets count from its due date, unlike an event's, which count from the start.
    // ItemWriter::addAlarm relies on the same rule.
    task.alarms = readAlarms(component, dateOf(component, ICAL_DTSTART_PROPERTY), task.dueDate, task.dueDate);
    return task;
}

} // namespace kestrune
