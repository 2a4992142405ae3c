#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

namespace kestrune {

/// A duration in hours, minutes and seconds. Whole days are not shown.
class _KTTimeIntervalRowTemplate : public _KTTypedRowTemplate {
public:
    _KTTimeIntervalRowTemplate(const QString& name, const QString& keyPath);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTTimeIntervalRowTemplate>(*this); }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    bool claims(Type type, const Predicate& predicate) const override;
    void show(Type type, const Predicate& predicate) override;
};

} // namespace kestrune
