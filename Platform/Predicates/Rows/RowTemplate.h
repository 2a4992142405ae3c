#pragma once

#include "Platform/Predicates/Predicate.h"
#include "Platform/Predicates/Rows/RowControl.h"

namespace kestrune {

class RowTemplate;
using RowTemplates = QList<std::shared_ptr<RowTemplate>>;

/// One kind of row of the predicate editor: its controls, the predicates it can show in them, and the predicate that
/// they stand for. It has no widgets. The editor gives each row a copy of a template and makes the widgets itself.
///
/// A template belongs to one thread at a time, but any number of threads may use its const functions.
class RowTemplate {
public:
    virtual ~RowTemplate() = default;

    /// Every concrete class overrides this.
    virtual std::shared_ptr<RowTemplate> copy() const = 0;

    /// The controls, from left to right. Whoever sets a template up may change their titles, formats and values.
    virtual QList<RowControl>& templateViews() { return m_views; }

    /// From 0, for a predicate that the row cannot show, to 1.
    virtual double matchForPredicate(const Predicate& predicate) const = 0;
    /// Shows the predicate in the controls.
    virtual void setPredicate(const Predicate& predicate) = 0;
    /// What the controls stand for, or nothing when they are incomplete. Only a compound row has subpredicates.
    virtual std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& subpredicates = {}) = 0;

    /// Whether a row of this kind has rows beneath it, and what those show for a predicate that it matches.
    virtual bool isCompound() const { return false; }
    virtual QList<Predicate> displayableSubpredicatesOfPredicate(const Predicate&) const { return {}; }

    /// The one with the highest score, and of those the first. Null only when there are none.
    static std::shared_ptr<RowTemplate> bestMatch(const RowTemplates& templates, const Predicate& predicate);

protected:
    explicit RowTemplate(QList<RowControl> views = {}) : m_views(std::move(views)) { }
    RowTemplate(const RowTemplate&) = default;

    /// A pop-up whose values are the operators' numbers, with their usual titles.
    static RowControl operatorPopUp(const QList<PredicateOperator>& operators);

    QList<RowControl> m_views;
};

} // namespace kestrune
