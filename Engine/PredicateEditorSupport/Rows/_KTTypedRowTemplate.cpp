/*
 * Holds what the rows for stored predicates share: matching by key path and type, the guard
 * against unclaimed predicates, and the common controls. A derived row supplies claims, show and
 * predicateWithSubpredicates, and may replace expand. The public entry points are final, so these
 * hooks run only after the checks made here.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

#include "Platform/Objects/Assertion.h"

namespace kestrune {

// The name takes index 0, so the first of furtherViews is m_views[1]. The derived rows address
// their controls by these fixed indexes.
_KTTypedRowTemplate::_KTTypedRowTemplate(const QString& name, QString keyPath, const QList<RowControl>& furtherViews)
    : RowTemplate(QList { RowControl::title(name) } + furtherViews)
    , m_keyPath(std::move(keyPath))
{
}

double _KTTypedRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    // Settles that the predicate is a comparison before claims runs, which lets the rows
    // dereference asComparison() without a test of their own.
    if (!predicate.asComparison() || predicate.asComparison()->keyPath() != m_keyPath)
        return 0;
    const auto type = Utilities::typeForPredicate(predicate);
    // The match is all or nothing, without degrees between two rows that claim the same predicate.
    return type && claims(*type, predicate) ? 1 : 0;
}

bool _KTTypedRowTemplate::requireClaimed(const Predicate& predicate) const
{
    return requireParameter(matchForPredicate(predicate) > 0, "[self matchForPredicate:predicate] > 0.0");
}

void _KTTypedRowTemplate::setPredicate(const Predicate& predicate)
{
    // An unclaimed predicate leaves the controls as they were.
    if (const auto type = requireClaimed(predicate) ? Utilities::typeForPredicate(predicate) : std::nullopt)
        show(*type, predicate);
}

std::optional<Predicate> _KTTypedRowTemplate::convertToEvaluationPredicateFromUIPredicate(
    const Predicate& predicate) const
{
    return requireClaimed(predicate) ? expand(predicate) : std::nullopt;
}

std::optional<Predicate> _KTTypedRowTemplate::expand(const Predicate& predicate) const
{
    return Utilities::predicateUtilities().convertPredicateToScriptingBridgeCompatiblePredicate(predicate);
}

RowControl _KTTypedRowTemplate::comparisonPopUp()
{
    using enum PredicateOperator;
    return operatorPopUp({ Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual });
}

void _KTTypedRowTemplate::showOperator(const Predicate& predicate)
{
    // The entries carry the operator's integer value, the same one that selectedOperator() casts
    // back.
    m_views[1].selectValue(int(predicate.asComparison()->type));
}

RowControl _KTTypedRowTemplate::countField()
{
    return RowControl::number(0, { .minimum = 0, .maximum = 999 }, 65);
}

RowControl _KTTypedRowTemplate::calendarUnitPopUp()
{
    using enum CalendarUnit;
    return RowControl::popUp(
        { { "days", int(Day) }, { "weeks", int(Week) }, { "months", int(Month) }, { "years", int(Year) } });
}

// Only for rows laid out as name, pop-up, countField() and calendarUnitPopUp(), in that order.
void _KTTypedRowTemplate::showCountAndCalendarUnit(const Predicate& predicate)
{
    m_views[2].value = Utilities::countForPredicate(predicate);
    m_views[3].selectValue(int(Utilities::calendarUnitForPredicate(predicate)));
}

} // namespace kestrune
