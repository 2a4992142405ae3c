/*
 * Lets the user state a size as a number and a unit, while the predicate holds bytes. Setting a
 * predicate splits its bytes between the two controls, and building one multiplies them again, so
 * the values of the unit items must be the factors themselves.
 */
#include "Engine/Library/Rows/KTFileSizeRowTemplate.h"

namespace kestrune {
namespace {

constexpr char sizeKey[] = "kMDItemFSSize";
constexpr qint64 kilobyte = 1 << 10;
constexpr qint64 megabyte = 1 << 20;
constexpr qint64 gigabyte = 1 << 30;

} // namespace

KTFileSizeRowTemplate::KTFileSizeRowTemplate()
    : ComparisonRowTemplate({ { "Size", sizeKey } }, { PredicateOperator::Less, PredicateOperator::Greater },
        RowControl::number(0, { .minimum = 0, .fractionDigits = 2 }, 50))
{
    insertView(3, RowControl::popUp({ { "KB", kilobyte }, { "MB", megabyte }, { "GB", gigabyte } }));
}

void KTFileSizeRowTemplate::setPredicate(const Predicate& predicate)
{
    if (!hasKeyPathOf(predicate))
        return;
    ComparisonRowTemplate::setPredicate(predicate);
    const double bytes = predicate.asComparison()->constantValue().toReal();
    // Only a size above a unit uses it: 1572864 bytes show as 1.5 MB, but exactly 1048576 as 1024
    // KB.
    const qint64 unit = bytes > gigabyte ? gigabyte : bytes > megabyte ? megabyte : kilobyte;
    valueControl().value = bytes / static_cast<double>(unit);
    m_views[3].selectValue(unit);
}

std::optional<Predicate> KTFileSizeRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return Predicate::compare(sizeKey, m_views[1].selected<PredicateOperator>(),
        valueControl().value.toReal() * m_views[3].selectedValue().toReal());
}

} // namespace kestrune
