// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scoring/Explain.h"

#include <algorithm>

namespace tessaline {

JobExplanation ExplainJob(const DataFileContents& data, std::span<const JobTally> jobTallies,
                          std::int32_t jobRef) {
    JobExplanation e;
    e.JobRef = jobRef;
    const auto tally = std::find_if(jobTallies.begin(), jobTallies.end(),
                                    [&](const JobTally& t) { return t.JobRef == jobRef; });
    // A job without a tally comes back with only its JobRef set, so it has score 0, is not listed
    // and has no reasons.
    if (tally == jobTallies.end()) {
        return e;
    }
    e.Score = tally->Score;
    e.Listed = IsListed(*tally);
    e.HighInterest = InCapitals(*tally);
    // Contributors stand in activity order, a statement linking the job twice next to itself.
    for (int m = 0; m < tally->ContributorCount; ++m) {
        const int number = tally->Contributors[static_cast<std::size_t>(m)];
        // Statement numbers run from 1 to Count(). Others are passed over, which keeps the index k
        // below within the data.
        if (number < 1 || static_cast<std::size_t>(number) > data.Count()) {
            continue;
        }
        // Looking at the last reason is enough because equal numbers stand together: 4, 4, 9 gives
        // statement 4 with Times 2 and statement 9 with Times 1.
        if (!e.Reasons.empty() && e.Reasons.back().Statement == number) {
            ++e.Reasons.back().Times;
            continue;
        }
        const auto k = static_cast<std::size_t>(number - 1);
        JobReason& r = e.Reasons.emplace_back();
        r.Statement = number;
        r.Text = std::string(data.Text(k));
        r.Given = AnswerOfValue(data.Answers[k]);
    }
    return e;
}

} // namespace tessaline
