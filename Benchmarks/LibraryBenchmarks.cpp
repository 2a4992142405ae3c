/*
 * Times filing cached actions into groups, by category and by application, starting from a newly
 * opened KTCache in each pass. It also checks that no action's bundle gets loaded on the way,
 * since that would mean the cached details were not enough. The promise compares 5,000 actions
 * with 500.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Actions/Registry/Cache/KTCache.h"
#include "Engine/Library/KTLibrary.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

#include <QFileInfo>

namespace kestrune {
namespace {

KTCache openCache(qint64 count)
{
    const QString folder = scratchPath("filed-" + QString::number(count));
    const QUrl file = QUrl::fromLocalFile(folder + ".plist");
    // The bundles and their cache file are written only when the folder isn't there yet.
    if (!QFileInfo::exists(folder)) {
        const QStringList categories { "KTCategoryText", "Image", "Files", "Web", "Unheard of" };
        for (qint64 index = 0; index < count; ++index) {
            // Gives an action two categories and one of twenty applications. Index 27 gets "Files"
            // (27 % 5 = 2), "Utility" and "Application 7".
            const Dictionary info { { "KTCategory", Array { categories[index % categories.size()], "Utility" } },
                { "KTApplication", QString("Application " + QString::number(index % 20)) } };
            writeShellActionBundle(folder, { .name = "Action " + QString::number(index), .extra = info }, "cat");
        }
        KTCache(file, { QUrl::fromLocalFile(folder) }).writeUpdatedCacheFileIfNeeded();
    }
    return { file, { QUrl::fromLocalFile(folder) } };
}

/// From the cache file to the groups of both styles.
void fileActions(benchmark::State& state)
{
    using enum KTLibrary::OrganizationStyle;
    // The cast is unchecked, so it holds only for lists whose actions are all KTProxyAction
    // objects, as those from the cache are taken to be here.
    const auto isLoaded = [](const auto& action) { return static_cast<const KTProxyAction&>(*action).isLoaded(); };
    openCache(state.range());
    for ([[maybe_unused]] auto iteration : state) {
        KTCache cache = openCache(state.range());
        const auto cached = cache.actionsForActionType(KTActionType::Regular);
        const KTAbstractActionList actions(cached.begin(), cached.end());
        for (const auto style : { ByCategory, ByApplication })
            KTLibrary::organizeActions(actions, style, *std::make_shared<KTGroup>());
        // Checked after both styles have been filed, so a load caused by either one is noticed.
        if (actions.size() != state.range() || std::ranges::any_of(actions, isLoaded))
            return state.SkipWithError("An action is missing, or its bundle was loaded.");
    }
}

BENCHMARK(fileActions)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

const bool promised = promise({ "Filing 5,000 actions against 500", "fileActions/5000", "fileActions/500", 12 });

} // namespace
} // namespace kestrune
