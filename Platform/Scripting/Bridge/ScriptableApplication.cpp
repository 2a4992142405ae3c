#include "Platform/Scripting/Bridge/ScriptableApplication.h"

#include "Platform/Scripting/ScriptError.h"
#include "Platform/System/ClassRegistry.h"

namespace kestrune {

namespace {

thread_local std::function<bool()> currentShouldAbandon;

} // namespace

KT_REGISTER_CLASS(ScriptableApplication, Object)

void ScriptableApplication::checkForAbandonment()
{
    // A copy, because the function may serve events, and so begin another scope.
    const auto shouldAbandon = currentShouldAbandon;
    if (shouldAbandon && shouldAbandon())
        throw ScriptFailure { ScriptErrorNumber::WaitCancelled, "The wait for the application was cancelled." };
}

AbandonmentScope::AbandonmentScope(std::function<bool()> shouldAbandon)
    : m_outer(std::exchange(currentShouldAbandon, std::move(shouldAbandon)))
{
}

AbandonmentScope::~AbandonmentScope()
{
    currentShouldAbandon = std::move(m_outer);
}

} // namespace kestrune
