#pragma once

#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {

/// The base of the rows that compare a date by one of the `DateComparisons`. The first control is a pop-up of key
/// paths, and the values of one of the others are the selectors.
class KTDateRowTemplate : public RowTemplate {
public:
    /// The left sides of the comparisons that the row claims: "datePublished" and "dateUpdated", unless overridden.
    virtual QList<Expression> matchingLeftExpressions() const;

    double matchForPredicate(const Predicate& predicate) const override;
    void setPredicate(const Predicate& predicate) override;

protected:
    KTDateRowTemplate(
        QList<RowControl::Item> keyPaths, const QList<RowControl>& furtherViews, qsizetype selectorColumn);

    virtual void showArgument(const Value&) { }
    Expression selectedKeyPath() const;
    std::optional<Predicate> predicateWithArgument(const Expression& argument) const;

private:
    qsizetype m_selectorColumn;
};

} // namespace kestrune
