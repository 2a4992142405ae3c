/*
 * Measures what it costs to open long documents, digest them, list installed actions and run after
 * a change of what is installed, mostly against a baseline that does the least work the job needs.
 * Work that must be the first in its process runs in a child process, with data and cache folders
 * of its own. Those benchmarks report their time by hand, while the others are timed by the loop.
 * The promises at the end pair each measurement with its baseline and limit the ratio, so the
 * limits don't hang on the speed of the machine.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/Actions/Loading/KTProxyAction.h"
#include "Engine/Actions/Registry/Cache/KTCache.h"
#include "Engine/Actions/Registry/KTActionRegistry.h"
#include "Engine/Workflow/KTWorkflow.h"
#include "Engine/Workflow/KTWorkflowFormat.h"
#include "Platform/Objects/PropertyList.h"
#include "Platform/System/ChildProcess.h"
#include "Platform/System/Files.h"
#include "Platform/System/Locations.h"
#include "Tests/Support/TestActions.h"
#include "Tests/Support/Testing.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>

namespace kestrune {
namespace {

/// A home of its own for the processes of one benchmark, so that what one installs is not seen by another.
struct Home {
    QString folder;

    QString library() const { return Files::join(folder, "share/kestrune/Library/Kestrune"); }
    QString cacheFile() const { return Files::join(folder, "cache/kestrune/actions.plist"); }
    // Must agree with the paths above: the library lies under the data folder given here, which is
    // how a bundle written there by this process becomes an installed one for the child.
    QList<std::pair<QString, QString>> environment() const
    {
        return { { "XDG_DATA_HOME", Files::join(folder, "share") },
            { "XDG_CACHE_HOME", Files::join(folder, "cache") } };
    }
};

Home homeFor(const QString& name)
{
    return { scratchPath("homes/" + name) };
}

/// Runs this program again, in that home, to do one task (see `Main.cpp`); answers the microseconds it reported.
double childTask(benchmark::State& state, const Home& home, const QString& task, const QString& document)
{
    // The time is the number that the child prints, not one taken here, so this side's cost of
    // starting and awaiting the process stays out of it.
    const auto result = ChildProcess({ .program = QCoreApplication::applicationFilePath(),
                                         .arguments = { "--" + task + "=" + document },
                                         .environment = home.environment() })
                            .run();
    if (!result || !result->succeeded())
        state.SkipWithError("The task failed in its process.");
    // Output that isn't a number reads as 0.
    return result ? result->output.trimmed().toDouble() : 0;
}

QString save(const std::shared_ptr<KTWorkflow>& workflow, const QString& name)
{
    const QString path = scratchPath(name + ".workflow");
    // Ends the program, since there is no benchmark state here to mark as failed and a caller
    // would go on to measure a document that isn't there.
    if (!workflow->writeToURL(QUrl::fromLocalFile(path)))
        qFatal("The document %s could not be saved.", qPrintable(path));
    return path;
}

// Opening a long document.

/// Shell actions, each with a script of its own, as a user's document holds them.
QString longDocument(qsizetype count)
{
    // Kept as long as the process lives, so opening and parsing use the very same file, and a
    // benchmark function that is called again doesn't build it again.
    static QHash<qsizetype, QString> paths;
    if (paths.contains(count))
        return paths[count];
    const auto workflow = KTWorkflow::create();
    for (qsizetype index = 0; index < count; ++index) {
        workflow->_addActionWithBundleIdentifier("com.vantrel.RunShellScript")
            ->parameters()
            .set("source", "grep -v 'line " + QString::number(index) + "'");
    }
    return paths[count] = save(workflow, "Long " + QString::number(count));
}

/// First in a process, as `kestrune run` and the editor open it.
void openLongDocument(benchmark::State& state)
{
    const QString document = longDocument(state.range());
    // The child reports microseconds and the benchmark library wants seconds: 2,500,000 becomes
    // 2.5.
    for (auto _ : state)
        state.SetIterationTime(childTask(state, homeFor("long"), "open_document", document) / 1e6);
}
BENCHMARK(openLongDocument)->Arg(10'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void parseLongDocument(benchmark::State& state)
{
    // The baseline for opening: the same document and the same home, with another task.
    const QString document = longDocument(state.range());
    for (auto _ : state)
        state.SetIterationTime(childTask(state, homeFor("long"), "parse_document", document) / 1e6);
}
BENCHMARK(parseLongDocument)->Arg(10'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// What loading asks of the file system.

/// That many copies of one installed action that names an application.
QString oneBundleDocument(qsizetype count)
{
    const Home home = homeFor("one-bundle");
    const TestActionInfo info { .name = "Loaded Action",
        .extra = Dictionary { { "KTApplication", Array { "TextEdit" } } } };
    // Written into the child's library, so that the child can find it as installed. This process,
    // which has another home, loads it by its path.
    const QString bundle = writeShellActionBundle(home.library(), info, "cat");
    const auto original = KTActionRegistry::sharedActionRegistry().loadActionWithURL(QUrl::fromLocalFile(bundle), true);
    const auto workflow = KTWorkflow::create();
    // All the copies name the same bundle, so reads that grow with the count are repeats of work
    // already done for the first one.
    for (qsizetype index = 0; index < count; ++index)
        workflow->addAction(original->realAction()->copy());
    return save(workflow, "One bundle " + QString::number(count));
}

/// Extended attributes read, and folders opened to be listed, while a fresh process opens the document.
void fileSystemReadsOfLoading(benchmark::State& state)
{
    const Home home = homeFor("one-bundle");
    const QString document = oneBundleDocument(state.range());
    const QString trace = scratchPath("loading.trace");
    // Once before, so that the cache of installed actions is made outside the count.
    childTask(state, home, "open_document", document);
    for (auto _ : state) {
        // With -f, strace also follows the threads and child processes. It starts the trace file
        // afresh on each run, so the counts below are those of the last pass; the benchmark is
        // registered with one.
        const auto result
            = ChildProcess({ .program = QStandardPaths::findExecutable("strace"),
                               .arguments = { "-f", "-qq", "-o", trace, "-e",
                                   "trace=getxattr,lgetxattr,fgetxattr,listxattr,llistxattr,flistxattr,"
                                   "openat",
                                   QCoreApplication::applicationFilePath(), "--open_document=" + document },
                               .environment = home.environment() })
                  .run();
        if (!result || !result->succeeded()) {
            state.SkipWithError("strace failed or is missing.");
            return;
        }
    }
    qint64 attributeReads = 0;
    qint64 listings = 0;
    // All six attribute calls end in "xattr(", so one test catches them. A call that strace splits
    // in two is counted once, because its resumed line has no bracket right after the name.
    for (const QByteArray& line : Files::read(trace).value_or(QByteArray()).split('\n')) {
        if (line.contains("xattr("))
            ++attributeReads;
        else if (line.contains("openat(") && line.contains("O_DIRECTORY"))
            ++listings;
    }
    // The promises refer to these two counters by name.
    state.counters["xattrs"] = static_cast<double>(attributeReads);
    state.counters["listings"] = static_cast<double>(listings);
}
BENCHMARK(fileSystemReadsOfLoading)->Arg(1)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The digest that a run takes of its document.

std::shared_ptr<KTWorkflow> workflowWithLargeText()
{
    const auto workflow = KTWorkflow::create();
    workflow->_addActionWithBundleIdentifier("com.vantrel.RunShellScript")->parameters().set("source", "sort");
    const auto holder = workflow->_addActionWithBundleIdentifier("com.vantrel.RunShellScript");
    QString text;
    // The text is plain ASCII, so its 8 * 1024 * 1024 = 8,388,608 characters take about as many
    // bytes when encoded as UTF-8.
    for (int line = 0; text.size() < 8 * 1024 * 1024; ++line)
        text += "echo 'This is line " + QString::number(line) + " of a long script that is not run'\n";
    holder->parameters().set("source", text);
    // The large text sits in a disabled action beside a small enabled one, so it weighs on the
    // document without being part of what would run.
    holder->setDisabled(true);
    return workflow;
}

void runDigest(benchmark::State& state)
{
    const auto workflow = workflowWithLargeText();
    // The workflow is built before the loop, so only the digest is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(workflow->_propertyListDigest());
}
BENCHMARK(runDigest)->Unit(benchmark::kMillisecond);

void hashOfDocument(benchmark::State& state)
{
    // Saving and reading the document come before the loop. What is timed is a plain SHA-1 over
    // the bytes already in memory, the baseline for the digest.
    const QByteArray bytes
        = Files::read(Files::join(save(workflowWithLargeText(), "Large text"), KTWorkflowFormat::DocumentPath))
              .value_or(QByteArray());
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
}
BENCHMARK(hashOfDocument)->Unit(benchmark::kMillisecond);

// Listing the installed actions with no cache.

QString installedFolder(qsizetype count)
{
    const QString folder = scratchPath("installed-" + QString::number(count));
    // The cold listing and its baseline share this folder, so both deal with the same 1,000
    // bundles.
    if (!QFileInfo::exists(folder)) {
        for (qsizetype index = 0; index < count; ++index)
            writeShellActionBundle(folder, { .name = "Action " + QString::number(index) }, "cat");
    }
    return folder;
}

void listActionsCold(benchmark::State& state)
{
    const QString folder = installedFolder(state.range());
    const QString cacheFile = scratchPath("cold.plist");
    for (auto _ : state) {
        // Removed in each pass, so that none finds a cache file left by the one before.
        QFile::remove(cacheFile);
        KTCache cache(QUrl::fromLocalFile(cacheFile), { QUrl::fromLocalFile(folder) });
        for (const auto& action : cache.actionsForActionType(KTActionType::Regular))
            benchmark::DoNotOptimize(action->name());
    }
}
BENCHMARK(listActionsCold)->Arg(1000)->Unit(benchmark::kMillisecond);

void readInfoFiles(benchmark::State& state)
{
    const QString folder = installedFolder(state.range());
    // The names are listed once, outside the loop. The baseline is thus reading and decoding one
    // Info.plist for each bundle.
    const QStringList bundles = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (auto _ : state) {
        for (const QString& bundle : bundles) {
            const auto data = Files::read(Files::join(folder, bundle + "/Contents/Info.plist"));
            benchmark::DoNotOptimize(PropertyList::decode(data.value_or(QByteArray()))["KTName"].toString());
        }
    }
}
BENCHMARK(readInfoFiles)->Arg(1000)->Unit(benchmark::kMillisecond);

// The run after one bundle of many is installed or removed.

constexpr int manyBundles = 10'000;

QString smallDocument()
{
    const auto workflow = KTWorkflow::create();
    // One action that does next to nothing, so that the time of a run is mostly starting up and
    // finding the actions.
    workflow->_addActionWithBundleIdentifier("com.vantrel.RunShellScript")->parameters().set("source", "true");
    return save(workflow, "Small");
}

double timedRun(benchmark::State& state, const Home& home, const QString& document)
{
    // Unlike childTask, this takes the time from outside, so it covers the whole life of the
    // process, its start and end included. Nanoseconds over 1e9 give seconds.
    QElapsedTimer timer;
    timer.start();
    const auto result = ChildProcess({ .program = Locations::path(Folder::Programs, "kestrune"),
                                         .arguments = { "run", document },
                                         .environment = home.environment() })
                            .run();
    if (!result || !result->succeeded())
        state.SkipWithError("The run failed.");
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

const Home& manyBundlesHome()
{
    // The 10,000 bundles are written on the first call and serve both arguments of the benchmark.
    static const Home home = [] {
        const Home made = homeFor("many");
        for (int index = 0; index < manyBundles; ++index)
            writeShellActionBundle(made.library(), { .name = "Installed " + QString::number(index) }, "cat");
        return made;
    }();
    return home;
}

/// The argument is whether one bundle is installed or removed before each run.
void runWithManyInstalled(benchmark::State& state)
{
    const Home& home = manyBundlesHome();
    const QString document = smallDocument();
    // The first run fills the cache.
    timedRun(state, home, document);
    // The bundle named "Changed" must be written to this very folder, or the test below would
    // never see it and no pass would remove it.
    const QString changed = Files::join(home.library(), "Changed.action");
    for (auto _ : state) {
        // Passes alternate between installing and removing. Six of them cover each case three
        // times and leave the library as it was at the start.
        if (state.range()) {
            if (QFileInfo::exists(changed))
                QDir(changed).removeRecursively();
            else
                writeShellActionBundle(home.library(), { .name = "Changed" }, "cat");
        }
        // Only the run is reported, so writing or removing the bundle isn't counted.
        state.SetIterationTime(timedRun(state, home, document));
    }
}
BENCHMARK(runWithManyInstalled)->Arg(0)->Arg(1)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// A promise gives a title, the measured benchmark, its baseline and the largest ratio; the last
// field, where present, names a counter to compare instead of the time. With a digest limit of 2,
// a SHA-1 of 20 ms would allow 40 ms. The two counts compare 1,000 actions with one, so reading
// the bundle again for each action would far exceed their limit of 2.
const bool promised = promise({ "Opening 10,000 actions first in a process against parsing their XML",
                          "openLongDocument/10000", "parseLongDocument/10000", 8 })
    && promise({ "Extended attributes read loading 1,000 actions of a bundle against one",
        "fileSystemReadsOfLoading/1000", "fileSystemReadsOfLoading/1", 2, "xattrs" })
    && promise({ "Folders listed loading 1,000 actions of a bundle against one", "fileSystemReadsOfLoading/1000",
        "fileSystemReadsOfLoading/1", 2, "listings" })
    && promise({ "A run's digest of a document holding 8 MB of text against a SHA-1 of its bytes", "runDigest",
        "hashOfDocument", 2 })
    && promise({ "Listing 1,000 installed actions with no cache against reading their Info.plist files",
        "listActionsCold/1000", "readInfoFiles/1000", 2 })
    && promise({ "A run after one of 10,000 bundles is installed or removed against a warm run",
        "runWithManyInstalled/1", "runWithManyInstalled/0", 3 });

} // namespace
} // namespace kestrune
