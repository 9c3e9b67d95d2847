// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the data file at the format's limit (32,767 statements of 20 links), against the floor
// of one read of the same bytes into memory. Run: bench_data; the ratio is printed at the end.

#include "core/data/ByteIo.h"
#include "core/data/DataFile.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string& SyntheticFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "tessaline_bench_data.DAT";
        constexpr int activities = 32767;
        constexpr int jobs = 32767;
        tessaline::ByteWriter w;
        // Statements of a typical length, jobs after the table.
        const std::string text = "Repair bicycles and small engines at home";
        const std::int64_t tableEnd =
            12 + std::int64_t{activities} * (2 + static_cast<std::int64_t>(text.size()) + 2 + 80);
        const std::string job = "Small Engine Mechanic|small-engine-mechanic|5";
        auto jobPos = [&](int j) {
            return static_cast<std::int32_t>(
                tableEnd + 1 + std::int64_t{j} * (2 + static_cast<std::int64_t>(job.size())));
        };
        w.WriteI32(jobPos(jobs));
        w.WriteI16(0);
        w.WriteI16(0);
        w.WriteI16(static_cast<std::int16_t>(jobs));
        w.WriteI16(static_cast<std::int16_t>(activities));
        for (int a = 0; a < activities; ++a) {
            (void)w.WriteString(text);
            w.WriteI16(20);
            for (int l = 0; l < 20; ++l) {
                w.WriteI32(jobPos((a + l * 1637) % jobs));
            }
        }
        for (int j = 0; j < jobs; ++j) {
            (void)w.WriteString(job);
        }
        std::ofstream(p, std::ios::binary)
            .write(w.bytes().data(), static_cast<std::streamsize>(w.size()));
        return p.string();
    }();
    return path;
}

void BM_RawRead(benchmark::State& state) {
    const auto& path = SyntheticFile();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        tessaline::File f;
        if (f.Open(path, tessaline::File::Mode::Read) != tessaline::Err::None) {
            state.SkipWithError("cannot open the synthetic file");
            return;
        }
        std::string all;
        (void)f.ReadAll(all);
        bytes = static_cast<std::int64_t>(all.size());
        benchmark::DoNotOptimize(all.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_LoadDataFile(benchmark::State& state) {
    const auto& path = SyntheticFile();
    for (auto _ : state) {
        tessaline::DataFileContents d;
        if (tessaline::ReadDataFile(path, d) != tessaline::Err::None) {
            state.SkipWithError("the synthetic file did not load");
            return;
        }
        benchmark::DoNotOptimize(d.Activities.data());
    }
}

// What the in-memory records alone cost: 32,767 statements with their text and the two
// 20-element link arrays, built and freed, with no file behind them.
void BM_RecordFloor(benchmark::State& state) {
    const std::string text = "Repair bicycles and small engines at home";
    for (auto _ : state) {
        tessaline::DataFileContents d;
        d.TextArena = std::make_shared<std::pmr::monotonic_buffer_resource>(2 << 20);
        d.Activities.reserve(32767);
        for (int k = 0; k < 32767; ++k) {
            auto& a = d.Activities.emplace_back(d.TextArena.get());
            a.Text.assign(text);
            a.LinkCount = 20;
        }
        benchmark::DoNotOptimize(d.Activities.data());
    }
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);

// Prints the load's cost as a multiple of the raw read after the usual table.

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"BM_LoadDataFile", "BM_RawRead", "goal: at most 2.0"},
                                   {"BM_RecordFloor", "BM_RawRead", "the records alone, no file"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(SyntheticFile());
    return 0;
}
