/*
 * Converts an activity's answer between its three forms: the float value in the link scores, the
 * column it is shown in, and the survey file's code. SetAnswer does the writing for clearing and
 * loading alike, and saving reads back through AnswerOf.
 */
#include "core/survey/Answers.h"

#include "core/data/SurveyFile.h"

#include <algorithm>

namespace tessaline {

void SetAnswer(ActivityRecord& activity, float value) {
    // A LinkCount of 0 still fills one score, the one AnswerOf reads; a count above MaxLinks is
    // cut to the limit.
    const int used = std::clamp<int>(activity.LinkCount, 1, MaxLinks);
    std::fill_n(activity.LinkScore.begin(), used, value);
}

int ColumnOfAnswer(float value) {
    if (value == AnswerLike) {
        return ColumnLike;
    }
    if (value == AnswerUnsure) {
        return ColumnUnsure;
    }
    if (value == AnswerDislike) {
        return ColumnDislike;
    }
    // The comparisons are exact, so any other value shows in no column.
    return 0;
}

float AnswerOfColumn(int column) {
    switch (column) {
    case ColumnLike:
        return AnswerLike;
    case ColumnUnsure:
        return AnswerUnsure;
    case ColumnDislike:
        return AnswerDislike;
    default:
        return AnswerNone;
    }
}

void ClearAnswers(std::span<ActivityRecord> activities) {
    for (ActivityRecord& a : activities) {
        SetAnswer(a, AnswerNone);
    }
}

std::vector<std::int16_t> AnswerCodes(std::span<const ActivityRecord> activities) {
    std::vector<std::int16_t> codes;
    codes.reserve(activities.size());
    for (const ActivityRecord& a : activities) {
        codes.push_back(EncodeAnswer(AnswerOf(a)));
    }
    return codes;
}

void ApplyAnswerCodes(std::span<ActivityRecord> activities, std::span<const std::int16_t> codes) {
    const std::vector<float> values = DecodeAnswers(codes);
    // Surplus codes are ignored, and activities beyond the last code keep their answers.
    const std::size_t n = std::min(values.size(), activities.size());
    for (std::size_t k = 0; k < n; ++k) {
        SetAnswer(activities[k], values[k]);
    }
}

} // namespace tessaline
