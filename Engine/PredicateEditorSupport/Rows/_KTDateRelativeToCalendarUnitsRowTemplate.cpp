/*
 * Matches a date to the day that lies a count of calendar units before or after now. The direction
 * is fixed at construction and decides the closing title, the type claimed and the predicate
 * built.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTDateRelativeToCalendarUnitsRowTemplate.h"

namespace kestrune {

_KTDateRelativeToCalendarUnitsRowTemplate::_KTDateRelativeToCalendarUnitsRowTemplate(
    const QString& name, const QString& keyPath, bool isForPast)
    : _KTTypedRowTemplate(name, keyPath,
        { RowControl::title("is exactly"), countField(), calendarUnitPopUp(),
            RowControl::title(isForPast ? "ago" : "from now") })
    , m_isForPast(isForPast)
{
}

bool _KTDateRelativeToCalendarUnitsRowTemplate::claims(Type type, const Predicate&) const
{
    return type == (m_isForPast ? Type::OnDayAgo : Type::OnDayFromNow);
}

void _KTDateRelativeToCalendarUnitsRowTemplate::show(Type, const Predicate& predicate)
{
    showCountAndCalendarUnit(predicate);
}

std::optional<Predicate> _KTDateRelativeToCalendarUnitsRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    // The views sit one place later than in the constructor's list, so the count is at 2 and the
    // unit at 3.
    return Utilities::predicateWithKeyPathIsOnDayOffsetByCount(
        keyPath(), m_views[2].value.toInteger(), m_views[3].selected<CalendarUnit>(), m_isForPast);
}

} // namespace kestrune
