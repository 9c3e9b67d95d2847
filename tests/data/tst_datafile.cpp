// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/DataFile.h"
#include "fixtures/DataImage.h"
#include "fixtures/Fixtures.h"

#include <algorithm>
#include <QTemporaryDir>
#include <QtTest>
#include <set>

using namespace tessaline;
using fixtures::BuildSample;
using fixtures::Image;
using fixtures::SampleFile;

namespace {

// Checks reading of the data file: header, statements with their links to job positions, job texts
// and the job group table. Standard() builds a small sample with Windows-1252 bytes, a statement
// without links and job texts with none to three bars; it also tells where jobs and groups were
// placed. Tests write such an image into the folder made by init() and read it back. The plain
// readers return an error code, while LoadDataFile and ReadJobText ask through an ErrorReporter,
// whose answers the tests script.
SampleFile Standard() {
    return BuildSample(
        {{"Repair bicycles", {0, 1}},
         {"Bake bread for a caf\xE9", {2}},
         {"Sort the \x93odd\x94 parcels \x96 fast", {}},
         {"Fix engines", {0, 1, 2, 3}}},
        {"Mechanic", "Bicycle Repairer|bike-repair", "Baker|baker|2", "Odd|one|2|extra"},
        {{1, "Mechanics and Repair", {0, 1}}, {2, "Food", {2, 3}}});
}

} // namespace

class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A new folder for each test and data row; the old one is removed when the pointer is
        // replaced.
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void loadsHeaderAndActivities();
    void jobTextsSplit_data();
    void jobTextsSplit();
    void readsJobGroups();
    void emptyGroupTablePastActivities();
    void statementsWithoutAnyLink();
    void crowdedReferencesKeepTheirJobs_data();
    void crowdedReferencesKeepTheirJobs();
    void malformed_data();
    void malformed();
    void retryRunsTheReadAgain();
    void cancelLeavesNothingBehind();
    void jobTextFailureIsEmpty();
    void jobTextsThroughOneFile();

private:
    QString path(const char* name = "Wendlar.DAT") const { return tmp->filePath(name); }
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestDataFile::loadsHeaderAndActivities() {
    const auto s = Standard();
    fixtures::WriteFile(path(), s.image.bytes);
    DataFileContents d;
    QCOMPARE(ReadDataFile(path().toStdString(), d), Err::None);
    QCOMPARE(d.ActivityCount, std::int16_t{4});
    QCOMPARE(d.JobCount, std::int16_t{4});
    QCOMPARE(d.JobGroupCount, std::int16_t{2});
    QCOMPARE(d.JobGroupTablePos, s.groupTablePos);
    QCOMPARE(d.Count(), std::size_t{4});
    // The stored byte E9 comes out as the two bytes C3 A9, so texts are already UTF-8 once loaded.
    QCOMPARE(std::string(d.Text(1)), std::string("Bake bread for a caf\xC3\xA9"));
    QCOMPARE(std::string(d.Text(2)),
             std::string("Sort the \xE2\x80\x9Codd\xE2\x80\x9D parcels \xE2\x80\x93 fast"));
    QCOMPARE(d.Links(2).size(), std::size_t{0});
    QCOMPARE(d.Links(3).size(), std::size_t{4});
    QCOMPARE(d.JobRef(3, 3), s.jobPos[3]);
    // Jobs are numbered in the order the links first name them, each once.
    std::vector<std::int32_t> named;
    // Builds the expected order by hand. The links name jobs 0 and 1, then 2, then 0 to 3, so the
    // result is the positions of jobs 0, 1, 2, 3, with the repeats left out.
    for (std::size_t k = 0; k < d.Count(); ++k) {
        for (std::size_t j = 0; j < d.Links(k).size(); ++j) {
            const std::int32_t ref = d.JobRef(k, j);
            if (std::find(named.begin(), named.end(), ref) == named.end()) {
                named.push_back(ref);
            }
        }
    }
    QCOMPARE(d.JobRefOf, named);
    QCOMPARE(d.Answers, std::vector<float>(4, 0.0F));
}

void TestDataFile::jobTextsSplit_data() {
    QTest::addColumn<int>("job");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("group");
    QTest::newRow("no bar") << 0 << "Mechanic"
                            << ""
                            << "";
    QTest::newRow("one bar") << 1 << "Bicycle Repairer"
                             << "bike-repair"
                             << "";
    QTest::newRow("two bars") << 2 << "Baker"
                              << "baker"
                              << "2";
    // Just the first two bars separate fields; the third stays inside the group text.
    QTest::newRow("three bars") << 3 << "Odd"
                                << "one"
                                << "2|extra";
}

void TestDataFile::jobTextsSplit() {
    QFETCH(int, job);
    const auto s = Standard();
    fixtures::WriteFile(path(), s.image.bytes);
    std::string text;
    QCOMPARE(ReadJobTextAt(path().toStdString(), s.jobPos[static_cast<std::size_t>(job)], text),
             Err::None);
    const auto f = SplitJobText(text);
    // QTEST compares with the column of that name in the current row, so these columns need no
    // QFETCH.
    QTEST(QString::fromStdString(f.Title), "title");
    QTEST(QString::fromStdString(f.Topic), "topic");
    QTEST(QString::fromStdString(f.Group), "group");
}

void TestDataFile::readsJobGroups() {
    const auto s = Standard();
    fixtures::WriteFile(path(), s.image.bytes);
    std::vector<JobGroupEntry> groups;
    QCOMPARE(ReadJobGroupTable(path().toStdString(), s.groupTablePos, 2, groups), Err::None);
    QCOMPARE(groups.size(), std::size_t{2});
    QCOMPARE(groups[1].Number, std::int16_t{2});
    QCOMPARE(groups[1].Name, std::string("Food"));
    // The position after the name points at the job count.
    QCOMPARE(groups[0].PosAfterName, s.groupTablePos + 2 + 2 + 20);
    std::vector<RelatedJob> jobs;
    // The position kept from the table read is the starting point here, so the table need not be
    // walked again to reach a group's jobs.
    QCOMPARE(ReadGroupJobs(path().toStdString(), groups[1].PosAfterName, jobs), Err::None);
    QCOMPARE(jobs.size(), std::size_t{2});
    QCOMPARE(jobs[0].Fields.Title, std::string("Baker"));
    QCOMPARE(jobs[1].Fields.Group, std::string("2|extra"));
    QCOMPARE(jobs[1].JobRef, s.jobPos[3]);
}

void TestDataFile::statementsWithoutAnyLink() {
    fixtures::WriteFile(
        path(), Image().i32(13).i16(0).i16(0).i16(0).i16(2).str("a").i16(0).str("b").i16(0).bytes);
    DataFileContents d;
    QCOMPARE(ReadDataFile(path().toStdString(), d), Err::None);
    QCOMPARE(d.Count(), std::size_t{2});
    QVERIFY(d.Links(0).empty() && d.Links(1).empty() && d.JobRefOf.empty());
    QCOMPARE(std::string(d.Text(1)), std::string("b"));
}

// References far apart at first and then packed together, or in two far clusters, crowd the
// numbering's table; each link must still read back its own position, each job numbered once.
void TestDataFile::crowdedReferencesKeepTheirJobs_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("wide first, then packed") << 0;
    QTest::newRow("two far clusters") << 1;
}

void TestDataFile::crowdedReferencesKeepTheirJobs() {
    QFETCH(int, layout);
    constexpr int count = 3000;
    // Layout 0 gives 1, then 600000, then values from 1000 to 20999 that start over after 20000
    // links. Layout 1 alternates by statement between 1 to 100 and 595001 to 600000. Both repeat
    // positions, so numbering has to recognise ones it has met.
    const auto refOf = [&](int k, int j) {
        const int q = k * MaxLinks + j;
        if (layout == 0) {
            return q == 0 ? 1 : q == 1 ? 600000 : 1000 + q % 20000;
        }
        return k % 2 == 0 ? 1 + q % 100 : 600000 - q % 5000;
    };
    Image image;
    // The header claims no jobs although the links name thousands, and the load must still
    // succeed: the numbering follows the links, not that count.
    image.i32(0).i16(0).i16(0).i16(0).i16(count);
    for (int k = 0; k < count; ++k) {
        image.str("s").i16(MaxLinks);
        for (int j = 0; j < MaxLinks; ++j) {
            image.i32(refOf(k, j));
        }
    }
    // This lengthens the image with zeros. Without it the far positions would lie past the end and
    // be refused as bad record numbers.
    image.bytes.resize(600001, '\0'); // every position inside the file
    fixtures::WriteFile(path(), image.bytes);
    DataFileContents d;
    QCOMPARE(ReadDataFile(path().toStdString(), d), Err::None);
    std::set<std::int32_t> distinct;
    for (int k = 0; k < count; ++k) {
        for (int j = 0; j < MaxLinks; ++j) {
            QCOMPARE(d.JobRef(static_cast<std::size_t>(k), static_cast<std::size_t>(j)),
                     refOf(k, j));
            distinct.insert(refOf(k, j));
        }
    }
    // Equal sizes rule out a position that was numbered twice, which the link comparison above
    // would not notice.
    QCOMPARE(d.JobRefOf.size(), distinct.size());
}

void TestDataFile::emptyGroupTablePastActivities() {
    auto s = BuildSample({{"Only one", {}}}, {}, {});
    // The table position lies just past the end of the file and is never read.
    fixtures::WriteFile(path(), s.image.bytes);
    DataFileContents d;
    QCOMPARE(ReadDataFile(path().toStdString(), d), Err::None);
    QCOMPARE(d.JobGroupCount, std::int16_t{0});
    // Starts with one entry, so an empty result shows that the reader clears the list even when it
    // has nothing to read.
    std::vector<JobGroupEntry> groups{JobGroupEntry{}};
    QCOMPARE(ReadJobGroupTable(path().toStdString(), d.JobGroupTablePos, 0, groups), Err::None);
    QVERIFY(groups.empty());
}

void TestDataFile::malformed_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    auto bytes = [](const Image& im) { return QByteArray::fromStdString(im.bytes); };
    // The rows below cut this image short with left(), or build a minimal one: a 4-byte group
    // table position, then four 2-byte values, of which the first is the group count, the third
    // the job count and the last the activity count.
    const auto good = Standard().image;
    QTest::newRow("empty file") << QByteArray() << int(Err::InputPastEnd);
    QTest::newRow("header cut short") << bytes(good).left(9) << int(Err::InputPastEnd);
    // Twelve header bytes, 2 of text length and then 6 of the 15 letters promised.
    QTest::newRow("statement cut short") << bytes(good).left(20) << int(Err::InputPastEnd);
    // After the header come the length, the 15 letters of "Repair bicycles" and the link count.
    // Five more bytes hold one whole 4-byte link and a single byte of the second.
    QTest::newRow("link list cut short")
        << bytes(good).left(12 + 2 + 15 + 2 + 5) << int(Err::InputPastEnd);
    QTest::newRow("activity count 0")
        << bytes(Image().i32(13).i16(0).i16(0).i16(0).i16(0)) << int(Err::Subscript);
    QTest::newRow("activity count negative")
        << bytes(Image().i32(13).i16(0).i16(0).i16(0).i16(-3)) << int(Err::Subscript);
    QTest::newRow("job count negative")
        << bytes(Image().i32(13).i16(0).i16(0).i16(-1).i16(1).str("a").i16(0))
        << int(Err::Subscript);
    // raw() adds the letters without a length in front, so the -2 written before it stands as the
    // text length.
    QTest::newRow("negative text length")
        << bytes(Image().i32(13).i16(0).i16(0).i16(0).i16(1).i16(-2).raw("ab").i16(0))
        << int(Err::BadRecordLength);
    // One more than the 20 links a statement may have.
    QTest::newRow("link count 21")
        << bytes(Image().i32(13).i16(0).i16(0).i16(0).i16(1).str("a").i16(21))
        << int(Err::Subscript);
    QTest::newRow("link count negative")
        << bytes(Image().i32(13).i16(0).i16(0).i16(0).i16(1).str("a").i16(-1))
        << int(Err::Subscript);
    QTest::newRow("job position past the end")
        << bytes(Image().i32(13).i16(0).i16(0).i16(1).i16(1).str("a").i16(1).i32(5000))
        << int(Err::BadRecordNumber);
    QTest::newRow("job position zero")
        << bytes(Image().i32(13).i16(0).i16(0).i16(1).i16(1).str("a").i16(1).i32(0))
        << int(Err::BadRecordNumber);
    // The position matters here because the group count is 2; with a count of 0 a position outside
    // the file is accepted, as emptyGroupTablePastActivities() shows.
    QTest::newRow("group table outside the file")
        << bytes(Image().i32(9999).i16(2).i16(0).i16(0).i16(1).str("a").i16(0))
        << int(Err::BadRecordNumber);
    QTest::newRow("group count negative")
        << bytes(Image().i32(13).i16(-1).i16(0).i16(0).i16(1).str("a").i16(0))
        << int(Err::Subscript);
}

void TestDataFile::malformed() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    fixtures::WriteFile(path(), bytes.toStdString());
    DataFileContents d;
    // None of the images holds this count, so finding it unchanged proves that the failed read
    // wrote nothing into the caller's object.
    d.ActivityCount = 77;
    QCOMPARE(int(ReadDataFile(path().toStdString(), d)), code);
    QCOMPARE(d.ActivityCount, std::int16_t{77}); // nothing partial reaches the caller
    QVERIFY(d.Statements.empty());
}

void TestDataFile::retryRunsTheReadAgain() {
    fixtures::Reporting r;
    const QString file = path("late.DAT");
    // The person puts the file in place, then presses Retry.
    struct Placing : fixtures::ScriptedMessages {
        QString file;
        std::string bytes;
        MessageResult AskMessage(std::string_view text, MessageStyle style,
                                 std::string_view title) override {
            // The base call records the question for the checks below; its scripted answer is
            // ignored in favour of Retry.
            fixtures::ScriptedMessages::AskMessage(text, style, title);
            fixtures::WriteFile(file, bytes);
            return MessageResult::Retry;
        }
    } person;
    person.file = file;
    person.bytes = Standard().image.bytes;
    // Built around person instead of using r.reporter, so that the question reaches the class that
    // places the file.
    ErrorReporter reporter(person, r.end);
    DataFileContents d;
    QVERIFY(LoadDataFile(reporter, file.toStdString(), d));
    // One question means the first read failed and the second, made after Retry, succeeded.
    QCOMPARE(person.asked.size(), std::size_t{1});
    // The table's sentence, then the file on a line of its own.
    QCOMPARE(QString::fromStdString(person.asked[0].text),
             QString("The file cannot be found.\n\n") + file);
    QCOMPARE(person.asked[0].style,
             (MessageStyle{MessageButtons::RetryCancel, MessageIcon::Exclamation}));
    QCOMPARE(d.ActivityCount, std::int16_t{4});
}

void TestDataFile::cancelLeavesNothingBehind() {
    fixtures::Reporting r;
    // The answers are used up in order. The file stays malformed, so both retries fail again and
    // Cancel ends the third round, which gives three questions.
    r.messages.answers = {MessageResult::Retry, MessageResult::Retry, MessageResult::Cancel};
    fixtures::WriteFile(path(), Image().i32(13).i16(0).i16(0).i16(0).i16(1).str("a").i16(21).bytes);
    DataFileContents d;
    QVERIFY(!LoadDataFile(r.reporter, path().toStdString(), d));
    QCOMPARE(r.messages.asked.size(), std::size_t{3});
    QVERIFY(d.Statements.empty());
}

void TestDataFile::jobTextFailureIsEmpty() {
    fixtures::Reporting r;
    const auto s = Standard();
    fixtures::WriteFile(path(), s.image.bytes);
    QCOMPARE(ReadJobText(r.reporter, path().toStdString(), s.jobPos[2]),
             std::string("Baker|baker|2"));
    QVERIFY(r.messages.asked.empty());
    r.messages.answers = {MessageResult::Cancel};
    // The position is far past the end of the sample, so the read fails, and cancelling yields an
    // empty text instead of an error code.
    QCOMPARE(ReadJobText(r.reporter, path().toStdString(), 100000), std::string());
    QCOMPARE(r.messages.asked.size(), std::size_t{1});
}

void TestDataFile::jobTextsThroughOneFile() {
    const auto s = Standard();
    fixtures::WriteFile(path(), s.image.bytes);
    JobTextFile unopened;
    // A text set beforehand shows that a failed read leaves the caller's string alone.
    std::string text = "kept";
    QVERIFY(unopened.Read(s.jobPos[0], text) != Err::None);
    QCOMPARE(text, std::string("kept"));
    JobTextFile missing;
    QCOMPARE(missing.Open(path("Missing.DAT").toStdString()), Err::FileNotFound);

    JobTextFile file;
    QCOMPARE(file.Open(path().toStdString()), Err::None);
    // Backwards, forwards and again, with a position past the end in between: each read stands
    // on its own, whatever the one before left in the buffer.
    for (const std::size_t job : {3U, 1U, 0U, 2U, 3U, 0U}) {
        std::string expected;
        // The one-shot reader opens the file anew for each text and so gives a reference that no
        // earlier read can have influenced.
        QCOMPARE(ReadJobTextAt(path().toStdString(), s.jobPos[job], expected), Err::None);
        QCOMPARE(file.Read(s.jobPos[job], text), Err::None);
        QCOMPARE(text, expected);
        QVERIFY(file.Read(100000, text) != Err::None);
    }
}

// No application object is created, as nothing here needs an event loop. The .moc file is included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_APPLESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
