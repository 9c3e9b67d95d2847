// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/SurveyFile.h"
#include "core/services/Busy.h"
#include "core/survey/Survey.h"
#include "fixtures/Fixtures.h"

#include <QtTest>

using namespace tessaline;

namespace {

// A survey on statements with these numbers of links.
void LoadLinks(Survey& survey, const std::vector<int>& links) {
    DataFileContents data;
    for (const int n : links) {
        // Every link names the same job, 100; the tests using this helper care about the number of
        // links. With n = 0 the list is empty and the statement has no links.
        const std::vector<std::int32_t> refs(static_cast<std::size_t>(n), 100);
        AddStatement(data, "", refs);
    }
    survey.Load(std::move(data));
}

// Statements each linking one job.
DataFileContents OneJobEach(const std::vector<std::pair<const char*, std::int32_t>>& statements) {
    DataFileContents data;
    for (const auto& [text, ref] : statements) {
        const std::int32_t refs[] = {ref};
        AddStatement(data, text, refs);
    }
    return data;
}

// Stands in for the real pointer and notes each change in order, so a test can check which
// pointers were shown and also that none was.
class RecordingBusy : public Busy {
public:
    std::vector<Pointer> shown;

protected:
    void SetPointer(Pointer p) override { shown.push_back(p); }
};

} // namespace

// Checks a survey's answers, notifications and evaluation without a window; each survey slot loads
// its own small Survey. Mind the numbering: StoreAnswer and AnswerOf count statements from 1,
// while StatementRecord, OfferedActivity and the code list count from 0.
class TestAnswers : public QObject {
    Q_OBJECT
private slots:
    void answerIsKeptOncePerStatement_data();
    void answerIsKeptOncePerStatement();
    void codesRoundTripThroughTheSurveyFormat();
    void listenersHearEveryStateChangeOnce();
    void forgettingResultsKeepsTheSummary();
    void offeredLinesStayUntilOfferedAgain();
    void busyPointerNests();
};

void TestAnswers::answerIsKeptOncePerStatement_data() {
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("answer");
    QTest::newRow("three links, like") << 3 << int(Answer::Like);
    QTest::newRow("twenty links, dislike") << 20 << int(Answer::Dislike);
    // A statement without links keeps its answer in the first score.
    QTest::newRow("no links, unsure") << 0 << int(Answer::Unsure);
}

void TestAnswers::answerIsKeptOncePerStatement() {
    QFETCH(int, links);
    QFETCH(int, answer);
    const auto given = static_cast<Answer>(answer);
    Survey survey;
    LoadLinks(survey, {links});
    survey.StoreAnswer(1, given);
    QVERIFY(survey.AnswerOf(1) == given);
    // Written out whole, every link carries it; without links it is still kept and saved.
    const ActivityRecord a = StatementRecord(survey.Data(), 0);
    QCOMPARE(int(a.LinkCount), links);
    // Runs past the statement's own links on purpose: with 3 links, scores 0 to 2 hold the answer
    // and the remaining ones must be zero.
    for (int k = 0; k < MaxLinks; ++k) {
        QCOMPARE(a.LinkScore[static_cast<std::size_t>(k)], k < links ? ValueOf(given) : 0.0F);
    }
    // One code per statement, however many links it has: twenty links still give a list of one.
    QCOMPARE(survey.AnswerCodes(), std::vector<std::int16_t>{CodeOf(given)});
}

void TestAnswers::codesRoundTripThroughTheSurveyFormat() {
    Survey survey;
    // The mixed link counts would show codes being stored per link: these statements have eight
    // links but must give four codes. The fourth is left unanswered to cover None.
    LoadLinks(survey, {2, 0, 1, 5});
    survey.StoreAnswer(1, Answer::Like);
    survey.StoreAnswer(2, Answer::Dislike); // no links: still saved
    survey.StoreAnswer(3, Answer::Unsure);
    const std::vector<std::int16_t> codes = survey.AnswerCodes();
    QCOMPARE(codes, (std::vector<std::int16_t>{AnswerCode::Like, AnswerCode::Dislike,
                                               AnswerCode::Unsure, AnswerCode::None}));

    Survey reopened;
    LoadLinks(reopened, {2, 0, 1, 5});
    // Codes carry no statement numbers, so they are matched by position; the reopened survey must
    // hold the same statements in the same order.
    reopened.ApplyAnswerCodes(codes);
    for (int k = 1; k <= 4; ++k) {
        QVERIFY(reopened.AnswerOf(k) == survey.AnswerOf(k));
    }
    reopened.ClearAnswers();
    for (int k = 1; k <= 4; ++k) {
        QVERIFY(reopened.AnswerOf(k) == Answer::None);
    }
}

void TestAnswers::listenersHearEveryStateChangeOnce() {
    Survey survey;
    LoadLinks(survey, {1, 1});
    int heard = 0;
    // The listener captures heard by reference, so heard has to outlive the registration. The id
    // is what StopListening needs later.
    const int id = survey.Listen([&] { ++heard; });
    survey.StoreAnswer(1, Answer::Like); // the grid's own copy: no news
    QCOMPARE(heard, 0);
    survey.MarkChanged();
    survey.MarkChanged(); // already changed
    QCOMPARE(heard, 1);
    survey.SetFileName("a.ITC");
    survey.SetFileName("a.ITC");
    QCOMPARE(heard, 2);
    survey.MarkUnchanged();
    QCOMPARE(heard, 3);
    // Announced although this survey never had results, so a listener must not take the call as
    // proof that some were dropped.
    survey.ForgetResults();
    QCOMPARE(heard, 4);
    survey.StopListening(id);
    survey.MarkChanged();
    QCOMPARE(heard, 4);
}

void TestAnswers::forgettingResultsKeepsTheSummary() {
    // Two statements on one job, both liked: the job is listed in capitals.
    Survey survey;
    survey.Load(OneJobEach({{"Bake bread", 100}, {"Decorate cakes", 100}}));
    survey.StoreAnswer(1, Answer::Like);
    survey.StoreAnswer(2, Answer::Like);
    fixtures::Reporting reporting;
    Results& r = survey.EditEvaluation();
    // The order matters: the tally feeds the summary, the summary is offered, favourites are
    // computed from it, and ListPending then completes the results.
    QVERIFY(r.TallyJobs(reporting.reporter, survey.Data(), survey.Index()));
    QVERIFY(r.OfferSummary(reporting.reporter, survey.Data(), survey.Index()) ==
            SummaryOutcome::Offered);
    QCOMPARE(r.OfferedCount(), 2);
    r.SetChecked(1, true);
    QCOMPARE(r.CheckedCount(), 1);
    QVERIFY(r.ComputeFavourites(reporting.reporter, 2));
    QVERIFY(r.Pending() && !survey.HasResults());
    // Computing alone leaves the results pending, and HasResults stays false until the job texts
    // have been supplied through this callback.
    r.ListPending([](std::int32_t) { return std::string("Baker|baker|1"); });
    QVERIFY(!r.Pending());
    QCOMPARE(r.Row(1).Title, std::string("BAKER"));

    survey.ForgetResults();
    QVERIFY(!survey.HasResults());
    // The Summary window still shows its lines and ticks.
    QCOMPARE(survey.Evaluation().OfferedCount(), 2);
    QVERIFY(survey.Evaluation().IsChecked(1));
}

// The lines are gathered when asked for: tallying again, or moving the survey, must not change
// what the offered lines show until the summary is offered again.
void TestAnswers::offeredLinesStayUntilOfferedAgain() {
    Survey survey;
    survey.Load(OneJobEach({{"Bake bread", 100}, {"Decorate cakes", 200}}));
    survey.StoreAnswer(1, Answer::Like);
    survey.StoreAnswer(2, Answer::Like);
    fixtures::Reporting reporting;
    Results& r = survey.EditEvaluation();
    QVERIFY(r.TallyJobs(reporting.reporter, survey.Data(), survey.Index()));
    QVERIFY(r.OfferSummary(reporting.reporter, survey.Data(), survey.Index()) ==
            SummaryOutcome::Offered);
    QCOMPARE(r.OfferedActivity(0).LinkScore[0], ValueOf(Answer::Like));

    // Changes the answer after the summary was offered. The new tally must show Dislike while the
    // offered line goes on showing Like.
    survey.StoreAnswer(1, Answer::Dislike);
    QVERIFY(r.TallyJobs(reporting.reporter, survey.Data(), survey.Index()));
    QCOMPARE(r.JobTallies()[0].Score, ValueOf(Answer::Dislike));
    // From here r refers into the moved-from survey, so the checks go through moved instead. The
    // offered lines must still read correctly from their new owner.
    Survey moved = std::move(survey);
    const Results& kept = moved.Evaluation();
    QCOMPARE(kept.OfferedCount(), 2);
    QCOMPARE(std::string(kept.OfferedActivity(0).Text), std::string("Bake bread"));
    QCOMPARE(kept.OfferedActivity(0).LinkScore[0], ValueOf(Answer::Like));
    QCOMPARE(std::string(kept.OfferedActivity(1).Text), std::string("Decorate cakes"));
    QCOMPARE(kept.OfferedActivity(1).JobRef[0], 200);
    QCOMPARE(kept.SummaryActivities().size(), 2U);
    QCOMPARE(kept.SummaryActivities()[1].LinkScore[0], ValueOf(Answer::Like));
}

void TestAnswers::busyPointerNests() {
    RecordingBusy busy;
    busy.SetBusy(true);
    busy.SetBusy(true);
    busy.SetBusy(false);
    // Still busy: the inner section's end never shows the normal pointer.
    QVERIFY(std::find(busy.shown.begin(), busy.shown.end(), Pointer::Normal) == busy.shown.end());
    QCOMPARE(busy.shown.back(), Pointer::Hourglass);
    busy.SetBusy(false);
    QCOMPARE(busy.shown.back(), Pointer::Normal);
    // Remembers how many pointer changes were made, so that the surplus SetBusy(false) can be
    // shown to add none.
    const std::size_t changes = busy.shown.size();
    busy.SetBusy(false); // one too many: clamped, pointer left alone
    QCOMPARE(busy.BusyCount(), std::int16_t{0});
    QCOMPARE(busy.shown.size(), changes);
    // Proves the clamp: had the count dropped to -1, this call would bring it just to 0 and no
    // hourglass would appear.
    busy.SetBusy(true);
    QCOMPARE(busy.shown.back(), Pointer::Hourglass);
}

// Runs without an application object, so a slot added here must not use widgets or an event loop.
QTEST_APPLESS_MAIN(TestAnswers)
#include "tst_answers.moc"
