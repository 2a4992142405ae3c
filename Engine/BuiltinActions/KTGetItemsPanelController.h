#pragma once

#include "Platform/Objects/Value.h"

namespace kestrune {

/// The owner of a `KTGetItemsAction`'s add panel, for one showing. It is no widget, so that an action's code needs
/// none. The form binds its controls below "values", and its buttons send the commands "addAction" and
/// "cancelAction". A subclass, registered with `KT_REGISTER_CLASS`, can offer further keys.
class KTGetItemsPanelController : public Object {
public:
    /// What the user has entered.
    Dictionary values() const { return m_values; }

    Value valueForKey(const QString& key) const override;

private:
    Dictionary m_values;
};

} // namespace kestrune
