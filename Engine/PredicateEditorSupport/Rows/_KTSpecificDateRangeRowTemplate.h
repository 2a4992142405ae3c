/*
 * Declares the row for dates in the current day or week, which is chosen from a single pop-up
 * without a value to enter.
 */
#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

namespace kestrune {

/// A date that "is today" or "is this week".
class _KTSpecificDateRangeRowTemplate : public _KTTypedRowTemplate {
public:
    _KTSpecificDateRangeRowTemplate(const QString& name, const QString& keyPath);

    std::shared_ptr<RowTemplate> copy() const override
    {
        return std::make_shared<_KTSpecificDateRangeRowTemplate>(*this);
    }
    // Takes no notice of subpredicates, as the row builds a complete criterion by itself.
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    bool claims(Type type, const Predicate& predicate) const override;
    void show(Type type, const Predicate& predicate) override;
};

} // namespace kestrune
