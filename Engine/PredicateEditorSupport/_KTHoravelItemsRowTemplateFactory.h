#pragma once

#include "Engine/PredicateEditorSupport/_KTRowTemplateFactory.h"

namespace kestrune {

/// The rows for the calendar's events, to-dos and calendars, whose predicates are evaluated on the items of the
/// calendar store: `CalendarEvent`, `CalendarTask` and `Calendar`.
///
/// A few rows speak of what the items lack as a property, such as an event's being repeating, and are turned into
/// what they have. No rows for an item type that the factory does not know. Safe on any thread.
class _KTHoravelItemsRowTemplateFactory : public _KTRowTemplateFactory {
public:
    static const _KTHoravelItemsRowTemplateFactory& sharedInstance();

    /// By the numbers of the calendar store's priorities.
    static RowTemplates horavelToDoPriorityRowTemplatesWithName(const QString& name, const QString& keyPath);
    RowTemplates rowTemplatesForHoravelEvents() const;
    RowTemplates rowTemplatesForHoravelToDos() const;
    RowTemplates rowTemplatesForHoravelCalendars() const;
    RowTemplates rowTemplatesForItemType(const QString& itemType) const override;
    std::optional<Predicate> convertToEvaluationPredicateFromComparisonUIPredicate(
        const Comparison& comparison, const QString& itemType) const override;
};

/// Whether a comparison with "is" or "is not" holds for a flag that is set. Any other operator is a programming error.
bool boolPredicateValue(const Comparison& comparison);

} // namespace kestrune
