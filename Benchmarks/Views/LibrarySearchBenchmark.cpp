/*
 * Measures how long the library browser takes to filter and redraw while a query is being typed.
 * For this the shared tree of actions gets a single group of 5,000 test actions, and its former
 * groups are put back at the end for whatever uses the tree next.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Library/Views/KTLibraryBrowser.h"
#include "Engine/Library/Views/KTLibraryTableView.h"
#include "Tests/Support/TestActions.h"

#include <QCoreApplication>

namespace kestrune {
namespace {

constexpr int ActionCount = 5000;

/// One keystroke, up to the redrawn list. The aim is one frame: 16 ms.
void searchKeystroke(benchmark::State& state)
{
    KTLibraryTree& tree = KTAssetKind::actions().tree();
    const KTGroup::List installed = tree.root()->childGroups();
    const auto group = std::make_shared<KTGroup>("Many");
    for (int index = 0; index < ActionCount; ++index) {
        const Dictionary info { { "Keywords", Array { "Sort", "Résumé", "Folder" } },
            { "Application", Array { "Tool" } } };
        group->addAsset(TestAction::create({ .name = "Étape number " + QString::number(index), .extra = info }));
    }
    tree.setRootGroups({ group });

    KTLibraryBrowser browser(KTAssetKind::actions());
    browser.show();
    QCoreApplication::processEvents();
    // Only the last action, "Étape number 4999", can match, and only if the search ignores case
    // and accents.
    const QString typed = "etape 4999";
    qsizetype length = 0;
    for ([[maybe_unused]] auto iteration : state) {
        // The length runs from 1 to 10 and starts again: pass 0 searches for "e", pass 9 for the
        // whole text, pass 10 for "e". Fifty iterations type the text five times.
        browser.search(typed.left(length++ % typed.size() + 1));
        QCoreApplication::processEvents();
    }
    browser.search(typed);
    if (browser.tableView().assets().size() != 1)
        state.SkipWithError("The search did not find the one action.");
    tree.setRootGroups(installed);
}

BENCHMARK(searchKeystroke)->Iterations(50)->Unit(benchmark::kMillisecond);

const bool promised
    = promise({ "A search keystroke over 5,000 actions, against one frame", "searchKeystroke", "", 16 });

} // namespace
} // namespace kestrune
