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
        if (qstrnicmp(line.constData(), "BEGIN:", 6) == 0)
            ++depth;
        else if (qstrnicmp(line.constData(), "END:", 4) == 0)
            --depth;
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
    // Several calendars in one file come wrapped in a further component.
    const auto calendars = icalcomponent_isa(tree.get()) == ICAL_VCALENDAR_COMPONENT
        ? QList { tree.get() }
        : childrenOf(tree.get(), ICAL_VCALENDAR_COMPONENT);
    if (calendars.isEmpty())
        return nullptr;

    auto file = std::make_unique<CalendarFile>();
    file->m_path = path;
    file->m_tree = std::move(tree);
    for (icalcomponent* calendar : calendars)
        file->addItemsOf(calendar);
    return file;
}

void CalendarFile::addItemsOf(icalcomponent* calendar)
{
    for (icalcomponent* component : childrenOf(calendar, ICAL_VEVENT_COMPONENT)) {
        CalendarEvent event = readEvent(component);
        identify(event);
        if (event.startDate.isValid())
            m_events[event.identifier].add(component, event);
        else
            Log::message("Skipping an event without a start in %@", m_path);
    }
    for (icalcomponent* component : childrenOf(calendar, ICAL_VTODO_COMPONENT)) {
        CalendarTask task = readTask(component);
        identify(task);
        const bool isOneOccurrence = icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
        if (!isOneOccurrence || !m_tasks.contains(task.identifier))
            m_tasks.insert(task.identifier, task);
    }
}

void CalendarFile::identify(CalendarItem& item) const
{
    item.calendarIdentifier = Files::lastComponent(Files::parent(m_path));
    if (item.identifier.isEmpty()) {
        item.identifier = formatString(
            "%@/%@/%d", item.calendarIdentifier, Files::lastComponent(m_path), m_events.size() + m_tasks.size());
    }
}

} // namespace kestrune
