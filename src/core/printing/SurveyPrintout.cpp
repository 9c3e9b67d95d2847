// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/printing/SurveyPrintout.h"

#include "core/services/ErrorCodes.h"
#include "core/services/Paths.h"
#include "core/survey/Survey.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessaline {

namespace {

using namespace FormLayout;

constexpr std::string_view LineBreaks = "\r\n";
constexpr std::string_view Leader = ". ";
constexpr std::string_view Marked = "[X]";
constexpr std::string_view Unmarked = "[  ]";

struct ColumnHeading {
    std::string_view word;
    int multiplier; // of the column unit
};
constexpr std::array<ColumnHeading, 3> ColumnHeadings{{{"Like", 5}, {"Unsure", 6}, {"Dislike", 7}}};

} // namespace

std::vector<std::string> WrapToWidth(PrintModel& printer, std::string_view text, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        std::string line;
        std::size_t pos = 0;
        while (pos < paragraph.size()) {
            const std::size_t wordEnd = std::min(paragraph.find(' ', pos), paragraph.size());
            const std::string_view word = paragraph.substr(pos, wordEnd - pos);
            if (!word.empty()) {
                std::string candidate =
                    line.empty() ? std::string(word) : line + " " + std::string(word);
                if (!line.empty() && printer.TextWidth(candidate) > width) {
                    lines.push_back(std::move(line));
                    candidate = std::string(word);
                }
                line = std::move(candidate);
            }
            pos = wordEnd + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

SurveyPrintout::SurveyPrintout(PrintModel& printer, ErrorReporter& reporter,
                               PrintProgress& progress, std::string date)
    : printer_(printer), reporter_(reporter), progress_(progress), date_(std::move(date)) {}

template <typename Op> bool SurveyPrintout::Step(Op&& op) {
    return RunWithRetry(reporter_, std::forward<Op>(op));
}

void SurveyPrintout::PrintSurveyForm(const Survey& survey) {
    PrintModel& p = printer_;
    pageNumber_ = 0;
    columnUnit_ = p.PageWidth() / 9;
    // Until the first heading measures its words, the marks sit at the columns' left edges.
    for (std::size_t c = 0; c < ColumnHeadings.size(); ++c) {
        markColumn_[c] = ColumnHeadings[c].multiplier * columnUnit_;
    }
    inForm_ = true;
    struct LeaveForm {
        bool& flag;
        ~LeaveForm() { flag = false; }
    } leave{inForm_};
    progress_.SetCaption(SurveyFormCaption);

    const auto stay = [&p](std::string_view text) {
        return [&p, text] { return p.PrintAndStay(text); };
    };
    const auto line = [&p](std::string_view text) { return [&p, text] { return p.Print(text); }; };

    // The name and address at the left; the other information right-aligned beside its first
    // three lines. Blank address lines are skipped.
    const PersonalDetails& info = survey.PersonalInfo();
    p.SetFontSize(12);
    p.SetFontBold(true);
    p.SetCurrentY(DetailsTop);
    Tokenizer address;
    std::string s = address.NextToken(info[0], LineBreaks);
    std::size_t k = 1; // the fields printed so far
    if (!s.empty()) {
        p.SetCurrentX(LeftMargin);
        if (!Step(stay(s))) {
            return;
        }
        for (;;) {
            if (k < info.size()) {
                const std::string& other = info[k++];
                p.SetCurrentX(p.PrintableWidth() - p.TextWidth(other));
                if (!Step(line(other))) {
                    return;
                }
            }
            s = address.NextToken("", LineBreaks);
            if (!s.empty()) {
                p.SetCurrentX(LeftMargin);
                const bool done = k < info.size() ? Step(stay(s)) : Step(line(s));
                if (!done) {
                    return;
                }
            } else if (k >= info.size()) {
                break;
            }
        }
    } else {
        for (k = 1; k < info.size(); ++k) {
            p.SetCurrentX(LeftMargin);
            if (!Step(line(info[k]))) {
                return;
            }
        }
    }

    p.SetCurrentY(p.CurrentY() + SectionGap);
    PrintPageHeader();

    const int count = survey.ActivityCount();
    for (int i = 1; i <= count && !p.Aborted(); ++i) {
        const ActivityRecord& activity = survey.Activity(i);
        p.SetCurrentX(LeftMargin);
        if (!Step(stay(activity.Text))) {
            return;
        }
        const int leader = p.TextWidth(Leader);
        while (leader > 0 && p.CurrentX() + leader < markColumn_[0]) {
            if (!Step(stay(Leader))) {
                return;
            }
        }
        const int answered = ColumnOf(survey.AnswerOf(i));
        for (int c = ColumnLike; c <= ColumnDislike; ++c) {
            p.SetCurrentX(MarkColumn(c));
            const std::string_view mark = c == answered ? Marked : Unmarked;
            const bool done = c < ColumnDislike ? Step(stay(mark)) : Step(line(mark));
            if (!done) {
                return;
            }
        }
        if (i % 5 == 0) {
            progress_.SetPercent(i * 100 / count);
        }
        if (p.CurrentY() > LastLineTop) {
            PrintPageFooter();
            PrintPageHeader();
        }
    }
    if (p.Aborted()) {
        return;
    }

    if (survey.HasResults()) {
        if (p.CurrentY() + SectionGap > ResultsStartLimit) {
            if (!Step([&p] { return p.NewPage(); })) {
                return;
            }
            PrintPageHeader();
        } else {
            p.SetCurrentY(p.CurrentY() + SectionGap);
        }
        PrintResults(survey);
    }
    PrintPageFooter();
}

void SurveyPrintout::PrintPageHeader() {
    PrintModel& p = printer_;
    const auto centred = [&p](std::string_view text) {
        return [&p, text] {
            p.SetCurrentX((p.PageWidth() - p.TextWidth(text)) / 2);
            return p.Print(text);
        };
    };
    p.SetFontName("Arial");
    ++pageNumber_;

    p.SetFontSize(18);
    p.SetFontBold(true);
    if (!Step(centred(PageTitle))) {
        return;
    }
    p.SetFontSize(12);
    const std::string dateLine = date_ + "     Page # " + std::to_string(pageNumber_);
    if (!Step(centred(dateLine)) || !Step([&p] { return p.EndLine(); })) {
        return;
    }
    p.SetFontUnderline(true);
    p.SetFontSize(14);
    if (!Step([&p] { return p.EndLine(); })) {
        return;
    }

    p.SetCurrentX(LeftMargin);
    if (!Step([&p] { return p.PrintAndStay("Activity"); })) {
        return;
    }
    for (std::size_t c = 0; c < ColumnHeadings.size(); ++c) {
        const ColumnHeading& heading = ColumnHeadings[c];
        const int left = heading.multiplier * columnUnit_;
        markColumn_[c] = static_cast<int>(std::lround(left + p.TextWidth(heading.word) / 2.0));
        p.SetCurrentX(left);
        const bool last = c + 1 == ColumnHeadings.size();
        if (!Step([&p, &heading, last] {
                return last ? p.Print(heading.word) : p.PrintAndStay(heading.word);
            })) {
            return;
        }
    }

    p.SetFontSize(11);
    p.SetFontBold(false);
    p.SetFontUnderline(false);
}

void SurveyPrintout::PrintPageFooter() {
    PrintModel& p = printer_;
    p.SetFontSize(8);
    if (!Step([&p] {
            return p.Line(LeftMargin, FooterY, p.PageWidth() - LeftMargin, FooterY, FooterPen);
        })) {
        return;
    }
    p.SetCurrentY(FooterY);
    p.SetCurrentX(LeftMargin);
    if (!Step([&p] { return p.Print(ProductNotice); })) {
        return;
    }
    (void)Step([&p] { return p.NewPage(); });
}

bool SurveyPrintout::MakeRoomForLine() {
    PrintModel& p = printer_;
    const bool fits = inForm_ ? p.CurrentY() <= LastLineTop
                              : p.CurrentY() + p.TextHeight() <= p.PrintableHeight();
    if (fits || p.CurrentY() == 0) {
        return true;
    }
    // The heading sets the body font; the list goes on in its own.
    const PrintFont font = p.Font();
    if (inForm_) {
        PrintPageFooter();
        PrintPageHeader();
    } else if (!Step([&p] { return p.NewPage(); })) {
        return false;
    }
    p.SetFont(font);
    return true;
}

void SurveyPrintout::PrintResults(const Survey& survey) {
    PrintModel& p = printer_;
    const auto line = [this, &p](std::string_view text) {
        return MakeRoomForLine() && Step([&p, text] {
                   p.SetCurrentX(0);
                   return p.Print(text);
               });
    };
    const auto blank = [this, &p] {
        return MakeRoomForLine() && Step([&p] { return p.EndLine(); });
    };

    p.SetFontName("Arial");
    p.SetFontSize(14);
    if (!MakeRoomForLine() || !Step([&p] {
            p.SetCurrentX((p.PageWidth() - p.TextWidth(ResultsTitle)) / 2);
            return p.Print(ResultsTitle);
        }) ||
        !blank()) {
        return;
    }

    // The explanation is wrapped to the printable width, or its first sentence would run off
    // the paper.
    p.SetFontSize(10);
    for (const std::string& text : WrapToWidth(p, ResultsExplanation, p.PrintableWidth())) {
        if (!line(text)) {
            return;
        }
    }
    if (!blank()) {
        return;
    }

    p.SetFontSize(12);
    const std::span<const JobTextFields> rows = survey.Evaluation().Rows();
    const int count = static_cast<int>(rows.size());
    const int step = count > 0 ? 100 / count : 0;
    int percent = 0;
    for (int i = 0; i < count && !p.Aborted(); ++i) {
        percent += step;
        progress_.SetPercent(percent);
        if (!line(rows[static_cast<std::size_t>(i)].Title)) {
            return;
        }
    }
}

void PrintDocument(PrintWhat what, const Survey& survey, PrintModel& printer,
                   ErrorReporter& reporter, PrintProgress& progress, std::string date) {
    SurveyPrintout printout(printer, reporter, progress, std::move(date));
    if (what == PrintWhat::Results) {
        printout.PrintResults(survey);
    } else if (what == PrintWhat::SurveyForm) {
        printout.PrintSurveyForm(survey);
    }
    (void)RunWithRetry(reporter, [&printer] { return printer.EndDoc(); });
}

void AbortPrintJob(PrintModel& printer) {
    if (printer.AbortDoc() >= 0) {
        // The document is gone at the device; ending it only settles our side.
        (void)printer.EndDoc();
    }
}

} // namespace tessaline
