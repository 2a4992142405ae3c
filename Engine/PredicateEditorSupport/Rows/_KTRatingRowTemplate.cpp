/*
 * Shows and builds comparisons of a star rating, using a level indicator as the field. The rating
 * is stored as a plain number, with no conversion between control and predicate.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTRatingRowTemplate.h"

namespace kestrune {

_KTRatingRowTemplate::_KTRatingRowTemplate(const QString& name, const QString& keyPath)
    : _KTTypedRowTemplate(name, keyPath, { comparisonPopUp(), RowControl::custom("KTLevelIndicator", 3) })
{
}

bool _KTRatingRowTemplate::claims(Type type, const Predicate& predicate) const
{
    const double stars = Utilities::valueForPredicate(predicate).toReal();
    // Both ends count, which makes six ratings. Other numbers on the key path are not claimed, so
    // setPredicate won't show them.
    return type == Type::Number && stars >= 0 && stars <= 5;
}

void _KTRatingRowTemplate::show(Type, const Predicate& predicate)
{
    showOperator(predicate);
    m_views[2].value = Utilities::valueForPredicate(predicate).toInteger();
}

std::optional<Predicate> _KTRatingRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return Utilities::predicateWithKeyPath(keyPath(), selectedOperator(), m_views[2].value);
}

} // namespace kestrune
