#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Reports to the console as usual and keeps one figure of each run, filed by what follows the
// benchmark's name ("/shape:0/size:1", "/1000") and then by the name, so that Finalize can print
// a table of ratios between benchmarks run on the same input.
class RunTableReporter : public benchmark::ConsoleReporter {
public:
    // The figure kept of a run (bytes per second, nanoseconds); nothing leaves the run out.
    using Figure = std::function<std::optional<double>(const Run&)>;

    explicit RunTableReporter(Figure figure) : figure_(std::move(figure)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            if (const std::optional<double> value = figure_(run)) table_[name.substr(slash)][name.substr(0, slash)] = *value;
        }
    }

protected:
    // table()[what follows the name][name]
    const std::map<std::string, std::map<std::string, double>>& table() const { return table_; }

private:
    Figure figure_;
    std::map<std::string, std::map<std::string, double>> table_;
};
