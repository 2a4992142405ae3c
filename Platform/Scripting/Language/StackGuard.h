#pragma once

#include <cstdint>

namespace kestrune::script {

/// Turns running out of stack into a script error. It measures the stack itself, because how much a call takes
/// depends on the build and how much there is on the thread. Used on the thread that made it.
class StackGuard {
public:
    StackGuard();

    /// Throws a `ScriptFailure` when little is left.
    void check() const;

private:
    std::uintptr_t m_lowestAddress = 0;
};

} // namespace kestrune::script
