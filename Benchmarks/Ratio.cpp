/*
 * Collects the promises that benchmark files register during static initialization, runs the
 * benchmarks, and judges each promise by what was measured. The benchmark library hands finished
 * runs to RatioReporter::ReportRuns, which keeps the lowest time and counters under a short name;
 * Finalize, called after the last run, looks those names up for each promise. A promise whose
 * names were not recorded is shown as "not run".
 */
#include "Benchmarks/Ratio.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

namespace kestrune {
namespace {

std::vector<Ratio>& promisedRatios()
{
    // Local to the function, so the list exists as soon as the first static initializer calls
    // promise(), whatever order the files are initialized in.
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
            // Means and other aggregates of repetitions are left out, and so are failed runs: a
            // benchmark that only failed has no time.
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string& arguments = run.run_name.args;
            // Built from the function and its arguments alone, without the library's suffixes such
            // as "/real_time", so that promises can say "threeActions/1".
            const std::string name = run.run_name.function_name + (arguments.empty() ? "" : "/" + arguments);
            // Of several repetitions the fastest counts, since noise only ever adds time.
            // A benchmark that measures the processor time of the process is held to that.
            const double total
                = run.run_name.time_type == "process_time" ? run.cpu_accumulated_time : run.real_accumulated_time;
            const double seconds = total / static_cast<double>(run.iterations);
            // The first run of a name puts its own time in; later ones find the stored value and
            // can only lower it.
            double& best = m_seconds.try_emplace(name, seconds).first->second;
            best = std::min(best, seconds);
            for (const auto& [counter, value] : run.counters) {
                double& fewest = m_counts.try_emplace(name + "#" + counter, value.value).first->second;
                fewest = std::min(fewest, value.value);
            }
        }
    }

    void Finalize() override
    {
        std::cout << "\n    measured       bound\n";
        for (const Ratio& ratio : promisedRatios()) {
            const Row row = rowFor(ratio);
            std::cout << std::setw(12) << row.value << std::setw(12) << row.bound << "  " << std::left << std::setw(9)
                      << row.verdict << std::right << ratio.title << '\n';
            if (m_file.is_open()) {
                const std::string benchmarks = ratio.measured + (ratio.baseline.empty() ? "" : " / " + ratio.baseline);
                m_file << benchmarks << '\t' << ratio.title << '\t' << row.value << '\t' << row.bound << '\t'
                       << row.verdict << '\n';
            }
        }
    }

    bool openRatiosFile(const std::string& path)
    {
        // Appends, so the rows of earlier runs stay in the file.
        m_file.open(path, std::ios::app);
        return m_file.is_open();
    }

private:
    struct Row {
        std::string value;
        std::string bound;
        std::string verdict;
    };

    Row rowFor(const Ratio& ratio) const
    {
        if (!ratio.counter.empty())
            return countRowFor(ratio);
        const bool isTime = ratio.baseline.empty();
        const std::string unit = isTime ? " ms" : "";
        Row row { "-", formatted(ratio.bound) + unit, "not run" };
        if (!m_seconds.contains(ratio.measured) || (!isTime && !m_seconds.contains(ratio.baseline)))
            return row;
        const double measured = m_seconds.at(ratio.measured);
        // The verdict uses the unrounded value: 22 ms against 2 ms is 11.00, within a bound of 12,
        // while 12.004 is printed as 12.00 and still missed.
        const double value = isTime ? measured * 1000 : measured / m_seconds.at(ratio.baseline);
        row.value = formatted(value) + unit;
        row.verdict = value <= ratio.bound ? "within" : "MISSED";
        return row;
    }

    /// The measured count, beside the baseline's count and the excess allowed over it.
    Row countRowFor(const Ratio& ratio) const
    {
        const std::string measured = ratio.measured + "#" + ratio.counter;
        const std::string baseline = ratio.baseline + "#" + ratio.counter;
        if (!m_counts.contains(measured) || !m_counts.contains(baseline))
            return { "-", "+" + formatted(ratio.bound), "not run" };
        const double value = m_counts.at(measured);
        // Here the bound is added, not a factor: a baseline of 100 with a bound of 5 allows 105.
        const double allowed = m_counts.at(baseline) + ratio.bound;
        return { formatted(value), formatted(allowed), value <= allowed ? "within" : "MISSED" };
    }

    static std::string formatted(double number)
    {
        std::ostringstream text;
        text << std::fixed << std::setprecision(2) << number;
        return text.str();
    }

    std::ofstream m_file;

private:
    std::map<std::string, double> m_seconds;
    /// By benchmark and counter, "name#counter".
    std::map<std::string, double> m_counts;
};

} // namespace

// The constant true lets a namespace-scope constant be initialized with the call, and lets calls
// be chained with &&.
bool promise(Ratio ratio)
{
    promisedRatios().push_back(std::move(ratio));
    return true;
}

int runBenchmarks(int argc, char* argv[])
{
    constexpr std::string_view ratiosOption = "--ratios_file=";
    std::string ratiosPath;
    // Takes this option out of the arguments, since the library would report it as unrecognized.
    // The search starts after the program's name, which has to stay first.
    const auto end = std::remove_if(argv + 1, argv + argc, [&](const char* argument) {
        if (!std::string_view(argument).starts_with(ratiosOption))
            return false;
        ratiosPath = std::string_view(argument).substr(ratiosOption.size());
        return true;
    });
    argc = static_cast<int>(end - argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    RatioReporter reporter;
    // Opened before anything runs, so a path that cannot be written ends the program at once.
    if (!ratiosPath.empty() && !reporter.openRatiosFile(ratiosPath)) {
        std::cerr << "Cannot write " << ratiosPath << '\n';
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A missed promise does not change the exit code; it shows only in the table and the ratios
    // file.
    return 0;
}

} // namespace kestrune
