/*
 * Compares a date with a day that the user enters. The pop-up in column 1 holds the selectors and
 * the date control in column 2 the argument, which showArgument() fills and
 * predicateWithSubpredicates() reads back.
 */
#include "Engine/Library/Rows/KTSpecificDateRowTemplate.h"

#include "Platform/Predicates/DateComparisons.h"

namespace kestrune {

KTSpecificDateRowTemplate::KTSpecificDateRowTemplate(QList<RowControl::Item> keyPaths)
    : KTDateRowTemplate(std::move(keyPaths),
        { RowControl::popUp({ { "Exactly", DateComparisons::isSpecificDay }, { "Before", DateComparisons::isBefore },
              { "After", DateComparisons::isAfter } }),
            RowControl::date() },
        1)
{
}

void KTSpecificDateRowTemplate::showArgument(const Value& argument)
{
    // Another kind of argument leaves the shown date as it was.
    if (argument.isDate())
        m_views[2].value = argument;
}

std::optional<Predicate> KTSpecificDateRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return predicateWithArgument(Expression::forConstant(m_views[2].value));
}

} // namespace kestrune
