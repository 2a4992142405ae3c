/*
 * Shows and builds comparisons of a duration through a duration control. The row claims predicates
 * by type alone.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTTimeIntervalRowTemplate.h"

namespace kestrune {

_KTTimeIntervalRowTemplate::_KTTimeIntervalRowTemplate(const QString& name, const QString& keyPath)
    : _KTTypedRowTemplate(name, keyPath, { comparisonPopUp(), RowControl::duration() })
{
}

bool _KTTimeIntervalRowTemplate::claims(Type type, const Predicate&) const
{
    return type == Type::Seconds;
}

void _KTTimeIntervalRowTemplate::show(Type, const Predicate& predicate)
{
    showOperator(predicate);
    // Keeps the remainder after whole days, of 86400 seconds each. A stored 90061 seconds leaves
    // 3661, which is 1:01:01.
    m_views[2].value = Utilities::countForPredicate(predicate) % (qint64(24) * 60 * 60);
}

std::optional<Predicate> _KTTimeIntervalRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return Utilities::predicateForTimeIntervalWithKeyPath(keyPath(), selectedOperator(), m_views[2].value.toInteger());
}

} // namespace kestrune
