// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The usual console table, then each measured benchmark as a multiple of its floor from the
// same run. With --benchmark_repetitions, each side is the median of its repetitions, so one
// disturbed repetition does not decide the figure.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Ratio {
    std::string measured; // benchmark name, without arguments
    std::string floor;
    std::string note; // e.g. "goal: at most 2.0"
};

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    // A ratio a benchmark measures itself, as a counter, printed with the others.
    void ReportCounter(std::string benchmark, std::string counter, std::string note) {
        counters_.push_back({std::move(benchmark), std::move(counter), std::move(note)});
    }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                times_[r.run_name.function_name].push_back(r.GetAdjustedRealTime());
                for (const auto& [name, counter] : r.counters) {
                    counterValues_[r.run_name.function_name + "/" + name].push_back(counter.value);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& ratio : ratios_) {
            const auto m = times_.find(ratio.measured);
            const auto f = times_.find(ratio.floor);
            if (m == times_.end() || f == times_.end()) {
                continue;
            }
            const double floor = Median(f->second);
            if (floor <= 0) {
                continue;
            }
            const std::size_t n = std::min(m->second.size(), f->second.size());
            std::printf("%s / %s = %.2f (%s%s)\n", ratio.measured.c_str(), ratio.floor.c_str(),
                        Median(m->second) / floor, ratio.note.c_str(),
                        n > 1 ? ("; medians of " + std::to_string(n) + " repetitions").c_str()
                              : "");
        }
        for (const auto& c : counters_) {
            const auto v = counterValues_.find(c.measured + "/" + c.floor);
            if (v == counterValues_.end()) {
                continue;
            }
            const std::size_t n = v->second.size();
            std::printf("%s %s = %.2f (%s%s)\n", c.measured.c_str(), c.floor.c_str(),
                        Median(v->second), c.note.c_str(),
                        n > 1 ? ("; median of " + std::to_string(n) + " repetitions").c_str() : "");
        }
    }

private:
    std::vector<Ratio> ratios_;
    std::vector<Ratio> counters_; // benchmark, counter, note
    std::map<std::string, std::vector<double>> times_;
    std::map<std::string, std::vector<double>> counterValues_;
};

} // namespace bench
