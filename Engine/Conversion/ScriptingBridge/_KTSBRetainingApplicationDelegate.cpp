/*
 * Holds the latest reported error behind a mutex: the failure callback stores through the setter,
 * a newer error replaces an older one, and the getter returns a copy made while the lock is held.
 */
#include "Engine/Conversion/ScriptingBridge/_KTSBRetainingApplicationDelegate.h"

namespace kestrune {

std::shared_ptr<_KTSBRetainingApplicationDelegate> _KTSBRetainingApplicationDelegate::applicationDelegate()
{
    return std::make_shared<_KTSBRetainingApplicationDelegate>();
}

void _KTSBRetainingApplicationDelegate::eventDidFail(const Descriptor&, const Error& error)
{
    setError(error);
}

Error _KTSBRetainingApplicationDelegate::error() const
{
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void _KTSBRetainingApplicationDelegate::setError(const Error& error)
{
    const std::lock_guard lock(m_mutex);
    m_error = error;
}

} // namespace kestrune
