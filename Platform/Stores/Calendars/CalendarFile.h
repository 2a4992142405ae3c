#pragma once

#include "Platform/Stores/Calendars/Components.h"
#include "Platform/Stores/Calendars/EventSeries.h"

namespace kestrune {

/// The events and tasks of one iCalendar file. Each component is an item of its own, whose identifier is unique in
/// the file: its UID; for a change of one occurrence, the UID and the occurrence as the file names it
/// ("standup/20240102T090000Z"); for a further component with a UID that the file has already given, the UID and a
/// count ("standup/2"). An item without a UID is named by its file and its place ("day.ics/3").
class CalendarFile {
public:
    /// Which item of the calendar an item is a version of, and how recent that version is.
    struct Version {
        /// The UID, and the occurrence that it changes; for an item without a UID, its identifier.
        QString key;
        int sequence = 0;
        /// When it was last changed, or else stamped; invalid when the file says neither.
        QDateTime modified;
    };

    /// Null for a damaged file.
    static std::unique_ptr<CalendarFile> parse(const QString& path, const QByteArray& text);

    const QString& path() const { return m_path; }
    /// Each once, in the order of the file; an event that recurs as its first occurrence, and a change of one of its
    /// occurrences as what the change says.
    const QList<CalendarEvent>& events() const { return m_events; }
    const QList<CalendarTask>& tasks() const { return m_tasks; }
    const QMap<QString, EventSeries>& series() const { return m_series; }
    QStringList identifiers() const;

    std::optional<CalendarEvent> event(const QString& identifier) const;
    std::optional<CalendarTask> task(const QString& identifier) const;
    /// The series of the event with the identifier, of which it is the whole or the change of one occurrence.
    const EventSeries* seriesOf(const QString& identifier) const;
    Version version(const QString& identifier) const { return m_versions.value(identifier); }

private:
    void addItemsOf(icalcomponent* calendar);
    /// Sets the item's calendar and its identifier in the file; answers the key of its series.
    QString identify(CalendarItem& item, icalcomponent* component);

    QString m_path;
    OwnedComponent m_tree;
    QList<CalendarEvent> m_events;
    QList<CalendarTask> m_tasks;
    QMap<QString, EventSeries> m_series;
    QHash<QString, qsizetype> m_eventPositions;
    QHash<QString, qsizetype> m_taskPositions;
    QHash<QString, QString> m_seriesKeys;
    QHash<QString, Version> m_versions;
    /// How often each UID has been given to a component that changes no single occurrence.
    QHash<QString, int> m_wholeItems;
};

} // namespace kestrune
