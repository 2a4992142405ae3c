#pragma once

#include "Engine/Library/Rows/KTDateRowTemplate.h"

namespace kestrune {

/// A date "Within Last" so many days, weeks, months or years.
class KTWithinLastDateRowTemplate : public KTDateRowTemplate {
public:
    /// The values of the items are strings.
    explicit KTWithinLastDateRowTemplate(QList<RowControl::Item> keyPaths);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<KTWithinLastDateRowTemplate>(*this); }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

    static QList<RowControl::Item> menuForUnitPopUpButton();

private:
    void showArgument(const Value& argument) override;
};

} // namespace kestrune
