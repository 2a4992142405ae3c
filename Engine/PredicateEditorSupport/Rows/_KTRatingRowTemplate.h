#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

namespace kestrune {

/// A rating of 0 to 5 stars. Its predicates can be evaluated as they are.
class _KTRatingRowTemplate : public _KTTypedRowTemplate {
public:
    _KTRatingRowTemplate(const QString& name, const QString& keyPath);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTRatingRowTemplate>(*this); }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    bool claims(Type type, const Predicate& predicate) const override;
    void show(Type type, const Predicate& predicate) override;
};

} // namespace kestrune
