// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoring/Results.h"

#include <algorithm>

namespace tessaline {

// Builds a result from finished rows alone. No job numbers come with them, so ListPending has to
// run before RowJob can name a job.
Results Results::Listed(std::vector<JobTextFields> rows) {
    Results r;
    r.rows_ = std::move(rows);
    return r;
}

bool Results::TallyJobs(ErrorReporter& reporter, const DataFileContents& data,
                        const ScoringIndex& index) {
    // Never the sums the offered lines are gathered from.
    const int to = linesFrom_ == 0 ? 1 : 0;
    Compact& c = compact_[static_cast<std::size_t>(to)];
    // The quick way only sums the answers and leaves the tallies to be written when JobTallies()
    // is first called. If the index does not cover the data or the summing fails, the tallies are
    // built in full below.
    if (IndexCovers(index, data) && SumAnswers(data, c.work, &index)) {
        c.index = &index;
        // c.index is a plain pointer, so the token is watched too; the readers below ask Live()
        // before they follow it.
        c.indexAlive = index.Token.Watch();
        talliesFrom_ = to;
        talliesWritten_ = false;
        return true;
    }
    talliesFrom_ = -1;
    talliesWritten_ = true;
    return BuildJobTallies(reporter, data, jobTallies_);
}

SummaryOutcome Results::OfferSummary(ErrorReporter& reporter, const DataFileContents& data,
                                     const ScoringIndex& index) {
    if (talliesFrom_ >= 0) {
        Compact& c = compact_[static_cast<std::size_t>(talliesFrom_)];
        // The sums serve only with the very index they were made from. With another index, or if
        // the ordering fails, the summary is built from the written tallies.
        if (c.Live() && c.index == &index &&
            OrderSummaryLines(data, index, c.work, selection_, markedCount_)) {
            linesFrom_ = talliesFrom_;
            linesWritten_ = false;
            shownLines_.clear();
            // One slot for each line, with -1 for a line not gathered yet. LineCount() takes its
            // answer from this size.
            shownSlot_.assign(c.work.EntryFirst.size(), -1);
            return markedCount_ > 0 ? SummaryOutcome::Offered : SummaryOutcome::NothingQualifies;
        }
    }
    (void)JobTallies();
    linesFrom_ = -1;
    linesWritten_ = true;
    shownLines_.clear();
    shownSlot_.clear();
    // Reads jobTallies_, so the JobTallies() call above must come first to write any tallies still
    // outstanding.
    return BuildSummaryContent(reporter, data, index, jobTallies_, summaryActivities_, selection_,
                               markedCount_);
}

std::span<const JobTally> Results::JobTallies() const {
    // TallyJobs clears this flag only together with a talliesFrom_ of 0 or 1, so the index below
    // is valid. Once written, the tallies are returned as they stand.
    if (!talliesWritten_) {
        talliesWritten_ = true;
        const Compact& c = compact_[static_cast<std::size_t>(talliesFrom_)];
        if (c.Live()) {
            WriteTallies(c.Data(), c.work, jobTallies_);
        } else {
            // The index is gone with the data it numbered; nothing is left to tally.
            jobTallies_.clear();
        }
    }
    return jobTallies_;
}

std::size_t Results::LineCount() const {
    return linesFrom_ < 0 ? summaryActivities_.size() : shownSlot_.size();
}

const ActivityRecord& Results::Line(std::size_t line) const {
    if (linesWritten_) {
        return summaryActivities_.at(line);
    }
    std::int32_t& slot = shownSlot_.at(line);
    if (slot < 0) {
        slot = static_cast<std::int32_t>(shownLines_.size());
        ActivityRecord& entry = shownLines_.emplace_back();
        const Compact& c = compact_[static_cast<std::size_t>(linesFrom_)];
        if (c.Live()) {
            GatherSummaryLine(c.Data(), *c.index, c.work, line, entry);
        }
    }
    return shownLines_[static_cast<std::size_t>(slot)];
}

std::span<const ActivityRecord> Results::SummaryActivities() const {
    if (!linesWritten_) {
        const std::size_t lines = LineCount();
        summaryActivities_.resize(lines);
        const Compact& c = compact_[static_cast<std::size_t>(linesFrom_)];
        for (std::size_t line = 0; line < lines; ++line) {
            if (c.Live()) {
                // Asks for a line further on ahead of time, so its data can be on the way while
                // this one is gathered.
                PrefetchSummaryLine(c.Data(), c.work, line + GatherAhead);
            }
            const std::int32_t slot = shownSlot_[line];
            // Lines already shown are copied, not gathered again, so they keep their content even
            // after the index is gone.
            if (slot >= 0) {
                summaryActivities_[line] = shownLines_[static_cast<std::size_t>(slot)];
            } else if (c.Live()) {
                GatherSummaryLine(c.Data(), *c.index, c.work, line, summaryActivities_[line]);
            } else {
                summaryActivities_[line] = ActivityRecord{};
            }
        }
        linesWritten_ = true;
    }
    return summaryActivities_;
}

const ActivityRecord& Results::OfferedActivity(int line) const {
    // Activity counts lines from 1, while Line() counts from 0.
    const auto entry = selection_.at(static_cast<std::size_t>(line)).Activity;
    return Line(static_cast<std::size_t>(entry - 1));
}

std::string_view Results::OfferedText(int line) const {
    const auto entry =
        static_cast<std::size_t>(selection_.at(static_cast<std::size_t>(line)).Activity - 1);
    // Finds the text without gathering the line: from the written lines, then from a line already
    // shown, then straight from the data. With the index gone the last gives an empty text.
    if (linesWritten_) {
        return summaryActivities_.at(entry).Text;
    }
    if (const std::int32_t slot = shownSlot_.at(entry); slot >= 0) {
        return shownLines_[static_cast<std::size_t>(slot)].Text;
    }
    const Compact& c = compact_[static_cast<std::size_t>(linesFrom_)];
    return c.Live() ? c.Data().Text(static_cast<std::size_t>(c.work.EntryFirst.at(entry)))
                    : std::string_view();
}

bool Results::IsChecked(int line) const {
    return selection_.at(static_cast<std::size_t>(line)).Checked != 0;
}

void Results::SetChecked(int line, bool checked) {
    // Checked is stored as -1, and the readers take any value other than 0 as checked.
    selection_.at(static_cast<std::size_t>(line)).Checked = checked ? -1 : 0;
}

int Results::CheckedCount() const {
    // Only the first markedCount_ rows are offered, so a tick on a later row is not counted.
    const auto offered = selection_.begin() + markedCount_;
    return static_cast<int>(std::count_if(selection_.begin(), offered,
                                          [](const auto& row) { return row.Checked != 0; }));
}

bool Results::ComputeFavourites(ErrorReporter& reporter, std::size_t capacity) {
    // The lines are handed over through a callback, so one is gathered only when it is asked for.
    const bool any = ComputeResults(
        reporter, LineCount(),
        [this](std::size_t line) -> const ActivityRecord& { return Line(line); }, selection_,
        capacity, resultTallies_);
    // Old rows are dropped only when there are new results, and the new ones stay unlisted until
    // ListPending runs. Otherwise the earlier listing remains.
    if (any) {
        rows_.clear();
        rowJobs_.clear();
        pending_ = true;
    }
    return any;
}

void Results::ListPending(const JobTextReader& readJobText) {
    if (!pending_) {
        return;
    }
    // A second call does nothing until ComputeFavourites finds results again.
    pending_ = false;
    rows_ = ListResults(resultTallies_, readJobText, &rowJobs_);
}

void Results::ForgetRows() {
    rows_.clear();
    rowJobs_.clear();
}

const JobTextFields& Results::Row(int item) const {
    // Items count from 1. Item 0 wraps to a huge index, which at() refuses with an exception.
    return rows_.at(static_cast<std::size_t>(item - 1));
}

std::int32_t Results::RowJob(int item) const {
    const auto i = static_cast<std::size_t>(item - 1);
    // Unlike Row(), an item out of range gives 0 here and no exception.
    return item >= 1 && i < rowJobs_.size() ? rowJobs_[i] : 0;
}

} // namespace tessaline
