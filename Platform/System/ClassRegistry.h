#pragma once

#include "Platform/Objects/Object.h"

#include <typeindex>

namespace kestrune {

/// What is known of a class whose name is data: a bundle's principal class, a stored group's class.
struct ClassInfo {
    QString name;
    std::type_index type;
    /// The direct base, which need not be registered itself.
    std::type_index baseType;
    /// Makes an instance with the default constructor. Null for an abstract class.
    std::shared_ptr<Object> (*create)() = nullptr;
    /// Names of the functions of interest that this very class declares, as its registration macro found them.
    QStringList ownFunctions;

    /// The registered direct base, or null.
    const ClassInfo* base() const;
    /// Whether this is the class or, through registered bases, derives from it.
    bool inherits(std::type_index ancestor) const;

    template <class Class, class Base> static ClassInfo of(const char* name, QStringList ownFunctions = {})
    {
        static_assert(std::derived_from<Class, Base>);
        ClassInfo info { name, typeid(Class), typeid(Base), nullptr, std::move(ownFunctions) };
        if constexpr (std::is_default_constructible_v<Class>)
            info.create = []() -> std::shared_ptr<Object> { return std::make_shared<Class>(); };
        return info;
    }
};

} // namespace kestrune

/// Classes by name. They register when their library is loaded and stay for good. Safe on any thread.
namespace kestrune::ClassRegistry {

/// The first class of a name keeps that name; a later one is still found by its type.
const ClassInfo& add(ClassInfo info);

const ClassInfo* find(const QString& name);
const ClassInfo* find(std::type_index type);

/// Runs the function, which loads a library, and answers the classes that this thread registered meanwhile.
std::vector<const ClassInfo*> classesAddedBy(const std::function<void()>& load);

/// A new instance of the named class; null when there is no such class or it is not a T.
template <class T> std::shared_ptr<T> create(const QString& name)
{
    const ClassInfo* info = find(name);
    return info && info->create && info->inherits(typeid(T)) ? std::dynamic_pointer_cast<T>(info->create()) : nullptr;
}

} // namespace kestrune::ClassRegistry

/// In the source file of a class that is looked up by name. Actions use `KT_REGISTER_ACTION`.
#define KT_REGISTER_CLASS(Class, Base)                                                                                 \
    [[maybe_unused]] static const auto& registeredClass##Class                                                         \
        = ::kestrune::ClassRegistry::add(::kestrune::ClassInfo::of<Class, Base>(#Class));
