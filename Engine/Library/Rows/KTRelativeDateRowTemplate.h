#pragma once

#include "Engine/Library/Rows/KTDateRowTemplate.h"

namespace kestrune {

/// A date in a period around today, such as "This week". "Any Date" stands for the predicate that always holds.
class KTRelativeDateRowTemplate : public KTDateRowTemplate {
public:
    /// The values of the items are strings.
    explicit KTRelativeDateRowTemplate(QList<RowControl::Item> keyPaths);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<KTRelativeDateRowTemplate>(*this); }
    double matchForPredicate(const Predicate& predicate) const override;
    void setPredicate(const Predicate& predicate) override;
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;
};

} // namespace kestrune
