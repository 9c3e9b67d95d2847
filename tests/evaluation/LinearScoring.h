// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Scoring done the plain way, every lookup a search from the start of the table, as a yardstick
// for the indexed scoring in tests and in the benchmark. No capacities: callers stay within them.

#include "core/scoring/Scoring.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace linear {

using tessaline::ActivityRecord;
using tessaline::JobTally;
using tessaline::SummarySelectionRow;

// Makes one tally per JobRef, in the order in which jobs first turn up with a non-zero link score.
// With activity 1 giving 1 to jobs J1 and J2 and activity 2 giving 0.5 to J2, the result is J1 = 1
// from 1, then J2 = 1.5 from 1 and 2.
inline std::vector<JobTally> BuildJobTallies(std::span<const ActivityRecord> activities) {
    std::vector<JobTally> tallies;
    for (std::size_t i = 0; i < activities.size(); ++i) {
        const ActivityRecord& a = activities[i];
        for (std::size_t j = 0; j < static_cast<std::size_t>(a.LinkCount); ++j) {
            // A zero link makes neither a tally nor a contributor. A sum that reaches zero, such
            // as 1 - 1, keeps its tally.
            if (a.LinkScore[j] == 0.0F) {
                continue;
            }
            std::size_t k = 0;
            while (k < tallies.size() && tallies[k].JobRef != a.JobRef[j]) {
                ++k;
            }
            if (k == tallies.size()) {
                JobTally t;
                t.JobRef = a.JobRef[j];
                t.Score = a.LinkScore[j];
                // Contributors are numbered from 1, so readers subtract 1 before indexing.
                t.Contributors[0] = static_cast<std::int16_t>(i + 1);
                t.ContributorCount = 1;
                tallies.push_back(t);
            } else {
                JobTally& t = tallies[k];
                // An activity that links the same job twice is entered twice.
                t.Contributors[static_cast<std::size_t>(t.ContributorCount++)] =
                    static_cast<std::int16_t>(i + 1);
                t.Score += a.LinkScore[j];
            }
        }
    }
    return tallies;
}

// selection has as many rows as activities, but only its first markedCount rows are filled, each
// with the 1-based number of a marked entry.
struct Summary {
    std::vector<ActivityRecord> activities;
    std::vector<SummarySelectionRow> selection;
    int markedCount = 0;
    bool any = false;
};

// Walks the tallies and their contributors, so entries appear in tally order, not in checklist
// order. Activities with equal Text share one entry that gathers the jobs of both.
inline Summary BuildSummary(std::span<const ActivityRecord> activities,
                            std::span<const JobTally> tallies) {
    Summary s;
    for (const JobTally& t : tallies) {
        for (std::size_t m = 0; m < static_cast<std::size_t>(t.ContributorCount); ++m) {
            const ActivityRecord& a = activities[static_cast<std::size_t>(t.Contributors[m] - 1)];
            std::size_t e = 0;
            while (e < s.activities.size() && s.activities[e].Text != a.Text) {
                ++e;
            }
            if (e == s.activities.size()) {
                ActivityRecord entry;
                entry.Text = a.Text;
                s.activities.push_back(entry);
            }
            ActivityRecord& entry = s.activities[e];
            entry.JobRef[static_cast<std::size_t>(entry.LinkCount)] = t.JobRef;
            // This is the job's total over its contributors, not what this activity gave.
            entry.LinkScore[static_cast<std::size_t>(entry.LinkCount)] = t.Score;
            ++entry.LinkCount;
            // Strictly above 0.5, so a lone 0.5 does not mark. One such job is enough for the
            // entry.
            if (t.Score > 0.5F) {
                entry.Marked = -1.0F;
                s.any = true;
            }
        }
    }
    s.selection.assign(s.activities.size(), SummarySelectionRow{});
    for (std::size_t i = 0; i < s.activities.size(); ++i) {
        if (s.activities[i].Marked != 0.0F) {
            s.selection[static_cast<std::size_t>(s.markedCount++)].Activity =
                static_cast<std::int16_t>(i + 1);
        }
    }
    return s;
}

// Takes each job of the checked entries once, in order of first appearance. Checked rows must have
// an Activity of at least 1.
inline std::vector<JobTally> ComputeResults(std::span<const ActivityRecord> summaryActivities,
                                            std::span<const SummarySelectionRow> selection) {
    std::vector<JobTally> results;
    for (const SummarySelectionRow& row : selection) {
        if (row.Checked == 0) {
            continue;
        }
        const ActivityRecord& s = summaryActivities[static_cast<std::size_t>(row.Activity - 1)];
        for (std::size_t j = 0; j < static_cast<std::size_t>(s.LinkCount); ++j) {
            if (s.LinkScore[j] == 0.0F) {
                continue;
            }
            std::size_t k = 0;
            while (k < results.size() && results[k].JobRef != s.JobRef[j]) {
                ++k;
            }
            // A job met again is left alone: each entry already carries its full score, so adding
            // would turn 2 into 4.
            if (k == results.size()) {
                JobTally t;
                t.JobRef = s.JobRef[j];
                t.Score = s.LinkScore[j];
                results.push_back(t);
            }
        }
    }
    return results;
}

} // namespace linear
