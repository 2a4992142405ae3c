/*
 * Sets up a row whose titles stand for the numbers 3 to 0, so that greater than "Somewhat
 * relevant" means 2 or 3.
 */
#include "Engine/Library/Rows/KTActionRelevanceRowTemplate.h"

namespace kestrune {

KTActionRelevanceRowTemplate::KTActionRelevanceRowTemplate()
    : ComparisonRowTemplate({ { "Relevance", "relevance" } },
        { PredicateOperator::Equal, PredicateOperator::NotEqual, PredicateOperator::Greater, PredicateOperator::Less },
        RowControl::popUp(
            { { "Most Relevant", 3 }, { "Relevant", 2 }, { "Somewhat relevant", 1 }, { "Not relevant", 0 } }))
{
}

} // namespace kestrune
