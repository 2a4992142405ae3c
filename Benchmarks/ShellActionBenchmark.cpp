/*
 * Compares running a shell action whose script is the no-op ":" with spawning such a script
 * directly, which shows what the action costs beyond its process.
 */
#include "Benchmarks/Ratio.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrune {
namespace {

QString bundleThatDoesNothing()
{
    return writeShellActionBundle(scratchPath(), { .name = "Nothing" }, ":");
}

void runShellAction(benchmark::State& state)
{
    const auto action = KTAction::createWithContentsOfURL(QUrl::fromLocalFile(bundleThatDoesNothing()));
    for (auto _ : state)
        action->runWithInputLoopParent("input");
}
// Wall-clock time, as the script runs in a child process whose processor time the benchmark's
// thread does not show.
BENCHMARK(runShellAction)->UseRealTime();

void spawnScript(benchmark::State& state)
{
    QByteArray program = (bundleThatDoesNothing() + "/Contents/Resources/main.command").toUtf8();
    char* const arguments[] = { program.data(), nullptr };
    for (auto _ : state) {
        pid_t process = 0;
        // Waiting takes in the whole run of the script and reaps the child, which would otherwise
        // stay behind as a zombie.
        if (posix_spawn(&process, program.data(), nullptr, nullptr, arguments, environ) == 0)
            waitpid(process, nullptr, 0);
    }
}
BENCHMARK(spawnScript)->UseRealTime();

const bool promised = promise({ "A shell action against starting its script", "runShellAction", "spawnScript", 2 });

} // namespace
} // namespace kestrune
