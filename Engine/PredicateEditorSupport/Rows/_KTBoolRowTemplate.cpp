/*
 * Represents one fixed comparison, a key path equal to a flag, as two titles. Its output comes
 * entirely from the constructor's arguments, so an incoming predicate is only checked, never
 * stored.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTBoolRowTemplate.h"

#include "Platform/Objects/Assertion.h"

namespace kestrune {

_KTBoolRowTemplate::_KTBoolRowTemplate(const QString& name, QString keyPath, const QString& valueName, bool value)
    : RowTemplate({ RowControl::title(name), RowControl::title(valueName) })
    , m_keyPath(std::move(keyPath))
    , m_value(value)
{
}

double _KTBoolRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    const Comparison* comparison = predicate.asComparison();
    // The bool becomes 1.0 or 0.0. Reading the constant as a bool lets the row claim the 1 or 0
    // that predicateWithSubpredicates() writes.
    return comparison && comparison->left == Expression::forKeyPath(m_keyPath)
        && comparison->type == PredicateOperator::Equal && comparison->right.isConstant()
        && comparison->constantValue().toBool() == m_value;
}

void _KTBoolRowTemplate::setPredicate(const Predicate& predicate)
{
    requireParameter(matchForPredicate(predicate) > 0, "[self matchForPredicate:predicate] > 0.0");
}

std::optional<Predicate> _KTBoolRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return Predicate::compare(m_keyPath, PredicateOperator::Equal, m_value ? 1 : 0);
}

} // namespace kestrune
