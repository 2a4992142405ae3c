/*
 * Times how long the box of an action takes to open its results pane and draw it, for 10,000 and
 * 100,000 paths. The type that the action provides selects the case, icons or list, while the data
 * are the same.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Editor/Views/Boxes/KTActionView.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Support/TestActions.h"

namespace kestrune {
namespace {

/// From the click on "Results" until the pane has been drawn.
void results(benchmark::State& state, const char* type)
{
    Array paths;
    for (qsizetype index = 0; index < state.range(); ++index)
        paths.append(QString("/usr/share/item %1").arg(index));

    for (auto _ : state) {
        // Each pass needs a new box, since one that already shows its results would have nothing
        // left to open. Building it is not timed.
        state.PauseTiming();
        const auto action = TestAction::create({ .provides = { type } });
        action->setOutput(paths);
        KTActionView box(action, nullptr);
        box.resize(700, 400);
        box.show();
        state.ResumeTiming();
        box.showResults();
        // grab() renders the widget at once, without waiting for the event loop, and
        // DoNotOptimize() keeps the unused picture from being optimised away.
        benchmark::DoNotOptimize(box.grab());
    }
}

BENCHMARK_CAPTURE(results, icons, TypeId::CocoaPath)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(results, list, TypeId::CocoaString)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

const bool promised
    = promise({ "Showing 100,000 results as icons against 10,000", "results/icons/100000", "results/icons/10000", 12 })
    && promise({ "Showing 100,000 results as a list against 10,000", "results/list/100000", "results/list/10000", 12 });

} // namespace
} // namespace kestrune
