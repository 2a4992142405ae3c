#pragma once

#include "Engine/PredicateEditorSupport/_KTPredicateEditorAction.h"

namespace kestrune {

/// The predicate-editor action for the calendar's events, to-dos and calendars, whose connections always carry the
/// newer calendar framework's type identifiers. It turns its criteria into an evaluation predicate before a run, and a
/// subclass in an action bundle fetches and filters the items.
class _KTHoravelPredicateEditorAction : public _KTPredicateEditorAction {
public:
    /// The older framework's identifiers become the newer's; any other stays as it is.
    static QString translateCalendarStoreIdentifierToEventKit(const QString& identifier);

    void setSelectedInputType(const QString& type) override;
    void setSelectedOutputType(const QString& type) override;

    /// Builds the table of item types with these names, unless it has one.
    void setPerItemTypeInfoWithCalendarsString(const QString& calendars, const QString& events, const QString& todos);

    /// Nothing here; the bundle's subclass answers the items that the predicate holds for.
    virtual Value runWithInputItemType(
        const Value& input, const QString& itemType, const Predicate& predicate, Error* error);
    /// An error when there are no criteria that can be read.
    Value runWithInput(const Value& input, Error* error) override;
};

} // namespace kestrune
