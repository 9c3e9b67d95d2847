// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/survey/Survey.h"

#include <algorithm>
#include <stdexcept>

namespace tessaline {

// Replaces the whole survey. The index describes the old statements, so it is dropped here and
// rebuilt by Index when next asked for. Listeners are told last, when data and results agree
// again.
void Survey::Load(DataFileContents data) {
    index_.reset();
    *data_ = std::move(data);
    // Leaves exactly one answer per statement: missing ones become AnswerNone, surplus ones go.
    // Slot checks against the statement count and relies on this.
    data_->Answers.resize(data_->Count(), AnswerNone);
    results_ = Results{};
    Notify();
}

// Turns a statement number, counted from 1, into a position: with 5 statements, 5 gives 4, while 0
// and 6 throw.
std::size_t Survey::Slot(int number) const {
    const auto k = static_cast<std::size_t>(number - 1);
    if (number < 1 || k >= data_->Count()) {
        throw std::out_of_range("no such statement");
    }
    return k;
}

// Built on first use; the reference holds until the next Load.
const ScoringIndex& Survey::Index() const {
    if (!index_) {
        index_ = std::make_unique<ScoringIndex>(IndexStatements(*data_));
    }
    return *index_;
}

Answer Survey::AnswerOf(int number) const {
    return AnswerOfValue(data_->Answers[Slot(number)]);
}

// Tells no listener; MarkChanged does that.
void Survey::StoreAnswer(int number, Answer answer) {
    data_->Answers[Slot(number)] = ValueOf(answer);
}

void Survey::ClearAnswers() {
    std::fill(data_->Answers.begin(), data_->Answers.end(), AnswerNone);
}

std::vector<std::int16_t> Survey::AnswerCodes() const {
    std::vector<std::int16_t> codes;
    codes.reserve(data_->Answers.size());
    for (const float value : data_->Answers) {
        codes.push_back(CodeOf(AnswerOfValue(value)));
    }
    return codes;
}

void Survey::ApplyAnswerCodes(std::span<const std::int16_t> codes) {
    const std::vector<Answer> answers = DecodeAnswers(codes);
    // A shorter list of codes leaves the remaining answers as they were.
    const std::size_t n = std::min(answers.size(), data_->Answers.size());
    for (std::size_t k = 0; k < n; ++k) {
        data_->Answers[k] = ValueOf(answers[k]);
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

// Only the step from unchanged to changed is announced, so further edits cause no more calls until
// MarkUnchanged.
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

// The number returned is the one StopListening takes; numbers count upwards and are not handed out
// again after a removal.
int Survey::Listen(Listener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Survey::StopListening(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Runs over a copy, so adding or removing listeners cannot upset the loop; one added meanwhile is
// first told next time.
void Survey::Notify() {
    // A listener may stop listening while it is told.
    const auto listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        listener();
    }
}

} // namespace tessaline
