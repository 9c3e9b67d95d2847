// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoring/Results.h"

#include <algorithm>

namespace tessaline {

Results Results::Listed(std::vector<JobTextFields> rows) {
    Results r;
    r.rows_ = std::move(rows);
    return r;
}

bool Results::TallyJobs(ErrorReporter& reporter, std::span<const ActivityRecord> activities,
                        const ScoringIndex& index) {
    return BuildJobTallies(reporter, activities, index, jobTallies_);
}

SummaryOutcome Results::OfferSummary(ErrorReporter& reporter,
                                     std::span<const ActivityRecord> activities,
                                     const ScoringIndex& index) {
    return BuildSummaryContent(reporter, activities, index, jobTallies_, summaryActivities_,
                               selection_, markedCount_);
}

const ActivityRecord& Results::OfferedActivity(int line) const {
    const auto entry = selection_.at(static_cast<std::size_t>(line)).Activity;
    return summaryActivities_.at(static_cast<std::size_t>(entry - 1));
}

bool Results::IsChecked(int line) const {
    return selection_.at(static_cast<std::size_t>(line)).Checked != 0;
}

void Results::SetChecked(int line, bool checked) {
    selection_.at(static_cast<std::size_t>(line)).Checked = checked ? -1 : 0;
}

int Results::CheckedCount() const {
    const auto offered = selection_.begin() + markedCount_;
    return static_cast<int>(std::count_if(selection_.begin(), offered,
                                          [](const auto& row) { return row.Checked != 0; }));
}

bool Results::ComputeFavourites(ErrorReporter& reporter, std::size_t capacity) {
    const bool any =
        ComputeResults(reporter, summaryActivities_, selection_, capacity, resultTallies_);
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
    pending_ = false;
    rows_ = ListResults(resultTallies_, readJobText, &rowJobs_);
}

void Results::ForgetRows() {
    rows_.clear();
    rowJobs_.clear();
}

const JobTextFields& Results::Row(int item) const {
    return rows_.at(static_cast<std::size_t>(item - 1));
}

std::int32_t Results::RowJob(int item) const {
    const auto i = static_cast<std::size_t>(item - 1);
    return item >= 1 && i < rowJobs_.size() ? rowJobs_[i] : 0;
}

} // namespace tessaline
