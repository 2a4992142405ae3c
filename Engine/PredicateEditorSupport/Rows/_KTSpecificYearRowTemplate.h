#pragma once

#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

/// An ordinary row under a name of its own, for bundles that compare years.
class _KTSpecificYearRowTemplate : public ComparisonRowTemplate {
public:
    using ComparisonRowTemplate::ComparisonRowTemplate;

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTSpecificYearRowTemplate>(*this); }
};

} // namespace kestrune
