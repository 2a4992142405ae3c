/*
 * Sends the compiling and running of scripts through onScriptThread, which reads the user default
 * anew for each call and returns the work's own result.
 */
#include "Engine/Actions/Script/KTScriptExtensions.h"

#include "Platform/System/MainThread.h"
#include "Platform/System/UserDefaults.h"

namespace kestrune {

namespace {

template <class Work> auto onScriptThread(Work work)
{
    // The work refers to its caller's locals, which is sound only because both branches finish it
    // before they return.
    return KTScriptsRunOnMainThreadOnly() ? MainThread::evaluate(work) : work();
}

} // namespace

bool KTScriptsRunOnMainThreadOnly()
{
    return UserDefaults::standard().value(KTRunVantrelScriptsOnMainThreadOnly).toBool();
}

bool _kt_compileOnMainThreadAndReturnError(const Script& script, Error* error)
{
    return onScriptThread([&] { return script.compile(error); });
}

std::optional<Descriptor> _kt_executeOnMainThreadAndReturnError(const Script& script, Error* error)
{
    return onScriptThread([&] { return script.execute(error); });
}

std::optional<Descriptor> _kt_executeVantrelEventOnMainThread(
    const Script& script, const Descriptor& event, Error* error)
{
    return onScriptThread([&] { return script.executeEvent(event, error); });
}

} // namespace kestrune
