#pragma once

#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {

class ScriptingApplication;

/// The `Comparison::mark` of what a `KTObjectListRowTemplate` builds.
inline constexpr char KTElementComparisonPredicate[] = "KTElementComparisonPredicate";

/// Offers the names of all the objects of one class of an application. It asks the application, on the calling thread,
/// when its controls are first needed. Without an application or a class name it has none.
class KTObjectListRowTemplate : public RowTemplate, public Object {
public:
    KTObjectListRowTemplate(std::shared_ptr<ScriptingApplication> application, QString objectName);

    /// The copy asks the application anew.
    std::shared_ptr<RowTemplate> copy() const override;
    QList<RowControl>& templateViews() override;
    double matchForPredicate(const Predicate& predicate) const override;
    /// A name that is not listed is added to the names, so that the row builds the same predicate again.
    void setPredicate(const Predicate& predicate) override;
    /// The comparison has the mark `KTElementComparisonPredicate`.
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

    Value archivedState() const override;
    static Value fromArchivedState(const Value& state);

private:
    QString keyPath() const { return m_objectName.toLower() + ".name"; }
    QList<RowControl::Item> fetchNames() const;

    const std::shared_ptr<ScriptingApplication> m_application;
    const QString m_objectName;
};

} // namespace kestrune
