#pragma once

#include "Application/KTGroup.h"

namespace kestrune {

class KTAction;

/// A group that the user fills with custom actions: installed actions with settings of the user's own. Its children
/// are groups of this class and smart groups.
class KTActionsUserGroup : public KTGroup {
public:
    explicit KTActionsUserGroup(const QString& name = {});

    /// A smart group if the form says so, and else one of this class.
    static Ptr groupWithPropertyListRepresentation(const Dictionary& form);

    /// Makes a custom action of a definition off the pasteboard, stores it and appends it. Null when the action is not
    /// installed or does not load.
    std::shared_ptr<KTAction> addCustomAction(const Dictionary& definition);

    Dictionary propertyListRepresentation() const override;

protected:
    void load(const Dictionary& form) override;
    Ptr emptyCopy() const override { return std::make_shared<KTActionsUserGroup>(); }

private:
    Asset actionWithStoredID(const QString& id) const;
};

} // namespace kestrune
