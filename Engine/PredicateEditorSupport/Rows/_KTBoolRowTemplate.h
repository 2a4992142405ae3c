#pragma once

#include "Platform/Predicates/Rows/RowTemplate.h"

namespace kestrune {

/// A row with nothing to enter, which stands for one value of a flag: "Message is marked as" "flagged".
class _KTBoolRowTemplate : public RowTemplate {
public:
    _KTBoolRowTemplate(const QString& name, QString keyPath, const QString& valueName, bool value);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<_KTBoolRowTemplate>(*this); }
    double matchForPredicate(const Predicate& predicate) const override;
    /// A predicate that the row does not claim is a programming error.
    void setPredicate(const Predicate& predicate) override;
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    QString m_keyPath;
    bool m_value;
};

} // namespace kestrune
