#pragma once

#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {

/// The row that joins those beneath it: "All", "Any" or "None" "of the following are true". "None" stands for the
/// negation of an `Or`.
class CompoundRowTemplate : public RowTemplate {
public:
    explicit CompoundRowTemplate(const QList<CompoundType>& types);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<CompoundRowTemplate>(*this); }
    double matchForPredicate(const Predicate& predicate) const override;
    void setPredicate(const Predicate& predicate) override;
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& subpredicates = {}) override;
    bool isCompound() const override { return true; }
    QList<Predicate> displayableSubpredicatesOfPredicate(const Predicate& predicate) const override;
};

} // namespace kestrune
