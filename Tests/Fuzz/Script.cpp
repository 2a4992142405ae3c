#include "Platform/Scripting/Script.h"
#include "Tests/Fuzz/Input.h"

using namespace kestrune;

// A script is compiled and then run for a bounded number of steps, so that a loop that never ends is no finding. No
// application is installed in the sandbox, so a script tells nothing outside this process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Script script(QString::fromUtf8(fuzz::bytes(data, size)));
    if (!script.compile())
        return 0;
    int calls = 0;
    ScriptHooks hooks;
    hooks.active = [&calls]() -> qint64 { return ++calls > 200 ? -128 : 0; };
    hooks.shouldAbandonSend = [] { return true; };
    script.execute(nullptr, hooks);
    return 0;
}
