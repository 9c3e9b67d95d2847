// SPDX-License-Identifier: GPL-3.0-or-later
// Searching the job-information title, against the floor of the bare full-text query on the same
// database; searching both shipped titles for hostile texts (a megabyte of one word, a megabyte
// of different words, a full box of common words), against the bare query of what the search
// keeps of them; and a jump of the viewer to a job page until the page is laid out, against
// setting the same HTML on a bare QTextBrowser of the same size. Run: bench_title [TITLE]; the
// ratios, and the slowest hostile search, are printed at the end.

#include "core/title/TitleEngine.h"
#include "core/title/ViewerCommand.h"
#include "gui/viewer/ViewerRuntime.h"
#include "gui/viewer/ViewerWidget.h"
#include "OffscreenQt.h"
#include "RatioReporter.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

std::string& TitlePath() {
    static std::string path = TESSALINE_JOB_TITLE;
    return path;
}

const std::array<std::string, 2>& ShippedTitles() {
    static const std::array<std::string, 2> titles = {TitlePath(), TESSALINE_HELP_TITLE};
    return titles;
}

// Texts a person could paste into a search box.
const std::vector<std::string>& HostileTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        std::string same;
        std::string different;
        while (same.size() < 1'000'000) {
            same += "work ";
        }
        for (int i = 0; different.size() < 1'000'000; ++i) {
            different += "w" + std::to_string(i) + " ";
        }
        t.push_back(same);
        t.push_back(different);
        t.emplace_back("the and of to in for with work job jobs workers may be or on as are most "
                       "some people training help use how what when your you can will their this "
                       "that a");
        return t;
    }();
    return texts;
}

// The slowest single hostile search seen, in milliseconds.
double& SlowestHostile() {
    static double ms = 0;
    return ms;
}

void BM_SearchHostile(benchmark::State& state) {
    std::array<tessaline::TitleEngine, 2> titles;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].Open(ShippedTitles()[i]) != tessaline::Err::None) {
            state.SkipWithError("cannot open a shipped title");
            return;
        }
    }
    for (auto _ : state) {
        for (const auto& title : titles) {
            for (const auto& text : HostileTexts()) {
                const auto start = std::chrono::steady_clock::now();
                const auto found = title.Search(text);
                benchmark::DoNotOptimize(found.data());
                const std::chrono::duration<double, std::milli> took =
                    std::chrono::steady_clock::now() - start;
                SlowestHostile() = std::max(SlowestHostile(), took.count());
            }
        }
    }
}

// The same six ranked matches of what the search keeps of each text, on the bare index.
void BM_FtsFloorHostile(benchmark::State& state) {
    std::vector<std::pair<sqlite3*, sqlite3_stmt*>> open;
    for (const auto& path : ShippedTitles()) {
        sqlite3* db = nullptr;
        const std::string uri = "file:" + path + "?mode=ro&immutable=1";
        sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rowid FROM search WHERE search MATCH ?1 "
                           "ORDER BY bm25(search, 10.0, 1.0) LIMIT 50",
                           -1, &stmt, nullptr);
        open.emplace_back(db, stmt);
    }
    std::vector<std::string> queries;
    for (const auto& text : HostileTexts()) {
        queries.push_back(tessaline::SearchQuery(text));
    }
    for (auto _ : state) {
        for (const auto& [db, stmt] : open) {
            for (const auto& query : queries) {
                sqlite3_bind_text(stmt, 1, query.c_str(), -1, SQLITE_STATIC);
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                }
                sqlite3_reset(stmt);
            }
        }
    }
    for (const auto& [db, stmt] : open) {
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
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

// Two job pages in turn, so every jump lays out a page that is not the one shown.
constexpr std::array<const char*, 2> Pages = {"animator", "electrician"};
constexpr int ViewerWidth = 1000;
constexpr int ViewerHeight = 600;

void BM_JumpAndRender(benchmark::State& state) {
    QTemporaryDir notes;
    tessaline::ViewerRuntime runtime(nullptr, notes.path());
    const std::int16_t viewer = runtime.VwrCommand(
        0, TitlePath(), tessaline::JumpIdCommand(tessaline::JobTitleFileName, Pages[0]), 1);
    if (viewer == 0) {
        state.SkipWithError("cannot jump in the job title");
        return;
    }
    tessaline::ViewerWidget* widget = runtime.Viewer(viewer);
    widget->resize(ViewerWidth, ViewerHeight);
    widget->show();
    QCoreApplication::processEvents();
    std::array<std::string, 2> jumps = {
        tessaline::JumpIdCommand(tessaline::JobTitleFileName, Pages[0]),
        tessaline::JumpIdCommand(tessaline::JobTitleFileName, Pages[1])};
    std::size_t turn = 0;
    for (auto _ : state) {
        turn ^= 1U;
        if (runtime.VwrCommand(viewer, TitlePath(), jumps[turn], 1) == 0) {
            state.SkipWithError("a jump failed");
            break;
        }
        const QSizeF laidOut = widget->Browser()->document()->documentLayout()->documentSize();
        benchmark::DoNotOptimize(laidOut);
    }
}

void BM_RenderFloor(benchmark::State& state) {
    tessaline::TitleEngine title;
    if (title.Open(TitlePath()) != tessaline::Err::None) {
        state.SkipWithError("cannot open the job title");
        return;
    }
    std::array<QString, 2> html;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const auto topic = title.TopicById(Pages[i]);
        if (!topic) {
            state.SkipWithError("a job page is missing");
            return;
        }
        html[i] = QString::fromStdString(topic->Html);
    }
    QTextBrowser browser;
    // The viewer's browser sits under its button bar; the same room for the text.
    browser.resize(ViewerWidth, ViewerHeight - 30);
    browser.show();
    QCoreApplication::processEvents();
    std::size_t turn = 0;
    for (auto _ : state) {
        turn ^= 1U;
        browser.setHtml(html[turn]);
        const QSizeF laidOut = browser.document()->documentLayout()->documentSize();
        benchmark::DoNotOptimize(laidOut);
    }
}

BENCHMARK(BM_FtsFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FtsFloorHostile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchHostile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpAndRender)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        TitlePath() = argv[1];
    }
    bench::UseOffscreenScreen(TESSALINE_SCREEN_CONFIG);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    bench::RatioReporter reporter({{"BM_Search", "BM_FtsFloor", "goal: at most 2.0"},
                                   {"BM_SearchHostile", "BM_FtsFloorHostile", "goal: at most 2.0"},
                                   {"BM_JumpAndRender", "BM_RenderFloor", "goal: at most 1.5"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (SlowestHostile() > 0) {
        std::printf("slowest hostile search: %.2f ms (goal: under 50 ms)\n", SlowestHostile());
    }
    return 0;
}
