/*
 * Presents the calendar store to scripts as an application root with calendars, events and to-dos,
 * where the items are reachable both from their calendar and from the root. Constant tables
 * describe each kind by its code, properties, elements and commands, and the functions between
 * them wrap copies of the store's records as objects. Lists, lookups by id and an item's reference
 * to its calendar ask the store at the time of the call, while the other properties come from the
 * copied record. The commands change nothing in the store.
 */
#include "Bundles/Applications/Support/StoreClass.h"
#include "Platform/Scripting/Bridge/ScriptableApplication.h"
#include "Platform/Scripting/ScriptError.h"
#include "Platform/Stores/CalendarStore.h"
#include "Platform/Stores/StoreModule.h"
#include "Platform/System/ClassRegistry.h"

// The user's calendars, as the calendar store reads them. Calendars, events and to-dos have the store's identifiers,
// so that what a script finds is the store's item with the same uid, and two items of files that share a UID are two
// objects. A recurring event is one event, at its first occurrence, and a change of one of its occurrences another.

namespace kestrune {
namespace {

CalendarStore& store()
{
    // A failed opening is kept as null for the life of the process, so each later call throws the
    // script failure at once instead of loading the module again.
    static CalendarStore* const opened = [] {
        const auto module = StoreModule::open(CalendarStore::moduleName);
        return module ? module->store<CalendarStore>() : nullptr;
    }();
    if (!opened)
        throw ScriptFailure { ScriptErrorNumber::ApplicationNotFound, "The calendar store can't be loaded." };
    return *opened;
}

// An empty record, there so that the application can have a `StoreClass` table like the other
// kinds.
struct Root { };

// An empty text counts as absent, so a script sees "missing value" for an event without notes, not
// "".
Descriptor textOrMissing(const QString& text)
{
    return text.isEmpty() ? Descriptor::missingValue() : Descriptor::text(text);
}

// An invalid date stands for none, as with a to-do that has no due date, and must not be passed on
// as a date.
Descriptor dateOrMissing(const QDateTime& date)
{
    return date.isValid() ? Descriptor::date(date) : Descriptor::missingValue();
}

Descriptor urlOrMissing(const QUrl& url)
{
    return url.isEmpty() ? Descriptor::missingValue() : Descriptor::text(url.toString());
}

// Names the list type, so that the shared properties and those of one kind can be joined with `+`
// in the tables below.
template <class Item> using Properties = QList<typename StoreClass<Item>::Property>;

// Declared ahead because the items refer to their calendar, while the table of calendars, which
// the definition needs, itself refers to the tables of items.
Descriptor calendarSpecifier(const QString& identifier);

/// What events and to-dos have in common.
template <class Item> Properties<Item> itemProperties()
{
    // `Item` must have these fields under the same names in both record types. The title is given
    // as text even when empty, unlike the notes and the URL, which then become the missing value.
    return {
        { "wrcl", [](const Item& item) { return std::optional(calendarSpecifier(item.calendarIdentifier)); } },
        { "wr11", [](const Item& item) { return std::optional(Descriptor::text(item.title)); } },
        { "wr12", [](const Item& item) { return std::optional(textOrMissing(item.notes)); } },
        { "wr16", [](const Item& item) { return std::optional(urlOrMissing(item.url)); } },
        { "wr4s", [](const Item& item) { return std::optional(dateOrMissing(item.lastModifiedDate)); } },
    };
}

/// There is nothing to show an item in, but whoever asks is told that it was shown.
template <class Item> typename StoreClass<Item>::Command show()
{
    return { "wrbt", "aec3", [](const Item&, const Descriptor&) { return Descriptor(); } };
}

// The table of events: the shared properties, followed by those that to-dos lack, such as place,
// start, end and attendees.
const StoreClass<CalendarEvent> eventClass({
    .code = "wrev",
    .id = [](const CalendarEvent& event) { return Descriptor::text(event.identifier); },
    .properties = itemProperties<CalendarEvent>()
        + Properties<CalendarEvent> {
            { "wr14", [](const CalendarEvent& event) { return std::optional(textOrMissing(event.location)); } },
            { "wr1s", [](const CalendarEvent& event) { return std::optional(dateOrMissing(event.startDate)); } },
            { "wr5s", [](const CalendarEvent& event) { return std::optional(dateOrMissing(event.endDate)); } },
            { "wrad", [](const CalendarEvent& event) { return std::optional(Descriptor::boolean(event.isAllDay)); } },
            { "wr15",
                [](const CalendarEvent& event) {
                    // Several rules become one text with a rule on each line; an event that does
                    // not recur has none, which gives the missing value.
                    return std::optional(textOrMissing(event.recurrenceRules.join(u'\n')));
                } },
            { "wran",
                [](const CalendarEvent& event) {
                    // An attendee without a name is listed by email address, so that the list
                    // keeps one text for each attendee. Without attendees it is an empty list, not
                    // the missing value.
                    Descriptor names = Descriptor::list();
                    for (const CalendarAttendee& attendee : event.attendees)
                        names.append(Descriptor::text(attendee.name.isEmpty() ? attendee.email : attendee.name));
                    return std::optional(names);
                } },
        },
    .commands = { show<CalendarEvent>() },
});

// Also handed to `everyItem` as the conversion for events, so it must accept the list that the
// store's `events` returns.
ScriptableObject::List eventObjects(const QList<CalendarEvent>& events)
{
    ScriptableObject::List objects;
    for (const CalendarEvent& event : events)
        objects.append(eventClass.object(std::make_shared<const CalendarEvent>(event)));
    return objects;
}

/// Only one of that calendar, when one is given. There the id can also be the item's name in the calendar, which is
/// the UID as its file gives it for the current version of an item, whatever other calendars hold.
auto itemWithIdentifier(const Descriptor& id, const QString* calendar, auto find) -> decltype(find(QString()))
{
    const QString identifier = id.stringValue().value_or(QString());
    // From the application, the identifier must be the store's own; no calendar is there to
    // complete it.
    if (!calendar)
        return find(identifier);
    // In calendar "work" the id "42" is tried as "work/42", then as "42". The store's full
    // identifier "work/42" fails as "work/work/42" and is found by the second try. The completed
    // form goes first, so that a name in this calendar wins over an identifier that happens to
    // read the same.
    for (const QString& inStore : { *calendar + u'/' + identifier, identifier }) {
        // The check matters for the second try, which can find an item of another calendar; such a
        // match is passed over.
        if (auto item = find(inStore); item && item->calendarIdentifier == *calendar)
            return item;
    }
    return std::nullopt;
}

// The calendar is given by pointer, since null means any calendar. It is used during the call
// alone, so the caller's identifier need not live longer.
ScriptableObject::Pointer eventWithIdentifier(const Descriptor& id, const QString* calendar = nullptr)
{
    const auto event
        = itemWithIdentifier(id, calendar, [](const QString& identifier) { return store().event(identifier); });
    return event ? eventClass.object(std::make_shared<const CalendarEvent>(*event)) : nullptr;
}

Descriptor priorityOf(const CalendarTask& task)
{
    // Maps the store's priorities to the enumerator codes that scripts receive. A priority added
    // to the store needs an entry here, or `value` falls back to a default code.
    static const QHash<CalendarTask::Priority, FourCharCode> codes {
        { CalendarTask::NoPriority, "tdp0" },
        { CalendarTask::High, "tdp1" },
        { CalendarTask::Medium, "tdp5" },
        { CalendarTask::Low, "tdp9" },
    };
    return Descriptor::enumerator(codes.value(task.priority));
}

// The table of to-dos: the shared properties, then due date, completion date and priority. An open
// to-do answers its completion date with the missing value.
const StoreClass<CalendarTask> todoClass({
    .code = "wret",
    .id = [](const CalendarTask& task) { return Descriptor::text(task.identifier); },
    .properties = itemProperties<CalendarTask>()
        + Properties<CalendarTask> {
            { "wr3s", [](const CalendarTask& task) { return std::optional(dateOrMissing(task.dueDate)); } },
            { "wr1e", [](const CalendarTask& task) { return std::optional(dateOrMissing(task.completedDate)); } },
            { "wrpr", [](const CalendarTask& task) { return std::optional(priorityOf(task)); } },
        },
    .commands = { show<CalendarTask>() },
});

// The counterpart of `eventObjects`, likewise handed to `everyItem`.
ScriptableObject::List todoObjects(const QList<CalendarTask>& tasks)
{
    ScriptableObject::List objects;
    for (const CalendarTask& task : tasks)
        objects.append(todoClass.object(std::make_shared<const CalendarTask>(task)));
    return objects;
}

// Resolves ids by the same two tries as events, but among the store's tasks, so the id of an event
// is not looked for here.
ScriptableObject::Pointer todoWithIdentifier(const Descriptor& id, const QString* calendar = nullptr)
{
    const auto task
        = itemWithIdentifier(id, calendar, [](const QString& identifier) { return store().task(identifier); });
    return task ? todoClass.object(std::make_shared<const CalendarTask>(*task)) : nullptr;
}

// The lookups pass the calendar's identifier, which limits them to its own items and allows the
// short form of an id.
const StoreClass<Calendar> calendarClass({
    .code = "wres",
    .id = [](const Calendar& calendar) { return Descriptor::text(calendar.identifier); },
    .properties = {
        { PropertyCode::Name, [](const Calendar& calendar) { return std::optional(Descriptor::text(calendar.title)); } },
        { "wr12", [](const Calendar& calendar) { return std::optional(textOrMissing(calendar.notes)); } },
        { "wr05", [](const Calendar& calendar) { return std::optional(Descriptor::boolean(calendar.isWritable)); } },
    },
    .elements = {
        { &eventClass, [](const Calendar& calendar) { return eventObjects(store().events(calendar.identifier)); },
            [](const Calendar& calendar, const Descriptor& id) { return eventWithIdentifier(id, &calendar.identifier); } },
        { &todoClass, [](const Calendar& calendar) { return todoObjects(store().tasks(calendar.identifier)); },
            [](const Calendar& calendar, const Descriptor& id) { return todoWithIdentifier(id, &calendar.identifier); } },
    },
});

// The store is asked each time the property is read. When it no longer has the calendar, the item
// answers with the missing value instead of failing.
Descriptor calendarSpecifier(const QString& identifier)
{
    const auto calendar = store().calendar(identifier);
    return calendar ? calendarClass.object(std::make_shared<const Calendar>(*calendar))->specifier()
                    : Descriptor::missingValue();
}

// The calendars in the order in which the store gives them.
ScriptableObject::List calendarObjects()
{
    ScriptableObject::List objects;
    for (const Calendar& calendar : store().calendars())
        objects.append(calendarClass.object(std::make_shared<const Calendar>(calendar)));
    return objects;
}

/// Those of every calendar, one calendar after the other.
template <class List> ScriptableObject::List everyItem(List (CalendarStore::*items)(const QString&), auto objects)
{
    // `items` is the store's method for one kind and `objects` the matching conversion. With
    // `events` and two calendars, the method is called twice and the second calendar's events
    // follow the first's.
    ScriptableObject::List all;
    for (const Calendar& calendar : store().calendars())
        all += objects((store().*items)(calendar.identifier));
    return all;
}

// Here events and to-dos are found by the store's identifier alone, as no calendar is passed to
// the lookup. Listing them goes through all calendars, whereas a lookup by id asks the store once.
const StoreClass<Root> applicationClass({
    .code = ClassCode::Application,
    .elements = {
        { &calendarClass, [](const Root&) { return calendarObjects(); },
            [](const Root&, const Descriptor& id) {
                const auto calendar = store().calendar(id.stringValue().value_or(QString()));
                return calendar ? calendarClass.object(std::make_shared<const Calendar>(*calendar)) : nullptr;
            } },
        { &eventClass, [](const Root&) { return everyItem(&CalendarStore::events, eventObjects); },
            [](const Root&, const Descriptor& id) { return eventWithIdentifier(id); } },
        { &todoClass, [](const Root&) { return everyItem(&CalendarStore::tasks, todoObjects); },
            [](const Root&, const Descriptor& id) { return todoWithIdentifier(id); } },
    },
    // Activating it brings no window forward, since it has none.
    .commands = { { "misc", "actv", [](const Root&, const Descriptor&) { return Descriptor(); } } },
});

} // namespace

class HoravelApplication : public ScriptableApplication {
public:
    // The root holds no state, so making a new one at each call loses nothing.
    ScriptableObject::Pointer rootObject() override { return applicationClass.object(std::make_shared<const Root>()); }
};
KT_REGISTER_CLASS(HoravelApplication, ScriptableApplication)

} // namespace kestrune
