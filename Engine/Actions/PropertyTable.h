#pragma once

#include "Platform/Objects/Value.h"

#include <QHash>

namespace kestrune {

/// The getters that a class offers by key, for its `valueForKey`.
template <class Class> using PropertyTable = QHash<QString, Value (*)(const Class&)>;

/// An entry for such a table: `{ "name", propertyGetter<&KTAction::name> }`.
template <auto getter>
constexpr auto propertyGetter = [](const auto& object) -> Value {
    if constexpr (std::same_as<decltype((object.*getter)()), QStringList>)
        return Array((object.*getter)());
    else
        return (object.*getter)();
};

} // namespace kestrune
