/*
 * Turns calendars, events and tasks into generic values and back, and reads single fields of them
 * by key. The visitFields overloads pair each key with its member; toValue, fromValue and
 * fieldForKey walk those pairs, so a field added there is at once readable, archived and restored.
 * The two conversions recurse through lists and nested structs, and choose the treatment of a
 * member by its type at compile time. The public methods only pick the type to start from.
 */
#include "Platform/Stores/CalendarItems.h"

#include "Platform/Objects/Archive.h"

namespace kestrune {
namespace {

// One list of fields for each type serves for reading by key, for archiving and for unarchiving.

template <class Item, class Type>
concept Is = std::same_as<std::remove_const_t<Item>, Type>;

// Is ignores const, so the same overload reads from a const object and writes to a mutable one. It
// also demands the exact type, so an event does not match the overload for CalendarItem. The keys
// are the archive format as well: after renaming one, older archives no longer supply that field.
void visitFields(Is<Calendar> auto& calendar, auto visit)
{
    visit("uid", calendar.identifier);
    visit("title", calendar.title);
    visit("notes", calendar.notes);
    visit("allowsContentModifications", calendar.isWritable);
}

void visitFields(Is<CalendarAlarm> auto& alarm, auto visit)
{
    visit("offset", alarm.offset);
    visit("date", alarm.date);
    visit("procedure", alarm.procedure);
}

void visitFields(Is<CalendarAttendee> auto& attendee, auto visit)
{
    visit("name", attendee.name);
    visit("email", attendee.email);
}

// Takes the event or task itself rather than a CalendarItem, and is called explicitly by each
// overload that needs the shared fields.
void visitCommonFields(auto& item, auto visit)
{
    visit("uid", item.identifier);
    visit("calendarIdentifier", item.calendarIdentifier);
    visit("title", item.title);
    visit("location", item.location);
    visit("notes", item.notes);
    visit("URL", item.url);
    visit("creationDate", item.creationDate);
    visit("lastModifiedDate", item.lastModifiedDate);
    visit("recurrenceRules", item.recurrenceRules);
    visit("attendees", item.attendees);
    visit("alarms", item.alarms);
}

void visitFields(Is<CalendarItem> auto& item, auto visit)
{
    visitCommonFields(item, visit);
}

void visitFields(Is<CalendarEvent> auto& event, auto visit)
{
    visitCommonFields(event, visit);
    visit("startDate", event.startDate);
    visit("endDate", event.endDate);
    visit("occurrenceDate", event.occurrenceDate);
    visit("isAllDay", event.isAllDay);
}

void visitFields(Is<CalendarTask> auto& task, auto visit)
{
    visitCommonFields(task, visit);
    visit("dueDate", task.dueDate);
    visit("completedDate", task.completedDate);
    visit("isCompleted", task.isCompleted);
    visit("priority", task.priority);
}

// True for QList of any element. QStringList counts too, being QList<QString> in Qt 6.
template <class T> constexpr bool isList = false;
template <class T> constexpr bool isList<QList<T>> = true;

// Empty text, URLs and lists and invalid dates become an empty Value, while false and 0 are kept
// as real values. An alarm a quarter of an hour before the start gives -900, and a Medium priority
// gives 5. A struct becomes a dictionary that holds all its keys, even those whose value is empty.
template <class T> Value toValue(const T& field)
{
    if constexpr (Is<T, bool>) {
        return field;
    } else if constexpr (Is<T, QString> || Is<T, QUrl>) {
        return field.isEmpty() ? Value() : Value(field);
    } else if constexpr (Is<T, QDateTime>) {
        return field.isValid() ? Value(field) : Value();
    } else if constexpr (Is<T, std::chrono::seconds>) {
        return field.count();
    } else if constexpr (Is<T, CalendarTask::Priority>) {
        return static_cast<int>(field);
    } else if constexpr (isList<T>) {
        Array elements;
        for (const auto& element : field)
            elements.append(toValue(element));
        return elements.isEmpty() ? Value() : Value(elements);
    } else {
        Dictionary fields;
        visitFields(field, [&](const char* key, const auto& member) { fields.set(key, toValue(member)); });
        return fields;
    }
}

// The mirror of toValue: a member type that gets a branch in one needs its counterpart in the
// other, or its archives do not read back.
template <class T> T fromValue(const Value& value)
{
    T field {};
    if constexpr (Is<T, bool>) {
        field = value.toBool();
    } else if constexpr (Is<T, QString>) {
        field = value.toString();
    } else if constexpr (Is<T, QUrl>) {
        field = value.toUrl();
    } else if constexpr (Is<T, QDateTime>) {
        field = value.toDate();
    } else if constexpr (Is<T, std::chrono::seconds>) {
        field = T(value.toInteger());
    } else if constexpr (Is<T, CalendarTask::Priority>) {
        // Goes through the same mapping as numbers from files, so a stored 3 comes back as High
        // and a stored 12 as NoPriority.
        field = CalendarTask::priorityForNumber(value.toInteger());
    } else if constexpr (isList<T>) {
        for (const Value& element : value.toArray())
            field.append(fromValue<typename T::value_type>(element));
    } else {
        // Member is deduced from the field, which selects the conversion. Each listed member is
        // assigned even when the state lacks its key, so the struct's own default does not
        // survive.
        visitFields(
            field, [&]<class Member>(const char* key, Member& member) { member = fromValue<Member>(value[key]); });
    }
    return field;
}

Value fieldForKey(const auto& item, const QString& key)
{
    // Computed, not stored, so it is absent from archives. Calendar has no alarms member, and for
    // it this branch is not compiled.
    if constexpr (requires { item.alarms; }) {
        if (key == u"hasAlarms")
            return !item.alarms.isEmpty();
    }
    // Stays empty for an unknown key. Only the matching field is converted, so the lists of the
    // others are not built.
    Value found;
    visitFields(item, [&](const char* name, const auto& field) {
        if (key == QLatin1String(name))
            found = toValue(field);
    });
    return found;
}

} // namespace

Value Calendar::valueForKey(const QString& key) const
{
    return fieldForKey(*this, key);
}

Value Calendar::archivedState() const
{
    return toValue(*this);
}

Value Calendar::fromArchivedState(const Value& state)
{
    return fromValue<Calendar>(state);
}

// Not virtual: an event asked through a CalendarItem reference knows only the common keys, and
// answers an empty Value for "startDate".
Value CalendarItem::valueForKey(const QString& key) const
{
    return fieldForKey(*this, key);
}

Value CalendarEvent::valueForKey(const QString& key) const
{
    return fieldForKey(*this, key);
}

Value CalendarEvent::archivedState() const
{
    return toValue(*this);
}

Value CalendarEvent::fromArchivedState(const Value& state)
{
    return fromValue<CalendarEvent>(state);
}

// 1 to 4 give High, 5 gives Medium and 6 to 9 give Low. Anything outside, such as 0 or 10, gives
// NoPriority.
CalendarTask::Priority CalendarTask::priorityForNumber(qint64 number)
{
    if (number < High || number > Low)
        return NoPriority;
    return number == Medium ? Medium : number < Medium ? High : Low;
}

Value CalendarTask::valueForKey(const QString& key) const
{
    return fieldForKey(*this, key);
}

Value CalendarTask::archivedState() const
{
    return toValue(*this);
}

Value CalendarTask::fromArchivedState(const Value& state)
{
    return fromValue<CalendarTask>(state);
}

// Alarms and attendees need no registration of their own, since they are archived as dictionaries
// inside their event or task.
KT_REGISTER_ARCHIVED_TYPE(Calendar)
KT_REGISTER_ARCHIVED_TYPE(CalendarEvent)
KT_REGISTER_ARCHIVED_TYPE(CalendarTask)

} // namespace kestrune
