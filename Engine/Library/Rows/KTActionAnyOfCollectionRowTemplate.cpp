#include "Engine/Library/Rows/KTActionAnyOfCollectionRowTemplate.h"

namespace kestrune {

KTActionAnyOfCollectionRowTemplate::KTActionAnyOfCollectionRowTemplate(
    QList<RowControl::Item> keyPaths, const QList<PredicateOperator>& operators, TextOptions options)
    : ComparisonRowTemplate(std::move(keyPaths), operators, RowControl::text(), options, PredicateModifier::Any)
{
    // Without In among the given operators there is no such item, and the menu stays as it is.
    if (const qsizetype index = m_views[1].indexOfValue(int(PredicateOperator::In)); index >= 0)
        m_views[1].items[index].title = "does not contain";
}

std::optional<Predicate> KTActionAnyOfCollectionRowTemplate::_inPredicateForDoesNotContainPredicate(
    const Predicate& predicate)
{
    // Takes only a negation of exactly one comparison: NOT (ANY categories CONTAINS "text")
    // becomes ANY categories IN "text". Anything else gives no value, and the callers then use the
    // predicate unchanged.
    const Compound* compound = predicate.asCompound();
    if (!compound || compound->type != CompoundType::Not || compound->subpredicates.size() != 1)
        return {};
    // Stored groups may have ALL here.
    const Comparison* negated = compound->subpredicates.first().asComparison();
    if (!negated || negated->type != PredicateOperator::Contains || negated->modifier == PredicateModifier::Direct)
        return {};
    Comparison comparison = *negated;
    comparison.type = PredicateOperator::In;
    return comparison;
}

double KTActionAnyOfCollectionRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    // A real In must not match, or the row would show it as "does not contain" and give back a
    // different condition.
    if (predicate.asComparison() && predicate.asComparison()->type == PredicateOperator::In)
        return 0;
    return ComparisonRowTemplate::matchForPredicate(
        _inPredicateForDoesNotContainPredicate(predicate).value_or(predicate));
}

void KTActionAnyOfCollectionRowTemplate::setPredicate(const Predicate& predicate)
{
    ComparisonRowTemplate::setPredicate(_inPredicateForDoesNotContainPredicate(predicate).value_or(predicate));
}

std::optional<Predicate> KTActionAnyOfCollectionRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    // The subpredicates passed in are not used.
    auto predicate = ComparisonRowTemplate::predicateWithSubpredicates();
    if (!predicate || predicate->asComparison()->type != PredicateOperator::In)
        return predicate;
    Comparison comparison = *predicate->asComparison();
    comparison.type = PredicateOperator::Contains;
    return Predicate::negation(comparison);
}

} // namespace kestrune
