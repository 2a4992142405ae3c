#pragma once

#include <QList>

#include <libical/ical.h>

#include <memory>

// Ownership and iteration for libical's trees. Walking a component moves a cursor inside it, so even reading needs
// the tree to be used by one thread at a time.

namespace kestrune {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using OwnedComponent = std::unique_ptr<icalcomponent, ComponentDeleter>;

inline QList<icalcomponent*> childrenOf(icalcomponent* parent, icalcomponent_kind kind)
{
    QList<icalcomponent*> children;
    for (auto* child = icalcomponent_get_first_component(parent, kind); child;
         child = icalcomponent_get_next_component(parent, kind))
        children.append(child);
    return children;
}

inline QList<icalproperty*> propertiesOf(icalcomponent* component, icalproperty_kind kind)
{
    QList<icalproperty*> properties;
    for (auto* property = icalcomponent_get_first_property(component, kind); property;
         property = icalcomponent_get_next_property(component, kind))
        properties.append(property);
    return properties;
}

} // namespace kestrune
