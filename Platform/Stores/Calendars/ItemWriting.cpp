/*
 * Turns one event or task into the text of an iCalendar file. Each calendarText builds an
 * ItemWriter, whose constructor writes what both kinds share, then adds the dates and the other
 * properties of its kind and asks for the text last. A malformed recurrence rule does not stop the
 * building but makes that final step return nothing. Callers must keep other uses of libical out
 * meanwhile, as FileCalendarStore does with its lock.
 */
#include "Platform/Stores/Calendars/ItemWriting.h"

#include "Platform/Stores/Calendars/Components.h"
#include "Platform/Stores/Calendars/WallTime.h"
#include "Platform/System/Clock.h"

namespace kestrune {
namespace {

icaltimetype inUtc(const QDateTime& date)
{
    icaltimetype time = readingOf(date.toUTC());
    // The zone marks the reading as UTC, which is written with a final Z. Without it the same
    // digits would mean local time wherever the file is read.
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

/// Builds a calendar around one item.
class ItemWriter {
public:
    using TimeProperty = icalproperty* (*)(icaltimetype);

    ItemWriter(icalcomponent_kind kind, const CalendarItem& item)
        : m_calendar(icalcomponent_new_vcalendar())
        , m_item(icalcomponent_new(kind))
    {
        icalcomponent_add_property(m_calendar.get(), icalproperty_new_version("2.0"));
        icalcomponent_add_property(m_calendar.get(), icalproperty_new_prodid("-//Kestrune//Kestrune//EN"));
        // From here on the calendar owns the item, so whatever is added to the item is freed with
        // the calendar.
        icalcomponent_add_component(m_calendar.get(), m_item);

        addText(icalproperty_new_uid, item.identifier);
        // Set from the modification date, which is also what readItem takes DTSTAMP for when
        // LAST-MODIFIED is missing.
        addTime(icalproperty_new_dtstamp, item.lastModifiedDate);
        addTime(icalproperty_new_created, item.creationDate);
        addTime(icalproperty_new_lastmodified, item.lastModifiedDate);
        addText(icalproperty_new_summary, item.title);
        addText(icalproperty_new_location, item.location);
        addText(icalproperty_new_description, item.notes);
        addText(icalproperty_new_url, item.url.toString(QUrl::FullyEncoded));
        for (const QString& rule : item.recurrenceRules)
            addRule(rule);
        for (const CalendarAttendee& attendee : item.attendees)
            addAttendee(attendee);
        for (const CalendarAlarm& alarm : item.alarms)
            addAlarm(alarm, item.title);
    }

    void add(icalproperty* property) { icalcomponent_add_property(m_item, property); }

    void addTime(TimeProperty make, const QDateTime& date)
    {
        // An invalid date leaves the property out, so callers can pass optional dates unchecked.
        if (date.isValid())
            add(make(inUtc(date)));
    }

    void addDay(TimeProperty make, QDate day)
    {
        // UTC serves only to carry year, month and day over unshifted. With is_date set the time
        // of day is not written: 3 March 2025 becomes 20250303.
        icaltimetype time = readingOf(day.startOfDay(Qt::UTC));
        time.is_date = true;
        add(make(time));
    }

    /// For the start of a series, which then keeps its hour when the clocks change.
    void addWallTime(TimeProperty make, const QDateTime& date)
    {
        // A date that carries no zone of its own is taken to recur by the clock's current zone.
        const QTimeZone zone = date.timeSpec() == Qt::TimeZone ? date.timeZone() : Clock::current()->timeZone();
        icalcomponent* rules = icaltimezone_get_component(icaltimezone_get_builtin_timezone(zone.id().constData()));
        // Without rules for the zone, a TZID would refer to nothing in the file, so the start is
        // written in UTC.
        if (!rules)
            return addTime(make, date);

        // The definition belongs to libical's built-in zone, while the calendar frees what is
        // added to it and the next line changes the TZID. Both call for a copy.
        icalcomponent* definition = icalcomponent_new_clone(rules);
        // This identifier must equal the TZID parameter of the property below, by which a reader
        // finds the definition.
        icalproperty_set_tzid(icalcomponent_get_first_property(definition, ICAL_TZID_PROPERTY), zone.id().constData());
        icalcomponent_add_component(m_calendar.get(), definition);

        icalproperty* property = make(readingOf(date.toTimeZone(zone)));
        icalproperty_add_parameter(property, icalparameter_new_tzid(zone.id().constData()));
        add(property);
    }

    std::optional<QByteArray> text() const
    {
        if (!m_isValid)
            return std::nullopt;
        // The buffer is the caller's to free; QByteArray copies it first.
        const std::unique_ptr<char, void (*)(void*)> text(
            icalcomponent_as_ical_string_r(m_calendar.get()), icalmemory_free_buffer);
        return QByteArray(text.get());
    }

private:
    void addText(icalproperty* (*make)(const char*), const QString& text)
    {
        if (!text.isEmpty())
            add(make(qUtf8Printable(text)));
    }

    void addRule(const QString& text)
    {
        const icalrecurrencetype rule = icalrecurrencetype_from_string(qUtf8Printable(text));
        // libical reports a rule it cannot parse by this frequency. The whole item is then
        // refused, as leaving out the rule would turn a series into a single event.
        if (rule.freq == ICAL_NO_RECURRENCE)
            m_isValid = false;
        else
            add(icalproperty_new_rrule(rule));
    }

    void addAttendee(const CalendarAttendee& attendee)
    {
        icalproperty* property = icalproperty_new_attendee(QUrl("mailto:" + attendee.email).toEncoded().constData());
        // Simplifying turns line breaks and runs of spaces in the name into single spaces, so the
        // parameter stays on one line.
        if (!attendee.name.isEmpty())
            icalproperty_add_parameter(property, icalparameter_new_cn(qUtf8Printable(attendee.name.simplified())));
        add(property);
    }

    void addAlarm(const CalendarAlarm& alarm, const QString& title)
    {
        icalcomponent* component = icalcomponent_new_valarm();
        icalcomponent_add_component(m_item, component);

        // The offset is in seconds: -900 becomes -PT15M.
        icaltriggertype when = icaltriggertype_from_int(static_cast<int>(alarm.offset.count()));
        // A fixed date takes precedence over the offset, and the duration must be null because a
        // trigger holds only one of the two.
        if (alarm.date.isValid())
            when = { inUtc(alarm.date), icaldurationtype_null_duration() };
        icalproperty* trigger = icalproperty_new_trigger(when);
        // A trigger counts from the start unless told otherwise, but a task's offset counts from
        // its due date. Without this parameter readAlarms would measure it from DTSTART.
        if (!alarm.date.isValid() && icalcomponent_isa(m_item) == ICAL_VTODO_COMPONENT)
            icalproperty_add_parameter(trigger, icalparameter_new_related(ICAL_RELATED_END));
        icalcomponent_add_property(component, trigger);

        if (alarm.procedure.isEmpty()) {
            icalcomponent_add_property(component, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(component, icalproperty_new_description(qUtf8Printable(title)));
        } else {
            icalattach* attachment = icalattach_new_from_url(alarm.procedure.toEncoded().constData());
            icalcomponent_add_property(component, icalproperty_new_action(ICAL_ACTION_PROCEDURE));
            icalcomponent_add_property(component, icalproperty_new_attach(attachment));
            // The property holds a reference of its own, so the one from creating the attachment
            // is given up.
            icalattach_unref(attachment);
        }
    }

    OwnedComponent m_calendar;
    // Owned by m_calendar and valid as long as it is.
    icalcomponent* m_item;
    bool m_isValid = true;
};

} // namespace

std::optional<QByteArray> calendarText(const CalendarEvent& event)
{
    // An event without an end is treated as ending when it starts.
    const QDateTime end = event.endDate.isValid() ? event.endDate : event.startDate;
    if (!event.startDate.isValid() || end < event.startDate)
        return std::nullopt;

    ItemWriter writer(ICAL_VEVENT_COMPONENT, event);
    if (event.isAllDay) {
        const QTimeZone zone = Clock::current()->timeZone();
        const QDate firstDay = event.startDate.toTimeZone(zone).date();
        // The end is exclusive, so a second is taken off to find the last day covered. From 3
        // March 00:00 to 5 March 00:00 the last day is 4 March, and DTEND, also exclusive, is 5
        // March. If the end equals the start, that second leads back to 2 March, and max keeps it
        // at 3 March.
        const QDate lastDay = std::max(firstDay, end.addSecs(-1).toTimeZone(zone).date());
        writer.addDay(icalproperty_new_dtstart, firstDay);
        writer.addDay(icalproperty_new_dtend, lastDay.addDays(1));
        return writer.text();
    }

    // A single event is one fixed instant, for which UTC is enough; only a series needs the rules
    // of a zone.
    if (event.recurrenceRules.isEmpty())
        writer.addTime(icalproperty_new_dtstart, event.startDate);
    else
        writer.addWallTime(icalproperty_new_dtstart, event.startDate);
    // A file says "ends when it starts" by naming no end.
    if (end > event.startDate)
        writer.addTime(icalproperty_new_dtend, end);
    return writer.text();
}

std::optional<QByteArray> calendarText(const CalendarTask& task)
{
    // No dates are checked here, since invalid ones are left out; only a malformed rule makes the
    // result empty.
    ItemWriter writer(ICAL_VTODO_COMPONENT, task);
    writer.addTime(icalproperty_new_due, task.dueDate);
    writer.addTime(icalproperty_new_completed, task.completedDate);
    // The status is written in both cases, so readTask recognises a completed task even without a
    // completion date.
    writer.add(icalproperty_new_status(task.isCompleted ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (task.priority != CalendarTask::NoPriority)
        writer.add(icalproperty_new_priority(task.priority));
    return writer.text();
}

} // namespace kestrune
