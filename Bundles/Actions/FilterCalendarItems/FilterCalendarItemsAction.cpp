/*
 * Names the filters for calendars, events and to-dos and, when run, returns those input values
 * that meet the predicate.
 */
#include "Engine/PredicateEditorSupport/_KTHoravelPredicateEditorAction.h"

namespace kestrune {

/// Keeps the events, to-dos or calendars that meet its criteria.
class FilterCalendarItemsAction : public _KTHoravelPredicateEditorAction {
public:
    FilterCalendarItemsAction()
    {
        setPerItemTypeInfoWithCalendarsString("Filter Calendars", "Filter Events", "Filter To-dos");
    }

    Value runWithInputItemType(const Value& input, const QString&, const Predicate& predicate, Error*) override
    {
        // A single value is treated as a list of one, so the result is an Array in either case.
        return Array(predicate.filter(input.isArray() ? input.toList() : QList<Value> { input }));
    }
};
KT_REGISTER_ACTION(FilterCalendarItemsAction, _KTHoravelPredicateEditorAction)

} // namespace kestrune
