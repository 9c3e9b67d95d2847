// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An answer and its three spellings: the value the scoring sums, the code a survey file stores
// and the grid column it is shown in. Every conversion lives here.

#include <cstdint>
#include <optional>

namespace tessaline {

enum class Answer : std::uint8_t { None, Like, Unsure, Dislike };

// The values the scoring sums; their sums are exact in single precision.
inline constexpr float AnswerLike = 1.0F;
inline constexpr float AnswerUnsure = 0.5F;
inline constexpr float AnswerDislike = -1.0F;
inline constexpr float AnswerNone = 0.0F;

// The grid's columns, left to right.
inline constexpr int ColumnLike = 1;
inline constexpr int ColumnUnsure = 2;
inline constexpr int ColumnDislike = 3;

// The codes of a survey file.
namespace AnswerCode {
inline constexpr std::int16_t Like = 1;
inline constexpr std::int16_t Unsure = 2;
inline constexpr std::int16_t Dislike = 3;
inline constexpr std::int16_t None = 4;
} // namespace AnswerCode

constexpr float ValueOf(Answer a) {
    switch (a) {
    case Answer::Like:
        return AnswerLike;
    case Answer::Unsure:
        return AnswerUnsure;
    case Answer::Dislike:
        return AnswerDislike;
    case Answer::None:
        break;
    }
    return AnswerNone;
}

// A value that is none of the three answers reads as no answer.
constexpr Answer AnswerOfValue(float value) {
    if (value == AnswerLike) {
        return Answer::Like;
    }
    if (value == AnswerUnsure) {
        return Answer::Unsure;
    }
    if (value == AnswerDislike) {
        return Answer::Dislike;
    }
    return Answer::None;
}

// ColumnLike..ColumnDislike; 0 for no answer.
constexpr int ColumnOf(Answer a) {
    switch (a) {
    case Answer::Like:
        return ColumnLike;
    case Answer::Unsure:
        return ColumnUnsure;
    case Answer::Dislike:
        return ColumnDislike;
    case Answer::None:
        break;
    }
    return 0;
}

constexpr Answer AnswerOfColumn(int column) {
    switch (column) {
    case ColumnLike:
        return Answer::Like;
    case ColumnUnsure:
        return Answer::Unsure;
    case ColumnDislike:
        return Answer::Dislike;
    default:
        return Answer::None;
    }
}

constexpr std::int16_t CodeOf(Answer a) {
    switch (a) {
    case Answer::Like:
        return AnswerCode::Like;
    case Answer::Unsure:
        return AnswerCode::Unsure;
    case Answer::Dislike:
        return AnswerCode::Dislike;
    case Answer::None:
        break;
    }
    return AnswerCode::None;
}

// Nothing for a code outside 1..4; the survey reader decides what such a code means.
constexpr std::optional<Answer> AnswerOfCode(std::int16_t code) {
    switch (code) {
    case AnswerCode::Like:
        return Answer::Like;
    case AnswerCode::Unsure:
        return Answer::Unsure;
    case AnswerCode::Dislike:
        return Answer::Dislike;
    case AnswerCode::None:
        return Answer::None;
    default:
        return std::nullopt;
    }
}

} // namespace tessaline
