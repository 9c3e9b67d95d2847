#include "core/data/SurveyFile.h"
#include "core/services/Busy.h"
#include "core/survey/Answers.h"

#include <QtTest>

using namespace tessaline;

namespace {

ActivityRecord WithLinks(int links) {
    ActivityRecord a;
    a.LinkCount = static_cast<std::int16_t>(links);
    return a;
}

class RecordingBusy : public Busy {
public:
    std::vector<Pointer> shown;

protected:
    void SetPointer(Pointer p) override { shown.push_back(p); }
};

} // namespace

class TestAnswers : public QObject {
    Q_OBJECT
private slots:
    void answerIsStoredInEveryUsedLink_data();
    void answerIsStoredInEveryUsedLink();
    void codesRoundTripThroughTheSurveyFormat();
    void busyPointerNests();
};

void TestAnswers::answerIsStoredInEveryUsedLink_data() {
    QTest::addColumn<int>("links");
    QTest::addColumn<float>("answer");
    QTest::newRow("three links, like") << 3 << AnswerLike;
    QTest::newRow("twenty links, dislike") << 20 << AnswerDislike;
    // A statement without links keeps its answer in the first score.
    QTest::newRow("no links, unsure") << 0 << AnswerUnsure;
}

void TestAnswers::answerIsStoredInEveryUsedLink() {
    QFETCH(int, links);
    QFETCH(float, answer);
    ActivityRecord a = WithLinks(links);
    a.LinkScore.fill(7.0F);
    SetAnswer(a, answer);
    QCOMPARE(AnswerOf(a), answer);
    const int written = std::max(links, 1);
    for (int k = 0; k < MaxLinks; ++k) {
        QCOMPARE(a.LinkScore[static_cast<std::size_t>(k)], k < written ? answer : 7.0F);
    }
}

void TestAnswers::codesRoundTripThroughTheSurveyFormat() {
    std::vector<ActivityRecord> activities{WithLinks(2), WithLinks(0), WithLinks(1), WithLinks(5)};
    SetAnswer(activities[0], AnswerLike);
    SetAnswer(activities[1], AnswerDislike); // no links: still saved
    SetAnswer(activities[2], AnswerUnsure);
    const std::vector<std::int16_t> codes = AnswerCodes(activities);
    QCOMPARE(codes, (std::vector<std::int16_t>{AnswerCode::Like, AnswerCode::Dislike,
                                               AnswerCode::Unsure, AnswerCode::None}));

    std::vector<ActivityRecord> reopened{WithLinks(2), WithLinks(0), WithLinks(1), WithLinks(5)};
    ApplyAnswerCodes(reopened, codes);
    for (std::size_t k = 0; k < reopened.size(); ++k) {
        QCOMPARE(AnswerOf(reopened[k]), AnswerOf(activities[k]));
    }
    ClearAnswers(reopened);
    for (const ActivityRecord& a : reopened) {
        QCOMPARE(AnswerOf(a), AnswerNone);
    }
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
    const std::size_t changes = busy.shown.size();
    busy.SetBusy(false); // one too many: clamped, pointer left alone
    QCOMPARE(busy.BusyCount(), std::int16_t{0});
    QCOMPARE(busy.shown.size(), changes);
    busy.SetBusy(true);
    QCOMPARE(busy.shown.back(), Pointer::Hourglass);
}

QTEST_APPLESS_MAIN(TestAnswers)
#include "tst_answers.moc"
