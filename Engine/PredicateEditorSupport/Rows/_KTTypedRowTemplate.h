#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTConvertingRowTemplate.h"
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"
#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {

/// The base of the rows that show stored predicates on one key path. The first control is a pop-up with the row's name.
class _KTTypedRowTemplate : public RowTemplate, public _KTConvertingRowTemplate {
public:
    double matchForPredicate(const Predicate& predicate) const final;
    /// A predicate that the row does not claim is a programming error.
    void setPredicate(const Predicate& predicate) final;
    std::optional<Predicate> convertToEvaluationPredicateFromUIPredicate(const Predicate& predicate) const final;

protected:
    using Utilities = _KTPredicateUtilities;
    using Type = _KTPredicateType;

    _KTTypedRowTemplate(const QString& name, QString keyPath, const QList<RowControl>& furtherViews);

    const QString& keyPath() const { return m_keyPath; }

    /// These get only predicates of a known kind on the row's key path; the last two only those that it claims.
    virtual bool claims(Type type, const Predicate& predicate) const = 0;
    virtual void show(Type type, const Predicate& predicate) = 0;
    /// Measures from now, unless overridden.
    virtual std::optional<Predicate> expand(const Predicate& predicate) const;

    /// The second control of the rows that compare amounts.
    static RowControl comparisonPopUp();
    PredicateOperator selectedOperator() const { return m_views[1].selected<PredicateOperator>(); }
    void showOperator(const Predicate& predicate);

    /// The third and fourth controls of the rows that count days, weeks, months or years.
    static RowControl countField();
    static RowControl calendarUnitPopUp();
    void showCountAndCalendarUnit(const Predicate& predicate);

private:
    bool requireClaimed(const Predicate& predicate) const;

    QString m_keyPath;
};

} // namespace kestrune
