#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTConvertingRowTemplate.h"
#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

/// An ordinary row whose number is followed by a unit, such as "kHz". The multiplier leads from that unit to the one in
/// which the property is measured.
class _KTSuffixLabeledRowTemplate : public ComparisonRowTemplate, public _KTConvertingRowTemplate {
public:
    _KTSuffixLabeledRowTemplate(ComparisonRowTemplate row, const QString& label, qint64 multiplier = 1);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTSuffixLabeledRowTemplate>(*this); }
    std::optional<Predicate> convertToEvaluationPredicateFromUIPredicate(const Predicate& predicate) const override;

    QString label() const { return m_views.last().value.toString(); }
    void setLabel(const QString& label) { m_views.last().value = label; }
    qint64 multiplier() const { return m_multiplier; }
    void setMultiplier(qint64 multiplier) { m_multiplier = multiplier; }

private:
    qint64 m_multiplier;
};

} // namespace kestrune
