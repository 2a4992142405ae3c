#pragma once

#include "Engine/PredicateEditorSupport/Rows/_KTTypedRowTemplate.h"

namespace kestrune {

/// A date that "is exactly" so many days, weeks, months or years "ago" or "from now".
class _KTDateRelativeToCalendarUnitsRowTemplate : public _KTTypedRowTemplate {
public:
    _KTDateRelativeToCalendarUnitsRowTemplate(const QString& name, const QString& keyPath, bool isForPast);

    std::shared_ptr<RowTemplate> copy() const override
    {
        return std::make_shared<_KTDateRelativeToCalendarUnitsRowTemplate>(*this);
    }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    bool claims(Type type, const Predicate& predicate) const override;
    void show(Type type, const Predicate& predicate) override;

    bool m_isForPast;
};

} // namespace kestrune
