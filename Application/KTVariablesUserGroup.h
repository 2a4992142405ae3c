#pragma once

#include "Application/KTGroup.h"

namespace kestrune {

class KTVariable;

/// A group that the user fills with variables. Its children are groups of this class.
class KTVariablesUserGroup : public KTGroup {
public:
    explicit KTVariablesUserGroup(const QString& name = {});

    /// Stores a copy of the variable, with all that it embeds, and appends it. With the group's place in its tree the
    /// stored form notes where the copy went. Answers the stored form of the copy.
    Dictionary addCustomVariable(const KTVariable& variable, const std::optional<KTIndexPath>& groupPath = {});

    Dictionary propertyListRepresentation() const override;

protected:
    void load(const Dictionary& form) override;
    Ptr emptyCopy() const override { return std::make_shared<KTVariablesUserGroup>(); }
};

} // namespace kestrune
