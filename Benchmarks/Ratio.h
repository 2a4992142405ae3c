#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace kestrune {

/// A promise about speed: one benchmark's time divided by another's, both measured in the same run, stays within a
/// bound. Each ratio whose two benchmarks ran is printed at the end.
struct Ratio {
    std::string title;
    /// Names as they are reported, with their arguments: "openWorkflow/2000".
    std::string measured;
    std::string baseline;
    double bound = 0;
};

/// `static const bool promised = promise({ "Opening 2,000 actions against 200", "open/2000", "open/200", 12 });`
bool promise(Ratio ratio);

/// Runs the benchmarks that the command line asks for, and answers the exit code.
int runBenchmarks(int argc, char* argv[]);

} // namespace kestrune
