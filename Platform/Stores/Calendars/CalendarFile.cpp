/*
 * Parses the text of one iCalendar file into events, tasks and event series, and gives each item
 * an identifier that is unique in the file. parse checks the nesting, brings the tree into the
 * shape of one or more calendars, and passes each to addItemsOf, which reads the components and
 * has identify name them. The hashes filled on the way serve the lookups by identifier afterwards.
 * The series refer to components inside the tree, so the file object owns the tree for as long as
 * it lives.
 */
#include "Platform/Stores/Calendars/CalendarFile.h"

#include "Platform/Stores/Calendars/ItemReading.h"
#include "Platform/System/Files.h"
#include "Platform/System/Log.h"

namespace kestrune {
namespace {

/// Whether every BEGIN has its END, at a sane depth. The parser takes a file that was cut short for a shorter one, and
/// its trees are walked by recursion.
bool isWellNested(const QByteArray& text)
{
    constexpr int maximumDepth = 16;
    int depth = 0;
    for (const QByteArray& line : text.split('\n')) {
        // Only the start of a line is compared, in either case, so a CR left at its end does no
        // harm.
        if (qstrnicmp(line.constData(), "BEGIN:", 6) == 0)
            ++depth;
        else if (qstrnicmp(line.constData(), "END:", 4) == 0)
            --depth;
        // Checked on every line, because an END ahead of its BEGIN would still add up to 0 at the
        // end.
        if (depth < 0 || depth > maximumDepth)
            return false;
    }
    return depth == 0;
}

} // namespace

std::unique_ptr<CalendarFile> CalendarFile::parse(const QString& path, const QByteArray& text)
{
    OwnedComponent tree(isWellNested(text) ? icalparser_parse_string(text.constData()) : nullptr);
    if (!tree)
        return nullptr;
    // Some programs keep an event or a to-do alone in a file, without the calendar around it.
    if (const auto kind = icalcomponent_isa(tree.get());
        kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT) {
        OwnedComponent calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
        // The new calendar takes over the component, hence release: otherwise both owners would
        // free it.
        icalcomponent_add_component(calendar.get(), tree.release());
        tree = std::move(calendar);
    }
    // Several calendars in one file come wrapped in a further component.
    const auto calendars = icalcomponent_isa(tree.get()) == ICAL_VCALENDAR_COMPONENT
        ? QList { tree.get() }
        : childrenOf(tree.get(), ICAL_VCALENDAR_COMPONENT);
    if (calendars.isEmpty())
        return nullptr;

    auto file = std::make_unique<CalendarFile>();
    file->m_path = path;
    // Moving the owner leaves the nodes where they are, so the pointers in calendars stay valid.
    // Path and tree must be set before the items are added, since identify reads the path.
    file->m_tree = std::move(tree);
    for (icalcomponent* calendar : calendars)
        file->addItemsOf(calendar);
    return file;
}

void CalendarFile::addItemsOf(icalcomponent* calendar)
{
    for (icalcomponent* component : childrenOf(calendar, ICAL_VEVENT_COMPONENT)) {
        CalendarEvent event = readEvent(component);
        // Tested before identify, so a skipped event uses up no identifier, count or place.
        if (!event.startDate.isValid()) {
            Log::message("Skipping an event without a start in %@", m_path);
            continue;
        }
        const QString seriesKey = identify(event, component);
        m_series[seriesKey].add(component, event);
        m_seriesKeys.insert(event.identifier, seriesKey);
        // The size before appending is the index the event is about to get, so this must precede
        // the append.
        m_eventPositions.insert(event.identifier, m_events.size());
        m_events.append(event);
    }
    for (icalcomponent* component : childrenOf(calendar, ICAL_VTODO_COMPONENT)) {
        CalendarTask task = readTask(component);
        // The series key is dropped, as tasks are not gathered into series.
        identify(task, component);
        m_taskPositions.insert(task.identifier, m_tasks.size());
        m_tasks.append(task);
    }
}

QString CalendarFile::identify(CalendarItem& item, icalcomponent* component)
{
    // The folder is the calendar: a file "home/day.ics" belongs to "home".
    item.calendarIdentifier = Files::lastComponent(Files::parent(m_path));
    const QString uid = item.identifier;
    QString seriesKey;
    // An invitation and its update kept in one file are versions of one item, as is an occurrence changed twice.
    QString versionKey;
    if (uid.isEmpty()) {
        // The number is how many items have been kept so far, events and tasks together, so the
        // first is 0.
        item.identifier = formatString("%@/%d", Files::lastComponent(m_path), m_events.size() + m_tasks.size());
        seriesKey = versionKey = item.identifier;
    } else if (icalproperty* occurrence = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY)) {
        // The variant ending in _r hands over a buffer that the caller must free.
        const std::unique_ptr<char, void (*)(void*)> text(
            icalproperty_get_value_as_string_r(occurrence), icalmemory_free_buffer);
        item.identifier = versionKey = uid + u'/' + QString::fromUtf8(text.get());
        // The plain UID, so the change joins the series of the whole event whichever of them comes
        // first in the file.
        seriesKey = uid;
    } else {
        // The first whole item keeps the bare UID; the next becomes "standup/2" with a series of
        // its own, yet shares the version key "standup".
        const int count = ++m_wholeItems[uid];
        item.identifier = seriesKey = count == 1 ? uid : formatString("%@/%d", uid, count);
        versionKey = uid;
    }
    const QString given = item.identifier;
    // Catches names still taken, such as a second change of one occurrence, which gets "/2"
    // appended. The series key is left as it was.
    for (int count = 2; m_eventPositions.contains(item.identifier) || m_taskPositions.contains(item.identifier);
         ++count)
        item.identifier = formatString("%@/%d", given, count);
    // Set again because the loop may have altered the identifier.
    if (uid.isEmpty())
        versionKey = item.identifier;
    m_versions.insert(item.identifier, { versionKey, icalcomponent_get_sequence(component), item.lastModifiedDate });
    return seriesKey;
}

QStringList CalendarFile::identifiers() const
{
    QStringList identifiers;
    for (const CalendarEvent& event : m_events)
        identifiers.append(event.identifier);
    for (const CalendarTask& task : m_tasks)
        identifiers.append(task.identifier);
    return identifiers;
}

std::optional<CalendarEvent> CalendarFile::event(const QString& identifier) const
{
    const auto position = m_eventPositions.constFind(identifier);
    return position != m_eventPositions.cend() ? std::optional(m_events[*position]) : std::nullopt;
}

std::optional<CalendarTask> CalendarFile::task(const QString& identifier) const
{
    const auto position = m_taskPositions.constFind(identifier);
    return position != m_taskPositions.cend() ? std::optional(m_tasks[*position]) : std::nullopt;
}

// Finds the series in two steps: "standup/20240102T090000Z" leads to the key "standup", and that
// to the series. Null for a task or an unknown identifier. The pointer is into this file, and must
// not outlive it.
const EventSeries* CalendarFile::seriesOf(const QString& identifier) const
{
    const auto key = m_seriesKeys.constFind(identifier);
    const auto series = key != m_seriesKeys.cend() ? m_series.find(*key) : m_series.end();
    return series != m_series.end() ? &*series : nullptr;
}

} // namespace kestrune
