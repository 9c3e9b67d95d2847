// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/printing/SurveyPrintout.h"

#include "core/services/ErrorCodes.h"
#include "core/services/Paths.h"
#include "core/survey/Survey.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

namespace {

// The byte lengths at which a UTF-8 text can be cut without splitting a character.
std::vector<std::size_t> CutPoints(std::string_view text) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // The end is tested first, so text[i] is never read past the last byte, and the full
        // length is always the last cut. For "é!" (C3 A9 21) the cuts are 2 and 3.
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            cuts.push_back(i);
        }
    }
    return cuts;
}

// The longest start of `text` (at least one character) for which fits() holds.
std::size_t LongestFitting(std::string_view text,
                           const std::function<bool(std::string_view)>& fits) {
    // The search halves the range of cuts, which is right only if fits() holds for every shorter
    // start once it holds for a longer one. An empty text has no cuts and gives 0.
    const std::vector<std::size_t> cuts = CutPoints(text);
    if (cuts.empty()) {
        return 0;
    }
    std::size_t lo = 0; // cuts[lo] is taken even when nothing fits
    std::size_t hi = cuts.size() - 1;
    while (lo < hi) {
        // Rounding up keeps mid above lo, so each pass narrows the range. Rounded down, lo = 0 and
        // hi = 1 would give mid = 0, and a fitting start would repeat that pass forever.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (fits(text.substr(0, cuts[mid]))) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return cuts[lo];
}

} // namespace

// Fills each line greedily, measuring the whole candidate line and not adding up word widths. The
// caller must set the font first and print with the same one. Runs of spaces shrink to one, and an
// empty paragraph still yields an empty line, so the result holds at least one entry even for an
// empty text.
std::vector<std::string> WrapToWidth(PrintModel& printer, std::string_view text, int width) {
    std::vector<std::string> lines;
    const auto fits = [&printer, width](std::string_view s) {
        return printer.TextWidth(s) <= width;
    };
    std::size_t start = 0;
    // The start may equal the size: a text that ends in a line feed gets one last empty line.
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
            // For the last word find() returns npos, which min() turns into the paragraph's end.
            // The step past the space below may then go one beyond the end, which only ends the
            // loop.
            const std::size_t wordEnd = std::min(paragraph.find(' ', pos), paragraph.size());
            std::string_view word = paragraph.substr(pos, wordEnd - pos);
            pos = wordEnd + 1;
            if (word.empty()) {
                continue;
            }
            std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            if (fits(candidate)) {
                line = std::move(candidate);
                continue;
            }
            if (!line.empty()) {
                lines.push_back(std::move(line));
                // A moved-from string has no guaranteed content, so it is cleared before it is
                // used again.
                line.clear();
            }
            // A word wider than the whole width goes on in pieces.
            while (!fits(word)) {
                // The cut is at least one character even when that does not fit, so the word
                // shrinks on each pass and the loop ends for any width, even 0.
                const std::size_t cut = LongestFitting(word, fits);
                if (cut >= word.size()) {
                    break; // a single character wider than the width stands alone
                }
                lines.emplace_back(word.substr(0, cut));
                word.remove_prefix(cut);
            }
            // The tail of a cut word stays open, so the next word can still join it on the same
            // line.
            line = std::string(word);
        }
        // Closes the paragraph's last line, which is also where an empty paragraph gets its blank
        // line.
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

std::string ElideToWidth(PrintModel& printer, std::string_view text, int width) {
    if (printer.TextWidth(text) <= width) {
        return std::string(text);
    }
    constexpr std::string_view Ellipsis = "\u2026";
    // Each start is measured with the ellipsis attached, so the two fit together. As at least one
    // character is taken, a width too small for that is exceeded.
    const std::size_t cut = LongestFitting(text, [&](std::string_view s) {
        return printer.TextWidth(std::string(s) + std::string(Ellipsis)) <= width;
    });
    std::string_view kept = text.substr(0, cut);
    // Spaces before the cut are dropped, so the ellipsis follows the last word directly.
    while (!kept.empty() && kept.back() == ' ') {
        kept.remove_suffix(1);
    }
    return std::string(kept) + std::string(Ellipsis);
}

PageGeometry GeometryOf(const PrintModel& printer) {
    using namespace FormLayout;
    PageGeometry g;
    // On a printable height of 15120 both values are 14112. With 11520 the footer moves up to
    // 10512, and the two limits below move with it because they are taken from footerY.
    g.footerY = std::min(FooterY, printer.PrintableHeight() - FooterSpace);
    g.lastLineTop = g.footerY - LastLineSpace;
    g.resultsStartLimit = g.footerY - ResultsSpace;
    // The printable area starts a quarter of an inch in on most printers; where it starts
    // further in, the columns move in with it.
    const int spread = std::min(printer.PageWidth(), printer.PrintableWidth() + 2 * 360);
    g.columnUnit = spread / 9;
    g.ruleRight = std::min(printer.PageWidth() - LeftMargin, printer.PrintableWidth());
    return g;
}

std::string PrintoutTitle(PrintWhat what, const Survey& survey) {
    std::string title = what == PrintWhat::Results ? "Tessaline results" : "Tessaline survey form";
    std::string folder;
    std::string name;
    SplitPath(survey.FileName(), folder, name);
    // Only the last extension goes: "a.b.txt" becomes "a.b". A name whose only dot comes first,
    // such as ".notes", is kept whole.
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    if (!name.empty()) {
        title += " \u2014 " + name;
    }
    return title;
}

// The geometry is taken here as well as in PrintSurveyForm, since the page header, footer and
// results can be called without it and read page_.
SurveyPrintout::SurveyPrintout(PrintModel& printer, ErrorReporter& reporter,
                               PrintProgress& progress, std::string date)
    : printer_(printer), reporter_(reporter), progress_(progress), date_(std::move(date)),
      page_(GeometryOf(printer)) {}

template <typename Op> bool SurveyPrintout::Step(Op&& op) {
    return RunWithRetry(reporter_, std::forward<Op>(op));
}

// The details come first, above the first heading, then the statements, then any results, and a
// footer closes the last page. A failed step among the statements returns at once, leaving out
// everything after it.
void SurveyPrintout::PrintSurveyForm(const Survey& survey) {
    PrintModel& p = printer_;
    pageNumber_ = 0;
    page_ = GeometryOf(p);
    // Until the first heading measures its words, the marks sit at the columns' left edges.
    for (std::size_t c = 0; c < ColumnHeadings.size(); ++c) {
        markColumn_[c] = ColumnHeadings[c].multiplier * page_.columnUnit;
    }
    inForm_ = true;
    // The destructor clears inForm_ on every way out, early returns included. Were it left set, a
    // later PrintResults on its own would break pages with the form's footer and heading.
    struct LeaveForm {
        bool& flag;
        ~LeaveForm() { flag = false; }
    } leave{inForm_};
    progress_.SetCaption(SurveyFormCaption);

    // Both helpers return an operation that holds only a view, so the text must live until Step
    // returns.
    const auto stay = [&p](std::string_view text) {
        return [&p, text] { return p.PrintAndStay(text); };
    };
    const auto line = [&p](std::string_view text) { return [&p, text] { return p.Print(text); }; };

    if (!PrintDetails(survey)) {
        return;
    }
    p.SetCurrentY(p.CurrentY() + SectionGap);
    PrintPageHeader();

    const int count = survey.ActivityCount();
    // A statement never runs off the paper; one that long leaves no room for the marks anyway.
    const int statementRoom = p.PrintableWidth() - LeftMargin;
    for (int i = 1; i <= count && !p.Aborted(); ++i) {
        // A full page is closed only when a statement is left for the next one, so no page
        // holds nothing but its headings.
        if (i > 1 && p.CurrentY() > page_.lastLineTop) {
            PrintPageFooter();
            PrintPageHeader();
        }
        p.SetCurrentX(LeftMargin);
        // Kept in a named string because the operation below only views it.
        const std::string text = ElideToWidth(p, survey.Text(i), statementRoom);
        if (!Step(stay(text))) {
            return;
        }
        const int leader = p.TextWidth(Leader);
        // A leader is printed only if it ends before the Like mark: with the mark at 7000 and a
        // leader 220 wide, the last one starts below 6780. The test for a positive width keeps a
        // leader that measures 0 from looping forever.
        while (leader > 0 && p.CurrentX() + leader < markColumn_[0]) {
            if (!Step(stay(Leader))) {
                return;
            }
        }
        // At most one of the three columns can equal this value; when none does, all three marks
        // are printed empty.
        const int answered = ColumnOf(survey.AnswerOf(i));
        for (int c = ColumnLike; c <= ColumnDislike; ++c) {
            p.SetCurrentX(MarkColumn(c));
            const std::string_view mark = c == answered ? Marked : Unmarked;
            // Only the Dislike mark ends the line, which keeps the statement, its leaders and the
            // three marks on one row.
            const bool done = c < ColumnDislike ? Step(stay(mark)) : Step(line(mark));
            if (!done) {
                return;
            }
        }
        // Reported on every fifth statement, in whole percent: statement 5 of 180 gives 500 / 180
        // = 2. The count cannot be 0 inside the loop.
        if (i % 5 == 0) {
            progress_.SetPercent(i * 100 / count);
        }
    }
    if (p.Aborted()) {
        return;
    }

    if (survey.HasResults()) {
        // A full last page is closed as any other, and the results open the next.
        if (p.CurrentY() > page_.lastLineTop) {
            PrintPageFooter();
            PrintPageHeader();
        }
        // On Letter the limit is 12960, so with the gap of 500 the results start on this page
        // while the position is at most 12460.
        if (p.CurrentY() + SectionGap > page_.resultsStartLimit) {
            if (!Step([&p] { return p.NewPage(); })) {
                return;
            }
            PrintPageHeader();
        } else {
            p.SetCurrentY(p.CurrentY() + SectionGap);
        }
        // inForm_ is still set here, which is what makes the results close full pages with the
        // form's footer and heading.
        PrintResults(survey);
    }
    PrintPageFooter();
}

// Entry 0 of the personal details is the address and the rest are the other information. The
// others are measured first because their widest entry decides how much room the address gets.
// Returns false as soon as a step fails.
bool SurveyPrintout::PrintDetails(const Survey& survey) {
    PrintModel& p = printer_;
    const PersonalDetails& info = survey.PersonalInfo();
    p.SetFontSize(12);
    p.SetFontBold(true);
    p.SetCurrentY(DetailsTop);
    const int room = p.PrintableWidth() - LeftMargin;

    // The other information takes at most half a line, cut to fit; the address, blank lines
    // skipped, is wrapped into what is left beside it.
    std::vector<std::string> others;
    int otherWidth = 0;
    for (std::size_t k = 1; k < info.size(); ++k) {
        // With a printable width of 11520 the room is 10800, so each entry gets at most (10800 -
        // 240) / 2 = 5280, and the address is left with 5280 or more.
        others.push_back(ElideToWidth(p, info[k], (room - DetailsGap) / 2));
        otherWidth = std::max(otherWidth, p.TextWidth(others.back()));
    }
    std::vector<std::string> address;
    Tokenizer tokens;
    for (std::string s = tokens.NextToken(info[0], LineBreaks); !s.empty();
         s = tokens.NextToken("", LineBreaks)) {
        for (std::string& piece : WrapToWidth(p, s, room - DetailsGap - otherWidth)) {
            address.push_back(std::move(piece));
        }
    }

    const auto print = [this, &p](int x, const std::string& text, bool endLine) {
        p.SetCurrentX(x);
        return Step(
            [&p, &text, endLine] { return endLine ? p.Print(text) : p.PrintAndStay(text); });
    };
    // With no address to stand beside, the others move to the left margin, one to a row.
    if (address.empty()) {
        for (const std::string& other : others) {
            if (!print(LeftMargin, ElideToWidth(p, other, room), true)) {
                return false;
            }
        }
        return true;
    }
    // The longer side decides the number of rows; the shorter one simply runs out.
    const std::size_t rows = std::max(address.size(), others.size());
    for (std::size_t row = 0; row < rows; ++row) {
        const bool beside = row < others.size();
        // The address ends the row only when nothing stands beside it. With three address lines
        // and two others, the right-hand text ends rows 0 and 1, and the address ends row 2.
        if (row < address.size() && !print(LeftMargin, address[row], !beside)) {
            return false;
        }
        if (beside && !print(p.PrintableWidth() - p.TextWidth(others[row]), others[row], true)) {
            return false;
        }
    }
    return true;
}

// Sets every font it needs and finishes with the 11-point plain one, which the statements rely on.
// It also sets the mark columns that the statements are lined up to.
void SurveyPrintout::PrintPageHeader() {
    PrintModel& p = printer_;
    const auto centred = [&p](std::string_view text) {
        // The width is measured when the operation runs, so the same helper centres the title at
        // 18 points and the date line at 12.
        return [&p, text] {
            p.SetCurrentX((p.PageWidth() - p.TextWidth(text)) / 2);
            return p.Print(text);
        };
    };
    p.SetFontName("Arial");
    // Raised before anything is printed, so the first heading after a reset to 0 says page 1.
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
        const int left = heading.multiplier * page_.columnUnit;
        // A mark starts at the middle of its heading. With the unit at 1360 and "Like" 560 wide,
        // that is 6800 + 280 = 7080. The word must be measured while the heading's bold 14-point
        // font is set, so this cannot move below the font reset.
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
    const PageGeometry& g = page_;
    // The small size stays set on return. In the form, the next heading puts the body font back;
    // MakeRoomForLine restores the font itself.
    p.SetFontSize(8);
    if (!Step([&p, &g] {
            return p.Line(LeftMargin, g.footerY, g.ruleRight, g.footerY, FooterPen);
        })) {
        return;
    }
    // The position is set outright, so the notice stands at the rule however far down the page the
    // text reached.
    p.SetCurrentY(g.footerY);
    p.SetCurrentX(LeftMargin);
    const std::string notice = ElideToWidth(p, ProductNotice, g.ruleRight - LeftMargin);
    if (!Step([&p, &notice] { return p.Print(notice); })) {
        return;
    }
    (void)Step([&p] { return p.NewPage(); });
}

bool SurveyPrintout::MakeRoomForLine() {
    PrintModel& p = printer_;
    // In the form it is enough that the line starts no lower than lastLineTop, as space is kept
    // above the footer. On its own, the whole line in the current font must end within the
    // printable height, so the font has to be set before this call.
    const bool fits = inForm_ ? p.CurrentY() <= page_.lastLineTop
                              : p.CurrentY() + p.TextHeight() <= p.PrintableHeight();
    // At the very top a line is let through even if it does not fit; turning the page would gain
    // nothing and leave an empty sheet.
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
        // Room is made first and the position set afterwards, inside the operation, because a page
        // turn moves it. If no room could be made, nothing is printed.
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
    // The title size is already set, so the room is judged by the height of the title and not of
    // the font before it.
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
    // This is a view of the survey's own rows, so they must not change while the list prints.
    const std::span<const JobTextFields> rows = survey.Evaluation().Rows();
    const int count = static_cast<int>(rows.size());
    // Rounded down, and guarded against dividing by 0: 30 jobs give steps of 3, and the last one
    // reports 90.
    const int step = count > 0 ? 100 / count : 0;
    int percent = 0;
    for (int i = 0; i < count && !p.Aborted(); ++i) {
        percent += step;
        progress_.SetPercent(percent);
        // Cutting the title keeps every job to a single line, which is what MakeRoomForLine allows
        // for.
        if (!line(ElideToWidth(p, rows[static_cast<std::size_t>(i)].Title, p.PrintableWidth()))) {
            return;
        }
    }
}

void PrintDocument(PrintWhat what, const Survey& survey, PrintModel& printer,
                   ErrorReporter& reporter, PrintProgress& progress, std::string date) {
    SurveyPrintout printout(printer, reporter, progress, std::move(date));
    // Neither call reports a failure, so EndDoc is reached even when the printout stopped early.
    if (what == PrintWhat::Results) {
        printout.PrintResults(survey);
    } else if (what == PrintWhat::SurveyForm) {
        printout.PrintSurveyForm(survey);
    }
    (void)RunWithRetry(reporter, [&printer] { return printer.EndDoc(); });
}

void AbortPrintJob(PrintModel& printer) {
    // Only a result of 0 or more goes on to EndDoc; a negative one leaves the document as it is.
    if (printer.AbortDoc() >= 0) {
        // The document is gone at the device; ending it only settles our side.
        (void)printer.EndDoc();
    }
}

} // namespace tessaline
