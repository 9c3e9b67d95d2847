// SPDX-License-Identifier: GPL-3.0-or-later
// tessaline-tool report over folders of surveys as a counsellor runs it: one spreadsheet row per
// survey, read back by Python's csv module; damaged and unreadable surveys get their rows and
// the exit status; picked results agree with score --pick for the same surveys.

#include "core/data/SurveyFile.h"
#include "fixtures/DataImage.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::Run;
using fixtures::Tool;
using namespace tessaline;

namespace {

// One letter per answer, so a survey reads at a glance: {L, U, D} is Like on statement 1, Unsure
// on 2 and Dislike on 3.
constexpr std::int16_t L = AnswerCode::Like;
constexpr std::int16_t U = AnswerCode::Unsure;
constexpr std::int16_t D = AnswerCode::Dislike;
constexpr std::int16_t N = AnswerCode::None;

// The records of a CSV text as Python's csv module reads them, RFC 4180 line endings kept.
QJsonArray ReadByPython(const QByteArray& csv) {
    QProcess p;
    p.start("python3",
            {"-c", "import csv, io, json, sys\n"
                   "rows = list(csv.reader(io.TextIOWrapper(sys.stdin.buffer, encoding='utf-8', "
                   "newline=''), strict=True))\n"
                   "print(json.dumps(rows))\n"});
    if (!p.waitForStarted()) {
        return {};
    }
    p.write(csv);
    // Python reads its input to the end before it prints, so without this end of file it would
    // keep waiting until the timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QStringList Row(const QJsonValue& v) {
    QStringList out;
    for (const auto& field : v.toArray()) {
        out << field.toString();
    }
    return out;
}

// Column of a CSV record by its header name.
QString Field(const QJsonArray& records, int row, const QString& column) {
    const QStringList header = Row(records[0]);
    return Row(records[row]).value(static_cast<int>(header.indexOf(column)));
}

} // namespace

// Each test writes surveys into a temporary folder, runs the tool through report() and checks exit
// status, output and messages. init() must have run first, as path(), survey() and report() all
// depend on tmp.
class TestReportTool : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and before each data row, so no row sees
    // another's surveys. Assigning the new folder destroys the previous one together with its
    // files.
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        // Two of the three jobs reach capitals with three Likes; the third stays ordinary.
        const auto sample = fixtures::BuildSample(
            {{"Feed the animals", {0, 1}}, {"Count the money", {2}}, {"Do the books", {2, 1}}},
            {"Zookeeper|zoo|1", "Baker|bake|2", "Accountant|acc|3"}, {});
        // The numbers in the statements are job positions from 0. Statement 1 counts for Zookeeper
        // and Baker, 2 for Accountant, 3 for Accountant and Baker; the scores expected in the
        // tests all follow from this.
        fixtures::WriteFile(path("d.DAT"), sample.image.bytes);
        QVERIFY(QDir(tmp->path()).mkdir("class"));
    }
    void folders_data();
    void folders();
    void personalDetailsSurviveTheSpreadsheet();
    void picksListAsScoreDoes();
    void jsonCarriesTheStatementsPerJob();
    void writesTheFileWholeOrNotAtAll();
    void badUsage_data();
    void badUsage();

private:
    QString path(const QString& name) const { return tmp->filePath(name); }
    // A failed QCOMPARE here marks the test as failed but returns only from this helper, so the
    // calling test carries on.
    void survey(const QString& name, const std::vector<std::int16_t>& answers,
                const PersonalDetails& info = {}) {
        QCOMPARE(WriteSurveyFile(path(name).toStdString(), answers, info), Err::None);
    }
    // Gives the data file that init() wrote, then the extra arguments in their order; badUsage()
    // calls Tool directly because it varies the data file too.
    Run report(const QStringList& extra) const {
        return Tool(QStringList{"report", "--data", path("d.DAT")} + extra);
    }
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestReportTool::folders_data() {
    QTest::addColumn<QStringList>("files");    // name=kind in the folder class/
    QTest::addColumn<QStringList>("expected"); // file name and status per row
    QTest::addColumn<int>("exitCode");
    QTest::newRow("empty folder") << QStringList{} << QStringList{} << 0;
    // b.itc is created before a.ITC but expected after it, so this row also pins the order by
    // name. sub.ITC has the right extension but is a folder, and must not get a row.
    QTest::newRow("extensions in any case, other files and folders left out")
        << QStringList{"b.itc=likes", "a.ITC=likes", "c.Itc=none", "notes.txt=likes",
                       "sub.ITC=folder"}
        << QStringList{"a.ITC ok", "b.itc ok", "c.Itc ok"} << 0;
    // The intact survey keeps its ok row, while a single bad one is enough to make the exit status
    // 1.
    QTest::newRow("a damaged survey")
        << QStringList{"a.ITC=likes", "b.ITC=cut"} << QStringList{"a.ITC ok", "b.ITC damaged"} << 1;
    QTest::newRow("an unreadable file") << QStringList{"a.ITC=dangling", "b.ITC=likes"}
                                        << QStringList{"a.ITC unreadable", "b.ITC ok"} << 1;
    // The sample has three statements and this survey holds four answers, which is reported as
    // damaged although the file itself was written normally.
    QTest::newRow("a survey for another data file's length")
        << QStringList{"a.ITC=longer", "b.ITC=likes"} << QStringList{"a.ITC damaged", "b.ITC ok"}
        << 1;
}

void TestReportTool::folders() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QFETCH(int, exitCode);
    for (const QString& spec : files) {
        const QString name = "class/" + spec.section('=', 0, 0);
        const QString kind = spec.section('=', 1);
        if (kind == "likes") {
            survey(name, {L, L, L});
        } else if (kind == "none") {
            survey(name, {N, N, N});
        } else if (kind == "cut") {
            // The length is given because the bytes include zeros; without it the string would end
            // at the first zero and hold one byte instead of four.
            fixtures::WriteFile(path(name), std::string("\x03\x00\x01\x00", 4));
        } else if (kind == "longer") {
            survey(name, {L, L, L, L});
        } else if (kind == "dangling") {
            // The link's target is never created, so the folder has an entry of that name which
            // cannot be opened.
            QVERIFY(QFile::link(path("nowhere.ITC"), path(name)));
        } else if (kind == "folder") {
            QVERIFY(QDir(tmp->path()).mkpath(name));
        }
    }
    const Run r = report({path("class")});
    QCOMPARE(r.exitCode, exitCode);
    const QJsonArray records = ReadByPython(r.out);
    // An empty folder still has to yield the header record, so no records at all means the output
    // was not readable CSV.
    QVERIFY2(!records.isEmpty(), r.out.constData());
    QCOMPARE(Row(records[0]), (QStringList{"file", "name", "other 1", "other 2", "other 3",
                                           "answered", "like", "unsure", "dislike", "status",
                                           "problem", "high interest", "other listed"}));
    QStringList got;
    for (int i = 1; i < records.size(); ++i) {
        // Only the file name is compared, since the temporary folder's path changes from run to
        // run.
        got << QFileInfo(Field(records, i, "file")).fileName() + " " + Field(records, i, "status");
        const bool ok = Field(records, i, "status") == "ok";
        // Every row that failed says why, and so does standard error.
        QCOMPARE(Field(records, i, "problem").isEmpty(), ok);
        if (!ok) {
            QVERIFY(r.err.contains(Field(records, i, "problem").toUtf8()));
        }
    }
    QCOMPARE(got, expected);
    // Of the present rows only the one with mixed extensions gets in here. A new row with files
    // and exit status 0 must also have three Likes in its first survey and no answers in its
    // third, or these checks will not fit it.
    if (exitCode == 0 && !files.isEmpty()) {
        // Three Likes: Baker by two statements, Accountant by two, Zookeeper by one.
        QCOMPARE(Field(records, 1, "answered"), QString("3"));
        QCOMPARE(Field(records, 1, "like"), QString("3"));
        QCOMPARE(Field(records, 1, "high interest"), QString("ACCOUNTANT (2.0); BAKER (2.0)"));
        QCOMPARE(Field(records, 1, "other listed"), QString("Zookeeper (1.0)"));
        QCOMPARE(Field(records, 3, "answered"), QString("0"));
        QCOMPARE(Field(records, 3, "high interest"), QString());
    }
    // The text must match the row's name in folders_data() exactly; if only one of them is
    // renamed, this check is silently skipped.
    if (QTest::currentDataTag() == QLatin1String("a survey for another data file's length")) {
        QVERIFY(Field(records, 1, "problem").contains("holds 4 answers"));
    }
}

void TestReportTool::personalDetailsSurviveTheSpreadsheet() {
    // Quotes, commas and line breaks each force quoting in CSV. The first field starts with an
    // empty line and goes on to an address, yet the name column is expected to hold only its first
    // line with text.
    const PersonalDetails info{"\r\nMaría \"Mia\" Ortiz, Jr.\r\n12 Elm St, Apt 3\r\nSpringfield",
                               "Grade 11, room \"B\"", "Counsellor: Lee, Pat",
                               "Line one\r\nline two, with a comma"};
    survey("class/mia.ITC", {L, U, D}, info);
    survey("class/plain.ITC", {L, N, N}, {"Sam", "", "", ""});
    const Run r = report({path("class/mia.ITC"), path("class/plain.ITC")});
    QCOMPARE(r.exitCode, 0);
    // Records end with CR LF, also the last.
    QVERIFY(r.out.endsWith("\r\n"));
    const QJsonArray records = ReadByPython(r.out);
    QCOMPARE(records.size(), 3);
    QCOMPARE(Field(records, 1, "name"), QString::fromUtf8("María \"Mia\" Ortiz, Jr."));
    QCOMPARE(Field(records, 1, "other 1"), QString("Grade 11, room \"B\""));
    QCOMPARE(Field(records, 1, "other 2"), QString("Counsellor: Lee, Pat"));
    QCOMPARE(Field(records, 1, "other 3"), QString("Line one\r\nline two, with a comma"));
    QCOMPARE(Field(records, 1, "like"), QString("1"));
    QCOMPARE(Field(records, 1, "unsure"), QString("1"));
    QCOMPARE(Field(records, 1, "dislike"), QString("1"));
    QCOMPARE(Field(records, 2, "name"), QString("Sam"));
    // Empty details must still take up their columns, otherwise the later values would shift to
    // the left.
    QCOMPARE(Row(records[2]).size(), Row(records[0]).size());
}

void TestReportTool::picksListAsScoreDoes() {
    survey("class/a.ITC", {L, L, L});
    survey("class/b.ITC", {L, U, D});
    survey("class/c.ITC", {D, L, L});
    // This survey is the one left out of the picks; it still has to be reported, with no picks and
    // no results.
    survey("class/d.ITC", {L, L, N});
    // A header, both ways of writing the lines, a survey named by its path, one left out.
    const QByteArray picks =
        "survey,lines\r\na.ITC,\"1,2\"\nb.ITC,1\n" + path("class/c.ITC").toUtf8() + ",2,1\n";
    fixtures::WriteFile(path("picks.csv"), picks.toStdString());
    const Run r = report({"--picks", path("picks.csv"), "--json", path("class")});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray surveys = r.json()["surveys"].toArray();
    QCOMPARE(surveys.size(), 4);
    // The same picks in the form score --pick takes. The order 2,1 for c.ITC is kept as written in
    // the picks file.
    const std::map<QString, QString> lines{{"a.ITC", "1,2"}, {"b.ITC", "1"}, {"c.ITC", "2,1"}};
    for (const auto& value : surveys) {
        const QJsonObject s = value.toObject();
        const QString file = s["file"].toString();
        QStringList got;
        for (const auto& job : s["results"].toArray()) {
            got << job.toObject()["title"].toString();
        }
        const auto it = lines.find(QFileInfo(file).fileName());
        if (it == lines.end()) {
            QVERIFY(got.isEmpty());
            QVERIFY(s["picks"].toArray().isEmpty());
            continue;
        }
        // score lists the titles alphabetically, two spaces in, the topic after them.
        const Run scored =
            Tool({"score", "--data", path("d.DAT"), "--survey", file, "--pick", it->second});
        QCOMPARE(scored.exitCode, 0);
        const QString out = QString::fromUtf8(scored.out);
        QStringList want;
        // Everything up to and including the heading line is dropped, lines indented by two spaces
        // are taken as titles, and the text from "  [" on is cut away.
        for (const QString& line : out.mid(out.indexOf("Job titles")).split('\n').mid(1)) {
            if (line.startsWith("  ")) {
                want << line.mid(2).section("  [", 0, 0);
            }
        }
        // Without this, a change in score's layout could leave both lists empty and the comparison
        // would pass without comparing anything.
        QVERIFY(!want.isEmpty());
        QCOMPARE(got, want);
    }

    // The same run as a spreadsheet: the picks and the titles in two more columns.
    const QJsonArray records =
        ReadByPython(report({"--picks", path("picks.csv"), path("class")}).out);
    // The 13 columns checked in folders() come first and keep their places; the two new ones
    // follow them.
    QCOMPARE(Row(records[0]).mid(13), (QStringList{"picks", "results"}));
    QCOMPARE(Field(records, 1, "picks"), QString("1,2"));
    QCOMPARE(Field(records, 4, "picks"), QString());

    // A line past a survey's summary fails that row only.
    fixtures::WriteFile(path("picks.csv"), "a.ITC,9\nb.ITC,1\n");
    const Run bad = report({"--picks", path("picks.csv"), path("class")});
    QCOMPARE(bad.exitCode, 1);
    const QJsonArray badRecords = ReadByPython(bad.out);
    QCOMPARE(Field(badRecords, 1, "status"), QString("failed"));
    QVERIFY(Field(badRecords, 1, "problem").contains("no summary line 9"));
    QCOMPARE(Field(badRecords, 2, "status"), QString("ok"));
    QVERIFY(!Field(badRecords, 2, "results").isEmpty());
}

void TestReportTool::jsonCarriesTheStatementsPerJob() {
    // Baker: Like on statement 1, Unsure on 3; Accountant: Dislike on 2, Unsure on 3.
    survey("class/a.ITC", {L, D, U});
    fixtures::WriteFile(path("picks.csv"), "a.ITC,1\n");
    const Run r = report({"--json", "--picks", path("picks.csv"), path("class/a.ITC")});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject s = r.json()["surveys"].toArray()[0].toObject();
    const QJsonArray high = s["highInterest"].toArray();
    QCOMPARE(high.size(), 1);
    const QJsonObject baker = high[0].toObject();
    QCOMPARE(baker["title"].toString(), QString("BAKER"));
    QCOMPARE(baker["score"].toDouble(), 1.5);
    QCOMPARE(baker["highInterest"].toBool(), true);
    const QJsonArray statements = baker["statements"].toArray();
    // Statement 2 must be absent, as it counts for Accountant only. Numbers are the survey's own,
    // from 1, so the second entry carries number 3.
    QCOMPARE(statements.size(), 2);
    QCOMPARE(statements[0].toObject(),
             (QJsonObject{{"number", 1}, {"text", "Feed the animals"}, {"answer", "Like"}}));
    QCOMPARE(statements[1].toObject(),
             (QJsonObject{{"number", 3}, {"text", "Do the books"}, {"answer", "Unsure"}}));
    const QJsonArray other = s["otherListed"].toArray();
    QCOMPARE(other.size(), 1);
    QCOMPARE(other[0].toObject()["title"].toString(), QString("Zookeeper"));
    // The results carry the same statements as the listed jobs.
    QCOMPARE(s["results"].toArray()[0].toObject(), baker);
    // Accountant scores -0.5 and is listed nowhere.
    QVERIFY(!r.out.contains("Accountant") && !r.out.contains("ACCOUNTANT"));
}

void TestReportTool::writesTheFileWholeOrNotAtAll() {
    survey("class/a.ITC", {L, L, L});
    const Run r = report({"-o", path("class.csv"), path("class")});
    QCOMPARE(r.exitCode, 0);
    // With -o the spreadsheet goes to the file alone, and standard output stays empty.
    QVERIFY(r.out.isEmpty());
    // Two records are the header and the single survey.
    QCOMPARE(ReadByPython(QByteArray::fromStdString(fixtures::ReadFile(path("class.csv")))).size(),
             2);
    // The folder does not exist and the tool is not expected to create it.
    const Run bad = report({"-o", path("no/such/folder/class.csv"), path("class")});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY(bad.err.contains("cannot be written"));
    QVERIFY(!QFileInfo::exists(path("no/such/folder/class.csv")));
}

void TestReportTool::badUsage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Status 2 stands for a wrong command line, status 1 for a right one whose files cannot be
    // used.
    QTest::newRow("no survey") << QStringList{"report", "--data", "d.DAT"} << 2
                               << "no survey file or folder given";
    // --pick belongs to score, while report takes --picks; the near miss must be refused and not
    // taken as an abbreviation.
    QTest::newRow("unknown option")
        << QStringList{"report", "--pick", "1", "class"} << 2 << "unknown option";
    QTest::newRow("no data file") << QStringList{"report", "--data", "none.DAT", "class"} << 1
                                  << "none.DAT";
    // The data file and folder named here exist, so the missing picks file is the only thing left
    // to fail.
    QTest::newRow("picks file missing")
        << QStringList{"report", "--data", "d.DAT", "--picks", "none.csv", "class"} << 1
        << "none.csv: cannot be read";
}

void TestReportTool::badUsage() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    // The rows name d.DAT and class without a path, so the temporary folder where init() put both
    // is passed along.
    const Run r = Tool(args, {}, tmp->path());
    QCOMPARE(r.exitCode, exitCode);
    // Messages belong on standard error; a spreadsheet redirected from standard output must not
    // receive them.
    QVERIFY(r.out.isEmpty());
    QVERIFY2(QString::fromUtf8(r.err).contains(message), r.err.constData());
}

// Runs the tests without a GUI application, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReportTool)
#include "tst_report_tool.moc"
