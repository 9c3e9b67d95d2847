// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The usual console table, then each measured benchmark as a multiple of its floor from the
// same run.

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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
                times_[r.run_name.function_name] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& ratio : ratios_) {
            const auto m = times_.find(ratio.measured);
            const auto f = times_.find(ratio.floor);
            if (m != times_.end() && f != times_.end() && f->second > 0) {
                std::printf("%s / %s = %.2f (%s)\n", ratio.measured.c_str(), ratio.floor.c_str(),
                            m->second / f->second, ratio.note.c_str());
            }
        }
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
};

} // namespace bench
