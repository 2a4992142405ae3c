#pragma once

#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

/// How relevant an action is to the workflow, in four steps.
class KTActionRelevanceRowTemplate : public ComparisonRowTemplate {
public:
    KTActionRelevanceRowTemplate();

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<KTActionRelevanceRowTemplate>(*this); }
    double matchForPredicate(const Predicate& predicate) const override { return hasKeyPathOf(predicate); }
};

} // namespace kestrune
