// SPDX-License-Identifier: GPL-3.0-or-later
// tessaline-tool score run as a person would run it: a data file and a survey in, the job scores,
// summary lines and listed titles out, and clear refusals of surveys and picks that do not fit.

#include "core/data/SurveyFile.h"
#include "fixtures/DataImage.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ToolRun.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::Run;
using fixtures::Tool;
using namespace tessaline;

namespace {

// One letter per answer lets a survey be read as a row, so {L, U, D} answers statements 1, 2 and 3
// in that order.
constexpr std::int16_t L = AnswerCode::Like;
constexpr std::int16_t U = AnswerCode::Unsure;
constexpr std::int16_t D = AnswerCode::Dislike;

// Keeps order and repeats, so one comparison checks which lines the summary has, their sequence
// and their number.
QJsonArray Texts(const QJsonArray& summary) {
    QJsonArray out;
    for (const auto& line : summary) {
        out.append(line.toObject()["text"]);
    }
    return out;
}

} // namespace

// Each test writes a data file and a survey with write(), runs the tool on the pair through
// score(), and checks the exit code, standard output and standard error. The file names are fixed,
// so a second write() in the same test replaces the first pair.
class TestScoreTool : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as each plain test. Assigning the new folder
    // deletes the old one with its files, so no row sees what an earlier row wrote.
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void workedExample_data();
    void workedExample();
    void reportListsTitlesAlphabetically();
    void nothingQualifies();
    void badPicks_data();
    void badPicks();
    void refusesSurveysThatDoNotFit_data();
    void refusesSurveysThatDoNotFit();
    void capacityErrorStops();

private:
    QString path(const QString& name) const { return tmp->filePath(name); }
    // Writes the data file and a survey with these answer codes; returns the job positions.
    std::vector<std::int32_t>
    write(const std::vector<std::pair<std::string, std::vector<int>>>& activities,
          const std::vector<std::string>& jobs, const std::vector<std::int16_t>& answers) {
        // An activity is its text and the indexes, from 0, of the jobs it counts towards. A job is
        // "title|topic|group", and the title alone will do where the rest does not matter.
        const auto sample = fixtures::BuildSample(activities, jobs, {});
        fixtures::WriteFile(path("d.DAT"), sample.image.bytes);
        // QCOMPARE leaves its function with a plain return, which a function returning a vector
        // cannot contain, hence the lambda. A failure is recorded and ends only the lambda;
        // write() still returns the positions.
        [&] { QCOMPARE(WriteSurveyFile(path("s.ITC").toStdString(), answers, {}), Err::None); }();
        return sample.jobPos;
    }
    Run score(QStringList extra) const {
        return Tool(QStringList{"score", "--data", path("d.DAT"), "--survey", path("s.ITC")} +
                    extra);
    }
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestScoreTool::workedExample_data() {
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QJsonArray>("results");
    // Title and topic are expected in capitals although the data file has them in mixed case, and
    // the group is a string, not a number.
    const QJsonArray shown{QJsonObject{{"title", "JOB TWO"}, {"topic", "JOB-TWO"}, {"group", "2"}}};
    QTest::newRow("no pick") << QString() << QJsonArray{};
    QTest::newRow("first line") << "1" << shown;
    // The second line's job is the first line's: one result.
    QTest::newRow("both lines") << "2,1" << shown;
    QTest::newRow("second line alone") << "2" << shown;
}

void TestScoreTool::workedExample() {
    QFETCH(QString, pick);
    QFETCH(QJsonArray, results);
    // Like counts 1, Unsure 0.5 and Dislike -1. Job One gets 1 from A and -1 from C, so 0; Job Two
    // gets 1 + 0.5 = 1.5; Job Three gets only the -1. Job Two alone rates high enough, so the
    // summary holds its statements A and B but not C.
    const auto jobs =
        write({{"A", {0, 1}}, {"B", {1}}, {"C", {0, 2}}},
              {"Job One|job-one|1", "Job Two|job-two|2", "Job Three|job-three|3"}, {L, U, D});
    const auto r =
        score(pick.isEmpty() ? QStringList{"--json"} : QStringList{"--pick", pick, "--json"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.err.isEmpty());
    const auto j = r.json();
    // A jobRef is the position that write() returned, not an index into the job list. Contributors
    // are statement numbers from 1, and a disliked statement is among them: C is number 3 for the
    // first job.
    const QJsonArray tallies{
        QJsonObject{{"jobRef", jobs[0]}, {"score", 0}, {"contributors", QJsonArray{1, 3}}},
        QJsonObject{{"jobRef", jobs[1]}, {"score", 1.5}, {"contributors", QJsonArray{1, 2}}},
        QJsonObject{{"jobRef", jobs[2]}, {"score", -1}, {"contributors", QJsonArray{3}}}};
    QCOMPARE(j["tallies"].toArray(), tallies);
    QCOMPARE(Texts(j["summary"].toArray()), (QJsonArray{"A", "B"}));
    QCOMPARE(j["results"].toArray(), results);
}

void TestScoreTool::reportListsTitlesAlphabetically() {
    // Computed as Zookeeper, baker, ACCOUNTANT; shown by title with case ignored.
    write({{"Feed the animals", {0, 1}}, {"Count the money", {2}}, {"Do the books", {2}}},
          {"Zookeeper|zoo|1", "baker|bake|2", "Accountant|acc|3"}, {L, L, L});
    const auto json = score({"--pick", "1,2", "--json"}).json();
    QJsonArray titles;
    for (const auto& row : json["results"].toArray()) {
        titles.append(row.toObject()["title"]);
    }
    QCOMPARE(titles, (QJsonArray{"Zookeeper", "baker", "ACCOUNTANT"}));

    const auto r = score({"--pick", "1,2"});
    QCOMPARE(r.exitCode, 0);
    const QString out = QString::fromUtf8(r.out);
    // A missing text gives -1, so every "> 0" below also checks that the text is there.
    const auto at = [&](const char* s, qsizetype from = 0) {
        return out.indexOf(QLatin1String(s), from);
    };
    QVERIFY(at("[x] 1. Feed the animals") > 0);
    QVERIFY(at("[x] 2. Count the money") > 0);
    QVERIFY(at("[ ] 3. Do the books") > 0);
    // The title searches start here, so that a job named earlier, among the scores, is not taken
    // for an entry of this list.
    const auto list = at("Job titles");
    QVERIFY(list > at("[ ] 3. Do the books"));
    QVERIFY(at("  ACCOUNTANT  [ACC, group 3]\n", list) > list);
    // If baker were missing, its -1 would fail this comparison, and a missing Zookeeper would fail
    // the next; ACCOUNTANT was found just above.
    QVERIFY(at("  ACCOUNTANT", list) < at("  baker", list));
    QVERIFY(at("  baker", list) < at("  Zookeeper", list));
    QVERIFY(at("     2.0  Accountant  (statements 2, 3)") > 0);
}

void TestScoreTool::nothingQualifies() {
    // Lone Unsure answers give 0.5, which is not enough.
    write({{"A", {0}}, {"B", {1}}, {"C", {}}}, {"One", "Two"}, {U, U, L});
    // C is liked but belongs to no job, so it makes no tally and no summary line; the two tallies
    // are those of One and Two.
    const auto j = score({"--json"}).json();
    QCOMPARE(j["tallies"].toArray().size(), 2);
    QVERIFY(j["summary"].toArray().isEmpty());
    QVERIFY(j["results"].toArray().isEmpty());
    // An empty summary is a valid outcome: the exit code stays 0 and the explanation goes to
    // standard output.
    const auto r = score({});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains("No activities have rated high enough to appear in the summary."));
}

void TestScoreTool::badPicks_data() {
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0"
                          << "start at 1";
    QTest::newRow("negative") << "-1"
                              << "start at 1";
    QTest::newRow("duplicate") << "1,1"
                               << "line 1 is given twice";
    QTest::newRow("six") << "1,2,3,4,5,6"
                         << "at most five";
    QTest::newRow("past the summary") << "3"
                                      << "no summary line 3; the summary has 2 lines";
    QTest::newRow("not a number") << "1,x"
                                  << "\"x\" is not a line number";
    // The trailing comma leaves an empty item, which is refused and not skipped.
    QTest::newRow("empty item") << "1,"
                                << "\"\" is not a line number";
}

void TestScoreTool::badPicks() {
    QFETCH(QString, pick);
    QFETCH(QString, message);
    // Each job has one Like, a score of 1, which is enough; the summary therefore has the two
    // lines that the "past the summary" row counts on.
    write({{"A", {0}}, {"B", {1}}}, {"One", "Two"}, {L, L});
    const auto r = score({"--pick", pick});
    // A bad pick ends with 2, like a wrong command line; files that cannot be used end with 1.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(r.err.contains(message.toUtf8()), r.err.constData());
}

void TestScoreTool::refusesSurveysThatDoNotFit_data() {
    QTest::addColumn<QByteArray>("survey");
    QTest::addColumn<QString>("message");
    // The count says 3 and three answers follow, so the file is whole in itself and can be refused
    // only against the data file's two statements.
    fixtures::Image longer;
    longer.i16(3).i16(1).i16(1).i16(1);
    for (int k = 0; k < 4; ++k) {
        longer.str("");
    }
    QTest::newRow("more answers than statements")
        << QByteArray::fromStdString(longer.bytes) << "holds 3 answers, but %1 has 2 statements";
    // The count promises two answers and the file ends after one.
    fixtures::Image cut;
    cut.i16(2).i16(1);
    QTest::newRow("cut short") << QByteArray::fromStdString(cut.bytes) << "damaged";
}

void TestScoreTool::refusesSurveysThatDoNotFit() {
    QFETCH(QByteArray, survey);
    QFETCH(QString, message);
    write({{"A", {0}}, {"B", {1}}}, {"One", "Two"}, {L, L});
    // Replaces the fitting survey that write() has just made, leaving its data file in place.
    fixtures::WriteFile(path("s.ITC"), survey.toStdString());
    const auto r = score({"--json"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    // The rows are built before init() has made the folder, so the data file's path is filled in
    // here, and only for the message that has a place for it.
    const QString expected = message.contains("%1") ? message.arg(path("d.DAT")) : message;
    QVERIFY2(QString::fromUtf8(r.err).contains(expected), r.err.constData());
    // Leaving out --survey is a usage error, 2; naming a data file that does not exist is a
    // failure of the run, 1.
    QCOMPARE(Tool({"score", "--data", path("d.DAT")}).exitCode, 2);
    QCOMPARE(Tool({"score", "--data", path("none.DAT"), "--survey", path("s.ITC")}).exitCode, 1);
}

void TestScoreTool::capacityErrorStops() {
    // Twenty-one Likes for one job: more than the data model keeps.
    std::vector<std::pair<std::string, std::vector<int>>> activities;
    for (int k = 1; k <= 21; ++k) {
        activities.push_back({"Statement " + std::to_string(k), {0}});
    }
    write(activities, {"One"}, std::vector<std::int16_t>(21, L));
    const auto r = score({"--json"});
    QCOMPARE(r.exitCode, 1);
    // No partial scores are printed: the run fails as a whole.
    QVERIFY(r.out.isEmpty());
    const QStringList lines = r.errLines();
    QCOMPARE(lines.size(), 2);
    // The expected text is looked up by its code, so rewording the message in the core does not
    // break this test.
    QCOMPARE(lines[0],
             "tessaline-tool: " + QString::fromStdString(MessageForCode(Err::Subscript).text));
    QVERIFY(lines[1].contains("scoring stopped"));
    // Twenty fit.
    activities.pop_back();
    // The survey is written again with the data file, because 21 answers would not fit 20
    // statements.
    write(activities, {"One"}, std::vector<std::int16_t>(20, L));
    QCOMPARE(score({"--pick", "20"}).exitCode, 0);
}

// Runs without a GUI application object, so the tests need no display.
QTEST_GUILESS_MAIN(TestScoreTool)
#include "tst_score_tool.moc"
