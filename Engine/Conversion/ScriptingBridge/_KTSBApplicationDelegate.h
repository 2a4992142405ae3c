#pragma once

#include "Platform/Scripting/Bridge/ScriptingApplication.h"

namespace kestrune {

/// Turns a failed request into an exception, for code that cannot go on without the answer. Whoever sets it catches
/// the `Exception`; a conversion's run turns it into an error of its own.
class _KTSBApplicationDelegate : public ScriptingApplicationDelegate {
public:
    /// A new one on every call.
    static std::shared_ptr<_KTSBApplicationDelegate> applicationDelegate();

    void eventDidFail(const Descriptor& event, const Error& error) override;
};

} // namespace kestrune
