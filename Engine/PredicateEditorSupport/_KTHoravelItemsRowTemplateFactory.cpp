/*
 * Lists the editor rows for events, reminders and calendars in constant tables, and rewrites the
 * comparisons made with those rows into ones the stored items can answer. The item type picks the
 * table when rows are requested, and later picks the rewriting when a comparison comes back. Some
 * key paths in the tables, such as "repeating" and "anyAttendeeName", exist only between these two
 * steps, so a change to one in a table needs the same change in the conversion. Whatever needs no
 * rewriting goes on to the base class.
 */
#include "Engine/PredicateEditorSupport/_KTHoravelItemsRowTemplateFactory.h"

#include "Platform/Objects/Assertion.h"

namespace kestrune {
namespace {

using Factory = _KTHoravelItemsRowTemplateFactory;
using Row = Factory::ListedRow;
using enum PredicateOperator;

// Both the choice of rows and the conversion compare item types with these strings exactly, so an
// identifier in another form gets no rows and no rewriting here.
constexpr char EventType[] = "com.vantrel.event-kit.event";
constexpr char ReminderType[] = "com.vantrel.event-kit.reminder";
constexpr char CalendarType[] = "com.vantrel.event-kit.calendar";

/// They follow the row of "Any content", which comes before the compound row.
constexpr Row eventRows[] = {
    Row::rows("Title", "title", Factory::stringRowTemplatesWithName),
    Row::rows("Location", "location", Factory::stringRowTemplatesWithName),
    Row::rows("Notes", "notes", Factory::stringRowTemplatesWithName),
    Row::rows("URL", "url", Factory::stringRowTemplatesWithName).withSeparator(),
    Row::flag("Event is marked as", "isAllDay", "all day event", true),
    Row::flag("Event is marked as", "repeating", "repeating", true),
    Row::flag("Event is not marked as", "isAllDay", "all day event", false),
    Row::flag("Event is not marked as", "repeating", "repeating", false).withSeparator(),
    Row::rows("Date starting", "startDate", Factory::pastOrFutureDatesRowTemplatesWithName),
    Row::rows("Date ending", "endDate", Factory::pastOrFutureDatesRowTemplatesWithName),
    Row::rows("Date occurred", "occurrenceDate", Factory::pastOrFutureDatesRowTemplatesWithName),
    Row::rows("Date last modified", "lastModifiedDate", Factory::pastDatesRowTemplatesWithName).withSeparator(),
    Row::flag("Event has", "hasAttendees", "attendees", true),
    Row::flag("Event has", "hasAlarms", "alarms", true),
    Row::flag("Event has no", "hasAttendees", "attendees", false),
    Row::flag("Event has no", "hasAlarms", "alarms", false).withSeparator(),
    Row::rows("Any attendee name", "anyAttendeeName", Factory::stringRowTemplatesWithName),
};

// Unlike the events' table, this one holds its "Any content" row itself, so the whole list comes
// from the table. "anyContent" and "url" are rewritten in the conversion; the other key paths are
// passed on as they are.
constexpr Row toDoRows[] = {
    Row::rows("Any content", "anyContent", Factory::longStringRowTemplatesWithName),
    Row::rows("Title", "title", Factory::stringRowTemplatesWithName),
    Row::rows("Notes", "notes", Factory::stringRowTemplatesWithName),
    Row::rows("Priority", "priority", Factory::horavelToDoPriorityRowTemplatesWithName),
    Row::rows("Completed", "isCompleted", Factory::boolRowTemplatesWithName),
    Row::rows("URL", "url", Factory::stringRowTemplatesWithName).withSeparator(),
    Row::rows("Date due", "dueDate", Factory::pastOrFutureDatesRowTemplatesWithName),
    Row::rows("Date last modified", "lastModifiedDate", Factory::pastDatesRowTemplatesWithName),
    Row::rows("Date completed", "completedDate", Factory::pastDatesRowTemplatesWithName).withSeparator(),
    Row::flag("Reminder has", "hasAlarms", "alarms", true),
    Row::flag("Reminder has no", "hasAlarms", "alarms", false),
};

// None of these key paths is rewritten by this class; comparisons for calendars go straight to the
// base class.
constexpr Row calendarRows[] = {
    Row::rows("Title", "title", Factory::stringRowTemplatesWithName),
    Row::rows("Notes", "notes", Factory::stringRowTemplatesWithName),
    Row::rows("Editable", "allowsContentModifications", Factory::boolRowTemplatesWithName),
};

constexpr char AttendeeNames[] = "attendees.name";
constexpr const char* eventContentKeyPaths[] = { "title", "location", "notes", AttendeeNames };
constexpr const char* reminderContentKeyPaths[] = { "title", "notes" };

/// The comparison of a list's elements: of any attendee's name.
Comparison ofAnyElement(Comparison comparison, const QString& keyPath)
{
    // The comparison is a copy, so the caller's stays as it was, and its operator and right side
    // are kept. The key path yields a list of names, and the modifier makes one matching name
    // enough.
    comparison.left = Expression::forKeyPath(keyPath);
    comparison.modifier = PredicateModifier::Any;
    return comparison;
}

/// The same on another key path.
Comparison onKeyPath(Comparison comparison, const QString& keyPath)
{
    comparison.left = Expression::forKeyPath(keyPath);
    return comparison;
}

} // namespace

bool boolPredicateValue(const Comparison& comparison)
{
    // The operator and the constant are folded into one answer: "is true" and "is not false" give
    // true, while "is false" and "is not true" give false. Callers can then choose a predicate
    // without looking at the operator again.
    if (comparison.type == Equal)
        return comparison.constantValue().toBool();
    if (comparison.type == NotEqual)
        return !comparison.constantValue().toBool();
    requireParameter(
        false, "operator == NSEqualToPredicateOperatorType || operator == NSNotEqualToPredicateOperatorType");
    return false;
}

const _KTHoravelItemsRowTemplateFactory& _KTHoravelItemsRowTemplateFactory::sharedInstance()
{
    // Built on the first call, which the language makes safe between threads, and kept until the
    // program ends. The item type tables of the actions hold its address, so it has to outlive
    // them.
    static const _KTHoravelItemsRowTemplateFactory factory;
    return factory;
}

RowTemplates _KTHoravelItemsRowTemplateFactory::horavelToDoPriorityRowTemplatesWithName(
    const QString& name, const QString& keyPath)
{
    // Apart from 0 for none, the numbers fall as the priority rises, from 9 for low to 1 for high.
    // A comparison by size would therefore run against the names.
    return { constantsRowTemplateWithName(
        name, keyPath, { { "none", 0 }, { "low", 9 }, { "medium", 5 }, { "high", 1 } }) };
}

RowTemplates _KTHoravelItemsRowTemplateFactory::rowTemplatesForHoravelEvents() const
{
    return longStringRowTemplatesWithName("Any content", "anyContent") + rowTemplatesForListedRows(eventRows);
}

RowTemplates _KTHoravelItemsRowTemplateFactory::rowTemplatesForHoravelToDos() const
{
    return rowTemplatesForListedRows(toDoRows);
}

RowTemplates _KTHoravelItemsRowTemplateFactory::rowTemplatesForHoravelCalendars() const
{
    return rowTemplatesForListedRows(calendarRows);
}

RowTemplates _KTHoravelItemsRowTemplateFactory::rowTemplatesForItemType(const QString& itemType) const
{
    if (itemType == EventType)
        return rowTemplatesForHoravelEvents();
    if (itemType == ReminderType)
        return rowTemplatesForHoravelToDos();
    if (itemType == CalendarType)
        return rowTemplatesForHoravelCalendars();
    return {};
}

std::optional<Predicate> _KTHoravelItemsRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(
    const Comparison& comparison, const QString& itemType) const
{
    const QString keyPath = comparison.keyPath();
    const bool isEvent = itemType == EventType;
    if (isEvent && keyPath == u"anyContent") {
        return Predicate::anyOf(
            comparisonOnEachKeyPath(comparison, eventContentKeyPaths) << ofAnyElement(comparison, AttendeeNames));
    }
    if (isEvent && keyPath == u"anyAttendeeName")
        return ofAnyElement(comparison, AttendeeNames);
    // A flag of the row is turned into a test of the list itself. "hasAttendees is true" becomes a
    // count greater than 0, and "hasAttendees is not true" becomes attendees equal to an empty
    // value.
    if (isEvent && keyPath == u"hasAttendees") {
        return boolPredicateValue(comparison) ? Predicate::compare("attendees.@count", Greater, 0)
                                              : Predicate::compare("attendees", Equal, {});
    }
    // An event repeats when it has recurrence rules, so "repeating is true" asks for rules that
    // differ from an empty value and "repeating is false" for rules equal to it.
    if (isEvent && keyPath == u"repeating")
        return Predicate::compare("recurrenceRules", boolPredicateValue(comparison) ? NotEqual : Equal, {});
    // The row compares text, so the comparison is moved to the string form of the address, with
    // its operator and right side unchanged.
    if ((isEvent || itemType == ReminderType) && keyPath == u"url")
        return onKeyPath(comparison, "URL.absoluteString");
    // One comparison becomes one for each key path, of which any may hold: "anyContent contains
    // milk" finds a reminder with milk in its title or in its notes.
    if (itemType == ReminderType && keyPath == u"anyContent")
        return Predicate::anyOf(comparisonOnEachKeyPath(comparison, reminderContentKeyPaths));
    return _KTRowTemplateFactory::convertToEvaluationPredicateFromComparisonUIPredicate(comparison, itemType);
}

} // namespace kestrune
