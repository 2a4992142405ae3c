#pragma once

#include "Platform/Scripting/Bridge/ScriptingApplication.h"

#include <mutex>

namespace kestrune {

/// Keeps the error of the last failed request, so that code which makes many requests can look once at the end, or
/// after each step, instead of passing an `Error*` to every one. Safe on any thread.
class _KTSBRetainingApplicationDelegate : public ScriptingApplicationDelegate {
public:
    /// A new one, with no error, on every call.
    static std::shared_ptr<_KTSBRetainingApplicationDelegate> applicationDelegate();

    void eventDidFail(const Descriptor& event, const Error& error) override;

    /// No error until a request fails.
    Error error() const;
    void setError(const Error& error);

private:
    mutable std::mutex m_mutex;
    Error m_error;
};

} // namespace kestrune
