/*
 * Supplies what an object does unless its class overrides it: it describes itself by its class
 * name, equals only itself and has no archived state.
 */
#include "Platform/Objects/Object.h"

#include "Platform/Objects/Value.h"

#include <cxxabi.h>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace kestrune {

QString Object::className() const
{
    // Saving a workflow names the class of each action, so each class's name is worked out once.
    static std::mutex mutex;
    static auto& names = *new std::unordered_map<std::type_index, QString>;
    const std::type_index type = typeid(*this);
    const std::lock_guard lock(mutex);
    if (const auto known = names.find(type); known != names.end())
        return known->second;

    // The demangler allocates with malloc, so the name is released with free.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    // Template arguments go first, as they may hold "::" too: a::Box<b::Item> becomes a::Box, then
    // Box. Without a demangled name the raw one is used.
    return names.emplace(type, QString::fromUtf8(name ? name.get() : type.name()).section(u'<', 0, 0).section("::", -1))
        .first->second;
}

QString Object::description() const
{
    return className();
}

bool Object::isEqual(const Object& other) const
{
    return this == &other;
}

Value Object::archivedState() const
{
    return {};
}

} // namespace kestrune
