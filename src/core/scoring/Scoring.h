// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic of the checklist: the answers summed per job, the activities offered for the
// five favourites, the jobs of the ticked favourites, and the rule by which a job is listed and
// shown in capitals. No Qt here; the windows call these and show the outcome.
//
// Lookups go through dense job and text numbers made once per data file, so each step is a few
// passes over arrays; every order stays the order in which entries are first met. An answer
// counts once for every link of its statement.

#include "core/data/DataModel.h"
#include "core/services/ErrorCodes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessaline {

inline constexpr int MaxContributors = 20;

// A job's score needs more than one Like to be shown in capitals, and more than one Unsure to be
// listed at all. The sums of answer values are exact in single precision.
inline constexpr float ListedAbove = 0.5F;
inline constexpr float CapitalsAbove = 1.0F;

struct JobTally {
    std::array<std::int16_t, MaxContributors> Contributors{}; // 1-based activity numbers
    std::int16_t ContributorCount = 0;
    std::int32_t JobRef = 0;
    float Score = 0.0F;
};

// One line of the summary table. Activity is 1-based into the summary activities; rows past
// the offered lines keep 0 in both.
struct SummarySelectionRow {
    std::int16_t Checked = 0; // -1 ticked, 0 not
    std::int16_t Activity = 0;
};

// Working arrays of the scoring steps, kept by the evaluation so that asking again reuses their
// room instead of allocating tables of the data file's size.
struct ScoringWork {
    static constexpr std::int32_t NoTally = std::numeric_limits<std::int32_t>::max();
    std::vector<float> Scores; // per job number: the answers summed
    // Per job number: where its tally stands, -1 before it is met; and the job of each tally.
    // Both empty when every job's tally is its own number, as in a finished survey.
    std::vector<std::int32_t> TallyOf;
    std::vector<std::int32_t> JobOfTally;
    std::vector<std::int32_t> Counts; // per job number: answered links, while summing
    // Per statement: the first tally it reaches, NoTally when it reaches none.
    std::vector<std::int32_t> FirstTally;
    std::size_t TallyCount = 0;
    std::vector<std::int32_t> TextFirst;  // per text: the statement that brings it in
    std::vector<std::int32_t> TextLinks;  // jobs collected per text
    std::vector<std::int32_t> Place;      // per tally: where its lines go next
    std::vector<std::int32_t> EntryFirst; // per summary line: the statement that brought it

    std::int32_t Tally(std::uint32_t job) const {
        return TallyOf.empty() ? static_cast<std::int32_t>(job) : TallyOf[job];
    }
    std::uint32_t Job(std::size_t tally) const {
        return JobOfTally.empty() ? static_cast<std::uint32_t>(tally)
                                  : static_cast<std::uint32_t>(JobOfTally[tally]);
    }
};

// Tells an evaluation whether the index it was made with still stands as it was. A copy, or the
// target of a move, is another index and gets a token of its own; a moved-from index is emptied,
// so it gets a new one too.
class IndexToken {
public:
    IndexToken() : alive_(std::make_shared<char>()) {}
    IndexToken(const IndexToken&) : IndexToken() {}
    IndexToken(IndexToken&& other) : IndexToken() { other.alive_ = std::make_shared<char>(); }
    IndexToken& operator=(const IndexToken&) {
        alive_ = std::make_shared<char>();
        return *this;
    }
    IndexToken& operator=(IndexToken&& other) {
        alive_ = std::make_shared<char>();
        other.alive_ = std::make_shared<char>();
        return *this;
    }
    ~IndexToken() = default;
    std::weak_ptr<const char> Watch() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

// Dense numbers for the statement texts of one loaded checklist, which the summary lines are
// told apart by; jobs are numbered by the loading already. Neither changes while the data is
// loaded; only the answers do. The contents must stay where they are while the index is used.
struct ScoringIndex {
    const DataFileContents* Data = nullptr;
    std::vector<std::int32_t> TextNumber; // per statement; equal texts share a number
    std::int32_t TextCount = 0;
    // When texts are shared, the statements of each text in increasing order: those of text t
    // stand from TextActivityStart[t] up to TextActivityStart[t + 1].
    std::vector<std::int32_t> TextActivityStart;
    std::vector<std::int32_t> TextActivities;
    bool SharedTexts() const { return static_cast<std::size_t>(TextCount) < TextNumber.size(); }
    // Learnt by the first sum with every link answered: no job has more links than a tally holds
    // contributors, so later sums need not count them.
    mutable bool JobLinksFit = false;

    IndexToken Token;
};

ScoringIndex IndexStatements(const DataFileContents& data);
// Made for these very contents, as they stand.
bool IndexCovers(const ScoringIndex& index, const DataFileContents& data);

// Sums the answered links per job into tallies, in the order the jobs are first met. A job with
// more than MaxContributors answered links is a subscript error through ReportError; Retry tries
// the same link again. False when the person gives up: the tallies then hold what was summed so
// far, each within its capacity.
bool BuildJobTallies(ErrorReporter& reporter, const DataFileContents& data,
                     std::vector<JobTally>& tallies);

// The compact evaluation, which never writes a wide record. SumAnswers sums the answers per job
// into `work` (what BuildJobTallies would build, without the tallies); false when a job collects
// more answers than a tally holds, which the wide path then reports. WriteTallies writes the
// tallies those sums stand for.
// With `learnt`, what one sum learns of the checklist is kept in its index for the next.
bool SumAnswers(const DataFileContents& data, ScoringWork& work,
                const ScoringIndex* learnt = nullptr);
void WriteTallies(const DataFileContents& data, const ScoringWork& work,
                  std::vector<JobTally>& tallies);
// The summary lines of summed answers in the order BuildSummaryContent gives them, each only
// named by the statement that brings it (work.EntryFirst), with the selection rows and the
// offered count. False, with nothing changed, when a line would collect more jobs than it holds
// or the index is not this checklist's.
bool OrderSummaryLines(const DataFileContents& data, const ScoringIndex& index, ScoringWork& work,
                       std::vector<SummarySelectionRow>& selection, int& markedCount);
// One ordered line whole: its text, its jobs and their scores, as BuildSummaryContent writes it.
void GatherSummaryLine(const DataFileContents& data, const ScoringIndex& index,
                       const ScoringWork& work, std::size_t line, ActivityRecord& entry);
// Lines are in tally order, so their statements lie anywhere in tables larger than the caches:
// gathering every line asks for the one this far ahead to be fetched.
inline constexpr std::size_t GatherAhead = 32;
void PrefetchSummaryLine(const DataFileContents& data, const ScoringWork& work, std::size_t line);

enum class SummaryOutcome {
    Offered,          // at least one activity has a job scoring above ListedAbove
    NothingQualifies, // the summary is not shown
    GaveUp,           // a capacity error was not retried; the entries built so far are kept
};

// The activities offered as favourites: one summary activity per distinct contributing text, in
// the order of the tallies that reach it, with the jobs in JobRef, their scores in LinkScore and
// Marked -1 for an offered line; one selection row per summary activity, the offered lines first.
// A summary activity collecting more than MaxLinks jobs is a subscript error through ReportError.
// On GaveUp the entries built so far are marked and counted as usual, so their lines can be shown.
SummaryOutcome BuildSummaryContent(ErrorReporter& reporter, const DataFileContents& data,
                                   const ScoringIndex& index, std::span<const JobTally> tallies,
                                   std::vector<ActivityRecord>& summaryActivities,
                                   std::vector<SummarySelectionRow>& selection, int& markedCount);

// The distinct jobs of the ticked lines with a score other than 0, in line order and then job
// order, each with its survey-wide score. More jobs than `capacity` (the number of statements)
// is a subscript error through ReportError. True once a job has been taken in, also when the
// person gives up later; the tallies then hold the jobs taken in.
bool ComputeResults(ErrorReporter& reporter, std::span<const ActivityRecord> summaryActivities,
                    std::span<const SummarySelectionRow> selection, std::size_t capacity,
                    std::vector<JobTally>& resultTallies);

// The same, with the summary lines reached through `lineAt` (0-based, fewer than lineCount), so
// only the ticked ones need to be gathered.
using SummaryLineAt = std::function<const ActivityRecord&(std::size_t line)>;
bool ComputeResults(ErrorReporter& reporter, std::size_t lineCount, const SummaryLineAt& lineAt,
                    std::span<const SummarySelectionRow> selection, std::size_t capacity,
                    std::vector<JobTally>& resultTallies);

inline bool IsListed(const JobTally& tally) {
    return tally.Score > ListedAbove;
}
inline bool InCapitals(const JobTally& tally) {
    return tally.Score > CapitalsAbove;
}

// The text of the job text record at a JobRef; empty when it cannot be read.
using JobTextReader = std::function<std::string(std::int32_t jobRef)>;

// The result rows in computation order: each listed tally whose job text is not empty, upper-
// cased when in capitals and then split at its bars. Texts are read only for listed tallies.
// With rowJobs, the JobRef of each row in the same order.
std::vector<JobTextFields> ListResults(std::span<const JobTally> resultTallies,
                                       const JobTextReader& readJobText,
                                       std::vector<std::int32_t>* rowJobs = nullptr);

// Item numbers (1-based) of the rows in the order a sorted list shows them: by title, letter
// case ignored, equal titles in computation order.
std::vector<int> ListingOrder(std::span<const JobTextFields> rows);

} // namespace tessaline
