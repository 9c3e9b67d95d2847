// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a job was suggested: the statements whose answers make up its score, read back from the
// tallies the scoring built, so the explanation can never disagree with the listing.

#include "core/data/Answer.h"
#include "core/data/DataModel.h"
#include "core/scoring/Scoring.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tessaline {

// One answered statement that links the job.
struct JobReason {
    int Statement = 0; // 1-based, as the checklist numbers them
    std::string Text;
    Answer Given = Answer::None;
    // How often the statement links the job; each link counts its answer once more.
    int Times = 1;
    float Contribution() const { return ValueOf(Given) * static_cast<float>(Times); }
};

struct JobExplanation {
    std::int32_t JobRef = 0;
    float Score = 0.0F;
    bool Listed = false;            // above the listing line
    bool HighInterest = false;      // shown in capitals
    std::vector<JobReason> Reasons; // in checklist order
};

// The explanation of one job from the job tallies of the same evaluation; a job no answered
// statement reaches has a score of 0 and no reasons.
JobExplanation ExplainJob(const DataFileContents& data, std::span<const JobTally> jobTallies,
                          std::int32_t jobRef);

} // namespace tessaline
