#pragma once

#include <memory>

namespace kestrune {

class KTBundleAction;

/// A control in an action's view that needs the action itself: a token field or a variable pop-up, which keeps its
/// state in the parameter properties, or a bundle's own widget.
class KTParameterControl {
public:
    /// Called once, when the form has been built and bound, so the control can read its key from its `Binding`. The
    /// control may outlive the action by a turn of the event loop, and keeps a weak pointer.
    virtual void attachToAction(const std::shared_ptr<KTBundleAction>& action) = 0;

protected:
    ~KTParameterControl() = default;
};

} // namespace kestrune
