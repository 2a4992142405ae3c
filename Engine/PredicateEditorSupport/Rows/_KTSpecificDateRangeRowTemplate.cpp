/*
 * Shows and builds the criteria that a date is today or in this week. The row has no field: its
 * second control holds the predicate's type, and that alone decides what is built.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTSpecificDateRangeRowTemplate.h"

namespace kestrune {

_KTSpecificDateRangeRowTemplate::_KTSpecificDateRangeRowTemplate(const QString& name, const QString& keyPath)
    : _KTTypedRowTemplate(name, keyPath,
        { RowControl::popUp({ { "is today", int(Type::Today) }, { "is this week", int(Type::ThisWeek) } }) })
{
}

bool _KTSpecificDateRangeRowTemplate::claims(Type type, const Predicate&) const
{
    // Names the same two types as the pop-up and the switch in predicateWithSubpredicates. A
    // further range has to be added in all three places.
    return type == Type::Today || type == Type::ThisWeek;
}

void _KTSpecificDateRangeRowTemplate::show(Type type, const Predicate&)
{
    m_views[1].selectValue(int(type));
}

std::optional<Predicate> _KTSpecificDateRangeRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    switch (m_views[1].selected<Type>()) {
    case Type::Today:
        return Utilities::isTodayPredicateWithKeyPath(keyPath());
    case Type::ThisWeek:
        return Utilities::isThisWeekPredicateWithKeyPath(keyPath());
    default:
        return {};
    }
}

} // namespace kestrune
