// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the data file at the format's limit (32,767 statements of 20 links), against the floor
// of one read of the same bytes into memory, in the benchmark's loop and once in a fresh process.
// Run: bench_data [--benchmark_repetitions=N]; the ratios are printed at the end.

#include "core/data/ByteIo.h"
#include "core/data/DataFile.h"
#include "RatioReporter.h"
#include "SyntheticData.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A file of this process alone, so runs side by side do not share it.
std::string WriteTemporary(const std::string& name, const std::string& image) {
    const auto p =
        std::filesystem::temp_directory_path() / (name + "." + std::to_string(getpid()) + ".DAT");
    std::ofstream(p, std::ios::binary)
        .write(image.data(), static_cast<std::streamsize>(image.size()));
    return p.string();
}

const std::string& SyntheticFile() {
    static const std::string path =
        WriteTemporary("tessaline_bench_data", bench::ChecklistImage(32767));
    return path;
}

// The same statements with references that crowd one end of their span: two far apart first,
// then every other one packed into a few pages. Loading it must cost about what the usual file
// does; it once took seconds.
const std::string& CrowdedFile() {
    static const std::string path = [] {
        tessaline::ByteWriter w;
        constexpr int count = 32767;
        w.WriteI32(0);
        w.WriteI16(0);
        w.WriteI16(0);
        w.WriteI16(count);
        w.WriteI16(count);
        for (int k = 0; k < count; ++k) {
            (void)w.WriteString("Repair bicycles and small engines at home");
            w.WriteI16(20);
            for (int j = 0; j < 20; ++j) {
                const int q = k * 20 + j;
                w.WriteI32(q == 0 ? 1 : q == 1 ? 2000000 : 1000 + q % 65536);
            }
        }
        w.bytes().resize(std::max<std::size_t>(w.size(), 2000000), '\0');
        return WriteTemporary("tessaline_bench_crowded", w.bytes());
    }();
    return path;
}

void LoadEachTime(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        tessaline::DataFileContents d;
        if (tessaline::ReadDataFile(path, d) != tessaline::Err::None) {
            state.SkipWithError("the synthetic file did not load");
            return;
        }
        benchmark::DoNotOptimize(d.Statements.data());
    }
}

void BM_LoadCrowded(benchmark::State& state) {
    LoadEachTime(state, CrowdedFile());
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
    LoadEachTime(state, SyntheticFile());
}

// The same two done once in a process of their own, as the program loads at start-up: fresh
// memory, nothing warm but the page cache. The child times its one step and reports it.
bool RunOnceStep(const std::string& step, const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    bool done = false;
    if (step == "read") {
        tessaline::File f;
        std::string all;
        done = f.Open(path, tessaline::File::Mode::Read) == tessaline::Err::None &&
               f.ReadAll(all) == tessaline::Err::None;
        benchmark::DoNotOptimize(all.data());
    } else {
        tessaline::DataFileContents d;
        done = tessaline::ReadDataFile(path, d) == tessaline::Err::None;
        benchmark::DoNotOptimize(d.Statements.data());
    }
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::printf("%lld\n", static_cast<long long>(ns));
    return done;
}

// One child doing one step; its own time for the step, or a negative time when it failed.
double SpawnOnce(const char* step, const std::string& path) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string self = "/proc/self/exe";
    std::string once = "--once";
    std::string what = step;
    std::string file = path;
    char* argv[] = {self.data(), once.data(), what.data(), file.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[64];
    for (ssize_t got = 0; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || out.empty()) {
        return -1;
    }
    return std::stod(out) / 1e9;
}

// The fresh raw read and the fresh load in turn, so that both meet the machine as it is at that
// moment; which goes first alternates. The iteration time is the load's; the counter "ratio" is
// the median over the pairs of the load's time over the read's.
void BM_FreshLoadInterleaved(benchmark::State& state) {
    const auto& path = SyntheticFile();
    std::vector<double> ratios;
    double reads = 0;
    bool readFirst = true;
    for (auto _ : state) {
        double read = 0;
        double load = 0;
        if (readFirst) {
            read = SpawnOnce("read", path);
            load = SpawnOnce("load", path);
        } else {
            load = SpawnOnce("load", path);
            read = SpawnOnce("read", path);
        }
        readFirst = !readFirst;
        if (read <= 0 || load <= 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        ratios.push_back(load / read);
        reads += read;
        state.SetIterationTime(load);
    }
    state.counters["read_ms"] = reads * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = bench::Median(ratios);
}

BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDataFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreshLoadInterleaved)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(31);
BENCHMARK(BM_LoadCrowded)->Unit(benchmark::kMillisecond);

// Prints the load's cost as a multiple of the raw read after the usual table.

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--once") {
        return RunOnceStep(argv[2], argv[3]) ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"BM_LoadDataFile", "BM_RawRead", "goal: at most 2.0"},
                                   {"BM_LoadCrowded", "BM_LoadDataFile",
                                    "references crowding their span, against the usual load"}});
    reporter.ReportCounter("BM_FreshLoadInterleaved", "ratio",
                           "the load once in a fresh process over a fresh raw read, in turn; "
                           "goal: at most 1.3");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove(SyntheticFile());
    std::filesystem::remove(CrowdedFile());
    return 0;
}
