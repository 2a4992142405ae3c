#pragma once

#include <memory>

namespace kestrune {

class KTApplicationDefinition;

/// What an action of a generic bundle answers so that the generic-action loader can make it one application's own:
/// the find, filter and get-selected-items actions. Main thread only.
class KTDefinedAction {
public:
    /// The application whose objects the action works on.
    virtual void setApplicationDefinition(std::shared_ptr<KTApplicationDefinition> definition) = 0;
    /// Names the action after its application. Called once the parameter "fromApplication" has been set.
    virtual void updateName() = 0;

protected:
    ~KTDefinedAction() = default;
};

} // namespace kestrune
