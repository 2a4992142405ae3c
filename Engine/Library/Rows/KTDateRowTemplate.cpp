/*
 * Holds what the date rows share: a menu of key paths in column 0, and a column whose value is the
 * name of a custom selector. Predicates are matched and shown by that selector, and are built from
 * both selections with an argument that the caller supplies.
 */
#include "Engine/Library/Rows/KTDateRowTemplate.h"

namespace kestrune {

// The selector column counts the key path menu, so the first of the further views is column 1.
KTDateRowTemplate::KTDateRowTemplate(
    QList<RowControl::Item> keyPaths, const QList<RowControl>& furtherViews, qsizetype selectorColumn)
    : RowTemplate(QList { RowControl::popUp(std::move(keyPaths)) } + furtherViews)
    , m_selectorColumn(selectorColumn)
{
}

QList<Expression> KTDateRowTemplate::matchingLeftExpressions() const
{
    return { Expression::forKeyPath("datePublished"), Expression::forKeyPath("dateUpdated") };
}

double KTDateRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    // The answer is 1 or 0: both the date and the selector must be among those this row offers.
    const Comparison* comparison = predicate.asComparison();
    return comparison && matchingLeftExpressions().contains(comparison->left)
        && m_views[m_selectorColumn].indexOfValue(comparison->customSelector) >= 0;
}

void KTDateRowTemplate::setPredicate(const Predicate& predicate)
{
    const Comparison* comparison = predicate.asComparison();
    if (!comparison)
        return;
    if (matchingLeftExpressions().contains(comparison->left))
        m_views[0].selectValue(comparison->keyPath());
    // Another kind of comparison can still set the key path, but leaves the selector and the
    // argument as they were.
    if (comparison->type == PredicateOperator::CustomSelector) {
        m_views[m_selectorColumn].selectValue(comparison->customSelector);
        showArgument(comparison->constantValue());
    }
}

Expression KTDateRowTemplate::selectedKeyPath() const
{
    return Expression::forKeyPath(m_views[0].selectedValue().toString());
}

std::optional<Predicate> KTDateRowTemplate::predicateWithArgument(const Expression& argument) const
{
    // With nothing selected in either menu there is no predicate to give.
    const Value selector = m_views[m_selectorColumn].selectedValue();
    if (m_views[0].selectedIndex < 0 || !selector.isString())
        return {};
    return Comparison { .left = selectedKeyPath(),
        .type = PredicateOperator::CustomSelector,
        .right = argument,
        .customSelector = selector.toString() };
}

} // namespace kestrune
