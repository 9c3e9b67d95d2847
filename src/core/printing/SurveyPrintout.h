// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed survey form (personal details, every statement with its marks, page headings and
// footers) and the printed results. Both run on the printing model, so the same code prints on
// paper, into a PDF file and into a recording for tests.

#include "core/printing/PrintModel.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

class ErrorReporter;
class Survey;

// What a print command prints; the numbers are the print modes as they have always been.
enum class PrintWhat { Results = 1, SurveyForm = 2 };

// What a printout reports while it runs: the printing window's label and progress bar.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void SetCaption(std::string_view caption) = 0;
    virtual void SetPercent(int percent) = 0;
};

class NoPrintProgress final : public PrintProgress {
public:
    void SetCaption(std::string_view /*caption*/) override {}
    void SetPercent(int /*percent*/) override {}
};

inline constexpr std::string_view SurveyFormCaption = "Printing the survey form.";
inline constexpr std::string_view PageTitle = "Merivane";
inline constexpr std::string_view ResultsTitle = "Kestrand - Interest Checklist Results";
inline constexpr std::string_view ResultsExplanation =
    "Based on the activities that you have idicated that you would like to do, here is a list of "
    "jobs that would likely be of interest to you.\r\nJob titles in capital letters indicate jobs "
    "of particularly high interest.";
inline constexpr std::string_view ProductNotice =
    "Tessaline - the interest checklist that points you to the work you are likely to enjoy.";

// Places on the page, in twips from the top-left corner of the printable area.
namespace FormLayout {
inline constexpr int LeftMargin = 720;
inline constexpr int DetailsTop = 500;
inline constexpr int SectionGap = 500;
inline constexpr int FooterY = 14112;
// The last line above the footer starts here at the most.
inline constexpr int LastLineTop = 13760;
// The results start on a new page unless their gap ends above this.
inline constexpr int ResultsStartLimit = 12960;
inline constexpr int FooterPen = 2;
} // namespace FormLayout

// Word-wraps text into lines no wider than `width` in the printer's current font. A carriage
// return and line feed start a new line; a word wider than the width stands alone, uncut.
std::vector<std::string> WrapToWidth(PrintModel& printer, std::string_view text, int width);

class SurveyPrintout {
public:
    // `date` is today's date as the system writes it, for the page headings.
    SurveyPrintout(PrintModel& printer, ErrorReporter& reporter, PrintProgress& progress,
                   std::string date);

    // Every statement with its marks, the personal details on the first page, the results
    // after the statements when there are any. The caller ends the document.
    void PrintSurveyForm(const Survey& survey);
    void PrintPageHeader();
    // Ends with a new page.
    void PrintPageFooter();
    // The results at the current position: on a page of the survey form, a page that runs out
    // is closed with its footer and the list goes on under a new heading; on their own, the
    // list goes on at the top of a new page.
    void PrintResults(const Survey& survey);

    int PageNumber() const { return pageNumber_; }
    // x of the Like, Unsure and Dislike marks (columns 1 to 3).
    int MarkColumn(int column) const {
        return markColumn_.at(static_cast<std::size_t>(column - 1));
    }

private:
    template <typename Op> bool Step(Op&& op);
    // Before a line of the results: a new page when the line would not fit on this one.
    bool MakeRoomForLine();

    PrintModel& printer_;
    ErrorReporter& reporter_;
    PrintProgress& progress_;
    std::string date_;
    int pageNumber_ = 0;
    int columnUnit_ = 0;
    std::array<int, 3> markColumn_{};
    bool inForm_ = false;
};

// The printing window's work for a print mode, then the end of the document.
void PrintDocument(PrintWhat what, const Survey& survey, PrintModel& printer,
                   ErrorReporter& reporter, PrintProgress& progress, std::string date);

// Discards the job being printed; from then on nothing more reaches the printer.
void AbortPrintJob(PrintModel& printer);

} // namespace tessaline
