#include "Platform/Objects/Object.h"

#include "Platform/Objects/Value.h"

#include <cxxabi.h>

namespace kestrune {

QString Object::className() const
{
    const char* mangled = typeid(*this).name();
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, nullptr), &std::free);
    return QString::fromUtf8(name ? name.get() : mangled).section(u'<', 0, 0).section("::", -1);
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
