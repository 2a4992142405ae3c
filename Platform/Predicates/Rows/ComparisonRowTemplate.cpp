/*
 * Shows a comparison of a key path with a constant in a row of controls, and makes a comparison
 * from them again. `matchForPredicate` rates how well the row suits a predicate, `setPredicate`
 * fills the controls, and `predicateWithSubpredicates` reads them. The options and the modifier
 * have no control: they come from the row, so a predicate that differs in them takes on the row's
 * own when it is read back.
 */
#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

ComparisonRowTemplate::ComparisonRowTemplate(QList<RowControl::Item> keyPaths,
    const QList<PredicateOperator>& operators, RowControl valueControl, TextOptions options, PredicateModifier modifier)
    : RowTemplate({ RowControl::popUp(std::move(keyPaths)), operatorPopUp(operators), std::move(valueControl) })
    , m_options(options)
    , m_modifier(modifier)
{
}

double ComparisonRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    const Comparison* comparison = predicate.asComparison();
    // `hasKeyPathOf` must come first, since it also rules out the null pointer that the later
    // tests would follow.
    if (!hasKeyPathOf(predicate) || m_views[1].indexOfValue(static_cast<int>(comparison->type)) < 0
        || !canShowValue(comparison->constantValue()))
        return 0;
    // Differing in both leaves 1 - 0.125 - 0.25 = 0.625, still above the 0.5 of a
    // `CompoundRowTemplate`.
    return 1 - (comparison->options == m_options ? 0 : 0.125) - (comparison->modifier == m_modifier ? 0 : 0.25);
}

void ComparisonRowTemplate::setPredicate(const Predicate& predicate)
{
    const Comparison* comparison = predicate.asComparison();
    if (!comparison)
        return;
    m_views[0].selectValue(comparison->keyPath());
    m_views[1].selectValue(static_cast<int>(comparison->type));
    if (valueControl().kind == RowControl::Kind::PopUp)
        valueControl().selectValue(comparison->constantValue());
    else if (canShowValue(comparison->constantValue()))
        valueControl().value = comparison->constantValue();
}

std::optional<Predicate> ComparisonRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    const RowControl& control = valueControl();
    const Value value = control.kind == RowControl::Kind::PopUp ? control.selectedValue() : control.value;
    // No value chosen or entered means no predicate, rather than a comparison with nil.
    if (value.isNil())
        return {};
    return Predicate::compare(
        m_views[0].selectedValue().toString(), m_views[1].selected<PredicateOperator>(), value, m_options, m_modifier);
}

void ComparisonRowTemplate::insertView(qsizetype index, RowControl control)
{
    m_views.insert(index, std::move(control));
    // Keeps the index on the value control. An insertion at 2 pushes it from 2 to 3, while one at
    // 3 leaves it at 2.
    if (index <= m_valueIndex)
        ++m_valueIndex;
}

bool ComparisonRowTemplate::hasKeyPathOf(const Predicate& predicate) const
{
    const Comparison* comparison = predicate.asComparison();
    return comparison && comparison->left.isKeyPath() && m_views[0].indexOfValue(comparison->keyPath()) >= 0;
}

bool ComparisonRowTemplate::canShowValue(const Value& value) const
{
    switch (const RowControl& control = m_views[m_valueIndex]; control.kind) {
    case RowControl::Kind::PopUp:
        return control.indexOfValue(value) >= 0;
    case RowControl::Kind::Text:
        return value.isString();
    case RowControl::Kind::Date:
        return value.isDate();
    default:
        return value.isNumber();
    }
}

} // namespace kestrune
