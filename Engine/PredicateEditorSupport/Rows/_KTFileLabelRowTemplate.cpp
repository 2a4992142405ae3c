/*
 * Shows a set of file labels as a bit mask and expands it into one comparison per label for
 * evaluation. The mask travels unchanged between the predicate and the KTLabelView control; only
 * expand takes it apart.
 */
#include "Engine/PredicateEditorSupport/Rows/_KTFileLabelRowTemplate.h"

namespace kestrune {
namespace {

using enum PredicateOperator;

} // namespace

_KTFileLabelRowTemplate::_KTFileLabelRowTemplate(const QString& name, const QString& keyPath)
    : _KTTypedRowTemplate(name, keyPath, { operatorPopUp({ Equal, NotEqual }), RowControl::custom("KTLabelView", 0) })
{
}

bool _KTFileLabelRowTemplate::claims(Type type, const Predicate& predicate) const
{
    const Comparison& comparison = *predicate.asComparison();
    const double bits = comparison.constantValue().toReal();
    // Ten bits fit below 1024, the same range that KTLabelView accepts, so each set claimed here
    // can be shown without clamping.
    return type == Type::Number && (comparison.type == Equal || comparison.type == NotEqual) && bits >= 0
        && bits < 1024;
}

void _KTFileLabelRowTemplate::show(Type, const Predicate& predicate)
{
    showOperator(predicate);
    m_views[2].value = Utilities::valueForPredicate(predicate).toInteger();
}

std::optional<Predicate> _KTFileLabelRowTemplate::predicateWithSubpredicates(const QList<Predicate>&)
{
    return Utilities::predicateWithKeyPath(keyPath(), selectedOperator(), m_views[2].value);
}

// Overrides the base's expansion because a mask can't be compared with a label number directly. A
// mask of 6 has bits 1 and 2 set and so yields comparisons with the labels 1 and 2.
std::optional<Predicate> _KTFileLabelRowTemplate::expand(const Predicate& predicate) const
{
    const Comparison& comparison = *predicate.asComparison();
    QList<Predicate> labels;
    for (int label = 0; label < 8; ++label) {
        if (comparison.constantValue().toInteger() & (1 << label))
            labels.append(Predicate::compare(keyPath(), comparison.type, label));
    }
    if (labels.size() <= 1)
        return labels.value(0, Predicate::constant(false));
    // "Is" holds when one of the labels fits, "is not" only when all of them differ. For 6 that is
    // label == 1 or label == 2, against label != 1 and label != 2.
    return comparison.type == Equal ? Predicate::anyOf(labels) : Predicate::allOf(labels);
}

} // namespace kestrune
