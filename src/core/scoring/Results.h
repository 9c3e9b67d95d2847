// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One evaluation of a survey: the job tallies and the summary lines they offer, the jobs of the
// ticked favourites, and the result rows listed from them. Every table is as long as what it
// holds, so no count can disagree with its table.

#include "core/scoring/Scoring.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tessaline {

class Results {
public:
    // The listed rows alone, as a printout or a test needs them.
    static Results Listed(std::vector<JobTextFields> rows);

    // The Summary command: the answers summed per job, then the summary lines they offer. False
    // (or GaveUp) when the person gave up on a capacity error; what was built so far stays.
    // The index must be the one made for `data`, which both must outlive the lines offered.
    bool TallyJobs(ErrorReporter& reporter, const DataFileContents& data,
                   const ScoringIndex& index);
    SummaryOutcome OfferSummary(ErrorReporter& reporter, const DataFileContents& data,
                                const ScoringIndex& index);

    // The offered lines, 0-based.
    int OfferedCount() const { return markedCount_; }
    const ActivityRecord& OfferedActivity(int line) const;
    // The offered line's text alone, which needs none of its jobs gathered.
    std::string_view OfferedText(int line) const;
    bool IsChecked(int line) const;
    void SetChecked(int line, bool checked);
    int CheckedCount() const;

    // The Results button: the jobs of the ticked lines, to be listed next. True once a job has
    // been taken in.
    bool ComputeFavourites(ErrorReporter& reporter, std::size_t capacity);
    // Whether computed jobs wait to be listed.
    bool Pending() const { return pending_; }
    // Lists the waiting jobs, reading each listed job's text.
    void ListPending(const JobTextReader& readJobText);
    // The listed results are gone; the summary stays for the window that shows it.
    void ForgetRows();

    // Written whole when first asked for; the summary and the results never need them.
    std::span<const JobTally> JobTallies() const;
    std::span<const ActivityRecord> SummaryActivities() const;
    std::span<const SummarySelectionRow> Selection() const { return selection_; }
    std::span<const JobTally> ResultTallies() const { return resultTallies_; }
    std::span<const JobTextFields> Rows() const { return rows_; }
    // 1-based, as item numbers count the rows.
    const JobTextFields& Row(int item) const;
    // The job a row lists, 1-based as Row; 0 for rows given by Listed.
    std::int32_t RowJob(int item) const;
    bool Any() const { return !rows_.empty(); }

private:
    // The answers summed per job and what the summary lines are gathered from, with the index
    // they were made with, which names the statements. Two, so that tallying again leaves the
    // lines offered as they were.
    struct Compact {
        ScoringWork work;
        const ScoringIndex* index = nullptr;
        std::weak_ptr<const char> indexAlive;
        bool Live() const { return index != nullptr && !indexAlive.expired(); }
        const DataFileContents& Data() const { return *index->Data; }
    };
    std::size_t LineCount() const;
    const ActivityRecord& Line(std::size_t line) const;

    std::array<Compact, 2> compact_;
    int talliesFrom_ = -1; // the compact sums behind the tallies, or -1 when written whole
    int linesFrom_ = -1;   // the compact sums behind the summary lines, or -1 when written whole
    mutable bool talliesWritten_ = true;
    mutable bool linesWritten_ = true;
    // Lines gathered one at a time for the lines shown or ticked: line l stands at
    // shownLines_[shownSlot_[l]] when shownSlot_[l] >= 0. A deque keeps references stable.
    mutable std::deque<ActivityRecord> shownLines_;
    mutable std::vector<std::int32_t> shownSlot_;
    mutable std::vector<JobTally> jobTallies_;
    mutable std::vector<ActivityRecord> summaryActivities_;
    std::vector<SummarySelectionRow> selection_;
    int markedCount_ = 0;
    std::vector<JobTally> resultTallies_;
    std::vector<JobTextFields> rows_;
    std::vector<std::int32_t> rowJobs_; // beside rows_
    bool pending_ = false;
};

} // namespace tessaline
