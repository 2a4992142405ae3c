#pragma once

#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

/// A file that is smaller or larger than a size. The predicate holds the number of bytes.
class KTFileSizeRowTemplate : public ComparisonRowTemplate {
public:
    KTFileSizeRowTemplate();

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<KTFileSizeRowTemplate>(*this); }
    double matchForPredicate(const Predicate& predicate) const override { return hasKeyPathOf(predicate); }
    void setPredicate(const Predicate& predicate) override;
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;
};

} // namespace kestrune
