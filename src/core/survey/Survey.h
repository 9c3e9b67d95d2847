// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The survey a person is filling in: the answers on the loaded statements, the personal
// details, the file it was opened from or saved to, whether it changed since, and the results
// found from it. Windows change it through these calls and listen for one notification.

#include "core/data/Answer.h"
#include "core/data/DataModel.h"
#include "core/data/SurveyFile.h"
#include "core/scoring/Results.h"
#include "core/scoring/Scoring.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

class Survey {
public:
    using Listener = std::function<void()>;

    Survey() = default;
    Survey(Survey&&) = default;
    Survey& operator=(Survey&&) = default;

    // Takes the loaded data file, answers as they stand in it; its statements and links are
    // read-only from here on.
    void Load(DataFileContents data);
    const DataFileContents& Data() const { return *data_; }
    int ActivityCount() const { return data_->ActivityCount; }
    // 1-based, as the statements are numbered.
    std::string_view Text(int number) const { return data_->Text(Slot(number)); }
    int LinkCount(int number) const { return static_cast<int>(data_->Links(Slot(number)).size()); }
    // The scoring's numbering of the loaded statements, made on first use.
    const ScoringIndex& Index() const;

    Answer AnswerOf(int number) const;
    // Keeps an answer; saying that the survey changed is the caller's, since the grid also
    // stores what it shows when it scrolls.
    void StoreAnswer(int number, Answer answer);
    void ClearAnswers();
    // The survey file's codes, one per statement, and back.
    std::vector<std::int16_t> AnswerCodes() const;
    void ApplyAnswerCodes(std::span<const std::int16_t> codes);

    const PersonalDetails& PersonalInfo() const { return personalInfo_; }
    void SetPersonalInfo(PersonalDetails info);

    const std::string& FileName() const { return fileName_; }
    // readOnly: the file could only be opened for reading, so saving needs another name.
    void SetFileName(std::string fileName, bool readOnly = false);
    bool FileReadOnly() const { return fileReadOnly_; }
    bool Changed() const { return changed_; }
    void MarkChanged();
    void MarkUnchanged();

    const Results& Evaluation() const { return results_; }
    // For the Summary and Results windows, which build the evaluation step by step; tell the
    // listeners with ResultsChanged once a step is done.
    Results& EditEvaluation() { return results_; }
    void ResultsChanged();
    // The results no longer match the answers.
    void ForgetResults();
    bool HasResults() const { return results_.Any(); }

    // Called after every change of the file name, the changed flag or the results.
    int Listen(Listener listener);
    void StopListening(int id);

private:
    // The 0-based place of a statement; a number outside the checklist is a fault of the caller.
    std::size_t Slot(int number) const;
    void Notify();

    // Both on the heap, so that a moved survey's evaluation still finds the index it was made
    // with, and the index the statements it numbers.
    std::unique_ptr<DataFileContents> data_ = std::make_unique<DataFileContents>();
    mutable std::unique_ptr<ScoringIndex> index_;
    PersonalDetails personalInfo_;
    std::string fileName_;
    bool fileReadOnly_ = false;
    bool changed_ = false;
    Results results_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 1;
};

} // namespace tessaline
