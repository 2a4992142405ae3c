/*
 * Times looking up and listing actions in a KTCache that is opened anew in each pass, over bundles
 * and a cache file prepared beforehand. The bundles are written once for each count and shared by
 * the benchmarks that use that count. The promises at the end compare the times for 1,000 actions
 * with those for 100.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Actions/Registry/Cache/KTCache.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

#include <QFileInfo>

namespace kestrune {
namespace {

/// What a process does at its start, with that many bundles installed and cached.
KTCache openCache(qint64 count)
{
    const QString folder = scratchPath("actions-" + QString::number(count));
    const QUrl file = QUrl::fromLocalFile(folder + ".plist");
    // The folder's presence marks the bundles and the cache file as already made.
    if (!QFileInfo::exists(folder)) {
        for (qint64 index = 0; index < count; ++index)
            writeShellActionBundle(folder, { .name = "Action " + QString::number(index) }, "cat");
        KTCache(file, { QUrl::fromLocalFile(folder) }).writeUpdatedCacheFileIfNeeded();
    }
    return { file, { QUrl::fromLocalFile(folder) } };
}

void lookUp(benchmark::State& state, qint64 lookups)
{
    // Called once before the loop so that writing the bundles isn't timed.
    openCache(state.range());
    for ([[maybe_unused]] auto iteration : state) {
        KTCache cache = openCache(state.range());
        // The result is used without a check, so the lookups must not exceed the number of
        // bundles: 100 bundles answer test.Action0 to test.Action99.
        for (qint64 index = 0; index < lookups; ++index)
            benchmark::DoNotOptimize(cache.actionWithBundleIdentifier("test.Action" + QString::number(index))->name());
    }
}

void lookUpOneAction(benchmark::State& state)
{
    lookUp(state, 1);
}

void lookUpEveryAction(benchmark::State& state)
{
    lookUp(state, state.range());
}

void listActions(benchmark::State& state)
{
    openCache(state.range());
    for ([[maybe_unused]] auto iteration : state) {
        KTCache cache = openCache(state.range());
        for (const auto& action : cache.actionsForActionType(KTActionType::Regular))
            benchmark::DoNotOptimize(action->name());
    }
}

BENCHMARK(lookUpOneAction)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(lookUpEveryAction)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(listActions)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Ten times the actions take about 10 times as long if the cost is linear and about 100 times if
// it is quadratic, so 14 tells the two apart.
const bool promised
    = promise({ "Looking up 1,000 actions against 100", "lookUpEveryAction/1000", "lookUpEveryAction/100", 14 })
    && promise({ "Listing 1,000 actions against 100", "listActions/1000", "listActions/100", 14 });

} // namespace
} // namespace kestrune
