#include "Benchmarks/Ratio.h"
#include "Engine/PredicateEditorSupport/_KTMelvaryItemsRowTemplateFactory.h"
#include "Engine/PredicateEditorSupport/_KTPredicateUtilities.h"

namespace kestrune {
namespace {

constexpr char Track[] = "com.vantrel.melvary.track-object";

/// A criterion of as many rows, of every kind that converts: dates, durations, ratings, texts and sample rates.
Predicate criterionOfRows(qsizetype count)
{
    using Stored = _KTPredicateUtilities;
    using enum PredicateOperator;
    QList<Predicate> rows;
    for (qsizetype index = 0; rows.size() < count; ++index) {
        rows += {
            Stored::predicateWithKeyPathIsWithinCount("dateAdded", index % 9 + 1, CalendarUnit::Week, true),
            // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a comparison of numbers always makes a criterion
            *Stored::predicateForTimeIntervalWithKeyPath("duration", Greater, 60 + index),
            Predicate::compare("rating", GreaterOrEqual, index % 6),
            Predicate::compare("anyContent", Contains, QString("word %1").arg(index), IgnoringCaseAndDiacritics),
            Predicate::compare("sampleRate", Equal, 44.1),
        };
    }
    return Predicate::anyOf(rows.sliced(0, count));
}

/// A factory of its own for each conversion, so that each builds the rows it matches against.
void convertCriterion(benchmark::State& state)
{
    const Predicate criterion = criterionOfRows(state.range());
    for ([[maybe_unused]] const auto pass : state) {
        const _KTMelvaryItemsRowTemplateFactory factory;
        benchmark::DoNotOptimize(factory.convertToEvaluationPredicateFromUIPredicate(criterion, Track));
    }
}
BENCHMARK(convertCriterion)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void buildTrackRows(benchmark::State& state)
{
    for ([[maybe_unused]] const auto pass : state)
        benchmark::DoNotOptimize(_KTMelvaryItemsRowTemplateFactory::sharedInstance().rowTemplatesForItemType(Track));
}
BENCHMARK(buildTrackRows)->Unit(benchmark::kMicrosecond);

// Were the rows built again for each row of a criterion, a hundred would take over a hundred times as long as
// building them once.
const bool promised = promise({ "Converting a criterion of 100 rows against building the rows once",
                          "convertCriterion/100", "buildTrackRows", 50 })
    && promise({ "Converting a criterion of 100 rows against 10", "convertCriterion/100", "convertCriterion/10", 12 });

} // namespace
} // namespace kestrune
