/*
 * Adapts any of the three date rows to one fixed key path. The menu and the matching share the
 * same constant, so that a predicate the row makes is also one it recognizes.
 */
#pragma once

#include "Engine/Library/Rows/KTRelativeDateRowTemplate.h"
#include "Engine/Library/Rows/KTSpecificDateRowTemplate.h"
#include "Engine/Library/Rows/KTWithinLastDateRowTemplate.h"

namespace kestrune {

/// A date row for the date on which an action was added to the library.
template <std::derived_from<KTDateRowTemplate> DateRow> class KTActionDateAddedRowTemplate : public DateRow {
public:
    KTActionDateAddedRowTemplate() : DateRow(QList<RowControl::Item> { { "Date Added", keyPath } }) { }

    // Copies as this type: a copy made as the plain date row would match other dates.
    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<KTActionDateAddedRowTemplate>(*this); }
    // Replaces the base's publication and update dates, and is what its matching and setPredicate
    // consult.
    QList<Expression> matchingLeftExpressions() const override { return { Expression::forKeyPath(keyPath) }; }

private:
    static constexpr char keyPath[] = "dateAdded";
};

using KTActionDateAddedRelativeRowTemplate = KTActionDateAddedRowTemplate<KTRelativeDateRowTemplate>;
using KTActionDateAddedSpecificRowTemplate = KTActionDateAddedRowTemplate<KTSpecificDateRowTemplate>;
using KTActionDateAddedWithinLastRowTemplate = KTActionDateAddedRowTemplate<KTWithinLastDateRowTemplate>;

} // namespace kestrune
