#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace kestrune {

/// A promise about speed: one benchmark's time divided by another's, both measured in the same run, stays within a
/// bound. Without a baseline the bound is on the measured time itself, in milliseconds. Each promise is printed at the
/// end, with what was measured if its benchmarks ran.
struct Ratio {
    /// What is compared with what.
    std::string title;
    /// Names as they are reported, with their arguments: "openWorkflow/2000".
    std::string measured;
    std::string baseline;
    double bound = 0;
    /// When set, the promise is on that counter of the two benchmarks (`state.counters`) instead of their times: the
    /// measured count may exceed the baseline's by the bound at most.
    std::string counter;
};

/// `static const bool promised = promise({ "Opening 2,000 actions against 200", "open/2000", "open/200", 12 });`
bool promise(Ratio ratio);

/// Runs the benchmarks that the command line asks for, and answers the exit code. `--ratios_file=PATH` also writes the
/// promises there, a line each with tab-separated columns: the benchmarks, the title, the value, the bound and
/// "within", "MISSED" or "not run".
int runBenchmarks(int argc, char* argv[]);

} // namespace kestrune
