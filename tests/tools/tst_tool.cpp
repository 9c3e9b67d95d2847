// SPDX-License-Identifier: GPL-3.0-or-later
// tessaline-tool run as a person would run it: files in, JSON or messages out, exit codes.

#include "fixtures/Fixtures.h"
#include "fixtures/ToolRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::Image;
using fixtures::Run;
using fixtures::Tool;

namespace {

// Runs the command-line tool on small inputs and checks what comes back: exit code, both output
// streams and the files written. Inputs are binary images put together field by field, or short
// text lists, placed in a temporary folder that init() renews before every test function and data
// row. HandBuiltData() works out its positions here rather than with the tool's own writer, so
// reading is tested apart from building. The expected statuses are 0 for success, 1 for input that
// cannot be used, and 2 for a wrong command line or a companion program that cannot be started.
void WriteText(const QString& path, const QByteArray& text) {
    fixtures::WriteFile(path, text.toStdString());
}

// A hand-built data file: one statement without links, jobs with 0..3 bars, Windows-1252
// punctuation, a marked UTF-8 text, and an empty job-group table just past the data.
struct HandBuilt {
    Image im;
    // Positions of the four job texts, counted from 1 as the file stores them, so that tests can
    // compare links without repeating the arithmetic.
    std::int32_t jobs[4] = {};
};

// Expects 0 or 1 groups: one record at most is written, whatever number the header gets. With 0
// the header still holds a table position, one past the last byte of the file.
HandBuilt HandBuiltData(int groupCount) {
    HandBuilt h;
    const std::string texts[4] = {"Mechanic", "Caf\xE9 Owner|cafe", "Baker|baker|2",
                                  "\xEF\xBB\xBF\xCE\x91|alpha|3|x"};
    const std::string s1 = "Sort \x93odd\x94 parcels \x96 fast";
    // A 12-byte header, then two statements, each made of length, text, link count and four bytes
    // per link. The first takes 2 + 7 + 2 + 8 = 19 bytes and the second 2 + 25 + 2 = 29, so they
    // end with byte 60 and the first job text starts at position 61.
    const std::size_t tableEnd = 12 + (2 + 7 + 2 + 8) + (2 + s1.size() + 2);
    std::int32_t pos = static_cast<std::int32_t>(tableEnd + 1);
    for (int i = 0; i < 4; ++i) {
        h.jobs[i] = pos;
        // Each text takes two length bytes more than its characters, which gives the positions 61,
        // 71, 88 and 103 and leaves pos at 120 for the group table.
        pos += static_cast<std::int32_t>(2 + texts[i].size());
    }
    // Group table position, group count, a zero, job count and activity count. These fields must
    // stay at 12 bytes, the figure the positions above start from.
    h.im.i32(pos).i16(groupCount).i16(0).i16(4).i16(2);
    h.im.str("Fix car").i16(2).i32(h.jobs[0]).i32(h.jobs[1]);
    h.im.str(s1).i16(0);
    for (const auto& t : texts) {
        h.im.str(t);
    }
    if (groupCount > 0) {
        // This record is the one way to reach jobs 2 and 3; the statements link jobs 0 and 1.
        h.im.i16(2).str("Food \x96 Drink").i16(2).i32(h.jobs[2]).i32(h.jobs[3]);
    }
    return h;
}

} // namespace

// Qt Test runs the private slots one after another. A slot ending in _data fills the rows for the
// slot of the same name without that ending, so the two must be renamed together.
class TestTool : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Replacing the pointer deletes the previous folder with its contents, so a case cannot
        // pass on a file left by an earlier one.
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void usage_data();
    void usage();
    void dumpsHandBuiltData();
    void emptyGroupTable();
    void malformedDataExitsOne_data();
    void malformedDataExitsOne();
    void buildsAndDumpsAChecklist();
    void buildReportsEveryProblem_data();
    void buildReportsEveryProblem();
    void everyJobNeedsAPage();
    void surveyWrittenAndDumped();
    void writeSurveyKeepsTheTail();
    void damagedSurveys_data();
    void damagedSurveys();
    void shippedChecklistBuilds();
    void missingCompanion_data();
    void missingCompanion();

private:
    QString path(const QString& name) const { return tmp->filePath(name); }
    // The three file names are fixed because the tool is told the folder alone. Fields within a
    // line are separated by tabs.
    void writeChecklist(const QByteArray& groups, const QByteArray& jobs,
                        const QByteArray& activities) {
        QDir(tmp->path()).mkpath("list");
        WriteText(path("list/groups.tsv"), groups);
        WriteText(path("list/jobs.tsv"), jobs);
        WriteText(path("list/activities.tsv"), activities);
    }
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestTool::usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Status 2 marks a command line that cannot be carried out; status 1 marks a well-formed one
    // whose file cannot be read.
    QTest::newRow("nothing") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
    QTest::newRow("help") << QStringList{"help"} << 0;
    QTest::newRow("build without -o") << QStringList{"build-data", "x"} << 2;
    QTest::newRow("unknown option") << QStringList{"dump-data", "x", "--yaml"} << 2;
    QTest::newRow("option without value") << QStringList{"dump-survey", "x", "--data"} << 2;
    QTest::newRow("missing file") << QStringList{"dump-data", "/no/such/Wendlar.DAT"} << 1;
    QTest::newRow("content command, missing file")
        << QStringList{"dump-title", "/no/such/Wendlar.Hlp"} << 1;
}

void TestTool::usage() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const auto r = Tool(args);
    QCOMPARE(r.exitCode, exitCode);
    // Help belongs on standard output, while a refusal goes to standard error under the tool's own
    // name.
    if (exitCode == 0) {
        QVERIFY(r.out.contains("build-data"));
    } else {
        QVERIFY(r.err.startsWith("tessaline-tool: "));
    }
}

void TestTool::dumpsHandBuiltData() {
    const auto h = HandBuiltData(1);
    fixtures::WriteFile(path("w.DAT"), h.im.bytes);
    const auto r = Tool({"dump-data", path("w.DAT"), "--json"});
    QCOMPARE(r.exitCode, 0);
    const auto j = r.json();
    QCOMPARE(j["activityCount"].toInt(), 2);
    QCOMPARE(j["jobCount"].toInt(), 4);
    QCOMPARE(j["jobGroupCount"].toInt(), 1);
    const auto acts = j["activities"].toArray();
    // Links are dumped as the stored positions, here 61 and 71. The same numbers, written as
    // strings, are the keys of the jobs object.
    QCOMPARE(acts[0]["jobRefs"].toArray(), (QJsonArray{h.jobs[0], h.jobs[1]}));
    QCOMPARE(acts[1]["text"].toString(), QString::fromUtf8("Sort “odd” parcels – fast"));
    QVERIFY(acts[1]["jobRefs"].toArray().isEmpty());
    // Job texts come out whole with their bars. The three-byte UTF-8 mark in front of the last one
    // is dropped, and the others are read as Windows-1252.
    const auto jobs = j["jobs"].toObject();
    QCOMPARE(jobs.size(), 4);
    QCOMPARE(jobs[QString::number(h.jobs[0])].toString(), QString("Mechanic"));
    QCOMPARE(jobs[QString::number(h.jobs[1])].toString(), QString::fromUtf8("Café Owner|cafe"));
    QCOMPARE(jobs[QString::number(h.jobs[2])].toString(), QString("Baker|baker|2"));
    QCOMPARE(jobs[QString::number(h.jobs[3])].toString(), QString::fromUtf8("Α|alpha|3|x"));
    const auto groups = j["groups"].toArray();
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups[0]["number"].toInt(), 2);
    QCOMPARE(groups[0]["name"].toString(), QString::fromUtf8("Food – Drink"));
    QCOMPARE(groups[0]["jobRefs"].toArray(), (QJsonArray{h.jobs[2], h.jobs[3]}));
    // The readable listing is checked for one name with a dash in it, which leaves its layout free
    // to change.
    const auto listing = Tool({"dump-data", path("w.DAT")});
    QCOMPARE(listing.exitCode, 0);
    QVERIFY(listing.out.contains("Food – Drink"));
}

void TestTool::emptyGroupTable() {
    const auto h = HandBuiltData(0);
    fixtures::WriteFile(path("w.DAT"), h.im.bytes);
    const auto r = Tool({"dump-data", path("w.DAT"), "--json"});
    // The table position is 120 in a file of 119 bytes. With no groups to read there, that is
    // accepted.
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.json()["jobGroupCount"].toInt(), 0);
    QVERIFY(r.json()["groups"].toArray().isEmpty());
    // The header still counts four jobs, but the dump lists those that something links to: without
    // the group, the two named by the first statement.
    QCOMPARE(r.json()["jobs"].toObject().size(), 2);
}

void TestTool::malformedDataExitsOne_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // The conversion goes by size and so keeps zero bytes, which these images contain; going
    // through a C string would stop at the first one.
    auto b = [](const Image& im) { return QByteArray::fromStdString(im.bytes); };
    const auto good = HandBuiltData(1).im;
    // The second link of the first statement starts after byte 27, so 30 bytes end in the middle
    // of it.
    QTest::newRow("ends early") << b(good).left(30) << "ends before";
    QTest::newRow("negative length")
        << b(Image().i32(13).i16(0).i16(0).i16(0).i16(1).i16(-1)) << "impossible length";
    // The links themselves are missing, so the expected message also shows that the count is
    // refused before a link is read; otherwise the file would be said to end early.
    QTest::newRow("21 links") << b(Image().i32(13).i16(0).i16(0).i16(0).i16(1).str("a").i16(21))
                              << "more entries";
    // A count of zero is refused with the same message as one that is too large.
    QTest::newRow("no activities")
        << b(Image().i32(13).i16(0).i16(0).i16(0).i16(0)) << "more entries";
    // The whole file is 12 + 3 + 2 + 4 = 21 bytes, far short of position 999.
    QTest::newRow("position outside")
        << b(Image().i32(13).i16(0).i16(0).i16(1).i16(1).str("a").i16(1).i32(999))
        << "outside itself";
    // The group table lies past the end: its records cannot be read.
    std::string cut = good.bytes;
    // The 145 bytes become 139, which leaves two bytes of the group's first job position.
    cut.resize(cut.size() - 6);
    QTest::newRow("group table cut short") << QByteArray::fromStdString(cut) << "ends before";
}

void TestTool::malformedDataExitsOne() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    fixtures::WriteFile(path("bad.DAT"), bytes.toStdString());
    const auto r = Tool({"dump-data", path("bad.DAT"), "--json"});
    QCOMPARE(r.exitCode, 1);
    // A failed dump prints no partial JSON; its one line of error text names the file and the
    // reason.
    QVERIFY(r.out.isEmpty());
    const QString err = QString::fromUtf8(r.err);
    QCOMPARE(err.count('\n'), 1);
    QVERIFY2(err.contains(path("bad.DAT")) && err.contains(message), qPrintable(err));
}

void TestTool::buildsAndDumpsAChecklist() {
    // The last statement has an empty link field and a letter that Windows-1252 lacks; both must
    // come through building and dumping.
    writeChecklist("1\tMaking Things\n# a comment\n2\tCaf\xC3\xA9s\n",
                   "baker\tBaker\t2\ncarpenter\tCarpenter\t1\nwelder\tWelder\t1\n",
                   "Bake bread\tbaker\nBuild a shed\tcarpenter,welder\n"
                   "Join metal \xE2\x80\x93 safely\twelder\nSay \xCE\xB1\t\n");
    const auto b = Tool({"build-data", path("list"), "-o", path("out.DAT")});
    QCOMPARE(b.exitCode, 0);
    QVERIFY(b.err.isEmpty());
    const auto r = Tool({"dump-data", path("out.DAT"), "--json"});
    QCOMPARE(r.exitCode, 0);
    const auto j = r.json();
    QCOMPARE(j["activityCount"].toInt(), 4);
    QCOMPARE(j["jobCount"].toInt(), 3);
    const auto acts = j["activities"].toArray();
    QCOMPARE(acts[2]["text"].toString(), QString::fromUtf8("Join metal – safely"));
    QCOMPARE(acts[3]["text"].toString(), QString::fromUtf8("Say α"));
    QVERIFY(acts[3]["jobRefs"].toArray().isEmpty());
    const auto jobs = j["jobs"].toObject();
    // The position is taken from the dump itself, so no layout is assumed. The id comes first in
    // jobs.tsv but second in the stored text: baker, Baker, 2 becomes Baker|baker|2.
    QCOMPARE(jobs[QString::number(acts[0]["jobRefs"].toArray()[0].toInt())].toString(),
             QString("Baker|baker|2"));
    const auto groups = j["groups"].toArray();
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups[1]["name"].toString(), QString::fromUtf8("Cafés"));
    QCOMPARE(groups[0]["jobRefs"].toArray().size(), 2);
    // The stored statement is Windows-1252.
    QVERIFY(QByteArray::fromStdString(fixtures::ReadFile(path("out.DAT")))
                .contains("Join metal \x96 safely"));
}

void TestTool::buildReportsEveryProblem_data() {
    QTest::addColumn<QByteArray>("jobs");
    QTest::addColumn<QByteArray>("activities");
    // Pieces of text that must occur in the error output. Their order, and any further messages,
    // are left open.
    QTest::addColumn<QStringList>("problems");
    const QByteArray jobs = "baker\tBaker\t1\ncook\tCook\t1\n";
    QTest::newRow("unknown id") << jobs << QByteArray("Bake\tbaker,chef\n")
                                << QStringList{"activities.tsv:1: unknown topic id \"chef\""};
    // The third line differs from the first in case and in its link, yet counts as the same
    // statement.
    QTest::newRow("duplicate statements")
        << jobs << QByteArray("Bake bread\tbaker\nCook\tcook\nbake bread\tcook\n")
        << QStringList{"activities.tsv:3: the same statement as line 1"};
    QByteArray many = "Do everything\t";
    QByteArray manyJobs;
    // The ids j0 to j20 are all defined as jobs, so the number of links is the one thing wrong
    // with the statement.
    for (int i = 0; i < 21; ++i) {
        manyJobs += "j" + QByteArray::number(i) + "\tJob " + QByteArray::number(i) + "\t1\n";
        many += (i ? "," : "") + QByteArray("j") + QByteArray::number(i);
    }
    QTest::newRow("21 links") << manyJobs << many + "\n"
                              << QStringList{"activities.tsv:1: 21 job links, at most 20"};
    QByteArray crowd;
    // The number in the text keeps the statements from being duplicates. The limit is passed on
    // the last line, and that line is the one reported.
    for (int i = 1; i <= 21; ++i) {
        crowd += "Bake loaf " + QByteArray::number(i) + "\tbaker\n";
    }
    QTest::newRow("job linked 21 times")
        << jobs << crowd
        << QStringList{"activities.tsv:21: job \"baker\" is now linked by more than 20"};
    QTest::newRow("too wide to print")
        << jobs
        << QByteArray("Make many wonderful wedding cakes with Wilma and Walter Wood\tbaker\n")
        << QStringList{"activities.tsv:1: the statement is too wide for the printed form"};
    // Four bad lines in one run: the build must carry on after each to report the next. Group 9 is
    // unknown because the test writes a groups file with group 1 alone.
    QTest::newRow("bad job lines")
        << QByteArray("baker\tBaker\t9\nbaker\tBaker Two\t1\nbad id!\tX\t1\nlone\n")
        << QByteArray("Bake\tbaker\n")
        << QStringList{"jobs.tsv:1: group 9 is not in groups.tsv",
                       "jobs.tsv:2: topic id \"baker\" is used twice",
                       "jobs.tsv:3: topic id \"bad id!\" may hold only",
                       "jobs.tsv:4: expected: topic id"};
}

void TestTool::buildReportsEveryProblem() {
    QFETCH(QByteArray, jobs);
    QFETCH(QByteArray, activities);
    QFETCH(QStringList, problems);
    writeChecklist("1\tFood\n", jobs, activities);
    const auto r = Tool({"build-data", path("list"), "-o", path("out.DAT")});
    QCOMPARE(r.exitCode, 1);
    // A refused build must leave no data file at its output path.
    QVERIFY(!QFile::exists(path("out.DAT")));
    const QString err = QString::fromUtf8(r.err);
    for (const auto& p : problems) {
        QVERIFY2(err.contains(p), qPrintable(err));
    }
}

void TestTool::everyJobNeedsAPage() {
    writeChecklist("1\tFood\n", "baker\tBaker\t1\ncook\tCook\t1\n", "Bake\tbaker,cook\n");
    QDir(tmp->path()).mkpath("pages");
    // A page is found by topic id plus .md, so cook is the job left without one.
    WriteText(path("pages/baker.md"), "# Baker\n");
    const auto r =
        Tool({"build-data", path("list"), "-o", path("out.DAT"), "--pages", path("pages")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains("jobs.tsv:2: job \"cook\" has no page"), r.err.constData());
    QVERIFY(!r.err.contains("\"baker\""));
    WriteText(path("pages/cook.md"), "# Cook\n");
    // The added page is the one difference from the failed run, so success here ties that failure
    // to the missing page.
    QCOMPARE(Tool({"build-data", path("list"), "-o", path("out.DAT"), "--pages", path("pages")})
                 .exitCode,
             0);
}

void TestTool::surveyWrittenAndDumped() {
    const QByteArray in =
        R"({"answers": [1, 2, 3, 4, 9], "personalInfo": ["Ana\r\nRua 5", "caf\u00e9", "", "\u03b1"]})";
    const auto w = Tool({"write-survey", "-o", path("a.ITC")}, in);
    QCOMPARE(w.exitCode, 0);
    // The answer count, the answers, then four texts with their lengths. The é fits Windows-1252
    // and takes one byte; α does not, so its text is stored as UTF-8 behind a three-byte mark.
    const auto expected = Image()
                              .i16(5)
                              .i16(1)
                              .i16(2)
                              .i16(3)
                              .i16(4)
                              .i16(9)
                              .str("Ana\r\nRua 5")
                              .str("caf\xE9")
                              .str("")
                              .str("\xEF\xBB\xBF\xCE\xB1");
    QCOMPARE(fixtures::ReadFile(path("a.ITC")), expected.bytes);
    const auto d = Tool({"dump-survey", path("a.ITC"), "--json"});
    QCOMPARE(d.exitCode, 0);
    const auto j = d.json();
    QCOMPARE(j["answerCount"].toInt(), 5);
    QCOMPARE(j["answers"].toArray(), (QJsonArray{1, 2, 3, 4, 9}));
    // Answers 1, 2 and 3 are worth 1, 0.5 and -1, while 4 and 9 both give 0.
    QCOMPARE(j["values"].toArray(), (QJsonArray{1, 0.5, -1, 0, 0}));
    QCOMPARE(j["personalInfo"].toArray(),
             (QJsonArray{"Ana\r\nRua 5", QString::fromUtf8("café"), "", QString::fromUtf8("α")}));
    QVERIFY(!j.contains("damaged"));
    // 99999 does not fit a 16-bit answer. The refusal must come without creating the file.
    const auto bad = Tool({"write-survey", "-o", path("b.ITC")}, "{\"answers\": [1, 99999]}");
    QCOMPARE(bad.exitCode, 1);
    QVERIFY(!QFile::exists(path("b.ITC")));
}

void TestTool::writeSurveyKeepsTheTail() {
    QCOMPARE(Tool({"write-survey", "-o", path("a.ITC")},
                  R"({"answers": [1], "personalInfo": ["a long name here", "x", "y", "z"]})")
                 .exitCode,
             0);
    const std::string before = fixtures::ReadFile(path("a.ITC"));
    QCOMPARE(Tool({"write-survey", "-o", path("a.ITC")},
                  R"({"answers": [3], "personalInfo": ["b", "", "", ""]})")
                 .exitCode,
             0);
    const std::string after = fixtures::ReadFile(path("a.ITC"));
    // The first file has 2 + 2 + 18 + 3 * 3 = 31 bytes and the new contents 2 + 2 + 3 + 3 * 2 =
    // 13. The file is written over from the start and not shortened, so its last 18 bytes stay as
    // they were.
    const auto head = Image().i16(1).i16(3).str("b").str("").str("").str("").bytes;
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.substr(0, head.size()), head);
    QCOMPARE(after.substr(head.size()), before.substr(head.size()));
}

void TestTool::damagedSurveys_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("damaged");
    auto b = [](const Image& im) { return QByteArray::fromStdString(im.bytes); };
    QTest::newRow("matches the data")
        << b(Image().i16(2).i16(1).i16(4).str("").str("").str("").str("")) << false;
    // Three answers can be read in full, but the data file used by the test has two activities.
    QTest::newRow("count differs")
        << b(Image().i16(3).i16(1).i16(4).i16(4).str("").str("").str("").str("")) << true;
    QTest::newRow("ends early") << b(Image().i16(2).i16(1).i16(4).str("")) << true;
    QTest::newRow("negative length") << b(Image().i16(2).i16(1).i16(4).i16(-7)) << true;
}

void TestTool::damagedSurveys() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    fixtures::WriteFile(path("w.DAT"), HandBuiltData(0).im.bytes);
    fixtures::WriteFile(path("s.ITC"), bytes.toStdString());
    const auto r = Tool({"dump-survey", path("s.ITC"), "--data", path("w.DAT"), "--json"});
    QCOMPARE(r.exitCode, 0);
    // toBool() is also false for a missing key, so an undamaged survey may leave the key out.
    QCOMPARE(r.json()["damaged"].toBool(), damaged);
    // Derived from the row names, so renaming a row can change what is expected. A survey that
    // cannot be read to its end fails even without a data file, while a wrong count shows up only
    // against one.
    const bool endsEarly = QByteArray(QTest::currentDataTag()).contains("early") ||
                           QByteArray(QTest::currentDataTag()).contains("negative");
    const auto alone = Tool({"dump-survey", path("s.ITC"), "--json"});
    QCOMPARE(alone.exitCode, endsEarly ? 1 : 0);
    if (endsEarly) {
        QVERIFY(alone.err.contains("damaged"));
    }
}

void TestTool::shippedChecklistBuilds() {
    const QString built = qEnvironmentVariable("TESSALINE_BUILD_DIR") + "/Wendlar.DAT";
    if (!QFile::exists(built)) {
        QSKIP("the program build (with its data file) is not part of this configuration");
    }
    const auto r = Tool({"dump-data", built, "--json"});
    QCOMPARE(r.exitCode, 0);
    // Lower bounds, so the shipped list can grow without a change here.
    QVERIFY(r.json()["activityCount"].toInt() >= 30);
    QVERIFY(r.json()["groups"].toArray().size() >= 4);
}

void TestTool::missingCompanion_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("companion");
    QTest::newRow("content command")
        << QStringList{"build-title", "help", "-o", "out.Hlp"} << "tessaline-content";
    QTest::newRow("print") << QStringList{"print", "--mode", "survey"} << "tessaline-print";
}

// A tool copied on its own, with an empty PATH, says which program it lacks.
void TestTool::missingCompanion() {
    QFETCH(QStringList, args);
    QFETCH(QString, companion);
    const QString lone = path("tessaline-tool");
    // The copy stands alone in the temporary folder, with no companion program beside it.
    QVERIFY(QFile::copy(qEnvironmentVariable("TESSALINE_TOOL"), lone));
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", "");
    p.setProcessEnvironment(env);
    // An empty PATH names the working folder, which holds no companion either.
    p.setWorkingDirectory(tmp->path());
    p.start(lone, args);
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The reason after the colon is left uncompared; the start of the message and its single line
    // are what count.
    const QString expected = "tessaline-tool: the " + args[0] + " command needs " + companion +
                             ", which cannot be started: ";
    QVERIFY2(err.startsWith(expected) && err.endsWith('\n') && err.count('\n') == 1,
             qPrintable(err));
    // The output name in the arguments is relative, so it would have landed in the working folder
    // set above.
    QVERIFY(!QFile::exists(path("out.Hlp")));
}

// A core application is enough, so these tests need no display.
QTEST_GUILESS_MAIN(TestTool)
#include "tst_tool.moc"
