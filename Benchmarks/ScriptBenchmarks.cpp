/*
 * Times a script that appends the numbers from 1 to a given count to a list, once for 10,000 and
 * once for 100,000 items, and registers the two for comparison with a figure of 12 for ten times
 * the items.
 */
#include "Benchmarks/Ratio.h"
#include "Platform/Scripting/Script.h"

namespace kestrune {
namespace {

void copyToEndOfList(benchmark::State& state)
{
    const Script script(R"(
        on run (itemCount)
            set output to {}
            repeat with i from 1 to itemCount
                copy i to the end of the output
            end repeat
            return output
        end run)");
    const Descriptor event = Descriptor::runEvent(Descriptor::integer(state.range(0)));
    for ([[maybe_unused]] const auto pass : state) {
        // A failed run turns into an empty Descriptor, so that an error and a list of the wrong
        // length meet the same check.
        if (script.executeEvent(event).value_or(Descriptor()).numberOfItems() != state.range(0))
            state.SkipWithError("The script did not build the list.");
    }
}
BENCHMARK(copyToEndOfList)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

const bool promised = promise({ "A script that copies 100,000 items to the end of a list against 10,000",
    "copyToEndOfList/100000", "copyToEndOfList/10000", 12 });

} // namespace
} // namespace kestrune
