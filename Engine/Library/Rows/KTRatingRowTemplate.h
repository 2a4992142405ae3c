#pragma once

#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

class KTApplicationDefinition;

/// A "Rating" that is, or is not, equal to a number of stars.
class KTRatingRowTemplate : public ComparisonRowTemplate {
public:
    KTRatingRowTemplate();

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<KTRatingRowTemplate>(*this); }

    /// Kept for the row's owner.
    const std::shared_ptr<KTApplicationDefinition>& applicationDefinition() const { return m_applicationDefinition; }
    void setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition);

private:
    std::shared_ptr<KTApplicationDefinition> m_applicationDefinition;
};

} // namespace kestrune
