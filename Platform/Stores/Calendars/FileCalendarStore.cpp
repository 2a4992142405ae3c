#include "Platform/Stores/Calendars/CalendarFile.h"
#include "Platform/Stores/Calendars/ItemWriting.h"
#include "Platform/Stores/ParsedFiles.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/Clock.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"

#include <QFileInfo>
#include <QUuid>

#include <mutex>

namespace kestrune {
namespace {

QString root()
{
    return Locations::path(Folder::Calendars);
}

QStringList foldersOf(const QStringList& calendarIdentifiers)
{
    QStringList folders;
    for (const QString& identifier : calendarIdentifiers) {
        if (Files::isPlainName(identifier))
            folders.append(Files::join(root(), identifier));
    }
    folders.removeDuplicates();
    return folders;
}

Calendar calendarIn(const QString& folder)
{
    const auto text = [&](const char* name) {
        return QString::fromUtf8(Files::read(Files::join(folder, name)).value_or(QByteArray())).trimmed();
    };
    // The superuser can write anywhere, but a folder that nobody is allowed to change is meant to stay as it is.
    const QFileInfo info(folder);
    const bool isLocked = !(info.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    const QString title = text("displayname");
    return { info.fileName(), title.isEmpty() ? info.fileName() : title, text("description"),
        info.isWritable() && !isLocked };
}

QString newIdentifier()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

class FileCalendarStore final : public CalendarStore {
public:
    QList<Calendar> calendars() override
    {
        QList<Calendar> calendars;
        for (const QString& folder : foldersIn(root()))
            calendars.append(calendarIn(folder));
        return calendars;
    }

    std::optional<Calendar> calendar(const QString& identifier) override
    {
        const QString folder = foldersOf({ identifier }).value(0);
        return QFileInfo(folder).isDir() ? std::optional(calendarIn(folder)) : std::nullopt;
    }

    QList<CalendarEvent> events(const QString& calendarIdentifier) override
    {
        return collect(foldersOf({ calendarIdentifier }), &CalendarEvent::startDate,
            [](const EventSeries& series) { return QList { series.first() }; });
    }

    QList<CalendarEvent> eventsBetween(
        const QDateTime& from, const QDateTime& to, const QStringList& calendarIdentifiers) override
    {
        return collect(foldersOf(calendarIdentifiers), &CalendarEvent::startDate,
            [&](const EventSeries& series) { return series.occurrencesBetween(from, to); });
    }

    QList<DueAlarm> alarmsBetween(const QDateTime& from, const QDateTime& to) override
    {
        return collect(foldersIn(root()), &DueAlarm::date,
            [&](const EventSeries& series) { return series.alarmsBetween(from, to); });
    }

    std::optional<DueAlarm> nextAlarmBetween(
        const QDateTime& from, const QDateTime& to, const std::function<bool(const CalendarAlarm&)>& isWanted) override
    {
        const std::lock_guard lock(m_mutex);
        std::optional<DueAlarm> next;
        for (const auto& file : m_files.in(foldersIn(root()))) {
            for (const EventSeries& series : file->events()) {
                // Each looks no further than the earliest found so far.
                const auto found = series.nextAlarmBetween(from, next ? next->date : to, isWanted);
                if (found && (!next || found->date < next->date))
                    next = found;
            }
        }
        return next;
    }

    std::optional<CalendarEvent> event(const QString& identifier, const QDateTime& occurrence) override
    {
        const std::lock_guard lock(m_mutex);
        const auto file = m_files.holding(identifier, root());
        if (!file || !file->events().contains(identifier))
            return std::nullopt;
        const EventSeries& series = *file->events().find(identifier);
        return occurrence.isValid() ? series.occurrence(occurrence) : series.first();
    }

    QList<CalendarTask> tasks(const QString& calendarIdentifier) override
    {
        const std::lock_guard lock(m_mutex);
        QList<CalendarTask> tasks;
        for (const auto& file : m_files.in(foldersOf({ calendarIdentifier })))
            tasks += file->tasks().values();
        return tasks;
    }

    std::optional<CalendarTask> task(const QString& identifier) override
    {
        const std::lock_guard lock(m_mutex);
        const auto file = m_files.holding(identifier, root());
        if (!file || !file->tasks().contains(identifier))
            return std::nullopt;
        return file->tasks().value(identifier);
    }

    std::optional<Calendar> addCalendar(const QString& title, Error* error) override
    {
        const QString folder = Files::join(root(), newIdentifier());
        if (Files::createFolder(folder, error)
            && Files::writeAtomically(Files::join(folder, "displayname"), title.toUtf8(), error))
            return calendarIn(folder);
        Files::remove(folder);
        return std::nullopt;
    }

    std::optional<CalendarEvent> addEvent(const CalendarEvent& newEvent, Error* error) override
    {
        const auto identifier = write(newEvent, error);
        return identifier ? event(*identifier, {}) : std::nullopt;
    }

    std::optional<CalendarTask> addTask(const CalendarTask& newTask, Error* error) override
    {
        const auto identifier = write(newTask, error);
        return identifier ? task(*identifier) : std::nullopt;
    }

private:
    /// What the function finds in each series of those folders, in the order of the dates.
    template <class Result> QList<Result> collect(const QStringList& folders, QDateTime Result::*date, auto find)
    {
        const std::lock_guard lock(m_mutex);
        QList<Result> results;
        for (const auto& file : m_files.in(folders)) {
            for (const EventSeries& series : file->events())
                results += find(series);
        }
        std::ranges::stable_sort(results, std::less(), date);
        return results;
    }

    /// Each item gets a file of its own, so that no file which another program wrote is ever touched.
    template <class Item> std::optional<QString> write(Item item, Error* error)
    {
        const auto refuse = [&](CalendarError code, const char* description) {
            reportError(error, Error(CalendarErrorDomain, code, QString(description)));
            return std::nullopt;
        };
        const auto destination = calendar(item.calendarIdentifier);
        if (!destination)
            return refuse(NoSuchCalendar, "The calendar does not exist.");
        if (!destination->isWritable)
            return refuse(CalendarIsReadOnly, "The calendar is read-only.");

        item.identifier = newIdentifier();
        item.creationDate = item.lastModifiedDate = Clock::current()->now();
        const auto text = [&] {
            const std::lock_guard lock(m_mutex);
            return calendarText(item);
        }();
        if (!text)
            return refuse(InvalidCalendarItem, "The dates or the recurrence of the calendar item are not valid.");

        const QString path = Files::join(root(), destination->identifier + '/' + item.identifier + ".ics");
        return Files::writeAtomically(path, *text, error) ? std::optional(item.identifier) : std::nullopt;
    }

    /// Guards every use of libical, whose trees and time zones change as they are read.
    std::mutex m_mutex;
    ParsedFiles<CalendarFile> m_files { "ics" };
};

} // namespace
} // namespace kestrune

KT_EXPORT_STORE(kestrune::CalendarStore, kestrune::FileCalendarStore)
