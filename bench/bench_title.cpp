// Searching the job-information title, against the floor of the bare full-text query on the same
// database. Run: bench_title [TITLE]; the ratio is printed at the end.

#include "RatioReporter.h"
#include "viewer/TitleEngine.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>
#include <string>

namespace {

std::string& TitlePath() {
    static std::string path = TESSALINE_JOB_TITLE;
    return path;
}

constexpr const char* Words = "work outdoors";

void BM_Search(benchmark::State& state) {
    tessaline::TitleEngine title;
    if (title.Open(TitlePath()) != tessaline::Err::None) {
        state.SkipWithError("cannot open the job title");
        return;
    }
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto found = title.Search(Words);
        hits = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
}

// The same ranked match on the index alone: no topic rows, no excerpts.
void BM_FtsFloor(benchmark::State& state) {
    sqlite3* db = nullptr;
    const std::string uri = "file:" + TitlePath() + "?mode=ro&immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        state.SkipWithError("cannot open the job title");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT rowid FROM search WHERE search MATCH ?1 ORDER BY bm25(search, 10.0, 1.0)", -1,
        &stmt, nullptr);
    const std::string query = tessaline::SearchQuery(Words);
    std::size_t hits = 0;
    for (auto _ : state) {
        sqlite3_bind_text(stmt, 1, query.c_str(), -1, SQLITE_STATIC);
        hits = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++hits;
        }
        sqlite3_reset(stmt);
    }
    state.counters["hits"] = static_cast<double>(hits);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

BENCHMARK(BM_FtsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        TitlePath() = argv[1];
    }
    bench::RatioReporter reporter({{"BM_Search", "BM_FtsFloor", "goal: at most 2.0"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
