#include "Platform/Objects/Format.h"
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

#include <sys/stat.h>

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

/// Which folder it is, and when an entry of it last came, went or was renamed; nothing when it has gone.
using FolderState = std::optional<std::pair<quint64, qint64>>;

/// The folder of calendars and each calendar as they are now, in the order of `foldersIn`: a calendar changes when
/// one of its files comes, goes or is renamed, and the folder of calendars when a calendar does.
QList<FolderState> statesOfCalendars(const QStringList& known)
{
    QList<FolderState> states;
    for (const QString& folder : QStringList { root() } + known) {
        struct stat status { };
        states.append(stat(QFile::encodeName(folder).constData(), &status) == 0
                ? FolderState({ status.st_ino, status.st_ctim.tv_sec * 1'000'000'000 + status.st_ctim.tv_nsec })
                : std::nullopt);
    }
    return states;
}

/// Which file holds each item, under the identifier that the store gives it. An identifier of a file is the store's
/// too, for the first file in the order of calendars and files that has it; another file's item with the same one,
/// such as a copy of an invitation in a second calendar or its update in a file of its own, is named by its calendar
/// and file as well: "work/invite-2.ics/invite".
struct Identities {
    struct Place {
        QString path;
        QString identifier;
    };

    QStringList folders;
    QList<FolderState> states;
    quint64 generation = 0;
    QHash<QString, Place> places;
    QHash<QString, QHash<QString, QString>> identifiersByPath;

    void add(const CalendarFile& file)
    {
        const QString prefix
            = Files::lastComponent(Files::parent(file.path())) + u'/' + Files::lastComponent(file.path()) + u'/';
        QHash<QString, QString>& own = identifiersByPath[file.path()];
        for (const QString& identifier : file.identifiers()) {
            QString given = identifier;
            for (int count = 2; places.contains(given); ++count)
                given = count == 2 ? prefix + identifier : formatString("%@%@/%d", prefix, identifier, count);
            places.insert(given, { file.path(), identifier });
            own.insert(identifier, given);
        }
    }

    template <class Item> Item named(Item item, const QString& path) const
    {
        item.identifier = identifiersByPath.value(path).value(item.identifier, item.identifier);
        return item;
    }
};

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
            [](const CalendarFile& file) { return file.events(); });
    }

    QList<CalendarEvent> eventsBetween(
        const QDateTime& from, const QDateTime& to, const QStringList& calendarIdentifiers) override
    {
        return collect(foldersOf(calendarIdentifiers), &CalendarEvent::startDate, [&](const CalendarFile& file) {
            QList<CalendarEvent> events;
            for (const EventSeries& series : file.series())
                events += series.occurrencesBetween(from, to);
            return events;
        });
    }

    QList<DueAlarm> alarmsBetween(const QDateTime& from, const QDateTime& to) override
    {
        return collect(foldersIn(root()), &DueAlarm::date, [&](const CalendarFile& file) {
            QList<DueAlarm> due;
            for (const EventSeries& series : file.series())
                due += series.alarmsBetween(from, to);
            return due;
        });
    }

    std::optional<DueAlarm> nextAlarmBetween(
        const QDateTime& from, const QDateTime& to, const std::function<bool(const CalendarAlarm&)>& isWanted) override
    {
        const std::lock_guard lock(m_mutex);
        const auto files = m_files.in(foldersIn(root()));
        updateIdentities();
        std::optional<DueAlarm> next;
        for (const auto& file : files) {
            for (const EventSeries& series : file->series()) {
                // Each looks no further than the earliest found so far.
                auto found = series.nextAlarmBetween(from, next ? next->date : to, isWanted);
                if (found && (!next || found->date < next->date)) {
                    found->event = m_identities.named(found->event, file->path());
                    next = std::move(found);
                }
            }
        }
        return next;
    }

    std::optional<CalendarEvent> event(const QString& identifier, const QDateTime& occurrence) override
    {
        const std::lock_guard lock(m_mutex);
        const auto [file, own] = holding(identifier);
        const auto event = file ? file->event(own) : std::nullopt;
        if (!event)
            return std::nullopt;
        if (!occurrence.isValid())
            return m_identities.named(*event, file->path());
        const EventSeries* series = file->seriesOf(own);
        const auto found = series ? series->occurrence(occurrence) : std::nullopt;
        return found ? std::optional(m_identities.named(*found, file->path())) : std::nullopt;
    }

    QList<CalendarTask> tasks(const QString& calendarIdentifier) override
    {
        const std::lock_guard lock(m_mutex);
        const auto files = m_files.in(foldersOf({ calendarIdentifier }));
        updateIdentities();
        QList<CalendarTask> tasks;
        for (const auto& file : files) {
            for (const CalendarTask& task : file->tasks())
                tasks.append(m_identities.named(task, file->path()));
        }
        return tasks;
    }

    std::optional<CalendarTask> task(const QString& identifier) override
    {
        const std::lock_guard lock(m_mutex);
        const auto [file, own] = holding(identifier);
        const auto task = file ? file->task(own) : std::nullopt;
        return task ? std::optional(m_identities.named(*task, file->path())) : std::nullopt;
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
    /// What the function finds in each file of those folders, under the store's identifiers, in the order of the
    /// dates.
    template <class Result> QList<Result> collect(const QStringList& folders, QDateTime Result::*date, auto find)
    {
        const std::lock_guard lock(m_mutex);
        const auto files = m_files.in(folders);
        updateIdentities();
        QList<Result> results;
        for (const auto& file : files) {
            for (Result result : find(*file)) {
                if constexpr (std::is_same_v<Result, DueAlarm>)
                    result.event = m_identities.named(result.event, file->path());
                else
                    result = m_identities.named(result, file->path());
                results.append(std::move(result));
            }
        }
        std::ranges::stable_sort(results, std::less(), date);
        return results;
    }

    /// Called with the lock held. A file that changed in place is seen when it is next read, which then brings the
    /// identities up to date again.
    void updateIdentities()
    {
        // Looking an item up asks this each time, so it looks at a few folders and lists none.
        if (m_files.generation() == m_identities.generation
            && statesOfCalendars(m_identities.folders) == m_identities.states)
            return;
        Identities identities;
        identities.folders = foldersIn(root());
        identities.states = statesOfCalendars(identities.folders);
        for (const auto& file : m_files.in(identities.folders))
            identities.add(*file);
        identities.generation = m_files.generation();
        m_identities = std::move(identities);
    }

    /// Called with the lock held. The file that holds the item, as it is now, and the item's identifier in it.
    std::pair<ParsedFiles<CalendarFile>::Pointer, QString> holding(const QString& identifier)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            updateIdentities();
            const auto place = m_identities.places.constFind(identifier);
            if (place == m_identities.places.cend())
                return {};
            const quint64 generation = m_files.generation();
            auto file = m_files.file(place->path);
            if (m_files.generation() == generation)
                return { std::move(file), place->identifier };
        }
        return {};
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
    Identities m_identities;
};

} // namespace
} // namespace kestrune

KT_EXPORT_STORE(kestrune::CalendarStore, kestrune::FileCalendarStore)
