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
// The footer's place on Letter and longer paper; on shorter paper (or in landscape) it stands
// FooterSpace above the bottom of the printable area.
inline constexpr int FooterY = 14112;
inline constexpr int FooterSpace = 1008;
// The last line above the footer starts this far above it at the most.
inline constexpr int LastLineSpace = 352;
// The results start on a new page unless their gap ends this far above the footer.
inline constexpr int ResultsSpace = 1152;
inline constexpr int FooterPen = 2;
// Between an address line and the other information beside it.
inline constexpr int DetailsGap = 240;
} // namespace FormLayout

// The form's places that follow the paper: the same on Letter and A4 portrait as they have
// always been, and on the sheet for any other paper and orientation.
struct PageGeometry {
    int footerY = FormLayout::FooterY;
    int lastLineTop = FormLayout::FooterY - FormLayout::LastLineSpace;
    int resultsStartLimit = FormLayout::FooterY - FormLayout::ResultsSpace;
    int columnUnit = 0; // a ninth of the width the columns spread over
    int ruleRight = 0;  // the right end of the footer rule
};
PageGeometry GeometryOf(const PrintModel& printer);

// Word-wraps text into lines no wider than `width` in the printer's current font. A carriage
// return and line feed start a new line; a word wider than the width is cut where it must be.
std::vector<std::string> WrapToWidth(PrintModel& printer, std::string_view text, int width);

// The text as it fits `width` in the printer's current font: whole, or cut at a character with
// an ellipsis after it.
std::string ElideToWidth(PrintModel& printer, std::string_view text, int width);

// The document's title: what it is, and the survey's name when it has one.
std::string PrintoutTitle(PrintWhat what, const Survey& survey);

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

    // The details' rows: address lines at the left, the other information right-aligned.
    bool PrintDetails(const Survey& survey);

    PrintModel& printer_;
    ErrorReporter& reporter_;
    PrintProgress& progress_;
    std::string date_;
    int pageNumber_ = 0;
    PageGeometry page_;
    std::array<int, 3> markColumn_{};
    bool inForm_ = false;
};

// The printing window's work for a print mode, then the end of the document.
void PrintDocument(PrintWhat what, const Survey& survey, PrintModel& printer,
                   ErrorReporter& reporter, PrintProgress& progress, std::string date);

// Discards the job being printed; from then on nothing more reaches the printer.
void AbortPrintJob(PrintModel& printer);

} // namespace tessaline
