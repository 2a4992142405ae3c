/*
 * Adds a unit after the field of an ordinary row and scales the entered number when its predicate
 * is to be evaluated. The predicate shown in the editor keeps the number as entered.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTSuffixLabeledRowTemplate.h"

#include "Platform/Objects/Assertion.h"

namespace kestrune {

_KTSuffixLabeledRowTemplate::_KTSuffixLabeledRowTemplate(
    ComparisonRowTemplate row, const QString& label, qint64 multiplier)
    : ComparisonRowTemplate(std::move(row))
    , m_multiplier(multiplier)
{
    // Has to stay the last control, because label() and setLabel() reach it through
    // m_views.last().
    insertView(3, RowControl::label(label));
}

std::optional<Predicate> _KTSuffixLabeledRowTemplate::convertToEvaluationPredicateFromUIPredicate(
    const Predicate& predicate) const
{
    if (!requireParameter(matchForPredicate(predicate) > 0, "[self matchForPredicate:predicate] > 0.0"))
        return {};

    // The product of the decimal numbers: 1.001 times 1000 is 1001, which in binary it just misses.
    Comparison comparison = *predicate.asComparison();
    const double product = comparison.constantValue().toReal() * static_cast<double>(m_multiplier);
    // Replaces just the right side of the copy, so key path and operator stay. With a multiplier
    // of 1000, an entered 44.1 becomes 44100.
    comparison.right = Expression::forConstant(QString::number(product, 'g', 15).toDouble());
    return comparison;
}

} // namespace kestrune
