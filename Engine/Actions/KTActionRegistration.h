#pragma once

#include "Platform/System/ClassRegistry.h"

namespace kestrune::ActionRegistration {

// A class has a function from its base when pointers to the two have one type, for that type names the declaring class.
// An override that is not public fails the test, as it should.
#define KT_NOTE_IF_DECLARED(function)                                                                                  \
    if constexpr (!requires { requires std::same_as<decltype(&Class::function), decltype(&Base::function)>; })         \
    names.append(#function)

/// The entry points and run hooks that the class does not simply inherit from its base.
template <class Class, class Base> QStringList declaredFunctions()
{
    QStringList names;
    KT_NOTE_IF_DECLARED(runAsynchronouslyWithInput);
    KT_NOTE_IF_DECLARED(runWithInput);
    KT_NOTE_IF_DECLARED(runWithInputFromAction);
    KT_NOTE_IF_DECLARED(willFinishRunning);
    KT_NOTE_IF_DECLARED(stop);
    KT_NOTE_IF_DECLARED(pause);
    KT_NOTE_IF_DECLARED(resume);
    KT_NOTE_IF_DECLARED(reset);
    return names;
}

#undef KT_NOTE_IF_DECLARED

} // namespace kestrune::ActionRegistration

/// In the source file of an action class, with its nearest registered base. It lets a bundle name the class as its
/// principal class, lets the action be copied, and tells the library which entry point the class overrides.
#define KT_REGISTER_ACTION(Class, Base)                                                                                \
    [[maybe_unused]] static const auto& registeredAction##Class                                                        \
        = ::kestrune::ClassRegistry::add(::kestrune::ClassInfo::of<Class, Base>(                                       \
            #Class, ::kestrune::ActionRegistration::declaredFunctions<Class, Base>()));
