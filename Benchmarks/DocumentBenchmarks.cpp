/*
 * Times opening and saving a whole workflow document, and adding and removing its actions in
 * memory, at 200 and 2,000 actions. Both draw on the same builder, which copies a few loaded
 * actions instead of writing a bundle for each one. The promises at the end compare the larger
 * size with the smaller, to show that the cost stays close to linear.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

namespace kestrune {
namespace {

/// Half of them give text and half paths, so that every connector needs a conversion; or all pass their input through.
KTWorkflow::Actions makeActions(qsizetype count, bool passThrough = false)
{
    const auto load = [](const TestActionInfo& info) {
        const QString path = writeShellActionBundle(scratchPath("Documents"), info, "cat");
        return KTActionRegistry::sharedActionRegistry()
            .loadActionWithURL(QUrl::fromLocalFile(path), true)
            ->realAction();
    };
    // Static, so the three bundles are written and loaded on the first call and later calls only
    // copy the actions.
    static const std::shared_ptr<KTAction> originals[] = {
        load({ .name = "Document Text", .parameters = { { "text", "hello" } } }),
        load({ .name = "Document Paths", .accepts = { TypeId::CocoaPath }, .provides = { TypeId::CocoaPath } }),
        load({ .name = "Document Anything", .accepts = { KTAnyType }, .provides = { KTAnyType } }),
    };

    KTWorkflow::Actions actions;
    // Typed documents alternate between the first two: indexes 0, 1, 2, 3 take text, paths, text,
    // paths. Pass-through ones take the third throughout.
    for (qsizetype index = 0; index < count; ++index)
        actions.append(originals[passThrough ? 2 : index % 2]->copy());
    return actions;
}

void openAndSave(benchmark::State& state, bool passThrough)
{
    const QUrl url = QUrl::fromLocalFile(scratchPath("Long.workflow"));
    const auto original = KTWorkflow::create();
    original->addActions(makeActions(state.range(), passThrough));
    original->writeToURL(url);

    // Each pass reads the file that the one before it wrote, so an action that failed to survive a
    // save would show up as a loading error or a changed document later on.
    for (auto _ : state) {
        const auto workflow = KTWorkflow::createWithContentsOfURL(url);
        if (!workflow || !workflow->loadingErrors().isEmpty() || !workflow->writeToURL(url))
            state.SkipWithError("The document did not open or save.");
    }
}

void insertAndRemove(benchmark::State& state)
{
    const KTWorkflow::Actions actions = makeActions(state.range());
    const auto workflow = KTWorkflow::create();
    for (auto _ : state) {
        // First as one batch, then one action at a time, removing from the front. The workflow is
        // empty again after each pass, so all passes start alike.
        workflow->addActions(actions);
        workflow->removeActions(actions);
        for (const auto& action : actions)
            workflow->addAction(action);
        for (const auto& action : actions)
            workflow->removeAction(action);
    }
}

BENCHMARK_CAPTURE(openAndSave, typed, false)->Arg(200)->Arg(2000)->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openAndSave, passThrough, true)->Arg(200)->Arg(2000)->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(insertAndRemove)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// Ten times the actions may take up to 12 times as long, which leaves a little over linear growth;
// quadratic growth would come to about 100.
const bool promised
    = promise({ "Opening and saving 2,000 actions against 200", "openAndSave/typed/2000", "openAndSave/typed/200", 12 })
    && promise({ "Opening and saving 2,000 pass-through actions against 200", "openAndSave/passThrough/2000",
        "openAndSave/passThrough/200", 12 })
    && promise(
        { "Inserting and removing 2,000 actions against 200", "insertAndRemove/2000", "insertAndRemove/200", 12 });

} // namespace
} // namespace kestrune
