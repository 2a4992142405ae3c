/*
 * Shows and builds criteria that a date lies, or does not lie, within a number of calendar units
 * before or after now. The direction is fixed when the row is made and picks the pop-up's wording.
 * The base class calls claims first and show only for a claimed predicate, while
 * predicateWithSubpredicates reads the controls back.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTDaysRelativeToCalendarUnitsRowTemplate.h"

namespace kestrune {
namespace {

RowControl periodPopUp(bool isForPast)
{
    using enum _KTPredicateType;
    // The affirmative entry comes first in both lists, and predicateWithSubpredicates relies on
    // that order.
    if (isForPast)
        return RowControl::popUp(
            { { "is in the last", int(WithinLast) }, { "is not in the last", int(NotWithinLast) } });
    return RowControl::popUp({ { "is in the next", int(WithinNext) }, { "is not in the next", int(NotWithinNext) } });
}

} // namespace

_KTDaysRelativeToCalendarUnitsRowTemplate::_KTDaysRelativeToCalendarUnitsRowTemplate(
    const QString& name, const QString& keyPath, bool isForPast)
    : _KTTypedRowTemplate(name, keyPath, { periodPopUp(isForPast), countField(), calendarUnitPopUp() })
    , m_isForPast(isForPast)
{
}

bool _KTDaysRelativeToCalendarUnitsRowTemplate::claims(Type type, const Predicate&) const
{
    // The pop-up itself is the list of accepted types, so a row for the past turns down WithinNext
    // and a row for the future turns down WithinLast.
    return m_views[1].indexOfValue(int(type)) >= 0;
}

void _KTDaysRelativeToCalendarUnitsRowTemplate::show(Type type, const Predicate& predicate)
{
    m_views[1].selectValue(int(type));
    showCountAndCalendarUnit(predicate);
}

std::optional<Predicate> _KTDaysRelativeToCalendarUnitsRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    if (m_views[1].selectedIndex < 0)
        return {};
    // Position 0 is the "is in" entry whichever direction the row has, so only the negation is
    // read here and m_isForPast supplies the direction.
    const auto build = m_views[1].selectedIndex == 0 ? Utilities::predicateWithKeyPathIsWithinCount
                                                     : Utilities::predicateWithKeyPathIsNotWithinCount;
    return build(keyPath(), m_views[2].value.toInteger(), m_views[3].selected<CalendarUnit>(), m_isForPast);
}

} // namespace kestrune
