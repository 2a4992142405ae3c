#include "Platform/Scripting/Language/StackGuard.h"

#include "Platform/Scripting/ScriptError.h"
#include "Platform/System/ThreadSanitizer.h"

#include <pthread.h>

namespace kestrune::script {

namespace {

/// Left for what a script's deepest step calls: an application, a hook, work on a deeply nested value.
constexpr std::size_t reserve = std::size_t(1) << 20;
/// A stack without a limit would let a runaway script take all memory.
constexpr std::size_t mostToUse = std::size_t(32) << 20;

#ifdef KESTRUNE_THREAD_SANITIZER
/// The thread sanitizer keeps a second stack, of 65,536 frames, and ends the process when that is full, which a deep
/// script reaches long before the end of ours. A frame that calls on takes at least 32 bytes here (return address,
/// frame pointer and a spilled argument, aligned to 16), so this many bytes hold half of those frames at most; the
/// other half is for the frames below the interpreter and for what the deepest step calls.
constexpr std::size_t mostForTheSanitizer = std::size_t(65'536 / 2) * 32;
#endif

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
    std::size_t usable = std::min(size - std::min(reserve, size / 2), mostToUse);
#ifdef KESTRUNE_THREAD_SANITIZER
    usable = std::min(usable, mostForTheSanitizer);
#endif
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
