/*
 * Shows and builds comparisons of a size in bytes as a count and a unit. The utilities split the
 * stored value into the two and put them together again, and claims admits just those values that
 * both controls can display.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTFileSizeRowTemplate.h"

namespace kestrune {
namespace {

// Bounds the field and the claim alike, so a claimed count is not clamped when it is shown. A
// count of 10000 is turned down.
constexpr int maximumCount = 9999;

RowControl unitPopUp()
{
    using enum _KTByteUnit;
    return RowControl::popUp({ { "KB", int(Kilobytes) }, { "MB", int(Megabytes) }, { "GB", int(Gigabytes) } });
}

} // namespace

_KTFileSizeRowTemplate::_KTFileSizeRowTemplate(const QString& name, const QString& keyPath)
    : _KTTypedRowTemplate(name, keyPath,
        { comparisonPopUp(), RowControl::number(0, { .minimum = 0, .maximum = maximumCount }, 65), unitPopUp() })
{
}

bool _KTFileSizeRowTemplate::claims(Type type, const Predicate& predicate) const
{
    return type == Type::Bytes && Utilities::countForPredicate(predicate) <= maximumCount
        && m_views[3].indexOfValue(int(Utilities::byteUnitForPredicate(predicate))) >= 0;
}

void _KTFileSizeRowTemplate::show(Type, const Predicate& predicate)
{
    showOperator(predicate);
    m_views[2].value = Utilities::countForPredicate(predicate);
    m_views[3].selectValue(int(Utilities::byteUnitForPredicate(predicate)));
}

std::optional<Predicate> _KTFileSizeRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return Utilities::predicateForBytesWithKeyPath(
        keyPath(), selectedOperator(), m_views[2].value.toInteger(), m_views[3].selected<_KTByteUnit>());
}

} // namespace kestrune
