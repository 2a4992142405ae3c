#pragma once

#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {

/// The ordinary row: a pop-up of key paths, a pop-up of operators, and a field or a pop-up of constants.
class ComparisonRowTemplate : public RowTemplate {
public:
    /// The values of the `keyPaths` are strings.
    ComparisonRowTemplate(QList<RowControl::Item> keyPaths, const QList<PredicateOperator>& operators,
        RowControl valueControl, TextOptions options = {}, PredicateModifier modifier = PredicateModifier::Direct);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<ComparisonRowTemplate>(*this); }
    /// Less than 1 for a comparison that differs from the row's own only in its options or its modifier.
    double matchForPredicate(const Predicate& predicate) const override;
    void setPredicate(const Predicate& predicate) override;
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& subpredicates = {}) override;

    RowControl& valueControl() { return m_views[m_valueIndex]; }

protected:
    /// For a row with more controls than the three. The first two keep their places.
    void insertView(qsizetype index, RowControl control);
    /// Whether the predicate is a comparison on one of the row's key paths.
    bool hasKeyPathOf(const Predicate& predicate) const;

private:
    bool canShowValue(const Value& value) const;

    TextOptions m_options;
    PredicateModifier m_modifier;
    qsizetype m_valueIndex = 2;
};

} // namespace kestrune
