/*
 * Times a search of a generated tree of files by name and size, once through MetadataQuery and
 * once through the find program, and then the conversion of a ten-part predicate against the
 * building of template rows. Both searches go over the one tree that tree() makes on first use,
 * and leave their number of matches in a "found" counter. The promises are registered while
 * statics are initialized, before any benchmark runs, and refer to the benchmarks by name.
 */
#include "Benchmarks/Ratio.h"
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"
#include "Engine/PredicateEditorSupport/_KTTavrinItemsRowTemplateFactory.h"
#include "Platform/Predicates/MetadataQuery.h"
#include "Platform/System/ChildProcess.h"
#include "Platform/System/TypeIdentifiers.h"
#include "Tests/Support/Testing.h"

#include <QDir>

#include <fcntl.h>
#include <unistd.h>

namespace kestrune {
namespace {

constexpr int folderCount = 100;
constexpr int filesInFolder = 1000;

/// 100,000 files of some sizes, a tenth of whose names hold "report". Their content is a hole, which takes no time
/// to write.
const QString& tree()
{
    // Built once in a process, on the first call; later calls answer the same folder.
    static const QString folder = [] {
        QString root = scratchPath("Tree");
        const char* const words[]
            = { "notes", "photo", "budget", "draft", "letter", "invoice", "minutes", "plan", "summary", "report" };
        for (int folderIndex = 0; folderIndex < folderCount; ++folderIndex) {
            const QString subfolder = root + QString("/folder %1").arg(folderIndex);
            QDir().mkpath(subfolder);
            for (int index = 0; index < filesInFolder; ++index) {
                // Seven and ten share no factor, so ten indexes in a row take each word once, and
                // a folder of 1,000 files holds 100 reports. In folder 0 they are at 7, 17, 27 and
                // so on.
                const QString name = QString("%1 %2.txt").arg(words[(index * 7 + folderIndex) % 10]).arg(index);
                const int file = open(QFile::encodeName(subfolder + u'/' + name).constData(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
                // Sizes run from 0 to 4095 bytes, so only some of the reports pass the limit of
                // 2048: in folder 0, "7 report.txt" has 917 bytes and is left out, "17 report.txt"
                // has 2227 and is found.
                if (file < 0 || ftruncate(file, (index * 131) % 4096) != 0)
                    std::abort();
                close(file);
            }
        }
        return root;
    }();
    return folder;
}

void findByNameAndSize(benchmark::State& state)
{
    // The c makes find count bytes, so +2048c means more than 2048 of them, as in the query below.
    // Naming the tree here also builds it before the timing starts.
    const ChildProcess::Command command { .program = "/usr/bin/find",
        .arguments = { tree(), "-name", "*report*", "-size", "+2048c" } };
    qsizetype lines = 0;
    for (auto _ : state) {
        if (const auto result = ChildProcess(command).run())
            lines = result->output.count('\n');
        else
            state.SkipWithError("find did not start.");
    }
    state.counters["found"] = double(lines);
}
BENCHMARK(findByNameAndSize)->UseRealTime()->Unit(benchmark::kMillisecond);

void queryByNameAndSize(benchmark::State& state)
{
    // Parsed once outside the loop, so an iteration is the search alone.
    const auto query = MetadataQuery::withText("(kMDItemFSName == '*report*') && (kMDItemFSSize > 2048)");
    if (!query)
        return state.SkipWithError("The query did not parse.");
    qsizetype found = 0;
    for (auto _ : state)
        found = query->search({ tree() }).size();
    state.counters["found"] = double(found);
}
BENCHMARK(queryByNameAndSize)->UseRealTime()->Unit(benchmark::kMillisecond);

const bool promised = promise(
    { "Filtering 100,000 files by name and size against find", "queryByNameAndSize", "findByNameAndSize", 2 });

/// As often as the argument says.
void buildFileRows(benchmark::State& state)
{
    const auto& factory = _KTTavrinItemsRowTemplateFactory::sharedInstance();
    for (auto _ : state) {
        // One iteration builds the rows state.range(0) times, so buildFileRows/10 is the time of
        // ten builds, not of one.
        for (int64_t count = 0; count < state.range(0); ++count)
            benchmark::DoNotOptimize(factory.rowTemplatesForItemType(TypeId::CocoaPath));
    }
}
BENCHMARK(buildFileRows)->Arg(10);

/// Ten criteria, each claimed by a row of its own kind.
void convertTenCriteria(benchmark::State& state)
{
    using Stored = _KTPredicateUtilities;
    using enum PredicateOperator;
    const auto text = [](const char* keyPath, const char* value) {
        return Predicate::compare(keyPath, Contains, value, IgnoringCaseAndDiacritics);
    };
    // Made before the loop, so that only the conversion is timed.
    const Predicate criteria = Predicate::allOf({ Predicate::compare("kind", Equal, 3), text("name", "report"),
        text("anyContent", "budget"), Stored::isThisWeekPredicateWithKeyPath("modifiedDate"),
        Stored::predicateWithKeyPathIsWithinCount("lastUsedDate", 3, CalendarUnit::Day, true),
        Stored::predicateWithKeyPathIsAfterDate("createdDate", QDateTime({ 2014, 5, 1 }, {}, Qt::UTC)),
        // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a comparison of numbers always makes a criterion
        *Stored::predicateForBytesWithKeyPath("fileSize", Greater, 3, _KTByteUnit::Megabytes),
        Predicate::compare("label", Equal, 6), text("fileExtension", "pdf"), text("anyKeyword", "tax") });
    const auto& factory = _KTTavrinItemsRowTemplateFactory::sharedInstance();
    for (auto _ : state)
        benchmark::DoNotOptimize(factory.convertToEvaluationPredicateFromUIPredicate(criteria, TypeId::CocoaPath));
}
BENCHMARK(convertTenCriteria);

// Were the rows built for each criterion, the conversion would take longer than building them ten times.
const bool promisedConversion = promise({ "Converting ten criteria of files against building their rows ten times",
    "convertTenCriteria", "buildFileRows/10", 1 });

} // namespace
} // namespace kestrune
