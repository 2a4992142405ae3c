#pragma once

#include "Engine/BuiltinActions/KTFindItemsAction.h"

namespace kestrune {

/// Keeps those objects of its input that are of its class and meet every row of its criteria. It is written as a
/// loop over the input, in which an object that cannot answer a test, such as one without the property, is skipped.
class KTFilterItemsAction : public KTFindItemsAction {
public:
    std::optional<QString> scriptSource(Error* error = nullptr) override;
    /// "Filter %@ in %@", or "Filter %@ Items".
    void updateNameForApplication(const QString& application, const QString& findingName) override;
};

} // namespace kestrune
