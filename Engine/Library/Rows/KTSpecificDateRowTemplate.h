#pragma once

#include "Engine/Library/Rows/KTDateRowTemplate.h"

namespace kestrune {

/// A date that lies "Exactly" on, "Before" or "After" a day.
class KTSpecificDateRowTemplate : public KTDateRowTemplate {
public:
    /// The values of the items are strings.
    explicit KTSpecificDateRowTemplate(QList<RowControl::Item> keyPaths);

    std::shared_ptr<RowTemplate> copy() const override { return std::make_shared<KTSpecificDateRowTemplate>(*this); }
    std::optional<Predicate> predicateWithSubpredicates(const QList<Predicate>& = {}) override;

private:
    void showArgument(const Value& argument) override;
};

} // namespace kestrune
