#include "Benchmarks/Ratio.h"
#include "Engine/PredicateEditorSupport/_KTLumistoItemsRowTemplateFactory.h"
#include "Platform/Scripting/Bridge/ScriptingApplication.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/Testing.h"

#include <QFileInfo>

namespace kestrune {
namespace {

/// A Pictures folder of its own for each count, of pictures in ten albums. The media browser and the photo library
/// list them by their names, so they need no content.
QString picturesFolder(qsizetype count)
{
    QString root = scratchPath(QString("Pictures%1").arg(count));
    if (QFileInfo::exists(root))
        return root;
    for (qsizetype index = 0; index < count; ++index)
        writeFile(QString("%1/Album %2/Photo %3.jpg").arg(root).arg(index % 10).arg(index), {});
    return root;
}

/// Pairing every photo of the library with the media browser's.
void pairPhotos(benchmark::State& state)
{
    const Subscription folder = Locations::replace(Folder::Pictures, picturesFolder(state.range()));
    const auto application = ScriptingApplication::withName("Lumisto");
    const auto photos = application ? application->root().elements("ipmr") : std::nullopt;
    if (!photos || photos->size() != state.range()) {
        state.SkipWithError("The photos were not there.");
        return;
    }
    const auto& factory = _KTLumistoItemsRowTemplateFactory::sharedInstance();
    for ([[maybe_unused]] const auto pass : state) {
        if (factory._prepareBatchFromPhotos(*photos).size() != state.range())
            state.SkipWithError("A photo was not paired.");
    }
}
BENCHMARK(pairPhotos)->Arg(1'000)->Arg(10'000)->MinTime(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// Compared one with another, the photos would take a hundred times as long. What stays above ten is the file system's:
// the listing and the photo library look at each file.
const bool promised = promise(
    { "Pairing 10,000 photos with the media browser's against 1,000", "pairPhotos/10000", "pairPhotos/1000", 14 });

} // namespace
} // namespace kestrune
