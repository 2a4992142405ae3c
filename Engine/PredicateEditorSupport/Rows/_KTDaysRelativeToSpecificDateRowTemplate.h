#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

namespace kestrune {

/// A date that "is on", "is after" or "is before" a day.
class _KTDaysRelativeToSpecificDateRowTemplate : public _KTTypedRowTemplate {
public:
    _KTDaysRelativeToSpecificDateRowTemplate(const QString& name, const QString& keyPath);

    std::shared_ptr<RowTemplate> copy() const override
    {
        return std::make_shared<_KTDaysRelativeToSpecificDateRowTemplate>(*this);
    }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    bool claims(Type type, const Predicate& predicate) const override;
    void show(Type type, const Predicate& predicate) override;
};

} // namespace kestrune
