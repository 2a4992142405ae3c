#pragma once

#include "Platform/Stores/Calendars/Components.h"
#include "Platform/Stores/Calendars/EventSeries.h"

namespace kestrune {

/// The events and tasks of one iCalendar file, by identifier.
class CalendarFile {
public:
    /// Null for a damaged file.
    static std::unique_ptr<CalendarFile> parse(const QString& path, const QByteArray& text);

    const QMap<QString, EventSeries>& events() const { return m_events; }
    const QMap<QString, CalendarTask>& tasks() const { return m_tasks; }
    QStringList identifiers() const { return m_events.keys() + m_tasks.keys(); }

private:
    void addItemsOf(icalcomponent* calendar);
    void identify(CalendarItem& item) const;

    QString m_path;
    OwnedComponent m_tree;
    QMap<QString, EventSeries> m_events;
    QMap<QString, CalendarTask> m_tasks;
};

} // namespace kestrune
