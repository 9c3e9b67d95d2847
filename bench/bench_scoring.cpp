// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring a fully answered survey: the job tallies, the summary content and the result tallies
// of five ticked lines. At the format's limit (32,767 statements of 20 links, every job reached
// by 20 statements) against the floor of one pass summing the answers over the same links; and
// on 8,192 statements against the same steps done with plain searches from the table's start.
// BM_FirstEvaluate counts what the first Summary pays, the scoring index included.
// Run: bench_scoring [--benchmark_repetitions=N]; the ratios are printed at the end.

#include "core/data/ByteIo.h"
#include "core/data/DataFile.h"
#include "core/scoring/Scoring.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "evaluation/LinearScoring.h"
#include "RatioReporter.h"
#include "SyntheticData.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tessaline;

// Capacity errors cannot happen on these surveys; should one appear, it is not retried.
class NoPerson final : public Messages {
public:
    MessageResult AskMessage(std::string_view, MessageStyle, std::string_view) override {
        return MessageResult::Cancel;
    }
};

// Answers run Like, Like, Unsure, Dislike, Like, ...; with `gaps`, every eighth statement is left
// unanswered, as in a survey not finished yet.
Survey& Made(int count, bool gaps = false) {
    static std::map<std::pair<int, bool>, std::unique_ptr<Survey>> made;
    auto& slot = made[{count, gaps}];
    if (slot) {
        return *slot;
    }
    const std::string bytes = bench::ChecklistImage(count);
    slot = std::make_unique<Survey>();
    MemorySource source(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    DataFileContents data;
    if (ParseDataFile(source, static_cast<std::int64_t>(bytes.size()), data) != Err::None) {
        std::fprintf(stderr, "the synthetic data did not parse\n");
        std::abort();
    }
    slot->Load(std::move(data));
    constexpr Answer Pattern[] = {Answer::Like, Answer::Like, Answer::Unsure, Answer::Dislike};
    for (int a = 0; a < count; ++a) {
        slot->StoreAnswer(a + 1, gaps && a % 8 == 7 ? Answer::None : Pattern[(a * 7 / 3) % 4]);
    }
    (void)slot->Index(); // made before the first Summary, as the program's first use makes it
    return *slot;
}

// Five lines spread over the summary.
void TickFive(std::vector<SummarySelectionRow>& selection, int marked) {
    for (int k = 0; k < 5 && marked > 0; ++k) {
        selection[static_cast<std::size_t>(k * (marked - 1) / 4)].Checked = -1;
    }
}
void TickFive(Results& results) {
    const int marked = results.OfferedCount();
    for (int k = 0; k < 5 && marked > 0; ++k) {
        results.SetChecked(k * (marked - 1) / 4, true);
    }
}

// A later Summary and its Results: the survey's own evaluation, asked again.
bool EvaluateOnce(Survey& s, ErrorReporter& reporter) {
    Results& e = s.EditEvaluation();
    const bool done = e.TallyJobs(reporter, s.Data(), s.Index()) &&
                      e.OfferSummary(reporter, s.Data(), s.Index()) == SummaryOutcome::Offered;
    TickFive(e);
    if (!done || !e.ComputeFavourites(reporter, static_cast<std::size_t>(s.ActivityCount()))) {
        return false;
    }
    benchmark::DoNotOptimize(e.ResultTallies().data());
    return true;
}

void Evaluate(benchmark::State& state, int count, bool gaps) {
    Survey& s = Made(count, gaps);
    Results& e = s.EditEvaluation();
    NoPerson person;
    ExitProgramEnd end;
    ErrorReporter reporter(person, end);
    for (auto _ : state) {
        if (!EvaluateOnce(s, reporter)) {
            state.SkipWithError("the survey did not score");
            return;
        }
    }
    state.counters["jobs"] = static_cast<double>(e.JobTallies().size());
    state.counters["lines"] = e.OfferedCount();
    state.counters["results"] = static_cast<double>(e.ResultTallies().size());
}

// What the first Summary and Results cost in the program: the scoring index made from the loaded
// statements, then the steps into an evaluation that has never run, so no working room is reused.
bool FirstEvaluateOnce(const Survey& s, ErrorReporter& reporter) {
    const ScoringIndex index = IndexStatements(s.Data());
    Results e;
    const bool done = e.TallyJobs(reporter, s.Data(), index) &&
                      e.OfferSummary(reporter, s.Data(), index) == SummaryOutcome::Offered;
    TickFive(e);
    if (!done || !e.ComputeFavourites(reporter, static_cast<std::size_t>(s.ActivityCount()))) {
        return false;
    }
    benchmark::DoNotOptimize(e.ResultTallies().data());
    return true;
}

void FirstEvaluate(benchmark::State& state, int count) {
    const Survey& s = Made(count);
    NoPerson person;
    ExitProgramEnd end;
    ErrorReporter reporter(person, end);
    for (auto _ : state) {
        if (!FirstEvaluateOnce(s, reporter)) {
            state.SkipWithError("the survey did not score");
            return;
        }
    }
}

// The two big steps on their own, to see which one the time goes to.
void Tallies(benchmark::State& state, int count) {
    Survey& s = Made(count);
    Results& e = s.EditEvaluation();
    NoPerson person;
    ExitProgramEnd end;
    ErrorReporter reporter(person, end);
    for (auto _ : state) {
        if (!e.TallyJobs(reporter, s.Data(), s.Index())) {
            state.SkipWithError("the survey did not score");
            return;
        }
        benchmark::DoNotOptimize(e.JobTallies().data());
    }
}

void Summary(benchmark::State& state, int count) {
    Survey& s = Made(count);
    Results& e = s.EditEvaluation();
    NoPerson person;
    ExitProgramEnd end;
    ErrorReporter reporter(person, end);
    if (!e.TallyJobs(reporter, s.Data(), s.Index())) {
        state.SkipWithError("the survey did not score");
        return;
    }
    for (auto _ : state) {
        if (e.OfferSummary(reporter, s.Data(), s.Index()) != SummaryOutcome::Offered) {
            state.SkipWithError("nothing was offered");
            return;
        }
        benchmark::DoNotOptimize(e.SummaryActivities().data());
    }
}

// The text index the first Summary makes, alone.
void Index(benchmark::State& state, int count) {
    const Survey& s = Made(count);
    for (auto _ : state) {
        const ScoringIndex index = IndexStatements(s.Data());
        benchmark::DoNotOptimize(index.TextNumber.data());
    }
}

void EvaluateLinear(benchmark::State& state, int count) {
    const Survey& s = Made(count);
    std::vector<ActivityRecord> records;
    for (std::size_t k = 0; k < s.Data().Count(); ++k) {
        records.push_back(StatementRecord(s.Data(), k));
    }
    for (auto _ : state) {
        const auto tallies = linear::BuildJobTallies(records);
        auto summary = linear::BuildSummary(records, tallies);
        TickFive(summary.selection, summary.markedCount);
        const auto results = linear::ComputeResults(summary.activities, summary.selection);
        benchmark::DoNotOptimize(results.data());
    }
}

// The least any scoring must do: every answer added to its job once, the pool read as the
// scoring reads it, straight from its sixteen-bit numbers.
void SumLinks(const DataFileContents& data, std::vector<float>& scores) {
    const std::uint16_t* const pool = data.LinkJob.data();
    const StatementEntry* const statements = data.Statements.data();
    const float* const answers = data.Answers.data();
    float* const sums = scores.data();
    const std::size_t statementCount = data.Count();
    std::fill(scores.begin(), scores.end(), 0.0F);
    for (std::size_t i = 0; i < statementCount; ++i) {
        const float answer = answers[i];
        const std::uint32_t at = statements[i].FirstLink;
        const std::uint32_t links = statements[i].LinkCount;
        for (std::uint32_t j = at; j < at + links; ++j) {
            sums[pool[j]] += answer;
        }
    }
    benchmark::DoNotOptimize(scores.data());
}

void LinkPass(benchmark::State& state, int count) {
    const DataFileContents& data = Made(count).Data();
    std::vector<float> scores(data.JobRefOf.size());
    if (!data.LinkJobHigh.empty()) {
        state.SkipWithError("the floor reads sixteen-bit job numbers only");
        return;
    }
    for (auto _ : state) {
        SumLinks(data, scores);
    }
}

// A Summary and the floor in turn, so that both meet the machine as it is at that moment; which
// goes first alternates. The iteration time is the Summary's; the counter "ratio" is the median
// over the pairs of the Summary's time over the floor's.
template <typename Step>
void InTurnWithTheFloor(benchmark::State& state, const DataFileContents& data, Step&& step) {
    using Clock = std::chrono::steady_clock;
    std::vector<float> scores(data.JobRefOf.size());
    std::vector<double> ratios;
    bool floorFirst = true;
    for (auto _ : state) {
        const auto timed = [](auto&& work) {
            const auto start = Clock::now();
            const bool done = work();
            return done ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
        };
        const auto floor = [&] {
            SumLinks(data, scores);
            return true;
        };
        double floorTime = 0;
        double stepTime = 0;
        if (floorFirst) {
            floorTime = timed(floor);
            stepTime = timed(step);
        } else {
            stepTime = timed(step);
            floorTime = timed(floor);
        }
        floorFirst = !floorFirst;
        if (stepTime < 0 || floorTime <= 0) {
            state.SkipWithError("the survey did not score");
            return;
        }
        ratios.push_back(stepTime / floorTime);
        state.SetIterationTime(stepTime);
    }
    state.counters["ratio"] = bench::Median(ratios);
}

void FirstEvaluateInTurn(benchmark::State& state, int count) {
    const Survey& s = Made(count);
    NoPerson person;
    ExitProgramEnd end;
    ErrorReporter reporter(person, end);
    InTurnWithTheFloor(state, s.Data(), [&] { return FirstEvaluateOnce(s, reporter); });
}

void EvaluateInTurn(benchmark::State& state, int count) {
    Survey& s = Made(count);
    NoPerson person;
    ExitProgramEnd end;
    ErrorReporter reporter(person, end);
    InTurnWithTheFloor(state, s.Data(), [&] { return EvaluateOnce(s, reporter); });
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_LinkPass/32767", LinkPass, 32767)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstEvaluate/32767", FirstEvaluate, 32767)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Evaluate/32767", Evaluate, 32767, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EvaluateUnfinished/32767", Evaluate, 32767, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstEvaluateInTurn/32767", FirstEvaluateInTurn, 32767)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(101);
    benchmark::RegisterBenchmark("BM_EvaluateInTurn/32767", EvaluateInTurn, 32767)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(201);
    benchmark::RegisterBenchmark("BM_Index/32767", Index, 32767)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Tallies/32767", Tallies, 32767)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Summary/32767", Summary, 32767)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Evaluate/8192", Evaluate, 8192, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_EvaluateLinear/8192", EvaluateLinear, 8192)
        ->Unit(benchmark::kMillisecond);
    bench::RatioReporter reporter(
        {{"BM_FirstEvaluate/32767", "BM_LinkPass/32767",
          "the first Summary, index included, run apart"},
         {"BM_Evaluate/32767", "BM_LinkPass/32767", "later Summaries, run apart"},
         {"BM_EvaluateUnfinished/32767", "BM_LinkPass/32767",
          "later Summaries with every eighth statement unanswered"},
         {"BM_EvaluateLinear/8192", "BM_Evaluate/8192",
          "goal: at least 100 (the plain searches)"}});
    reporter.ReportCounter("BM_FirstEvaluateInTurn/32767", "ratio",
                           "the first Summary, index included, in turn with BM_LinkPass; "
                           "goal: at most 4.0");
    reporter.ReportCounter("BM_EvaluateInTurn/32767", "ratio",
                           "later Summaries, in turn with BM_LinkPass; goal: at most 3.0");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
