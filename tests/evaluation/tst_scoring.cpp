// SPDX-License-Identifier: GPL-3.0-or-later
// Job scoring: tallies, the summary content, the result tallies and the listing rule, on
// checklists written as short strings, against capacity errors, and against a plain
// implementation on random surveys.

#include "core/data/ByteIo.h"
#include "core/data/DataFile.h"
#include "core/scoring/Explain.h"
#include "core/scoring/Scoring.h"
#include "core/survey/Survey.h"
#include "evaluation/LinearScoring.h"
#include "fixtures/DataImage.h"
#include "fixtures/Fixtures.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <QtTest>
#include <random>

using namespace tessaline;

namespace {

// Job "Jn" sits at 100 * n and reads "job n|topic-n|n"; job "En" has an empty text.
std::int32_t RefOf(const QString& name) {
    // "J3" becomes 300 and "E1" becomes 50001. Numbers after J must stay below 500, as 100 * 500
    // would land in the range used for E.
    const int n = name.mid(1).toInt();
    return name.startsWith(QLatin1Char('E')) ? 50000 + n : 100 * n;
}

// Reverses RefOf, so that expected results can be written with the same short names as the
// checklists.
QString NameOf(std::int32_t ref) {
    return ref >= 50000 ? QStringLiteral("E%1").arg(ref - 50000)
                        : QStringLiteral("J%1").arg(ref / 100);
}

// Stands in for reading job texts from a data file: 200 gives "job 2|topic-2|2". The empty string
// for the E jobs exercises the rule that a job without text gets no row.
std::string JobText(std::int32_t ref) {
    if (ref >= 50000) {
        return {};
    }
    const auto n = std::to_string(ref / 100);
    return "job " + n + "|topic-" + n + "|" + n;
}

float AnswerOfLetter(const QString& letter) {
    if (letter == QLatin1String("L")) {
        return AnswerLike;
    }
    if (letter == QLatin1String("U")) {
        return AnswerUnsure;
    }
    if (letter == QLatin1String("D")) {
        return AnswerDislike;
    }
    return AnswerNone;
}

// "A:L:J1,J2;B:U:J2": statement text, answer (L, U, D or - for none), linked jobs.
DataFileContents Checklist(const QString& text) {
    // Empty entries are skipped, so a trailing semicolon does no harm. Each entry still needs both
    // colons: "Y:-:" has an empty third part, which means no links, while "Y:-" would have no
    // parts[2] to read.
    DataFileContents data;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        std::vector<std::int32_t> refs;
        for (const QString& job : parts[2].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            refs.push_back(RefOf(job));
        }
        AddStatement(data, parts[0].toStdString(), refs);
        // AddStatement has just appended the statement, so the last answer is the one belonging to
        // it.
        data.Answers.back() = AnswerOfLetter(parts[1]);
    }
    return data;
}

// The statements written out whole, as the plain search reads them.
std::vector<ActivityRecord> Records(const DataFileContents& data) {
    std::vector<ActivityRecord> records;
    for (std::size_t k = 0; k < data.Count(); ++k) {
        records.push_back(StatementRecord(data, k));
    }
    return records;
}

QString Num(float v) {
    // The default format drops trailing zeros: 1.0 prints as "1" and 1.5 as "1.5", as the expected
    // strings have it.
    return QString::number(static_cast<double>(v));
}

// Writes each tally as "J2=1.5:1,2": job, score, then the 1-based statement numbers. Result
// tallies are printed without the part after the colon, since only job and score are checked
// there.
QString TalliesText(std::span<const JobTally> tallies, bool withContributors) {
    QStringList out;
    for (const JobTally& t : tallies) {
        QString s = NameOf(t.JobRef) + QLatin1Char('=') + Num(t.Score);
        if (withContributors) {
            QStringList who;
            for (int m = 0; m < t.ContributorCount; ++m) {
                who << QString::number(t.Contributors[static_cast<std::size_t>(m)]);
            }
            s += QLatin1Char(':') + who.join(QLatin1Char(','));
        }
        out << s;
    }
    return out.join(QLatin1Char(' '));
}

// "A*=J1/0,J2/1.5": text, a star when marked, then each job with its score.
QString SummaryText(std::span<const ActivityRecord> entries) {
    QStringList out;
    for (const ActivityRecord& e : entries) {
        QStringList jobs;
        for (int j = 0; j < e.LinkCount; ++j) {
            jobs << NameOf(e.JobRef[static_cast<std::size_t>(j)]) + QLatin1Char('/') +
                        Num(e.LinkScore[static_cast<std::size_t>(j)]);
        }
        out << QString::fromStdString(std::string(e.Text)) +
                   (e.Marked != 0.0F ? QStringLiteral("*") : QString()) + QLatin1Char('=') +
                   jobs.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char(' '));
}

// Lists the offered lines, which can be fewer than the summary entries that SummaryText prints,
// because entries without a mark are not offered.
QString LinesText(const Results& e) {
    QStringList out;
    for (int r = 0; r < e.OfferedCount(); ++r) {
        out << QString::fromStdString(std::string(e.OfferedActivity(r).Text));
    }
    return out.join(QLatin1Char(','));
}

QString ListedText(std::span<const JobTextFields> rows) {
    QStringList out;
    for (const JobTextFields& r : rows) {
        out << QString::fromStdString(r.Title);
    }
    return out.join(QLatin1Char(';'));
}

// A failing QCOMPARE returns from this helper, not from the test that called it; the test is
// marked as failed but runs on. Comparing the sizes first keeps the indexing of want in range.
void ExpectSameRecords(std::span<const ActivityRecord> got, std::span<const ActivityRecord> want) {
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].Text, want[i].Text);
        QCOMPARE(got[i].LinkCount, want[i].LinkCount);
        QCOMPARE(got[i].Marked, want[i].Marked);
        // Only the links in use are compared. What lies past LinkCount is checked separately where
        // it matters.
        for (std::size_t j = 0; j < static_cast<std::size_t>(got[i].LinkCount); ++j) {
            QCOMPARE(got[i].JobRef[j], want[i].JobRef[j]);
            QCOMPARE(got[i].LinkScore[j], want[i].LinkScore[j]);
        }
    }
}

void ExpectSameTallies(std::span<const JobTally> got, std::span<const JobTally> want,
                       bool withContributors) {
    QCOMPARE(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].JobRef, want[i].JobRef);
        QCOMPARE(got[i].Score, want[i].Score);
        if (withContributors) {
            QCOMPARE(got[i].ContributorCount, want[i].ContributorCount);
            // Compares the whole array, so the order of contributors counts and the slots past
            // ContributorCount must agree too.
            QVERIFY(got[i].Contributors == want[i].Contributors);
        }
    }
}

// The expected text comes from the same message table that the program uses, looked up once on
// first use.
const std::string& Subscript() {
    static const std::string text = MessageForCode(Err::Subscript).text;
    return text;
}

} // namespace

// Tests job scoring in the order an evaluation goes through it: TallyJobs sums the answers per
// job, OfferSummary builds the entries and offered lines, SetChecked ticks lines,
// ComputeFavourites collects the jobs of ticked lines, and ListPending turns them into rows. Each
// step works on what the one before left in Results. The table tests give results by hand, and the
// random test compares with the functions in namespace linear.
class TestScoring : public QObject {
    Q_OBJECT
private slots:
    void scoresSummaryAndResults_data();
    void scoresSummaryAndResults();
    void capacityIsASubscriptError_data();
    void capacityIsASubscriptError();
    void listingRule_data();
    void listingRule();
    void listShowsTitlesAlphabetically();
    void explainsEveryListedRow_data();
    void explainsEveryListedRow();
    void indexFollowsAReloadedDataFile();
    void moreJobsThanSixteenBitsCount();
    void textsAlikeWhereverSampledAreToldApart();
    void randomSurveysMatchThePlainSearch_data();
    void randomSurveysMatchThePlainSearch();
};

// Each row holds the expected text after every step, from checklist to listed titles. Ticks are
// 1-based positions among the offered lines, not statement numbers. The ticked lines lead to
// results, and listed shows the rows left after the listing rule.
void TestScoring::scoresSummaryAndResults_data() {
    QTest::addColumn<QString>("checklist");
    QTest::addColumn<QString>("tallies");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QString>("listed");
    const auto add = [](const char* name, const char* checklist, const char* tallies,
                        const char* summary, const char* lines, const char* ticks,
                        const char* results, const char* listed) {
        QTest::newRow(name) << QString(checklist) << QString(tallies) << QString(summary)
                            << QString(lines) << QString(ticks) << QString(results)
                            << QString(listed);
    };

    // Summary entries follow the tallies (A, C, B); the offered lines skip C.
    add("worked example", "A:L:J1,J2;B:U:J2;C:D:J1,J3", "J1=0:1,3 J2=1.5:1,2 J3=-1:3",
        "A*=J1/0,J2/1.5 C=J1/0,J3/-1 B*=J2/1.5", "A,B", "1", "J2=1.5", "JOB 2");
    add("worked example, both lines ticked", "A:L:J1,J2;B:U:J2;C:D:J1,J3",
        "J1=0:1,3 J2=1.5:1,2 J3=-1:3", "A*=J1/0,J2/1.5 C=J1/0,J3/-1 B*=J2/1.5", "A,B", "1,2",
        "J2=1.5", "JOB 2");
    // Unanswered statements add no tallies, so each later step has nothing to work on.
    add("nothing answered", "A:-:J1;B:-:J2,J3", "", "", "", "", "", "");
    // The entries exist, but 0.5 is not above 0.5, so none is marked and no line is offered.
    add("lone unsure answers score 0.5", "A:U:J1;B:U:J2", "J1=0.5:1 J2=0.5:2", "A=J1/0.5 B=J2/0.5",
        "", "", "", "");
    // The sum is 0, yet the tally keeps both contributors and both statements get an unmarked
    // entry.
    add("like and dislike cancel", "A:L:J1;B:D:J1", "J1=0:1,2", "A=J1/0 B=J1/0", "", "", "", "");
    // J2 gets -1 + 1 + 1 = 1, so B is offered although it was disliked. Tick 1 therefore means B,
    // the first offered line, and not A.
    add("cancelled job beside a supported one", "A:L:J1;B:D:J1,J2;C:L:J2;D:L:J2",
        "J1=0:1,2 J2=1:2,3,4", "A=J1/0 B*=J1/0,J2/1 C*=J2/1 D*=J2/1", "B,C,D", "1", "J2=1",
        "job 2");
    // Unanswered statements make room for the result jobs (at most one per statement).
    add("one like, three jobs", "A:L:J1,J2,J3;Y:-:;Z:-:", "J1=1:1 J2=1:1 J3=1:1",
        "A*=J1/1,J2/1,J3/1", "A", "1", "J1=1 J2=1 J3=1", "job 1;job 2;job 3");
    // A score above 1 puts the title in capitals; here it is 1 + 1 = 2.
    add("two likes give capitals", "A:L:J1;B:L:J1", "J1=2:1,2", "A*=J1/2 B*=J1/2", "A,B", "1",
        "J1=2", "JOB 1");
    add("a like and an unsure give capitals", "A:U:J1;B:L:J1", "J1=1.5:1,2", "A*=J1/1.5 B*=J1/1.5",
        "A,B", "2", "J1=1.5", "JOB 1");
    // Statements 1 and 3 have the same text, so their jobs meet in one entry and one line. The
    // tallies keep the separate statement numbers.
    add("identical texts share a line", "A:L:J1;B:-:J3;A:L:J2", "J1=1:1 J2=1:3", "A*=J1/1,J2/1",
        "A", "1", "J1=1 J2=1", "job 1;job 2");
    // J1 is reached from both ticked lines but keeps its total of 2; the results do not add scores
    // up again.
    add("one job through two favourites", "A:L:J1,J2;B:L:J1", "J1=2:1,2 J2=1:1",
        "A*=J1/2,J2/1 B*=J1/2", "A,B", "1,2", "J1=2 J2=1", "JOB 1;job 2");
    // J2 sums to 1 - 1 = 0 and is dropped from the results. J3 sums to 1 - 1 - 1 = -1, stays in
    // the results and fails the listing rule.
    add("zero skipped, negative kept but not listed", "A:L:J1,J2,J3;B:D:J2;C:D:J3;D:D:J3",
        "J1=1:1 J2=0:1,2 J3=-1:1,3,4", "A*=J1/1,J2/0,J3/-1 B=J2/0 C=J3/-1 D=J3/-1", "A", "1",
        "J1=1 J3=-1", "job 1");
    // J2 gets -1 + 1 + 1 = 1, which marks A in spite of the dislike. J1 at -1 comes along into the
    // results without being listed.
    add("disliked statement offered through its job", "A:D:J1,J2;B:L:J2;C:L:J2",
        "J1=-1:1 J2=1:1,2,3", "A*=J1/-1,J2/1 B*=J2/1 C*=J2/1", "A,B,C", "1", "J1=-1 J2=1", "job 2");
    // Both links count, giving 1 + 1 = 2 with contributor 1 entered twice, and the entry shows the
    // job twice. The results take it once, which fits the room for one job that a single statement
    // gives.
    add("a statement linking a job twice contributes twice", "A:L:J1,J1", "J1=2:1,1",
        "A*=J1/2,J1/2", "A", "1", "J1=2", "JOB 1");
    // E1 is in the results and its text is asked for, but the empty text yields no row. Z is there
    // to make room for the second result job.
    add("a job without text is not listed", "A:L:E1,J2;Z:-:", "E1=1:1 J2=1:1", "A*=E1/1,J2/1", "A",
        "1", "E1=1 J2=1", "job 2");
    // A gets no entry as it has no links. B is still contributor 2, because statements without
    // links keep their place in the numbering.
    add("an answered statement without links counts for nothing", "A:L:;B:L:J1", "J1=1:2",
        "B*=J1/1", "B", "1", "J1=1", "job 1");
    // J1 at 1 marks the shared entry, which brings J2 at 0.5 into the results too. The title "job
    // 1" stays in lower case since 1 is not above 1.
    add("0.5 is not listed, 1.0 is not in capitals", "A:L:J1;A:U:J2", "J1=1:1 J2=0.5:2",
        "A*=J1/1,J2/0.5", "A", "1", "J1=1 J2=0.5", "job 1");
    // A line is offered, but without a tick nothing is collected.
    add("no line ticked", "A:L:J1", "J1=1:1", "A*=J1/1", "A", "", "", "");
}

// Runs one checklist through the whole evaluation and checks the state after each step. The calls
// must stay in this order, as each one uses what the previous one stored.
void TestScoring::scoresSummaryAndResults() {
    QFETCH(QString, checklist);
    QFETCH(QString, tallies);
    QFETCH(QString, summary);
    QFETCH(QString, lines);
    QFETCH(QString, ticks);
    QFETCH(QString, results);
    QFETCH(QString, listed);

    fixtures::Reporting r;
    Survey s;
    s.Load(Checklist(checklist));
    Results& e = s.EditEvaluation();

    QVERIFY(e.TallyJobs(r.reporter, s.Data(), s.Index()));
    QCOMPARE(TalliesText(e.JobTallies(), true), tallies);

    // The outcome is kept for the check below, which ties it to the offered lines: no line means
    // NothingQualifies.
    const SummaryOutcome outcome = e.OfferSummary(r.reporter, s.Data(), s.Index());
    QCOMPARE(SummaryText(e.SummaryActivities()), summary);
    QCOMPARE(LinesText(e), lines);
    QCOMPARE(outcome, lines.isEmpty() ? SummaryOutcome::NothingQualifies : SummaryOutcome::Offered);
    // There is one selection row per summary entry. The offered entries are packed at the front,
    // and the rows after them must stay at 0.
    QCOMPARE(e.Selection().size(), e.SummaryActivities().size());
    for (std::size_t row = static_cast<std::size_t>(e.OfferedCount()); row < e.Selection().size();
         ++row) {
        QCOMPARE(e.Selection()[row].Activity, std::int16_t{0});
    }

    for (const QString& line : ticks.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Ticks are written from 1, while SetChecked counts lines from 0.
        e.SetChecked(line.toInt() - 1, true);
    }
    // The statement count is passed as the room for result jobs. The return value says whether a
    // job was taken in, so it is false when nothing was ticked.
    QCOMPARE(e.ComputeFavourites(r.reporter, static_cast<std::size_t>(s.ActivityCount())),
             !results.isEmpty());
    QCOMPARE(TalliesText(e.ResultTallies(), false), results);

    int reads = 0;
    // The callback counts its calls, so the test can tell how many texts were asked for as well as
    // what was listed.
    e.ListPending([&](std::int32_t ref) {
        ++reads;
        return JobText(ref);
    });
    QCOMPARE(ListedText(e.Rows()), listed);
    // No step may have shown an error message; these checklists stay within the capacities.
    QVERIFY(r.messages.asked.empty());
    // Job texts are read for the candidates only.
    QCOMPARE(reads,
             static_cast<int>(std::count_if(e.ResultTallies().begin(), e.ResultTallies().end(),
                                            [](const JobTally& t) { return IsListed(t); })));
}

void TestScoring::explainsEveryListedRow_data() {
    QTest::addColumn<QString>("checklist");
    QTest::addColumn<QString>("ticks");
    QTest::addColumn<QString>("why");
    // Per listed row: title, score, "!" for high interest, then statement=answer[xTimes].
    QTest::newRow("worked example") << "A:L:J1,J2;B:U:J2;C:D:J1,J3"
                                    << "1"
                                    << "JOB 2 1.5! 1.A=L 2.B=U";
    // 1 + 1 - 1 + 1 = 2. The dislike is among the reasons, since it changes the score.
    QTest::newRow("a dislike lowers a listed job") << "A:L:J1;B:L:J1;C:D:J1;D:L:J1"
                                                   << "1"
                                                   << "JOB 1 2! 1.A=L 2.B=L 3.C=D 4.D=L";
    // B gives no reason, but C is still shown as statement 3: reasons carry checklist numbers, not
    // their position in the list.
    QTest::newRow("unanswered statements give nothing") << "A:L:J1;B:-:J1;C:U:J1"
                                                        << "1"
                                                        << "JOB 1 1.5! 1.A=L 3.C=U";
    // Both jobs score exactly 1, which is enough to be listed and too little for the high interest
    // mark.
    QTest::newRow("one like, not high interest") << "A:L:J1,J2;Y:-:"
                                                 << "1"
                                                 << "job 1 1 1.A=L;job 2 1 1.A=L";
    // The two links become one reason counted twice, worth 2, unlike the tally, which enters
    // contributor 1 twice.
    QTest::newRow("a job linked twice by one statement") << "A:L:J1,J1;B:U:J2"
                                                         << "1"
                                                         << "JOB 1 2! 1.A=Lx2";
    // The job without text makes no row, so the rows after it still find their own jobs.
    QTest::newRow("rows after a job without text") << "A:L:E1,J2;B:L:J3;C:L:J3"
                                                   << "1,2"
                                                   << "job 2 1 1.A=L;JOB 3 2! 2.B=L 3.C=L";
}

// Takes a checklist up to the listed rows, asks ExplainJob about each row and writes the answers
// as one string to compare with the expected one.
void TestScoring::explainsEveryListedRow() {
    QFETCH(QString, checklist);
    QFETCH(QString, ticks);
    QFETCH(QString, why);
    fixtures::Reporting r;
    Survey s;
    s.Load(Checklist(checklist));
    Results& e = s.EditEvaluation();
    QVERIFY(e.TallyJobs(r.reporter, s.Data(), s.Index()));
    QCOMPARE(e.OfferSummary(r.reporter, s.Data(), s.Index()), SummaryOutcome::Offered);
    for (const QString& line : ticks.split(QLatin1Char(','))) {
        e.SetChecked(line.toInt() - 1, true);
    }
    QVERIFY(e.ComputeFavourites(r.reporter, static_cast<std::size_t>(s.ActivityCount())));
    e.ListPending(JobText);

    QStringList rows;
    // Items count from 1 in the order shown. Row and RowJob must agree on that order, or a title
    // would get another job's reasons.
    for (int item = 1; item <= static_cast<int>(e.Rows().size()); ++item) {
        const JobExplanation x = ExplainJob(s.Data(), e.JobTallies(), e.RowJob(item));
        QString row = QString::fromStdString(e.Row(item).Title) + QLatin1Char(' ') + Num(x.Score) +
                      (x.HighInterest ? QStringLiteral("!") : QString());
        QVERIFY(x.Listed);
        float sum = 0.0F;
        for (const JobReason& reason : x.Reasons) {
            // The last branch takes whatever is not a like or an unsure. Reasons come from
            // answered statements, so that leaves the dislikes.
            const char* letter = reason.Given == Answer::Like     ? "L"
                                 : reason.Given == Answer::Unsure ? "U"
                                                                  : "D";
            row += QStringLiteral(" %1.%2=%3")
                       .arg(reason.Statement)
                       .arg(QString::fromStdString(reason.Text), QLatin1String(letter)) +
                   (reason.Times > 1 ? QStringLiteral("x%1").arg(reason.Times) : QString());
            sum += reason.Contribution();
        }
        // The reasons add up to the score the listing used.
        QCOMPARE(sum, x.Score);
        rows << row;
    }
    QCOMPARE(rows.join(QLatin1Char(';')), why);

    // A job nothing reaches, and a row past the end, explain nothing.
    const JobExplanation none = ExplainJob(s.Data(), e.JobTallies(), RefOf("J99"));
    // "J99" stands for 9900, which none of these checklists links.
    QCOMPARE(none.Score, 0.0F);
    QVERIFY(none.Reasons.empty() && !none.Listed && !none.HighInterest);
    // Items run from 1 to the number of rows, so size + 1 is the first one past the end; 0 means
    // no job.
    QCOMPARE(e.RowJob(static_cast<int>(e.Rows().size()) + 1), 0);
}

void TestScoring::capacityIsASubscriptError_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("checklist");
    QTest::addColumn<int>("retries");

    // oneJob has 21 statements that all link J1, so its tally needs 21 contributors where 20 fit.
    // oneText has 21 statements with the text A and a job each, so the tallies fit but the one
    // shared summary entry needs more than MaxLinks jobs.
    QString oneJob;
    QString oneText;
    for (int k = 1; k <= 21; ++k) {
        oneJob += QStringLiteral("S%1:L:J1;").arg(k);
        oneText += QStringLiteral("A:L:J%1;").arg(k);
    }
    // The number of times the message is answered with Retry before Cancel. Both cases must end in
    // the same state.
    for (int retries : {0, 2}) {
        const QString suffix =
            retries == 0 ? QStringLiteral(", given up") : QStringLiteral(", retried twice");
        QTest::addRow("21 answers for one job%s", qPrintable(suffix))
            << "tallies" << oneJob << retries;
        QTest::addRow("21 jobs for one summary text%s", qPrintable(suffix))
            << "summary" << oneText << retries;
        // One statement: room for one result job.
        QTest::addRow("more result jobs than statements%s", qPrintable(suffix))
            << "results"
            << "A:L:J1,J2,J3" << retries;
    }
}

// Drives the evaluation up to the step that runs out of room and checks what is kept and how often
// the message came up. Steps before that one must succeed.
void TestScoring::capacityIsASubscriptError() {
    QFETCH(QString, step);
    QFETCH(QString, checklist);
    QFETCH(int, retries);

    fixtures::Reporting r;
    for (int k = 0; k < retries; ++k) {
        // The answers are queued before anything runs and used up in turn. Retrying does not make
        // room, so the same error returns until Cancel ends it.
        r.messages.answers.push_back(MessageResult::Retry);
    }
    r.messages.answers.push_back(MessageResult::Cancel);
    Survey s;
    s.Load(Checklist(checklist));
    Results& e = s.EditEvaluation();

    const bool tallied = e.TallyJobs(r.reporter, s.Data(), s.Index());
    QCOMPARE(tallied, step != QLatin1String("tallies"));
    if (step == QLatin1String("tallies")) {
        // The twenty that fit are kept.
        QCOMPARE(TalliesText(e.JobTallies(), false), QStringLiteral("J1=20"));
        // The contributor that did not fit is left out of both the count and the score, so the two
        // still agree.
        QCOMPARE(e.JobTallies()[0].ContributorCount, std::int16_t{20});
    } else {
        const SummaryOutcome outcome = e.OfferSummary(r.reporter, s.Data(), s.Index());
        if (step == QLatin1String("summary")) {
            // Giving up is reported as an outcome of its own, although there is an entry and a
            // line to show.
            QCOMPARE(outcome, SummaryOutcome::GaveUp);
            // The entry built so far is offered as usual.
            QCOMPARE(static_cast<int>(e.SummaryActivities().size()), 1);
            QCOMPARE(e.SummaryActivities()[0].LinkCount, std::int16_t{MaxLinks});
            QCOMPARE(e.OfferedCount(), 1);
            QCOMPARE(e.Selection()[0].Activity, std::int16_t{1});
        } else {
            // The summary has room for the three jobs of A; the shortage appears only in
            // ComputeFavourites, where one statement allows one result job.
            QCOMPARE(outcome, SummaryOutcome::Offered);
            e.SetChecked(0, true);
            // True: a job was taken in before the error; the count matches what was kept.
            QVERIFY(e.ComputeFavourites(r.reporter, static_cast<std::size_t>(s.ActivityCount())));
            // J2 and J3 found no room. J1 came first in the entry and is kept.
            QCOMPARE(TalliesText(e.ResultTallies(), false), QStringLiteral("J1=1"));
        }
    }
    // Each Retry leads to one more message, and Cancel answers the last: with two retries there
    // are three.
    QCOMPARE(r.messages.asked.size(), static_cast<std::size_t>(retries + 1));
    for (const auto& asked : r.messages.asked) {
        QCOMPARE(asked.text, Subscript());
        QCOMPARE(asked.style,
                 (MessageStyle{MessageButtons::RetryCancel, MessageIcon::Exclamation}));
    }
}

// Checks one job at a time. The read column says whether the job's text may be asked for at all,
// which depends on the score alone.
void TestScoring::listingRule_data() {
    QTest::addColumn<float>("score");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("row"); // empty: not listed

    // A job text is title, topic and group with bars between them.
    const QString baker = QStringLiteral("Baker|baker|2");
    QTest::newRow("one like") << 1.0F << baker << true << QStringList{"Baker", "baker", "2"};
    // The whole text is upper-cased before it is split.
    QTest::newRow("capitals") << 1.5F << baker << true << QStringList{"BAKER", "BAKER", "2"};
    // 0.5 has to be exceeded, and the score is tested before the text is fetched.
    QTest::newRow("0.5 is not read") << 0.5F << baker << false << QStringList{};
    QTest::newRow("negative") << -1.0F << baker << false << QStringList{};
    // Here the score passes and the text is fetched, but an empty text gives no row.
    QTest::newRow("empty text") << 2.0F << QString() << true << QStringList{};
    // Missing parts come out as empty strings; a text without bars is a title.
    QTest::newRow("title alone") << 1.0F << "Mechanic" << true << QStringList{"Mechanic", "", ""};
    QTest::newRow("title and topic")
        << 1.0F << "Mechanic|mech" << true << QStringList{"Mechanic", "mech", ""};
    // The text as a whole is not empty, so the row is listed even though its title is.
    QTest::newRow("empty title") << 1.0F << "|mech|4" << true << QStringList{"", "mech", "4"};
    // The text is split at the first two bars only.
    QTest::newRow("further bars stay in the group")
        << 1.0F << "A|b|3|x" << true << QStringList{"A", "b", "3|x"};
    // Upper-casing has to go beyond ASCII: é becomes É in the title and in the topic.
    QTest::newRow("accented capitals")
        << 3.0F << QStringLiteral("Café Owner|café") << true
        << QStringList{QStringLiteral("CAFÉ OWNER"), QStringLiteral("CAFÉ"), ""};
}

void TestScoring::listingRule() {
    QFETCH(float, score);
    QFETCH(QString, text);
    QFETCH(bool, read);
    QFETCH(QStringList, row);

    // A single tally is passed to ListResults as a span of length one. The callback answers any
    // reference but 77 with "wrong job", so asking for another job would show up in the row.
    JobTally t;
    t.JobRef = 77;
    t.Score = score;
    int reads = 0;
    const auto rows = ListResults(std::span<const JobTally>(&t, 1), [&](std::int32_t ref) {
        ++reads;
        return ref == 77 ? text.toStdString() : std::string("wrong job");
    });
    QCOMPARE(reads, read ? 1 : 0);
    // An empty expected list means that no row may come back, which differs from a row whose
    // fields are empty.
    QCOMPARE(rows.size(), row.isEmpty() ? 0U : 1U);
    if (!row.isEmpty()) {
        QCOMPARE(QString::fromStdString(rows[0].Title), row[0]);
        QCOMPARE(QString::fromStdString(rows[0].Topic), row[1]);
        QCOMPARE(QString::fromStdString(rows[0].Group), row[2]);
    }
}

void TestScoring::listShowsTitlesAlphabetically() {
    // Computation order as the tallies give it; capitals sort among the others.
    std::vector<JobTally> tallies(5);
    // The jobs are numbered in computation order, which is deliberately not alphabetical.
    const std::map<std::int32_t, std::string> texts{
        {1, "nurse|n"}, {2, "baker|b"}, {3, "Mechanic|m"}, {4, "Accountant|a"}, {5, "Baker|b2"}};
    const float scores[] = {2.0F, 1.0F, 1.0F, 1.5F, 1.0F};
    for (std::size_t k = 0; k < tallies.size(); ++k) {
        tallies[k].JobRef = static_cast<std::int32_t>(k + 1);
        tallies[k].Score = scores[k];
    }
    // texts.at throws for an unknown reference, so asking for a job outside the map would fail the
    // test.
    const auto rows = ListResults(tallies, [&](std::int32_t ref) { return texts.at(ref); });
    // The rows themselves stay in computation order. Scores 2 and 1.5 put nurse and Accountant in
    // capitals.
    QCOMPARE(ListedText(rows), QStringLiteral("NURSE;baker;Mechanic;ACCOUNTANT;Baker"));
    // Equal titles apart from case keep their computation order.
    QCOMPARE(ListingOrder(rows), (std::vector<int>{4, 2, 5, 3, 1}));
}

void TestScoring::indexFollowsAReloadedDataFile() {
    // Builds a small data file in memory and parses it, so the contents come from the real reader.
    // The numbers given with each statement are 0-based positions in the job list.
    auto load = [](const std::vector<std::pair<std::string, std::vector<int>>>& acts,
                   DataFileContents& out) {
        const auto sample = fixtures::BuildSample(acts, {"job a", "job b", "job c"}, {});
        const auto& bytes = sample.image.bytes;
        // The source looks at the sample's bytes, so the sample has to live until the parse is
        // done.
        MemorySource source(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        QCOMPARE(ParseDataFile(source, static_cast<std::int64_t>(bytes.size()), out), Err::None);
    };
    fixtures::Reporting r;
    Survey s;
    // The same evaluation serves both data files. What it learnt from the first one must not
    // survive the second Load.
    Results& e = s.EditEvaluation();
    DataFileContents first;
    load({{"one", {0, 1}}, {"two", {1}}}, first);
    s.Load(std::move(first));
    // The answers are applied after Load, one code per statement.
    s.ApplyAnswerCodes(std::vector<std::int16_t>{AnswerCode::Like, AnswerCode::Like});
    QVERIFY(e.TallyJobs(r.reporter, s.Data(), s.Index()));
    QCOMPARE(e.JobTallies().size(), 2U);
    // "job b" is linked by both liked statements, so it has 2; "job a" has 1 and comes first.
    QCOMPARE(e.JobTallies()[1].Score, 2.0F);

    // Same size, other jobs: the old numbering must not be used.
    DataFileContents second;
    // Again two statements, so a check of the count alone would not notice the change. This time
    // both have the same text.
    load({{"one", {2}}, {"one", {0, 2}}}, second);
    s.Load(std::move(second));
    s.ApplyAnswerCodes(std::vector<std::int16_t>{AnswerCode::Like, AnswerCode::Like});
    QVERIFY(e.TallyJobs(r.reporter, s.Data(), s.Index()));
    QCOMPARE(e.JobTallies().size(), 2U);
    // "job c" comes first now, with a like from each statement, and "job a" follows with 1. The
    // old numbering would mix these up.
    QCOMPARE(e.JobTallies()[0].Score, 2.0F);
    QCOMPARE(e.JobTallies()[1].Score, 1.0F);
    QCOMPARE(e.OfferSummary(r.reporter, s.Data(), s.Index()), SummaryOutcome::Offered);
    QCOMPARE(static_cast<int>(e.SummaryActivities().size()), 1);
    // The shared entry gets "job c" once from each statement and "job a" once, which makes three
    // links.
    QCOMPARE(e.SummaryActivities()[0].LinkCount, std::int16_t{3});
}

// Past 65,536 jobs a job number needs its high half: every link of 4,000 statements names a job
// of its own, and each line must still carry its own statement's jobs.
void TestScoring::moreJobsThanSixteenBitsCount() {
    constexpr int count = 4000;
    ByteWriter w;
    // The file is written by hand: a header whose last field is the statement count, then for each
    // statement its text, its link count and its job references. ParseDataFile relies on this
    // order and on these widths.
    w.WriteI32(0);
    w.WriteI16(0);
    w.WriteI16(0);
    w.WriteI16(0);
    w.WriteI16(count);
    for (int k = 0; k < count; ++k) {
        QCOMPARE(w.WriteString("statement " + std::to_string(k)), Err::None);
        w.WriteI16(MaxLinks);
        for (int j = 0; j < MaxLinks; ++j) {
            // The references run from 1 without gaps or repeats. The last one is 1 + (count - 1) *
            // MaxLinks + MaxLinks - 1 = count * MaxLinks, as checked below.
            w.WriteI32(1 + k * MaxLinks + j); // a position inside the table
        }
    }
    const auto& bytes = w.bytes();
    MemorySource source(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    DataFileContents data;
    QCOMPARE(ParseDataFile(source, static_cast<std::int64_t>(bytes.size()), data), Err::None);
    QCOMPARE(data.JobRefOf.size(), std::size_t{count * MaxLinks});
    // The high halves are filled when a job number does not fit in 16 bits. Without them this test
    // would not reach the case it is meant for.
    QVERIFY(!data.LinkJobHigh.empty());
    QCOMPARE(data.JobRef(count - 1, MaxLinks - 1), count * MaxLinks);

    fixtures::Reporting r;
    Survey s;
    s.Load(std::move(data));
    for (int k = 1; k <= count; ++k) {
        // Statements are numbered from 1 here. Even ones are liked and give their jobs 1; odd ones
        // give 0.5, which is not enough for a line.
        s.StoreAnswer(k, k % 2 == 0 ? Answer::Like : Answer::Unsure);
    }
    Results& e = s.EditEvaluation();
    QVERIFY(e.TallyJobs(r.reporter, s.Data(), s.Index()));
    QCOMPARE(e.OfferSummary(r.reporter, s.Data(), s.Index()), SummaryOutcome::Offered);
    // Only the liked statements' jobs score above the line.
    QCOMPARE(e.OfferedCount(), count / 2);
    // The first, a middle and the last line: 0, 1000 and 1999.
    for (const int line : {0, count / 4, count / 2 - 1}) {
        const ActivityRecord& a = e.OfferedActivity(line);
        const int k = 2 * line + 1; // 0-based statement of the line
        QCOMPARE(a.Text, "statement " + std::to_string(k));
        QCOMPARE(int(a.LinkCount), MaxLinks);
        for (int j = 0; j < MaxLinks; ++j) {
            // A job number cut to 16 bits would give the later lines the jobs of early statements.
            QCOMPARE(a.JobRef[static_cast<std::size_t>(j)], 1 + k * MaxLinks + j);
            QCOMPARE(a.LinkScore[static_cast<std::size_t>(j)], 1.0F);
        }
    }
    // No job is shared, so there are as many tallies as links.
    QCOMPARE(e.JobTallies().size(), std::size_t{count * MaxLinks});
    QVERIFY(r.messages.asked.empty());
}

// Texts equal in length and in their first, middle and last eight bytes, differing only between:
// they must still get numbers of their own, and a repeated one its first number.
void TestScoring::textsAlikeWhereverSampledAreToldApart() {
    DataFileContents data;
    const std::int32_t job[] = {1};
    for (int k = 0; k < 300; ++k) {
        std::string text = "Work with people on a long day outdoors";
        // Positions 10 and 26 of the 39 characters lie outside the first, middle and last eight.
        // The two letters are the digits of k in base 26, so the 300 texts differ from one
        // another.
        text[10] = static_cast<char>('a' + k % 26);
        text[26] = static_cast<char>('a' + k / 26);
        AddStatement(data, text, job);
    }
    // Repeats the text of statement 7 as statement 300. The string is copied first, as
    // AddStatement is about to change data.
    AddStatement(data, std::string(data.Text(7)), job);
    const ScoringIndex index = IndexStatements(data);
    // There are 301 statements but 300 different texts.
    QCOMPARE(index.TextCount, 300);
    for (std::size_t k = 0; k < 300; ++k) {
        QCOMPARE(index.TextNumber[k], static_cast<std::int32_t>(k));
    }
    // The repeated text must get the number of its first occurrence and not one of its own.
    QCOMPARE(index.TextNumber[300], 7);
    QVERIFY(index.SharedTexts());
}

// Each row shapes the random surveys. Sharing texts or jobs more often tests merging harder but
// also runs into the capacities sooner, so rows with many shared texts use few links per
// statement.
void TestScoring::randomSurveysMatchThePlainSearch_data() {
    QTest::addColumn<int>("maxCount");
    QTest::addColumn<int>("maxLinks");
    QTest::addColumn<int>("maxJobs");
    QTest::addColumn<int>("textShare"); // percent of statements that reuse another's text
    QTest::addColumn<bool>("repeatJobs");
    QTest::addColumn<bool>("someUnanswered");

    QTest::newRow("small, mixed") << 60 << 4 << 40 << 50 << true << true;
    QTest::newRow("every text distinct") << 120 << 20 << 300 << 0 << false << true;
    QTest::newRow("many shared texts") << 50 << 3 << 30 << 60 << true << true;
    QTest::newRow("long links, shared texts") << 60 << 8 << 300 << 20 << true << true;
    QTest::newRow("full links") << 150 << 20 << 3000 << 0 << false << true;
    // Every statement answered, which sums in the order the jobs were numbered.
    QTest::newRow("all answered, mixed") << 60 << 4 << 40 << 50 << true << false;
    QTest::newRow("all answered, full links") << 150 << 20 << 3000 << 0 << false << false;
}

// Makes 300 random surveys per row and compares three ways of scoring each: the plain functions in
// namespace linear, the evaluation in Survey, and the separate functions BuildJobTallies,
// BuildSummaryContent and ComputeResults. Surveys beyond a capacity are skipped, since the plain
// functions have no error for that, and compared counts what was checked.
void TestScoring::randomSurveysMatchThePlainSearch() {
    QFETCH(int, maxCount);
    QFETCH(int, maxLinks);
    QFETCH(int, maxJobs);
    QFETCH(int, textShare);
    QFETCH(bool, repeatJobs);
    QFETCH(bool, someUnanswered);

    // A fixed seed per row makes a failure repeatable. The distributions may give other numbers
    // with another standard library, so the same round can hold a different survey there.
    std::mt19937 random(20240611U + static_cast<unsigned>(maxCount * 31 + maxLinks));
    // Both ends are included, so pick(0, k - 1) needs k to be at least 1.
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    // AnswerNone is first, so that picking from index 1 on leaves no statement unanswered.
    const std::array<float, 4> answers{AnswerNone, AnswerLike, AnswerUnsure, AnswerDislike};
    int compared = 0;
    for (int round = 0; round < 300; ++round) {
        const int count = pick(1, maxCount);
        // The pool varies between a quarter of maxJobs and the whole of it; a small pool makes
        // statements share jobs.
        const int jobPool = pick(std::max(1, maxJobs / 4), maxJobs);
        DataFileContents data;
        std::vector<std::string> texts;
        for (int k = 0; k < count; ++k) {
            // The first statement has no earlier text to reuse. With textShare 0 the test never
            // holds, because pick gives at least 1.
            const bool reuse = k > 0 && pick(1, 100) <= textShare;
            texts.push_back(reuse ? texts[static_cast<std::size_t>(pick(0, k - 1))]
                                  : "statement " + std::to_string(k));
            // May be zero, which gives a statement without links.
            std::vector<std::int32_t> refs(static_cast<std::size_t>(pick(0, maxLinks)));
            for (std::size_t j = 0; j < refs.size(); ++j) {
                // If jobs may repeat, about one link in five copies an earlier link of the same
                // statement. Other references are multiples of 13, so they are not simply
                // consecutive job numbers.
                refs[j] = repeatJobs && j > 0 && pick(0, 4) == 0
                              ? refs[static_cast<std::size_t>(pick(0, static_cast<int>(j) - 1))]
                              : 13 * pick(1, jobPool);
            }
            AddStatement(data, texts.back(), refs);
            data.Answers.back() =
                answers[static_cast<std::size_t>(pick(someUnanswered ? 0 : 1, 3))];
        }
        // Taken after the answers are set, because the plain functions know the answers only
        // through the link scores in these records.
        const std::vector<ActivityRecord> activities = Records(data);
        // The plain version keeps no capacities; surveys beyond them are the other test's.
        std::map<std::int32_t, int> perJob;
        for (const ActivityRecord& a : activities) {
            for (std::size_t j = 0; j < static_cast<std::size_t>(a.LinkCount); ++j) {
                // Links of unanswered statements add nothing, as they do not become contributors.
                perJob[a.JobRef[j]] += a.LinkScore[j] != AnswerNone ? 1 : 0;
            }
        }
        if (std::any_of(perJob.begin(), perJob.end(),
                        [](const auto& c) { return c.second > MaxContributors; })) {
            continue;
        }
        const auto wantTallies = linear::BuildJobTallies(activities);
        // Counts how many jobs each summary text would get: every contributor of a tally puts one
        // link into the entry with its text. More than MaxLinks in one entry would be a capacity
        // error.
        const auto withinCapacities = [&](std::span<const JobTally> tallies) {
            std::map<std::string, int> perText;
            for (const JobTally& t : tallies) {
                for (int m = 0; m < t.ContributorCount; ++m) {
                    const auto who =
                        static_cast<std::size_t>(t.Contributors[static_cast<std::size_t>(m)] - 1);
                    if (++perText[std::string(activities[who].Text)] > MaxLinks) {
                        return false;
                    }
                }
            }
            return true;
        };
        fixtures::Reporting r;
        std::vector<JobTally> tallies;
        QVERIFY(BuildJobTallies(r.reporter, data, tallies));
        ExpectSameTallies(tallies, wantTallies, true);
        // Tested after the tallies were compared, so surveys whose summary would overflow still
        // check the tallies.
        if (!withinCapacities(tallies)) {
            continue;
        }
        auto want = linear::BuildSummary(activities, tallies);
        std::vector<int> lines(static_cast<std::size_t>(want.markedCount));
        std::iota(lines.begin(), lines.end(), 0);
        std::shuffle(lines.begin(), lines.end(), random);
        // Up to five of the offered lines, in random order. Since the order of ticking is random,
        // results that depended on it would differ from the plain ones.
        lines.resize(std::min<std::size_t>(lines.size(), 5));
        for (const int line : lines) {
            // -1 marks a ticked row; the plain functions test only for not zero.
            want.selection[static_cast<std::size_t>(line)].Checked = -1;
        }
        const auto wantResults = linear::ComputeResults(want.activities, want.selection);
        // Room for results is one job per statement, so more than that would raise the error
        // tested elsewhere.
        if (wantResults.size() > activities.size()) {
            continue;
        }

        // The evaluation the windows use: sums, lines gathered one at a time, tallies on demand.
        Survey s;
        // Loads a copy, because data is still needed for the index and the summaries further down.
        s.Load(data);
        Results& e = s.EditEvaluation();
        // Twice, as a second Summary sums: on what the first one learnt of the checklist.
        QVERIFY(e.TallyJobs(r.reporter, s.Data(), s.Index()));
        QVERIFY(e.TallyJobs(r.reporter, s.Data(), s.Index()));
        QCOMPARE(e.OfferSummary(r.reporter, s.Data(), s.Index()),
                 want.any ? SummaryOutcome::Offered : SummaryOutcome::NothingQualifies);
        QCOMPARE(e.OfferedCount(), want.markedCount);
        for (const int line : lines) {
            e.SetChecked(line, true);
        }
        // The texts alone need nothing gathered.
        for (int line = 0; line < e.OfferedCount(); ++line) {
            // Translates an offered line into the plain summary's entry through its selection row,
            // which counts from 1.
            const auto at = static_cast<std::size_t>(
                want.selection[static_cast<std::size_t>(line)].Activity - 1);
            QCOMPARE(std::string(e.OfferedText(line)), want.activities[at].Text);
        }
        // One ticked line gathered before the rest, as the window shows them.
        if (!lines.empty()) {
            (void)e.OfferedActivity(lines.front());
        }
        // Copies each line as it is shown now, before the favourites are computed, and compares
        // the copies later. So the lines must be right at this moment and not only once the whole
        // summary has been gathered.
        std::vector<ActivityRecord> shown;
        for (int line = 0; line < e.OfferedCount(); ++line) {
            shown.push_back(e.OfferedActivity(line));
        }
        QCOMPARE(e.ComputeFavourites(r.reporter, activities.size()), !wantResults.empty());
        ExpectSameTallies(e.ResultTallies(), wantResults, false);
        // SummaryActivities also has the entries that were not offered, so this checks the
        // complete gathering after single lines were taken out of turn.
        ExpectSameRecords(e.SummaryActivities(), want.activities);
        for (int line = 0; line < e.OfferedCount(); ++line) {
            const auto at = static_cast<std::size_t>(
                want.selection[static_cast<std::size_t>(line)].Activity - 1);
            ExpectSameRecords(std::span(&shown[static_cast<std::size_t>(line)], 1),
                              std::span(&want.activities[at], 1));
        }
        // Read last on purpose of the check: the full tallies with contributors must still be
        // right after the other steps have run.
        ExpectSameTallies(e.JobTallies(), wantTallies, true);
        ++compared;

        // The written-out summary follows whatever tallies it is given: those just built and
        // edited ones.
        std::vector<std::vector<JobTally>> given{tallies};
        // Swapping the first and last tally changes the order in which entries and their jobs
        // appear.
        if (tallies.size() > 1) {
            std::vector<JobTally> swapped = tallies;
            std::swap(swapped.front(), swapped.back());
            given.push_back(swapped);
        }
        const auto longest = std::max_element(tallies.begin(), tallies.end(),
                                              [](const JobTally& x, const JobTally& y) {
                                                  return x.ContributorCount < y.ContributorCount;
                                              });
        if (longest != tallies.end() && longest->ContributorCount > 1) {
            std::vector<JobTally> fewer = tallies;
            JobTally& t = fewer[static_cast<std::size_t>(longest - tallies.begin())];
            // Drops the first contributor of the longest tally: 1,2,3 becomes 2,3,1 by the
            // rotation, then the last slot is cleared and the count lowered, leaving 2,3. The
            // score stays as it was, so tally and answers no longer agree.
            std::rotate(t.Contributors.begin(), t.Contributors.begin() + 1,
                        t.Contributors.begin() + t.ContributorCount);
            t.Contributors[static_cast<std::size_t>(--t.ContributorCount)] = 0;
            given.push_back(fewer);
        }
        if (!tallies.empty()) {
            std::vector<JobTally> rescored = tallies;
            // One more point can carry a job over the marking line, as from 0.5 to 1.5, and so
            // change which entries are offered.
            rescored.back().Score += 1.0F;
            given.push_back(rescored);
        }
        // The index depends on the statements and not on the tallies, so one serves each of the
        // variants.
        const ScoringIndex index = IndexStatements(data);
        for (std::size_t g = 0; g < given.size(); ++g) {
            const std::span<const JobTally> from = given[g];
            if (!withinCapacities(from)) {
                continue;
            }
            auto wanted = linear::BuildSummary(activities, from);
            for (const int line : lines) {
                // An edited set of tallies may mark fewer entries, and then some of the chosen
                // lines do not exist.
                if (line < wanted.markedCount) {
                    wanted.selection[static_cast<std::size_t>(line)].Checked = -1;
                }
            }
            const auto wantedResults = linear::ComputeResults(wanted.activities, wanted.selection);
            if (wantedResults.size() > activities.size()) {
                continue;
            }
            // Left over from an earlier, longer summary: reused entries must not keep old jobs.
            std::vector<ActivityRecord> summary(activities.size() + 3);
            // Each field gets a value that would be noticed if it stayed. The vector is also three
            // entries longer than there are statements, so it has to be cut to size.
            for (ActivityRecord& entry : summary) {
                entry.Text = "left over";
                entry.LinkCount = MaxLinks;
                entry.JobRef.fill(99);
                entry.LinkScore.fill(2.0F);
                entry.Marked = -1.0F;
            }
            std::vector<SummarySelectionRow> selection;
            // Starts at -1, which is not a possible count, so the function must set it even when
            // nothing is marked.
            int marked = -1;
            QCOMPARE(BuildSummaryContent(r.reporter, data, index, from, summary, selection, marked),
                     wanted.any ? SummaryOutcome::Offered : SummaryOutcome::NothingQualifies);
            ExpectSameRecords(summary, wanted.activities);
            for (const ActivityRecord& entry : summary) {
                // ExpectSameRecords stops at LinkCount, so the slots behind it are checked here
                // for the 99 and 2.0 put in above.
                for (std::size_t j = static_cast<std::size_t>(entry.LinkCount); j < MaxLinks; ++j) {
                    QCOMPARE(entry.JobRef[j], 0);
                    QCOMPARE(entry.LinkScore[j], 0.0F);
                }
            }
            QCOMPARE(marked, wanted.markedCount);
            QCOMPARE(selection.size(), wanted.selection.size());
            for (std::size_t k = 0; k < selection.size(); ++k) {
                QCOMPARE(selection[k].Activity, wanted.selection[k].Activity);
                // BuildSummaryContent decides which entries are offered, not which are ticked. The
                // ticks are copied from the plain selection so that both sides compute results
                // from the same choice.
                selection[k].Checked = wanted.selection[k].Checked;
            }
            std::vector<JobTally> results;
            QCOMPARE(ComputeResults(r.reporter, summary, selection, activities.size(), results),
                     !wantedResults.empty());
            ExpectSameTallies(results, wantedResults, false);
            // Counts each variant of the tallies too, so one survey can add up to five.
            ++compared;
        }
        QVERIFY(r.messages.asked.empty());
    }
    // Without a lower limit the test would pass even if nearly each survey had been skipped.
    QVERIFY2(compared > 300, "too few surveys stayed within the capacities");
}

// Creates a core application without a GUI, so the test runs without a display.
QTEST_GUILESS_MAIN(TestScoring)
#include "tst_scoring.moc"
