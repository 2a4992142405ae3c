#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

namespace kestrune {

/// A file whose label is, or is not, one of several. They are stored as a set of bits, one for each of the labels 0
/// to 7.
class _KTFileLabelRowTemplate : public _KTTypedRowTemplate {
public:
    _KTFileLabelRowTemplate(const QString& name, const QString& keyPath);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTFileLabelRowTemplate>(*this); }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    bool claims(Type type, const Predicate& predicate) const override;
    void show(Type type, const Predicate& predicate) override;
    std::optional<Predicate> expand(const Predicate& predicate) const override;
};

} // namespace kestrune
