// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/survey/Survey.h"

#include <algorithm>

namespace tessaline {

void WriteAnswer(ActivityRecord& activity, Answer answer) {
    const int used = std::clamp<int>(activity.LinkCount, 1, MaxLinks);
    std::fill_n(activity.LinkScore.begin(), used, ValueOf(answer));
}

void Survey::Load(DataFileContents data) {
    data_ = std::move(data);
    index_.reset();
    results_ = Results{};
    Notify();
}

const ActivityRecord& Survey::Activity(int number) const {
    return data_.Activities.at(static_cast<std::size_t>(number - 1));
}

const ScoringIndex& Survey::Index() const {
    if (!index_) {
        index_ = std::make_unique<ScoringIndex>(IndexActivities(data_.Activities));
        index_->Source = data_.TextArena;
    }
    return *index_;
}

Answer Survey::AnswerOf(int number) const {
    return AnswerOfValue(Activity(number).LinkScore[0]);
}

void Survey::StoreAnswer(int number, Answer answer) {
    WriteAnswer(data_.Activities.at(static_cast<std::size_t>(number - 1)), answer);
}

void Survey::ClearAnswers() {
    for (ActivityRecord& a : data_.Activities) {
        WriteAnswer(a, Answer::None);
    }
}

std::vector<std::int16_t> Survey::AnswerCodes() const {
    std::vector<std::int16_t> codes;
    codes.reserve(data_.Activities.size());
    for (const ActivityRecord& a : data_.Activities) {
        codes.push_back(CodeOf(AnswerOfValue(a.LinkScore[0])));
    }
    return codes;
}

void Survey::ApplyAnswerCodes(std::span<const std::int16_t> codes) {
    const std::vector<Answer> answers = DecodeAnswers(codes);
    const std::size_t n = std::min(answers.size(), data_.Activities.size());
    for (std::size_t k = 0; k < n; ++k) {
        WriteAnswer(data_.Activities[k], answers[k]);
    }
}

void Survey::SetPersonalInfo(PersonalDetails info) {
    personalInfo_ = std::move(info);
}

void Survey::SetFileName(std::string fileName, bool readOnly) {
    if (fileName == fileName_ && readOnly == fileReadOnly_) {
        return;
    }
    fileName_ = std::move(fileName);
    fileReadOnly_ = readOnly;
    Notify();
}

void Survey::MarkChanged() {
    if (!changed_) {
        changed_ = true;
        Notify();
    }
}

void Survey::MarkUnchanged() {
    if (changed_) {
        changed_ = false;
        Notify();
    }
}

void Survey::ResultsChanged() {
    Notify();
}

void Survey::ForgetResults() {
    results_.ForgetRows();
    Notify();
}

int Survey::Listen(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Survey::StopListening(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Survey::Notify() {
    // A listener may stop listening while it is told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        listener();
    }
}

} // namespace tessaline
