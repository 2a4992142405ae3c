/*
 * Shows and builds criteria that compare a date with a chosen day. The type of the predicate is
 * stored as the value of the pop-up entry, so claims, show and predicateWithSubpredicates all work
 * from that one list.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTDaysRelativeToSpecificDateRowTemplate.h"

namespace kestrune {

_KTDaysRelativeToSpecificDateRowTemplate::_KTDaysRelativeToSpecificDateRowTemplate(
    const QString& name, const QString& keyPath)
    : _KTTypedRowTemplate(name, keyPath,
        { RowControl::popUp({ { "is on", int(Type::OnDate) }, { "is after", int(Type::AfterDate) },
              { "is before", int(Type::BeforeDate) } }),
            RowControl::date() })
{
}

bool _KTDaysRelativeToSpecificDateRowTemplate::claims(Type type, const Predicate&) const
{
    // A type without an entry in the pop-up gives a negative index and is left to other rows.
    return m_views[1].indexOfValue(int(type)) >= 0;
}

void _KTDaysRelativeToSpecificDateRowTemplate::show(Type type, const Predicate& predicate)
{
    m_views[1].selectValue(int(type));
    m_views[2].value = Utilities::valueForPredicate(predicate);
}

std::optional<Predicate> _KTDaysRelativeToSpecificDateRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    const QDateTime date = m_views[2].value.toDate();
    // A new entry in the pop-up needs a case here too, or the row claims and shows its predicate
    // but builds none from it.
    switch (m_views[1].selected<Type>()) {
    case Type::OnDate:
        return Utilities::predicateWithKeyPathIsOnDate(keyPath(), date);
    case Type::AfterDate:
        return Utilities::predicateWithKeyPathIsAfterDate(keyPath(), date);
    case Type::BeforeDate:
        return Utilities::predicateWithKeyPathIsBeforeDate(keyPath(), date);
    default:
        return {};
    }
}

} // namespace kestrune
