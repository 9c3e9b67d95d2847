#pragma once
// The answer model: an activity's answer is written into its link scores and read back from
// the first one. A statement without job links keeps its answer in the first score as well, so
// it is neither lost on scrolling nor saved as unanswered; scoring reads only the used links.

#include "core/data/DataModel.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tessaline {

void SetAnswer(ActivityRecord& activity, float value);
inline float AnswerOf(const ActivityRecord& activity) {
    return activity.LinkScore[0];
}

// The column (ColumnLike..ColumnDislike) an answer is shown in; 0 for none.
int ColumnOfAnswer(float value);
float AnswerOfColumn(int column);

void ClearAnswers(std::span<ActivityRecord> activities);

// The survey file's answer codes, one per activity, and back.
std::vector<std::int16_t> AnswerCodes(std::span<const ActivityRecord> activities);
void ApplyAnswerCodes(std::span<ActivityRecord> activities, std::span<const std::int16_t> codes);

} // namespace tessaline
