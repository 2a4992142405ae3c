#include "Benchmarks/Ratio.h"

#include <iomanip>
#include <iostream>
#include <map>

namespace kestrune {
namespace {

std::vector<Ratio>& promisedRatios()
{
    static std::vector<Ratio> ratios;
    return ratios;
}

/// Prints the usual table, and after it the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) { }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string& arguments = run.run_name.args;
            const std::string name = run.run_name.function_name + (arguments.empty() ? "" : "/" + arguments);
            // Of several repetitions the fastest counts, since noise only ever adds time.
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            double& best = m_seconds.try_emplace(name, seconds).first->second;
            best = std::min(best, seconds);
        }
    }

    void Finalize() override
    {
        std::cout << "\n   ratio    bound\n" << std::fixed << std::setprecision(2);
        for (const Ratio& ratio : promisedRatios()) {
            if (!m_seconds.contains(ratio.measured) || !m_seconds.contains(ratio.baseline))
                continue;
            const double value = m_seconds[ratio.measured] / m_seconds[ratio.baseline];
            std::cout << std::setw(8) << value << std::setw(9) << ratio.bound
                      << (value <= ratio.bound ? "  ok      " : "  MISSED  ") << ratio.title << '\n';
        }
    }

private:
    std::map<std::string, double> m_seconds;
};

} // namespace

bool promise(Ratio ratio)
{
    promisedRatios().push_back(std::move(ratio));
    return true;
}

int runBenchmarks(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}

} // namespace kestrune
