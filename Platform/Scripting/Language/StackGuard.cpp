#include "Platform/Scripting/Language/StackGuard.h"

#include "Platform/Scripting/ScriptError.h"

#include <pthread.h>

namespace kestrune::script {

namespace {

/// Left for what a script's deepest step calls: an application, a hook, work on a deeply nested value.
constexpr std::size_t reserve = std::size_t(1) << 20;
/// A stack without a limit would let a runaway script take all memory.
constexpr std::size_t mostToUse = std::size_t(32) << 20;

std::uintptr_t currentAddress()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

std::uintptr_t lowestUsableAddress()
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return currentAddress() - reserve;

    void* bottom = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &bottom, &size);
    pthread_attr_destroy(&attributes);
    const std::size_t usable = std::min(size - std::min(reserve, size / 2), mostToUse);
    return reinterpret_cast<std::uintptr_t>(bottom) + size - usable;
}

} // namespace

StackGuard::StackGuard()
{
    thread_local const std::uintptr_t lowest = lowestUsableAddress();
    m_lowestAddress = lowest;
}

void StackGuard::check() const
{
    if (currentAddress() < m_lowestAddress)
        throw ScriptFailure { ScriptErrorNumber::TooDeep, "Handlers or expressions are nested too deeply." };
}

} // namespace kestrune::script
