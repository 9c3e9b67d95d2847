// SPDX-License-Identifier: GPL-3.0-or-later
// The survey form and the results printout on a recording printer: where each text lands, in
// which font and on which page, the page breaks and the progress, the retry protocol and an
// aborted job. The recording printer's characters are half an em wide and its lines 1.15 em
// high, so the places below can be worked out by hand.

#include "core/printing/RecordingPrintModel.h"
#include "core/printing/SurveyPrintout.h"
#include "core/survey/Survey.h"
#include "fixtures/Fixtures.h"

#include <algorithm>
#include <QtTest>

using namespace tessaline;
using Kind = PrintEvent::Kind;

namespace {

// The date is handed to PrintDocument as ready text, so the date line reads the same on whatever
// day the tests run.
constexpr const char* Today = "03/05/2025";
constexpr int PageWidth = 12240; // Letter
// Places are in twips, 1440 to the inch. The printable width is 720 less than the Letter sheet.
// Centred lines are worked out from PageWidth, right-aligned ones from Printable.
constexpr int Printable = 11520;
// 12240 / 9 = 1360, so the Like, Unsure and Dislike headings at 5, 6 and 7 units start at 6800,
// 8160 and 9520.
constexpr int ColumnUnit = PageWidth / 9;

// Half an em: a 10 point character is 100 twips wide, an 11 point one 110 and a 14 point one 140.
int Chars(double points) {
    return RecordingPrintModel::CharWidth(points);
}
// The height of one line, 1.15 em: about 253 twips at 11 point, 276 at 12 and 322 at 14.
int Line(double points) {
    return RecordingPrintModel::LineOf(points);
}
// The width of a text on the recording printer, whose characters all share one width at a given
// size. A width is therefore the character count times Chars(points): "Like" at 14 point is 4 *
// 140 = 560.
int Width(std::string_view text, double points) {
    // Characters, not bytes: a UTF-8 continuation byte adds nothing.
    const auto count = std::count_if(text.begin(), text.end(), [](char c) {
        // Continuation bytes have 10 as their top two bits. The three-byte ellipsis, for instance,
        // counts once, for its lead byte.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<int>(count) * Chars(points);
}

// The heading words are 14 point; each mark starts under the middle of its word.
const int LikeMark = 5 * ColumnUnit + Width("Like", 14) / 2;
// With 14 point characters of 140 twips the three marks start at 6800 + 280 = 7080, 8160 + 420 =
// 8580 and 9520 + 490 = 10010.
const int UnsureMark = 6 * ColumnUnit + Width("Unsure", 14) / 2;
const int DislikeMark = 7 * ColumnUnit + Width("Dislike", 14) / 2;

// Builds a survey of count statements named "Statement 1" to "Statement count". These names let a
// test find a statement by its exact text. A firstText that isn't empty replaces the first name,
// and personal details left out stay empty.
Survey Filled(int count, std::vector<float> answers = {}, PersonalDetails info = {},
              const std::string& firstText = {}) {
    DataFileContents data;
    const std::int32_t noJob[] = {0};
    for (int i = 1; i <= count; ++i) {
        AddStatement(data,
                     i == 1 && !firstText.empty() ? firstText : "Statement " + std::to_string(i),
                     noJob);
    }
    Survey s;
    s.Load(std::move(data));
    for (int i = 1; i <= count; ++i) {
        // Statements are numbered from 1 but answers is indexed from 0, hence the i - 1.
        // Statements beyond the end of answers are stored as AnswerNone, so Filled(3) is a form
        // with nothing ticked.
        s.StoreAnswer(i, AnswerOfValue(static_cast<std::size_t>(i - 1) < answers.size()
                                           ? answers[static_cast<std::size_t>(i - 1)]
                                           : AnswerNone));
    }
    s.SetPersonalInfo(std::move(info));
    return s;
}

// Gives the survey a ready list of results in place of a computed evaluation, so the tests choose
// the number, order and titles of the jobs. The titles are "Job 1" to "Job count" unless replaced.
void AddResults(Survey& s, int count, std::vector<std::pair<int, std::string>> titles = {}) {
    std::vector<JobTextFields> rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back({"Job " + std::to_string(i), "job-" + std::to_string(i), "1"});
    }
    // Here at is an index from 0: {1, "NURSE"} replaces "Job 2". It must be below count, as
    // nothing checks the range.
    for (const auto& [at, title] : titles) {
        rows[static_cast<std::size_t>(at)].Title = title;
    }
    s.EditEvaluation() = Results::Listed(std::move(rows));
}

// Keeps each caption and percentage in the order reported, so a test can compare the whole
// sequence and not just the last value.
struct RecordingProgress : PrintProgress {
    std::vector<std::string> captions;
    std::vector<int> percents;
    void SetCaption(std::string_view c) override { captions.emplace_back(c); }
    void SetPercent(int p) override { percents.push_back(p); }
};

// One printout with its own recording printer, message recorder and progress. A test sets up
// failures, message answers or the between-lines callback first, then calls Print, then looks at
// what was recorded. Printing twice on the same Run adds to the same records.
struct Run {
    RecordingPrintModel printer;
    fixtures::Reporting reporting;
    RecordingProgress progress;

    void Print(PrintWhat what, const Survey& s) {
        PrintDocument(what, s, printer, reporting.reporter, progress, Today);
    }
    // Finds a text by its whole content, so "Statement 1" doesn't match "Statement 10". If it was
    // printed twice or not at all, this warns and returns a default event; the test then fails
    // only when it compares that event's fields. The text must be null-terminated, because the
    // warning prints it through data().
    PrintEvent Only(std::string_view text) const {
        const auto found = printer.TextsEqual(text);
        if (found.size() != 1) {
            qWarning() << "expected one" << text.data() << "but found" << found.size();
            return {};
        }
        return found.front();
    }
    // The texts on a page, in order.
    std::vector<PrintEvent> OnPage(int page) const {
        std::vector<PrintEvent> texts;
        for (const PrintEvent& e : printer.Texts()) {
            if (e.page == page) {
                texts.push_back(e);
            }
        }
        return texts;
    }
    bool HasText(int page, std::string_view text) const {
        const auto texts = OnPage(page);
        return std::any_of(texts.begin(), texts.end(),
                           [&](const PrintEvent& e) { return e.text == text; });
    }
    // The y at which the line after the last statement would start, on a form without results.
    static int EndOfStatements(int count) {
        Run r;
        r.Print(PrintWhat::SurveyForm, Filled(count));
        const PrintEvent last = r.Only("Statement " + std::to_string(count));
        return last.y + Line(11);
    }
};

// An expected text and its place. In the personal details rows an x of -1 stands for
// right-aligned; the test then works out the real x from the width of the text.
struct Placed {
    std::string text;
    int x;
    int y;
};

} // namespace

// Lets QTest carry the expected places in a data column. The macro specialises a Qt template, so
// it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Placed>)

class TestPrintout : public QObject {
    Q_OBJECT
private slots:
    // QTest runs the private slots as tests. A slot whose name ends in _data isn't a test itself:
    // it fills the table, and the test of the same name then runs once for each row.
    void personalDetails_data();
    void personalDetails();
    void pageHeading();
    void marks_data();
    void marks();
    void leadersStopBeforeTheLikeColumn();
    void statementPastTheLikeColumnHasNoLeaders();
    void pagesBreakAboveTheFooter();
    void noEmptyLastPage();
    void geometryFollowsThePaper_data();
    void geometryFollowsThePaper();
    void statementsEndingAtAPageBreak_data();
    void statementsEndingAtAPageBreak();
    void typedDetailsFitTheirPlace();
    void wrapping_data();
    void wrapping();
    void resultsLowOnThePageStartANewOne();
    void resultsFollowWhenThereIsRoom();
    void resultsAlone();
    void explanationStaysWithinThePrintableWidth();
    void longResultsContinueOnANewPage_data();
    void longResultsContinueOnANewPage();
    void progress_data();
    void progress();
    void surveyProgress();
    void failedStepIsRetried();
    void abandonedFooterLetsThePrintoutGoOn();
    void abandonedStatementEndsTheFormButNotTheDocument();
    void abandonedResultsStillGetTheFinalFooter();
    void abortedJobSendsNothingMore();
    void nothingToPrintSendsNothing();
};

// The address is the first detail and the other three follow it. With an address they stand
// right-aligned beside it, without one they move to the left edge at 720. The heading starts 500
// below the block.
void TestPrintout::personalDetails_data() {
    QTest::addColumn<PersonalDetails>("info");
    QTest::addColumn<std::vector<Placed>>("expected"); // x -1: right-aligned
    QTest::addColumn<int>("headingY");
    const int l1 = 500;
    const int l2 = 500 + Line(12);
    const int l3 = 500 + 2 * Line(12);
    const int l4 = 500 + 3 * Line(12);
    const int l5 = 500 + 4 * Line(12);
    // Three lines are reserved even when nothing is filled in, so the heading stays at about 500 +
    // 3 * 276 + 500 = 1828 for an address of up to three lines.
    QTest::newRow("nothing") << PersonalDetails{} << std::vector<Placed>{} << l4 + 500;
    QTest::newRow("other information only")
        << PersonalDetails{"", "Year 11", "Room 4", "Mr Brown"}
        << std::vector<Placed>{{"Year 11", 720, l1}, {"Room 4", 720, l2}, {"Mr Brown", 720, l3}}
        << l4 + 500;
    QTest::newRow("one address line")
        << PersonalDetails{"Ann Smith", "Year 11", "Room 4", "Mr Brown"}
        << std::vector<Placed>{{"Ann Smith", 720, l1},
                               {"Year 11", -1, l1},
                               {"Room 4", -1, l2},
                               {"Mr Brown", -1, l3}}
        << l4 + 500;
    // An address longer than the three reserved lines pushes the heading down: five lines end at
    // l5 + Line(12), and the gap of 500 comes after that.
    QTest::newRow("five address lines")
        << PersonalDetails{"Ann Smith\r\n1 High St\r\nNorthtown\r\nNT1 2AB\r\nEngland", "Year 11",
                           "Room 4", "Mr Brown"}
        << std::vector<Placed>{{"Ann Smith", 720, l1}, {"Year 11", -1, l1},
                               {"1 High St", 720, l2}, {"Room 4", -1, l2},
                               {"Northtown", 720, l3}, {"Mr Brown", -1, l3},
                               {"NT1 2AB", 720, l4},   {"England", 720, l5}}
        << l5 + Line(12) + 500;
    // Blank lines in the address close up, but an empty detail on the right keeps its row: with
    // the third field empty "Mr Brown" still stands on the third line.
    QTest::newRow("blank address lines are skipped")
        << PersonalDetails{"\r\nAnn Smith\r\n\r\n\r\n1 High St\r\n", "Year 11", "", "Mr Brown"}
        << std::vector<Placed>{{"Ann Smith", 720, l1},
                               {"Year 11", -1, l1},
                               {"1 High St", 720, l2},
                               {"Mr Brown", -1, l3}}
        << l4 + 500;
}

void TestPrintout::personalDetails() {
    // QFETCH looks a column up by the variable's name and type, so both must match the addColumn
    // call exactly.
    QFETCH(PersonalDetails, info);
    QFETCH(std::vector<Placed>, expected);
    QFETCH(int, headingY);
    Run r;
    r.Print(PrintWhat::SurveyForm, Filled(3, {}, info));
    const PrintEvent heading = r.Only(PageTitle);
    QCOMPARE(heading.y, headingY);
    std::vector<PrintEvent> details;
    for (const PrintEvent& e : r.printer.Texts()) {
        // Whatever stands above the page title on the first page belongs to the details. This also
        // catches a text that no row expects, as the counts are compared next.
        if (e.page == 1 && e.y < heading.y) {
            details.push_back(e);
        }
    }
    // A failed QCOMPARE leaves the test function, so this check also keeps the loop below from
    // reading past the end of details.
    QCOMPARE(details.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Placed& want = expected[i];
        QCOMPARE(details[i].text, want.text);
        QCOMPARE(details[i].y, want.y);
        // Right-aligned texts end at the printable edge: "Year 11" is 7 * 120 = 840 wide and
        // starts at 11520 - 840 = 10680.
        QCOMPARE(details[i].x, want.x < 0 ? Printable - Width(want.text, 12) : want.x);
        QCOMPARE(details[i].font.Size, 12.0);
        QVERIFY(details[i].font.Bold);
    }
}

void TestPrintout::pageHeading() {
    Run r;
    r.Print(PrintWhat::SurveyForm, Filled(2));
    const PrintEvent title = r.Only(PageTitle);
    QCOMPARE(title.font, (PrintFont{"Arial", 18, true, false}));
    // Centred on the sheet, not on the printable width. The date line below follows the same rule:
    // 23 characters of 120 are 2760 wide, so it starts at (12240 - 2760) / 2 = 4740.
    QCOMPARE(title.x, (PageWidth - Width(PageTitle, 18)) / 2);
    const std::string dateLine = std::string(Today) + "     Page # 1";
    const PrintEvent date = r.Only(dateLine);
    QCOMPARE(date.font, (PrintFont{"Arial", 12, true, false}));
    QCOMPARE(date.x, (PageWidth - Width(dateLine, 12)) / 2);
    QCOMPARE(date.y, title.y + Line(18));

    // A blank 12 point line and a blank 14 point line, then the underlined column headings.
    const int headingsY = date.y + 2 * Line(12) + Line(14);
    const PrintFont headingFont{"Arial", 14, true, true};
    const std::vector<Placed> headings{{"Activity", 720, headingsY},
                                       {"Like", 5 * ColumnUnit, headingsY},
                                       {"Unsure", 6 * ColumnUnit, headingsY},
                                       {"Dislike", 7 * ColumnUnit, headingsY}};
    for (const Placed& h : headings) {
        const PrintEvent e = r.Only(h.text);
        QCOMPARE(e.x, h.x);
        QCOMPARE(e.y, h.y);
        QCOMPARE(e.font, headingFont);
    }
    // The body: 11 point, neither bold nor underlined, under the headings.
    const PrintEvent first = r.Only("Statement 1");
    QCOMPARE(first.font, (PrintFont{"Arial", 11, false, false}));
    QCOMPARE(first.y, headingsY + Line(14));
    QCOMPARE(first.x, 720);
}

void TestPrintout::marks_data() {
    QTest::addColumn<float>("answer");
    QTest::addColumn<QStringList>("marks");
    // An empty mark has two spaces between its brackets and a ticked one has the X alone. They are
    // four and three characters long, yet both start at the same x in their column.
    QTest::newRow("unanswered") << AnswerNone << QStringList{"[  ]", "[  ]", "[  ]"};
    QTest::newRow("like") << AnswerLike << QStringList{"[X]", "[  ]", "[  ]"};
    QTest::newRow("unsure") << AnswerUnsure << QStringList{"[  ]", "[X]", "[  ]"};
    QTest::newRow("dislike") << AnswerDislike << QStringList{"[  ]", "[  ]", "[X]"};
}

void TestPrintout::marks() {
    QFETCH(float, answer);
    QFETCH(QStringList, marks);
    Run r;
    r.Print(PrintWhat::SurveyForm, Filled(1, {answer}));
    const PrintEvent statement = r.Only("Statement 1");
    std::vector<PrintEvent> onLine;
    for (const PrintEvent& e : r.printer.Texts()) {
        // The marks share the statement's y. The column headings stand on a line of their own, so
        // the bracket is enough to tell the marks from the statement and its leaders.
        if (e.y == statement.y && e.text.starts_with('[')) {
            onLine.push_back(e);
        }
    }
    QCOMPARE(onLine.size(), std::size_t{3});
    const int columns[] = {LikeMark, UnsureMark, DislikeMark};
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(QString::fromStdString(onLine[c].text), marks[c]);
        QCOMPARE(onLine[c].x, columns[c]);
    }
}

// The dots run on from the end of the statement without a gap. "Statement 1" ends at 720 + 11 *
// 110 = 1930 and each ". " takes 220, so 23 of them reach 6990; one more would end at 7210, past
// the Like mark at 7080.
void TestPrintout::leadersStopBeforeTheLikeColumn() {
    Run r;
    r.Print(PrintWhat::SurveyForm, Filled(1));
    const PrintEvent statement = r.Only("Statement 1");
    const auto leaders = r.printer.TextsEqual(". ");
    QVERIFY(!leaders.empty());
    int x = statement.x + Width("Statement 1", 11);
    for (const PrintEvent& dot : leaders) {
        QCOMPARE(dot.x, x);
        QCOMPARE(dot.y, statement.y);
        x += Width(". ", 11);
    }
    // The two checks together fix the number of leaders: they stop short of the mark, and there
    // was no room for another.
    QVERIFY(x < LikeMark);
    QVERIFY(x + Width(". ", 11) >= LikeMark);
}

void TestPrintout::statementPastTheLikeColumnHasNoLeaders() {
    const Survey s = Filled(1, {AnswerDislike}, {}, std::string(70, 'w'));
    // Makes sure that the case is the one meant: 70 characters end at 720 + 7700 = 8420, beyond
    // the Like mark at 7080.
    QVERIFY(720 + Width(s.Text(1), 11) > LikeMark);
    Run r;
    r.Print(PrintWhat::SurveyForm, s);
    QVERIFY(r.printer.TextsEqual(". ").empty());
    const auto unmarked = r.printer.TextsEqual("[  ]");
    QCOMPARE(unmarked.size(), std::size_t{2});
    // The marks keep their columns even where the long statement already reaches over them; they
    // aren't pushed to the right or dropped.
    QCOMPARE(unmarked[0].x, LikeMark);
    QCOMPARE(unmarked[1].x, UnsureMark);
    QCOMPARE(r.Only("[X]").x, DislikeMark);
}

void TestPrintout::pagesBreakAboveTheFooter() {
    Run r;
    // Enough for several full pages. The first page holds about 41 statements and a later one,
    // which has no details block, about 49.
    const int count = 150;
    r.Print(PrintWhat::SurveyForm, Filled(count));
    const int pages = r.printer.Pages();
    QVERIFY(pages >= 3);
    for (int page = 1; page <= pages; ++page) {
        const auto texts = r.OnPage(page);
        // Each page: its heading with its number, the statements above the footer, the footer.
        QVERIFY(r.HasText(page, std::string(Today) + "     Page # " + std::to_string(page)));
        // The notice must be the last text on the page, so this also fails if anything is printed
        // after the footer.
        const PrintEvent& notice = texts.back();
        QCOMPARE(notice.text, std::string(ProductNotice));
        QVERIFY(notice.text.starts_with("Tessaline"));
        QCOMPARE(notice.y, 14112);
        QCOMPARE(notice.x, 720);
        QCOMPARE(notice.font.Size, 8.0);
        for (const PrintEvent& e : texts) {
            if (e.text.starts_with("Statement")) {
                // 13760 is the lowest y at which a statement may start, 352 above the footer rule
                // at 14112. An 11 point line of about 253 started there still ends clear of the
                // rule.
                QVERIFY2(e.y <= 13760, e.text.c_str());
                QVERIFY(e.y + Line(11) < 14112);
            }
        }
        int rules = 0;
        for (const PrintEvent& e : r.printer.Events()) {
            if (e.kind == Kind::Line && e.page == page) {
                ++rules;
                QCOMPARE(e.x, 720);
                QCOMPARE(e.y, 14112);
                QCOMPARE(e.x2, PageWidth - 720);
                QCOMPARE(e.y2, 14112);
                QCOMPARE(e.penWidth, 2);
            }
        }
        // One rule for each page: a footer left out or drawn twice shows up here.
        QCOMPARE(rules, 1);
    }
    // A page after the first starts with its heading at the top.
    QCOMPARE(r.OnPage(2).front().text, std::string(PageTitle));
    QCOMPARE(r.OnPage(2).front().y, 0);
    // Every statement printed once, in order.
    int next = 1;
    for (const PrintEvent& e : r.printer.Texts()) {
        if (e.text.starts_with("Statement")) {
            // QCOMPARE evaluates its arguments once, so next goes up by one for each statement. A
            // statement missing, repeated or out of order breaks the match.
            QCOMPARE(e.text, "Statement " + std::to_string(next++));
        }
    }
    QCOMPARE(next, count + 1);
}

void TestPrintout::noEmptyLastPage() {
    Run r;
    r.Print(PrintWhat::SurveyForm, Filled(150));
    const auto& events = r.printer.Events();
    QCOMPARE(events.back().kind, Kind::EndDoc);
    // The last footer's page break was followed by nothing, so no page was started for it.
    const auto lastBreak = std::find_if(events.rbegin(), events.rend(), [](const PrintEvent& e) {
        return e.kind == Kind::NewPage;
    });
    QVERIFY(lastBreak != events.rend());
    QVERIFY(!r.OnPage(lastBreak->page).empty());
    // The last page counted must be the one that carries the last text, otherwise a blank sheet
    // would come out after the form.
    QCOMPARE(r.printer.Pages(), r.printer.Texts().back().page);
}

void TestPrintout::geometryFollowsThePaper_data() {
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("printableWidth");
    QTest::addColumn<int>("printableHeight");
    // The rows fit the smaller of 14112 and the printable height less 1008: Letter gives 15120 -
    // 1008 = 14112, landscape 11520 - 1008 = 10512.
    QTest::addColumn<int>("footerY");
    // The smaller of the page width less 720 and the printable width. The two agree except in the
    // wide margins row, where 10800 is below 12240 - 720 = 11520.
    QTest::addColumn<int>("ruleRight");
    // Letter and A4 upright keep the places they have always had.
    QTest::newRow("Letter") << 12240 << 11520 << 15120 << 14112 << 11520;
    // Here the upper limit on the footer counts: 16118 - 1008 would be 15110, but the footer stays
    // at 14112.
    QTest::newRow("A4") << 11906 << 11186 << 16118 << 14112 << 11186;
    QTest::newRow("Letter landscape") << 15840 << 15120 << 11520 << 10512 << 15120;
    QTest::newRow("A5") << 8391 << 7671 << 11186 << 10178 << 7671;
    // A printer whose printable area starts further in than a quarter of an inch.
    QTest::newRow("wide margins") << 12240 << 10800 << 14400 << 13392 << 10800;
}

void TestPrintout::geometryFollowsThePaper() {
    QFETCH(int, pageWidth);
    QFETCH(int, printableWidth);
    QFETCH(int, printableHeight);
    QFETCH(int, footerY);
    QFETCH(int, ruleRight);
    // Run has a printer with the default paper, so this test builds its own from the row and calls
    // PrintDocument directly.
    RecordingPrintModel printer({pageWidth, printableWidth, printableHeight});
    const PageGeometry g = GeometryOf(printer);
    QCOMPARE(g.footerY, footerY);
    QCOMPARE(g.lastLineTop, footerY - 352);
    // For Letter this is 14112 - 1152 = 12960, the limit that the tests of the results' place use
    // as a plain number. In the same way lastLineTop is their 13760.
    QCOMPARE(g.resultsStartLimit, footerY - 1152);
    QCOMPARE(g.ruleRight, ruleRight);
    // With wide margins the columns close up: min(12240, 10800 + 720) / 9 = 1280 instead of 1360,
    // which keeps the last column within the printable width.
    QCOMPARE(g.columnUnit, std::min(pageWidth, printableWidth + 720) / 9);

    // The form keeps to them: statements above the footer, which is on the sheet.
    fixtures::Reporting reporting;
    RecordingProgress progress;
    PrintDocument(PrintWhat::SurveyForm, Filled(120), printer, reporting.reporter, progress, Today);
    for (const PrintEvent& e : printer.Events()) {
        if (e.kind == Kind::Text) {
            QVERIFY2(e.y + Line(e.font.Size) <= printableHeight, e.text.c_str());
            // The leaders are exempt from the width check; the other texts must end within the
            // printable width.
            QVERIFY2(e.x + Width(e.text, e.font.Size) <= printableWidth || e.text == ". ",
                     e.text.c_str());
            if (e.text.starts_with("Statement")) {
                QVERIFY(e.y <= g.lastLineTop);
            }
        } else if (e.kind == Kind::Line) {
            QCOMPARE(e.y, footerY);
            QCOMPARE(e.x2, ruleRight);
        }
    }
}

void TestPrintout::statementsEndingAtAPageBreak_data() {
    QTest::addColumn<bool>("withResults");
    QTest::newRow("no results") << false;
    QTest::newRow("results") << true;
}

// The last statement fills its page: the form ends there, with no page of headings alone.
void TestPrintout::statementsEndingAtAPageBreak() {
    QFETCH(bool, withResults);
    // Looks for the first form whose last statement leaves no room for another line, about 41
    // statements on Letter. Each step prints a whole form, so the search follows the heading
    // heights by itself.
    int count = 2;
    for (; count < 200; ++count) {
        const int end = Run::EndOfStatements(count);
        if (end > 13760) {
            break;
        }
    }
    // Guards against a search that ran out without a hit, which would make the rest of the test
    // check an ordinary form.
    QVERIFY(count < 200);
    Survey s = Filled(count);
    if (withResults) {
        AddResults(s, 3);
    }
    Run r;
    r.Print(PrintWhat::SurveyForm, s);
    const PrintEvent last = r.Only("Statement " + std::to_string(count));
    QCOMPARE(r.HasText(last.page, ProductNotice), true);
    // The page is closed with its footer either way. A further page is started only if results are
    // still to come.
    QCOMPARE(r.printer.Pages(), last.page + (withResults ? 1 : 0));
    for (int page = 1; page <= r.printer.Pages(); ++page) {
        const auto texts = r.OnPage(page);
        // A page with neither a statement nor the results title would hold nothing but headings
        // and a footer.
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const PrintEvent& e) {
            return e.text.starts_with("Statement") || e.text == ResultsTitle;
        }));
    }
    if (withResults) {
        QCOMPARE(r.Only(ResultsTitle).page, last.page + 1);
        QVERIFY(r.HasText(last.page + 1, PageTitle));
    }
}

void TestPrintout::typedDetailsFitTheirPlace() {
    const std::string longWord(120, 'm');
    // The long word is 120 * 120 = 14400 wide, more than the whole printable width, so it has to
    // be broken inside the word. The detail beside it, 88 characters or 10560 wide, has to be cut.
    const PersonalDetails info{"Ann Smith " + std::string(40, 'a') + " " + longWord,
                               "Year 11 " + std::string(80, 'y'), "Room 4", "Mr Brown"};
    Run r;
    r.Print(PrintWhat::SurveyForm, Filled(1, {}, info));
    const PrintEvent heading = r.Only(PageTitle);
    std::string address;
    for (const PrintEvent& e : r.printer.Texts()) {
        if (e.page != 1 || e.y >= heading.y) {
            continue;
        }
        // Nothing off the paper, and an address line never runs into the text beside it.
        QVERIFY2(e.x >= 0 && e.x + Width(e.text, 12) <= Printable, e.text.c_str());
        if (e.x == 720) {
            address += e.text;
        } else {
            for (const PrintEvent& left : r.printer.Texts()) {
                if (left.y == e.y && left.x == 720) {
                    // At least 240 twips, two characters at 12 point, stay free between an address
                    // line and the text to its right.
                    QVERIFY(left.x + Width(left.text, 12) + 240 <= e.x);
                }
            }
        }
    }
    // The address is wrapped, every character kept; a single line is cut with an ellipsis.
    std::string wanted = info[0];
    // Wrapping drops the space at which it breaks a line, so both sides are compared without
    // spaces.
    wanted.erase(std::remove(wanted.begin(), wanted.end(), ' '), wanted.end());
    address.erase(std::remove(address.begin(), address.end(), ' '), address.end());
    QCOMPARE(address, wanted);
    const auto texts = r.printer.Texts();
    const auto cut = std::find_if(texts.begin(), texts.end(), [](const PrintEvent& e) {
        return e.text.starts_with("Year 11");
    });
    QVERIFY(cut != texts.end());
    QVERIFY(cut->text.ends_with("\u2026"));
}

void TestPrintout::wrapping_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width"); // 10 point characters are 100 twips wide
    QTest::addColumn<QStringList>("lines");
    // "one two" is seven characters, exactly 700 wide: a line that just fills the width isn't
    // broken.
    QTest::newRow("words") << "one two three" << 700 << QStringList{"one two", "three"};
    QTest::newRow("a word wider than the width")
        << "abcdefghij klm" << 300 << QStringList{"abc", "def", "ghi", "j", "klm"};
    // At least one character goes on each line, however narrow the width. Without that rule
    // wrapping could make no progress here.
    QTest::newRow("no room at all") << "ab" << 0 << QStringList{"a", "b"};
    QTest::newRow("line breaks kept") << "a\r\n\r\nb" << 500 << QStringList{"a", "", "b"};
}

void TestPrintout::wrapping() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QStringList, lines);
    RecordingPrintModel printer;
    // The wrapping gets no font size of its own and measures with the printer's current font, so
    // the size must be set first.
    printer.SetFontSize(10);
    QStringList got;
    for (const std::string& line : WrapToWidth(printer, text.toStdString(), width)) {
        got << QString::fromStdString(line);
    }
    QCOMPARE(got, lines);
}

void TestPrintout::resultsLowOnThePageStartANewOne() {
    // The first form whose statements end too low for the gap before the results, yet on the
    // same page.
    int count = 1;
    for (; count < 200; ++count) {
        const int end = Run::EndOfStatements(count);
        // The title would start at end + 500, which must not pass 12960, so ends from 12461 to
        // 13760 qualify. A higher end would let the results follow on the page, a lower one would
        // already have ended the page. Statement 36 is the first to fall in this range.
        if (end + 500 > 12960 && end <= 13760) {
            break;
        }
    }
    QVERIFY(count < 200);
    Survey s = Filled(count);
    AddResults(s, 3);
    Run r;
    r.Print(PrintWhat::SurveyForm, s);
    const PrintEvent last = r.Only("Statement " + std::to_string(count));
    const PrintEvent title = r.Only(ResultsTitle);
    QCOMPARE(title.page, last.page + 1);
    // The page the statements end on has no footer; the new one has the whole heading.
    QVERIFY(!r.HasText(last.page, ProductNotice));
    const int page = title.page;
    QVERIFY(r.HasText(page, PageTitle));
    QVERIFY(r.HasText(page, std::string(Today) + "     Page # " + std::to_string(page)));
    QVERIFY(r.HasText(page, "Activity"));
    QVERIFY(r.HasText(page, "Dislike"));
    QVERIFY(r.HasText(page, ProductNotice));
    for (const PrintEvent& e : r.OnPage(page)) {
        if (e.text == "Dislike") {
            // On a fresh page the title comes directly under the column headings, without the gap
            // of 500 that separates it from statements on the same page.
            QCOMPARE(title.y, e.y + Line(14));
        }
    }
}

void TestPrintout::resultsFollowWhenThereIsRoom() {
    Survey s = Filled(5);
    AddResults(s, 2);
    Run r;
    r.Print(PrintWhat::SurveyForm, s);
    const int end = r.Only("Statement 5").y + Line(11);
    const PrintEvent title = r.Only(ResultsTitle);
    QCOMPARE(title.page, 1);
    // Five statements end at about 4703, so the title stands at about 5203, well above the limit
    // of 12960.
    QCOMPARE(title.y, end + 500);
    QCOMPARE(title.font, (PrintFont{"Arial", 14, false, false}));
    QCOMPARE(title.x, (PageWidth - Width(ResultsTitle, 14)) / 2);
    // The results in their order, 12 point, at the left edge; then the footer.
    const PrintEvent job1 = r.Only("Job 1");
    const PrintEvent job2 = r.Only("Job 2");
    QCOMPARE(job1.x, 0);
    QCOMPARE(job1.font.Size, 12.0);
    QCOMPARE(job2.y, job1.y + Line(12));
    QCOMPARE(r.printer.Texts().back().text, std::string(ProductNotice));
    QCOMPARE(r.printer.Pages(), 1);
}

void TestPrintout::resultsAlone() {
    Survey s = Filled(5);
    // The index counts from 0, so the second job gets the title in capitals.
    AddResults(s, 3, {{1, "NURSE"}});
    Run r;
    r.Print(PrintWhat::Results, s);
    const auto texts = r.printer.Texts();
    QCOMPARE(texts.front().text, std::string(ResultsTitle));
    QCOMPARE(texts.front().y, 0);
    // No heading, footer or page number; the explanation, a blank line, the results.
    QVERIFY(r.printer.TextsEqual(PageTitle).empty());
    QVERIFY(r.printer.TextsEqual(ProductNotice).empty());
    QCOMPARE(texts[texts.size() - 3].text, "Job 1");
    QCOMPARE(texts[texts.size() - 2].text, "NURSE");
    QCOMPARE(texts.back().text, "Job 3");
    // Counted from the end because the number of wrapped explanation lines isn't fixed: the three
    // jobs are last, and the text before them is the explanation's last line.
    const PrintEvent& explanationEnd = texts[texts.size() - 4];
    QCOMPARE(explanationEnd.font.Size, 10.0);
    // One line height is the explanation's own last line, the other the blank line, which is still
    // 10 point high.
    QCOMPARE(texts[texts.size() - 3].y, explanationEnd.y + 2 * Line(10));
    QVERIFY(r.progress.captions.empty());
}

void TestPrintout::explanationStaysWithinThePrintableWidth() {
    Survey s = Filled(1);
    AddResults(s, 1);
    Run r;
    r.Print(PrintWhat::Results, s);
    std::vector<PrintEvent> lines;
    for (const PrintEvent& e : r.printer.Texts()) {
        // The explanation is the only part in 10 point; the title is 14 and the jobs are 12.
        if (e.font.Size == 10.0) {
            lines.push_back(e);
        }
    }
    // The first sentence alone is wider than the paper; it takes more than one line.
    const std::string first =
        "Based on the activities that you have idicated that you would like to do, here is a "
        "list of jobs that would likely be of interest to you.";
    // 137 characters of 100 twips are 13700, against a printable width of 11520. Two lines for
    // this sentence and one for the next give the three expected below.
    QVERIFY(Width(first, 10) > Printable);
    QVERIFY(lines.size() >= 3);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i].x, 0);
        QVERIFY2(lines[i].x + Width(lines[i].text, 10) <= Printable, lines[i].text.c_str());
        if (i > 0) {
            QCOMPARE(lines[i].y, lines[i - 1].y + Line(10));
        }
        if (i + 1 < lines.size()) {
            // The last line is left out because it holds the second sentence. The single space put
            // back between the others is the one lost at each break.
            joined += (joined.empty() ? "" : " ") + lines[i].text;
        }
    }
    // No word lost; the second sentence starts a line of its own.
    QCOMPARE(joined, first);
    QCOMPARE(lines.back().text,
             "Job titles in capital letters indicate jobs of particularly high interest.");
}

void TestPrintout::longResultsContinueOnANewPage_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("survey form") << int(PrintWhat::SurveyForm);
    QTest::newRow("results alone") << int(PrintWhat::Results);
}

void TestPrintout::longResultsContinueOnANewPage() {
    QFETCH(int, mode);
    const auto what = static_cast<PrintWhat>(mode);
    const bool form = what == PrintWhat::SurveyForm;
    Survey s = Filled(30);
    // 90 lines of about 276 come to some 24840, more than a page holds in either mode.
    const int count = 90;
    AddResults(s, count);
    Run r;
    r.Print(what, s);
    const PrintEvent first = r.Only("Job 1");
    const PrintEvent last = r.Only("Job " + std::to_string(count));
    QVERIFY(last.page > first.page);
    int next = 1;
    int page = first.page;
    for (const PrintEvent& e : r.printer.Texts()) {
        // The explanation's second sentence also begins with "Job ", so the 12 point size is
        // needed to pick out the results.
        if (!e.text.starts_with("Job ") || e.font.Size != 12.0) {
            continue;
        }
        QCOMPARE(e.text, "Job " + std::to_string(next++));
        QCOMPARE(e.font, (PrintFont{"Arial", 12, false, false}));
        if (form) {
            // In the form the results obey the same lowest line as the statements. Printed alone
            // they have no footer to avoid and may fill the printable height.
            QVERIFY2(e.y <= 13760, e.text.c_str());
        } else {
            QVERIFY2(e.y + Line(12) <= r.printer.PrintableHeight(), e.text.c_str());
        }
        if (e.page != page) {
            // The page the list ran out of room on is closed; the new one opens as pages do.
            QCOMPARE(e.page, page + 1);
            QCOMPARE(r.HasText(page, ProductNotice), form);
            QCOMPARE(r.HasText(e.page, PageTitle), form);
            if (form) {
                QVERIFY(r.HasText(e.page,
                                  std::string(Today) + "     Page # " + std::to_string(e.page)));
                // A page opens with the title, the date line and the four column headings, so
                // index 5 is "Dislike", the last of them.
                QCOMPARE(e.y, r.OnPage(e.page)[5].y + Line(14)); // under the column headings
            } else {
                QCOMPARE(e.y, 0);
            }
            page = e.page;
        }
    }
    QCOMPARE(next, count + 1);
    QCOMPARE(r.HasText(r.printer.Pages(), ProductNotice), form);
}

void TestPrintout::progress_data() {
    QTest::addColumn<int>("results");
    QTest::addColumn<std::vector<int>>("percents");
    QTest::newRow("one") << 1 << std::vector<int>{100};
    // The step is 100 / 7 = 14, rounded down before it is multiplied, so the last value is 98 and
    // not 100.
    QTest::newRow("seven") << 7 << std::vector<int>{14, 28, 42, 56, 70, 84, 98};
    // 100 / 101 is 0 in whole numbers, so each of the 101 reports is 0. The round brackets matter:
    // with braces the vector would hold the two values 101 and 0.
    QTest::newRow("more than a hundred") << 101 << std::vector<int>(101, 0);
}

void TestPrintout::progress() {
    QFETCH(int, results);
    QFETCH(std::vector<int>, percents);
    Survey s = Filled(1);
    AddResults(s, results);
    Run r;
    r.Print(PrintWhat::Results, s);
    QCOMPARE(r.progress.percents, percents);
}

void TestPrintout::surveyProgress() {
    Survey s = Filled(12);
    AddResults(s, 3);
    Run r;
    r.Print(PrintWhat::SurveyForm, s);
    QCOMPARE(r.progress.captions, std::vector<std::string>{"Printing the survey form."});
    // Every fifth statement, then again from the start for the results.
    QCOMPARE(r.progress.percents, (std::vector<int>{41, 83, 33, 66, 99}));
}

void TestPrintout::failedStepIsRetried() {
    Run r;
    int failures = 0;
    r.printer.failWith = [&failures](const PrintEvent& e) {
        // The counter moves only on rules, so the first rule fails and the retried one goes
        // through.
        return e.kind == Kind::Line && failures++ == 0 ? Err::PrinterError : Err::None;
    };
    r.reporting.messages.answers = {MessageResult::Retry};
    r.Print(PrintWhat::SurveyForm, Filled(3));
    QCOMPARE(r.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(r.reporting.messages.asked[0].style,
             (MessageStyle{MessageButtons::RetryCancel, MessageIcon::Exclamation}));
    int rules = 0;
    for (const PrintEvent& e : r.printer.Events()) {
        rules += e.kind == Kind::Line ? 1 : 0;
    }
    // The failed attempt leaves no event, and the retry draws the rule once.
    QCOMPARE(rules, 1);
    QCOMPARE(r.Only(ProductNotice).y, 14112);
}

void TestPrintout::abandonedFooterLetsThePrintoutGoOn() {
    Run r;
    bool failedOnce = false;
    r.printer.failWith = [&failedOnce](const PrintEvent& e) {
        // Only the first rule fails; the footers of the following pages print normally.
        if (e.kind == Kind::Line && !failedOnce) {
            failedOnce = true;
            return Err::PrinterError;
        }
        return Err::None;
    };
    r.reporting.messages.answers = {MessageResult::Cancel};
    r.Print(PrintWhat::SurveyForm, Filled(150));
    // The first footer lost its rule, its notice and the page break it would have made: the
    // next heading follows on the same page, and the footer after it ends the page.
    QCOMPARE(r.reporting.messages.asked.size(), std::size_t{1});
    const auto page1 = r.OnPage(1);
    QCOMPARE(std::count_if(page1.begin(), page1.end(),
                           [](const PrintEvent& e) { return e.text == ProductNotice; }),
             1);
    // The page number in the heading counts headings, not sheets, so after the lost page break it
    // runs one ahead of the sheet.
    QVERIFY(r.HasText(1, std::string(Today) + "     Page # 2"));
    QVERIFY(r.HasText(2, std::string(Today) + "     Page # 3"));
    QVERIFY(!r.printer.TextsEqual("Statement 150").empty());
    QCOMPARE(r.printer.Events().back().kind, Kind::EndDoc);
}

void TestPrintout::abandonedStatementEndsTheFormButNotTheDocument() {
    Run r;
    r.printer.failWith = [](const PrintEvent& e) {
        // Fails each time it is tried, but the one Cancel is enough: the form gives up at this
        // statement.
        return e.text == "Statement 4" ? Err::PrinterError : Err::None;
    };
    r.reporting.messages.answers = {MessageResult::Cancel};
    Survey s = Filled(10);
    AddResults(s, 2);
    r.Print(PrintWhat::SurveyForm, s);
    QVERIFY(!r.printer.TextsEqual("Statement 3").empty());
    QVERIFY(r.printer.TextsEqual("Statement 5").empty());
    // Giving up on a statement ends the whole form, so neither the results nor a footer follows,
    // unlike the lost footer above. The document is still closed with EndDoc, so the pages sent so
    // far count as a finished job.
    QVERIFY(r.printer.TextsEqual(ResultsTitle).empty());
    QVERIFY(r.printer.TextsEqual(ProductNotice).empty());
    QCOMPARE(r.printer.Events().back().kind, Kind::EndDoc);
}

void TestPrintout::abandonedResultsStillGetTheFinalFooter() {
    Run r;
    r.printer.failWith = [](const PrintEvent& e) {
        return e.text == "Job 2" ? Err::PrinterError : Err::None;
    };
    r.reporting.messages.answers = {MessageResult::Cancel};
    Survey s = Filled(5);
    AddResults(s, 4);
    r.Print(PrintWhat::SurveyForm, s);
    QVERIFY(!r.printer.TextsEqual("Job 1").empty());
    QVERIFY(r.printer.TextsEqual("Job 3").empty());
    // Here only the list of results stops at the failing job. The footer is a step of its own
    // after it and still closes the page.
    QCOMPARE(r.printer.Texts().back().text, std::string(ProductNotice));
    QCOMPARE(r.printer.Events().back().kind, Kind::EndDoc);
}

void TestPrintout::abortedJobSendsNothingMore() {
    Run r;
    int lines = 0;
    int linesAfterAbort = 0;
    // The callback runs while the document is being printed, and at its 40th call it aborts the
    // job from inside. Calls that come after the abort are counted apart, to show how soon the
    // printout stops.
    r.printer.SetBetweenLines([&] {
        if (r.printer.Aborted()) {
            ++linesAfterAbort;
        } else if (++lines == 40) {
            AbortPrintJob(r.printer);
        }
    });
    Survey s = Filled(300);
    AddResults(s, 5);
    r.Print(PrintWhat::SurveyForm, s);
    const auto& events = r.printer.Events();
    // The abort stands in the place of EndDoc: nothing may be recorded after it, and it is sent
    // only once.
    QCOMPARE(events.back().kind, Kind::Abort);
    QCOMPARE(std::count_if(events.begin(), events.end(),
                           [](const PrintEvent& e) { return e.kind == Kind::Abort; }),
             1);
    // The printout stopped with the statement it was on.
    QVERIFY(r.printer.TextsEqual("Statement 300").empty());
    // The line in progress may still finish with one more call, but no new work may begin.
    QVERIFY(linesAfterAbort <= 1);
}

void TestPrintout::nothingToPrintSendsNothing() {
    Run r;
    // A print mode that is neither of the two.
    r.Print(static_cast<PrintWhat>(0), Filled(3));
    // Not even the start of a document is recorded, so the same Run can be used again below with
    // clean records.
    QVERIFY(r.printer.Events().empty());
    Survey none = Filled(3);
    r.Print(PrintWhat::Results, none);
    // The results title and explanation still print; the list is empty.
    QVERIFY(r.printer.TextsEqual("Job 1").empty());
    QCOMPARE(r.printer.Pages(), 1);
}

// Runs the tests with a QCoreApplication, so they need no display. The generated moc file is
// included at the end because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestPrintout)
#include "tst_printout.moc"
