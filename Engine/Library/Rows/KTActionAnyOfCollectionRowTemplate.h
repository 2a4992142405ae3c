#pragma once

#include "Platform/Predicates/Rows/ComparisonRowTemplate.h"

namespace kestrune {

/// Compares each text of a list, such as an action's categories, and holds when any of them does. Among the operators,
/// `In` stands for "does not contain", which holds when none of them contains the text.
class KTActionAnyOfCollectionRowTemplate : public ComparisonRowTemplate {
public:
    KTActionAnyOfCollectionRowTemplate(
        QList<RowControl::Item> keyPaths, const QList<PredicateOperator>& operators, TextOptions options = {});

    std::shared_ptr<RowTemplate> copy() const override
    {
        return std::make_shared<KTActionAnyOfCollectionRowTemplate>(*this);
    }
    double matchForPredicate(const Predicate& predicate) const override;
    void setPredicate(const Predicate& predicate) override;
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    static std::optional<Predicate> _inPredicateForDoesNotContainPredicate(const Predicate& predicate);
};

} // namespace kestrune
