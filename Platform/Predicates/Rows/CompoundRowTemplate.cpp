/*
 * Shows the type of a compound in a pop-up and makes a compound of that type from the predicates
 * of the rows beneath. "None" is written as a `Not` around an `Or`, and
 * `displayableSubpredicatesOfPredicate` takes that wrapping off again, so the two methods must
 * stay in step.
 */
#include "Platform/Predicates/Rows/CompoundRowTemplate.h"

namespace kestrune {

CompoundRowTemplate::CompoundRowTemplate(const QList<CompoundType>& types)
{
    // Indexed by the number of the `CompoundType`, so "None" stands at 0 for `Not`.
    constexpr const char* titles[] = { "None", "All", "Any" };
    QList<RowControl::Item> items;
    for (const CompoundType type : types)
        items.append({ titles[static_cast<int>(type)], static_cast<int>(type) });
    m_views = { RowControl::popUp(items), RowControl::title("of the following are true") };
}

double CompoundRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    // Less than certain, so that a row that shows a certain compound in one line is preferred.
    const Compound* compound = predicate.asCompound();
    return compound && m_views[0].indexOfValue(static_cast<int>(compound->type)) >= 0 ? 0.5 : 0;
}

void CompoundRowTemplate::setPredicate(const Predicate& predicate)
{
    if (const Compound* compound = predicate.asCompound())
        m_views[0].selectValue(static_cast<int>(compound->type));
}

std::optional<Predicate> CompoundRowTemplate::predicateWithSubpredicates(const QList<Predicate>& subpredicates)
{
    const auto type = m_views[0].selected<CompoundType>();
    if (type == CompoundType::Not)
        return Predicate::negation(Predicate::anyOf(subpredicates));
    return Compound { type, subpredicates };
}

QList<Predicate> CompoundRowTemplate::displayableSubpredicatesOfPredicate(const Predicate& predicate) const
{
    const Compound* compound = predicate.asCompound();
    if (!compound)
        return {};
    // "None" over a and b is stored as `NOT (a OR b)`, and a and b are given back as two rows. A
    // `Not` around anything else keeps its subpredicate whole: `NOT (a AND b)` gives one nested
    // row.
    if (compound->type == CompoundType::Not && compound->subpredicates.size() == 1) {
        const Compound* negated = compound->subpredicates.first().asCompound();
        if (negated && negated->type == CompoundType::Or)
            return negated->subpredicates;
    }
    return compound->subpredicates;
}

} // namespace kestrune
