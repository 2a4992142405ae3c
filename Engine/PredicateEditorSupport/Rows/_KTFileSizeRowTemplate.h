/*
 * Declares the row for file sizes, whose stored value is split over a count field and a unit
 * pop-up.
 */
#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

namespace kestrune {

/// A size of up to 9999 kilobytes, megabytes or gigabytes.
class _KTFileSizeRowTemplate : public _KTTypedRowTemplate {
public:
    _KTFileSizeRowTemplate(const QString& name, const QString& keyPath);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTFileSizeRowTemplate>(*this); }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    // Checks the count and the unit as well as the type, since not every size fits the two
    // controls.
    bool claims(Type type, const Predicate& predicate) const override;
    void show(Type type, const Predicate& predicate) override;
};

} // namespace kestrune
