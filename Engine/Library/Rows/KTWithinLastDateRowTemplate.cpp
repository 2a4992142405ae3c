/*
 * Builds a comparison from a number and a unit of time. The values of the units are the selectors,
 * so the selector column is 3, while the "Within Last" pop-up in column 1 carries none and is only
 * wording.
 */
#include "Engine/Library/Rows/KTWithinLastDateRowTemplate.h"

#include "Platform/Predicates/DateComparisons.h"

namespace kestrune {

KTWithinLastDateRowTemplate::KTWithinLastDateRowTemplate(QList<RowControl::Item> keyPaths)
    : KTDateRowTemplate(std::move(keyPaths),
        { RowControl::popUp({ RowControl::Item::separator(), { "Within Last" } }),
            RowControl::number(0, { .minimum = 0 }), RowControl::popUp(menuForUnitPopUpButton()) },
        3)
{
}

QList<RowControl::Item> KTWithinLastDateRowTemplate::menuForUnitPopUpButton()
{
    using namespace DateComparisons;
    return { { "Days", withinLastDays }, { "Weeks", withinLastWeeks }, { "Months", withinLastMonths },
        { "Years", withinLastYears } };
}

void KTWithinLastDateRowTemplate::showArgument(const Value& argument)
{
    // A nil argument leaves the number as it was; another is shown as a whole number.
    if (!argument.isNil())
        m_views[2].value = argument.toInteger();
}

std::optional<Predicate> KTWithinLastDateRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return predicateWithArgument(Expression::forConstant(m_views[2].value));
}

} // namespace kestrune
