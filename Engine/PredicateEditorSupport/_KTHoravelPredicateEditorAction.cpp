/*
 * Lets actions use either of two sets of identifiers for calendar items, those of the calendar
 * store and those of EventKit, while the rest of the code sees only the latter. One table pairs
 * the identifiers and also drives the translation of selected types and the item type information
 * given to the base class. A run obtains the evaluation predicate first and goes on to the item
 * type's own step only if there is one.
 */
#include "Engine/PredicateEditorSupport/_KTHoravelPredicateEditorAction.h"

#include "Engine/Actions/KTActionRegistration.h"
#include "Engine/PredicateEditorSupport/_KTHoravelItemsRowTemplateFactory.h"

namespace kestrune {
namespace {

/// In the order of the table's tags.
constexpr struct {
    const char* calendarStoreType;
    const char* eventKitType;
    const char* stringTable;
} itemTypes[] = {
    { "com.vantrel.calendar-store.event", "com.vantrel.event-kit.event", "HoravelEventsPredicateEditor" },
    { "com.vantrel.calendar-store.todo", "com.vantrel.event-kit.reminder", "HoravelTodosPredicateEditor" },
    { "com.vantrel.calendar-store.calendar", "com.vantrel.event-kit.calendar", "HoravelCalendarsPredicateEditor" },
};

} // namespace

QString _KTHoravelPredicateEditorAction::translateCalendarStoreIdentifierToEventKit(const QString& identifier)
{
    // An identifier without a match is returned unchanged, so one that is already in EventKit form
    // passes through and translating twice does no harm.
    for (const auto& type : itemTypes) {
        if (identifier == type.calendarStoreType)
            return type.eventKitType;
    }
    return identifier;
}

void _KTHoravelPredicateEditorAction::setSelectedInputType(const QString& type)
{
    _KTPredicateEditorAction::setSelectedInputType(translateCalendarStoreIdentifierToEventKit(type));
}

void _KTHoravelPredicateEditorAction::setSelectedOutputType(const QString& type)
{
    _KTPredicateEditorAction::setSelectedOutputType(translateCalendarStoreIdentifierToEventKit(type));
}

void _KTHoravelPredicateEditorAction::setPerItemTypeInfoWithCalendarsString(
    const QString& calendars, const QString& events, const QString& todos)
{
    // Only the first call fills the table; later calls change nothing, even with other names.
    if (!perItemTypeInfo().isEmpty())
        return;
    const auto& factory = _KTHoravelItemsRowTemplateFactory::sharedInstance();
    // The order follows the table of item types, not the parameters, because the tag indexes both:
    // 0 for events, 1 for to-dos, 2 for calendars. A further item type needs a name here too, or
    // the index runs past the end.
    const QString names[] = { events, todos, calendars };
    QList<ItemTypeInfo> table;
    for (const auto& type : itemTypes) {
        const int tag = static_cast<int>(table.size());
        table.append({ .acceptsTypes = { type.calendarStoreType, type.eventKitType },
            .formattingStringsFilename = type.stringTable,
            .rowTemplates = factory.rowTemplatesForItemType(type.eventKitType),
            .name = names[tag],
            .itemTag = tag,
            .factory = &factory });
    }
    setPerItemTypeInfo(std::move(table));
}

Value _KTHoravelPredicateEditorAction::runWithInputItemType(const Value&, const QString&, const Predicate&, Error*)
{
    // Yields an empty value whatever the input.
    return {};
}

Value _KTHoravelPredicateEditorAction::runWithInput(const Value& input, Error* error)
{
    setProgressValue(0);
    const auto predicate = evaluationPredicate(error);
    return predicate
        ? runWithInputItemType(input, translateCalendarStoreIdentifierToEventKit(itemType()), *predicate, error)
        : Value();
}

KT_REGISTER_ACTION(_KTHoravelPredicateEditorAction, _KTPredicateEditorAction)

} // namespace kestrune
