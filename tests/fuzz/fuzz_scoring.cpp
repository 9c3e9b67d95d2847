// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring on a fuzzed data file and survey: the input is a data file image and a survey image,
// the first two bytes giving the data file's length. The survey's answers are applied as the
// program applies them, then the tallies, the summary, the favourites (the first byte of the
// survey picks the lines) and the listed results are built, every capacity error given up.

#include "core/data/DataFile.h"
#include "core/data/SurveyFile.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"

#include <cstdint>
#include <span>

namespace {

// Nobody presses Retry; every message is given up at once.
class Refusing final : public tessaline::Messages {
public:
    tessaline::MessageResult AskMessage(std::string_view, tessaline::MessageStyle,
                                        std::string_view) override {
        return tessaline::MessageResult::Cancel;
    }
};

class NoEnd final : public tessaline::ProgramEnd {
public:
    [[noreturn]] void EndProgram() override { std::abort(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tessaline;
    if (size < 2) {
        return 0;
    }
    const std::size_t dataSize = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    const std::span<const std::uint8_t> dataBytes(data + 2, dataSize);
    const std::span<const std::uint8_t> surveyBytes(data + 2 + dataSize, size - 2 - dataSize);

    MemorySource dataSource(dataBytes);
    DataFileContents contents;
    if (ParseDataFile(dataSource, static_cast<std::int64_t>(dataBytes.size()), contents) !=
        Err::None) {
        return 0;
    }
    Survey survey;
    survey.Load(std::move(contents));
    MemorySource surveySource(surveyBytes);
    SurveyContents answers;
    if (ParseSurvey(surveySource, answers) == Err::None &&
        answers.AnswerCount == survey.ActivityCount()) {
        survey.ApplyAnswerCodes(answers.Codes);
    }

    Refusing messages;
    NoEnd end;
    ErrorReporter reporter(messages, end);
    Results& results = survey.EditEvaluation();
    if (!results.TallyJobs(reporter, survey.Data(), survey.Index())) {
        return 0;
    }
    if (results.OfferSummary(reporter, survey.Data(), survey.Index()) ==
        SummaryOutcome::NothingQualifies) {
        return 0;
    }
    // At most five lines, as the Summary window allows.
    const unsigned picks = surveyBytes.empty() ? 0x1F : surveyBytes[0];
    for (int line = 0; line < results.OfferedCount() && line < 8; ++line) {
        if (((picks >> line) & 1U) != 0 && results.CheckedCount() < 5) {
            results.SetChecked(line, true);
            (void)results.OfferedActivity(line);
        }
    }
    if (results.ComputeFavourites(reporter, static_cast<std::size_t>(survey.ActivityCount()))) {
        results.ListPending([&](std::int32_t jobRef) {
            std::string text;
            return ParseJobText(dataSource, jobRef, text) == Err::None ? text : std::string();
        });
        (void)ListingOrder(results.Rows());
    }
    return 0;
}
