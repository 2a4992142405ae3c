/*
 * Compares "Rating" with a level control that starts at 0, and words the two operators in its own
 * way.
 */
#include "Engine/Library/Rows/KTRatingRowTemplate.h"

namespace kestrune {

KTRatingRowTemplate::KTRatingRowTemplate()
    : ComparisonRowTemplate({ { "Rating", "Rating" } }, { PredicateOperator::Equal, PredicateOperator::NotEqual },
        RowControl::custom("KTLevelIndicator", 0))
{
    // The items follow the order of the operators above: Equal, then NotEqual.
    m_views[1].items[0].title = "is equal to";
    m_views[1].items[1].title = "is not equal to";
}

void KTRatingRowTemplate::setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition)
{
    m_applicationDefinition = std::move(definition);
}

} // namespace kestrune
