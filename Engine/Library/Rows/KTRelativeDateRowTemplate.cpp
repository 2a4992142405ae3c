/*
 * Compares a date with a period around today, chosen in one pop-up whose values are selectors.
 * "Any Date" has no selector and maps to the constant true, so matching, showing and building each
 * deal with it before they turn to the base class.
 */
#include "Engine/Library/Rows/KTRelativeDateRowTemplate.h"

#include "Platform/Predicates/DateComparisons.h"

namespace kestrune {
namespace {

constexpr char anyDate[] = "Any Date";

RowControl periodPopUp()
{
    using namespace DateComparisons;
    return RowControl::popUp(
        { { anyDate }, RowControl::Item::separator(), { "Today", isToday }, { "Since Yesterday", isSinceYesterday },
            { "This week", isThisWeek }, { "Within Last 2 weeks", isWithinLast2Weeks }, { "This month", isThisMonth },
            { "Within Last 2 months", isWithinLast2Months } });
}

} // namespace

KTRelativeDateRowTemplate::KTRelativeDateRowTemplate(QList<RowControl::Item> keyPaths)
    : KTDateRowTemplate(std::move(keyPaths), { periodPopUp() }, 1)
{
}

double KTRelativeDateRowTemplate::matchForPredicate(const Predicate& predicate) const
{
    return predicate.asConstant() == true ? 1 : KTDateRowTemplate::matchForPredicate(predicate);
}

void KTRelativeDateRowTemplate::setPredicate(const Predicate& predicate)
{
    if (predicate.asConstant() == true)
        m_views[1].selectTitle(anyDate);
    KTDateRowTemplate::setPredicate(predicate);
}

std::optional<Predicate> KTRelativeDateRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    // Checked first, as this item has no selector from which to build a comparison.
    if (m_views[1].selectedTitle() == anyDate)
        return Predicate::constant(true);
    // The periods need no value from the user, so the date's own key path fills the argument.
    return predicateWithArgument(selectedKeyPath());
}

} // namespace kestrune
