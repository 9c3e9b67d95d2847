// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/SurveyFile.h"
#include "fixtures/FailingSource.h"
#include "fixtures/FailingWriter.h"
#include "fixtures/Fixtures.h"
#include "fixtures/OtherUser.h"

#include <fcntl.h>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaline;
using fixtures::Image;

// A QTest data table stores its cells as QVariant, so the types used as columns below are declared
// to Qt's meta-type system first; addColumn and QFETCH must then name the very same type.
Q_DECLARE_METATYPE(std::vector<std::int16_t>)
Q_DECLARE_METATYPE(std::vector<float>)
Q_DECLARE_METATYPE(fixtures::WriteStep)
Q_DECLARE_METATYPE(std::errc)

namespace {

// Takes 76 bytes in a file: 68 of text and a two-byte length before each of the four strings. The
// first string holds CR LF pairs, which must survive a save and a load unchanged.
const PersonalDetails LongDetails = {"Robin Okafor\r\n12 Long Lane\r\nMillbrook", "Age 15",
                                     "Year 10", "Likes the outdoors"};
// Takes 12 bytes against the 76 of LongDetails, so saving it over the long details leaves old
// bytes behind it, and a failed save that got through would show.
const PersonalDetails ShortDetails = {"Sam", "", "", "B"};

} // namespace

// Tests the survey file's writer and reader against real files in a temporary folder. Expected
// bytes come from fixtures::Image or BuildSurveyImage, failures are injected through a writer or
// reads object passed as the last argument, and most save tests also look for stray files with
// leftovers().
class TestSurveyFile : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // files made by another. Replacing the pointer destroys the previous folder along with its
    // contents.
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void imageIsExactlyTheFormat();
    void writtenAndReadBack();
    void shorterSaveKeepsTheTail();
    void decodesWithThePreviousValueRule_data();
    void decodesWithThePreviousValueRule();
    void encodesAnswers();
    void damagedFiles_data();
    void damagedFiles();
    void tooLongTextIsRefusedBeforeWriting();
    void failedSaveLeavesTheOldFile_data();
    void failedSaveLeavesTheOldFile();
    void failedFirstSaveLeavesNoFile();
    void lockedFileIsRefused();
    void keepsPermissionsAndLinks();
    void readErrorsAreNotDamage_data();
    void readErrorsAreNotDamage();
    void readOnlyFileOpensForReading();

private:
    QString path(const char* name = "survey.ITC") const { return tmp->filePath(name); }
    // Hidden files are included so that a temporary file with a leading dot would also be noticed.
    // Symbolic links to files are listed as well.
    QStringList leftovers() const {
        return QDir(tmp->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestSurveyFile::imageIsExactlyTheFormat() {
    const std::vector<std::int16_t> codes{1, 2, 3, 4};
    std::string image;
    QCOMPARE(BuildSurveyImage(codes, {"Ana\r\nRua 5", "caf\xC3\xA9", "", "\xCE\xB1"}, image),
             Err::None);
    // The layout is the answer count, the codes and then four strings, each behind its length.
    // Text is passed in as UTF-8: C3 A9 has a one-byte form and is stored as E9, while CE B1 keeps
    // its UTF-8 bytes and gets the mark EF BB BF in front.
    const auto expected = Image()
                              .i16(4)
                              .i16(1)
                              .i16(2)
                              .i16(3)
                              .i16(4)
                              .str("Ana\r\nRua 5")
                              .str("caf\xE9")
                              .str("")
                              .str("\xEF\xBB\xBF\xCE\xB1")
                              .bytes;
    // Compared as QByteArray because Qt Test can print that type when the two differ.
    QCOMPARE(QByteArray::fromStdString(image), QByteArray::fromStdString(expected));
}

void TestSurveyFile::writtenAndReadBack() {
    const std::vector<std::int16_t> codes{4, 1, 1, 3, 2, 4};
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, LongDetails), Err::None);
    std::string image;
    QCOMPARE(BuildSurveyImage(codes, LongDetails, image), Err::None);
    // The bytes can equal the image exactly because no earlier file existed; over a longer file,
    // the old tail would follow.
    QCOMPARE(fixtures::ReadFile(path()), image);
    SurveyContents s;
    QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::None);
    QCOMPARE(s.AnswerCount, std::int16_t{6});
    QCOMPARE(s.Codes, codes);
    QCOMPARE(s.PersonalInfo, LongDetails);
    QVERIFY(!s.EndedEarly);
    // The save goes through a temporary file that is renamed into place, so none may remain beside
    // the survey.
    QVERIFY(leftovers() == QStringList{"survey.ITC"});
}

// Saves the same three codes twice, with long and then short details. The first file has 8 + 76 =
// 84 bytes and the second image 8 + 12 = 20, so bytes 0 to 19 are new and bytes 20 to 83 stay from
// the first save.
void TestSurveyFile::shorterSaveKeepsTheTail() {
    const std::vector<std::int16_t> codes{1, 2, 3};
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, LongDetails), Err::None);
    const std::string before = fixtures::ReadFile(path());
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, ShortDetails), Err::None);
    const std::string after = fixtures::ReadFile(path());
    std::string shortImage;
    QCOMPARE(BuildSurveyImage(codes, ShortDetails, shortImage), Err::None);
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.substr(0, shortImage.size()), shortImage);
    QCOMPARE(after.substr(shortImage.size()), before.substr(shortImage.size()));
    SurveyContents s;
    QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::None);
    // The reader stops after the fourth string, so the old bytes behind it do not count as damage
    // or leak into the details.
    QCOMPARE(s.PersonalInfo, ShortDetails);
}

void TestSurveyFile::decodesWithThePreviousValueRule_data() {
    QTest::addColumn<std::vector<std::int16_t>>("codes");
    QTest::addColumn<std::vector<float>>("values");
    QTest::newRow("all four") << std::vector<std::int16_t>{1, 2, 3, 4}
                              << std::vector<float>{1, 0.5F, -1, 0};
    // Code 9 is outside 1 to 4 and has no answer before it to repeat, so it decodes to 0.
    QTest::newRow("bad first code is unanswered")
        << std::vector<std::int16_t>{9, 1} << std::vector<float>{0, 1};
    // Code 2 gives 0.5, which 0 and -5 repeat; 3 gives -1, which 5 repeats; 4 gives 0, which 7
    // repeats. The value carried on is the decoded one, so a run of bad codes keeps the last good
    // answer.
    QTest::newRow("bad codes repeat the previous answer")
        << std::vector<std::int16_t>{2, 0, -5, 3, 5, 4, 7}
        << std::vector<float>{0.5F, 0.5F, 0.5F, -1, -1, 0, 0};
    QTest::newRow("none") << std::vector<std::int16_t>{} << std::vector<float>{};
}

void TestSurveyFile::decodesWithThePreviousValueRule() {
    QFETCH(std::vector<std::int16_t>, codes);
    QFETCH(std::vector<float>, values);
    std::vector<float> decoded;
    for (const Answer a : DecodeAnswers(codes)) {
        decoded.push_back(ValueOf(a));
    }
    QCOMPARE(decoded, values);
}

void TestSurveyFile::encodesAnswers() {
    QCOMPARE(CodeOf(AnswerOfValue(AnswerLike)), AnswerCode::Like);
    QCOMPARE(CodeOf(AnswerOfValue(AnswerUnsure)), AnswerCode::Unsure);
    QCOMPARE(CodeOf(AnswerOfValue(AnswerDislike)), AnswerCode::Dislike);
    QCOMPARE(CodeOf(AnswerOfValue(AnswerNone)), AnswerCode::None);
    // A value that is not exactly one of the four answers becomes None; it is not rounded to the
    // nearest one.
    QCOMPARE(CodeOf(AnswerOfValue(0.25F)), AnswerCode::None);
    QCOMPARE(CodeOf(AnswerOfValue(2.0F)), AnswerCode::None);
    // Every answer comes back through each of its spellings.
    for (const Answer a : {Answer::None, Answer::Like, Answer::Unsure, Answer::Dislike}) {
        QVERIFY(AnswerOfValue(ValueOf(a)) == a);
        QVERIFY(AnswerOfCode(CodeOf(a)) == a);
        QVERIFY(AnswerOfColumn(ColumnOf(a)) == a);
    }
    // 0 and 5 lie just outside the valid codes. A single lookup reports them as no answer at all,
    // while DecodeAnswers replaces them with the previous answer.
    QVERIFY(!AnswerOfCode(0).has_value());
    QVERIFY(!AnswerOfCode(5).has_value());
}

void TestSurveyFile::damagedFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<int>("codesRead");
    auto b = [](const Image& im) { return QByteArray::fromStdString(im.bytes); };
    QTest::newRow("empty") << QByteArray() << false << 0;
    // The length is given explicitly; one byte is half of the two-byte count.
    QTest::newRow("one byte") << QByteArray("\x03", 1) << false << 0;
    // The count promises five codes but two follow, and those two must still be delivered.
    QTest::newRow("fewer answers than counted") << b(Image().i16(5).i16(1).i16(2)) << false << 2;
    // Only the first of the four strings is there.
    QTest::newRow("strings missing") << b(Image().i16(1).i16(1).str("a")) << false << 1;
    // The length says 10 bytes and three follow.
    QTest::newRow("string cut short") << b(Image().i16(1).i16(1).i16(10).raw("abc")) << false << 1;
    // The bad length -4 comes where the second string should start, after the one code has been
    // read.
    QTest::newRow("negative string length")
        << b(Image().i16(1).i16(1).str("a").i16(-4)) << true << 1;
    QTest::newRow("negative count") << b(Image().i16(-1)) << true << 0;
}

// Damage is not an error code: the read returns Err::None, keeps the codes it got and reports the
// rest through flags. A negative length or count sets EndedEarly as well as NegativeLength.
void TestSurveyFile::damagedFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, negative);
    QFETCH(int, codesRead);
    fixtures::WriteFile(path(), bytes.toStdString());
    SurveyContents s;
    QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::None);
    QVERIFY(s.EndedEarly);
    QCOMPARE(s.NegativeLength, negative);
    QCOMPARE(int(s.Codes.size()), codesRead);
}

void TestSurveyFile::tooLongTextIsRefusedBeforeWriting() {
    const std::vector<std::int16_t> codes{1};
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, LongDetails), Err::None);
    const std::string before = fixtures::ReadFile(path());
    PersonalDetails huge = ShortDetails;
    // The length is stored as a signed 16-bit number, whose maximum is 32767, so this is one byte
    // too many.
    huge[2] = std::string(32768, 'x');
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, huge), Err::TextTooLong);
    // The text is refused before the file is touched, so the earlier save is still there byte for
    // byte.
    QCOMPARE(fixtures::ReadFile(path()), before);
    huge[2] = std::string(32767, 'x'); // the longest that fits
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, huge), Err::None);
}

void TestSurveyFile::failedSaveLeavesTheOldFile_data() {
    using fixtures::WriteStep;
    QTest::addColumn<WriteStep>("step");
    QTest::addColumn<std::errc>("error");
    // Err travels as an int, which needs no meta-type declaration.
    QTest::addColumn<int>("code");
    // Each row names the step of the save that fails, the system error it fails with and the Err
    // the caller must get. Running out of room gives DiskFull both on creating the temporary file
    // and on writing it.
    QTest::newRow("no room for the temporary")
        << WriteStep::Create << std::errc::no_space_on_device << int(Err::DiskFull);
    QTest::newRow("disk full while writing")
        << WriteStep::Write << std::errc::no_space_on_device << int(Err::DiskFull);
    QTest::newRow("flush fails") << WriteStep::Sync << std::errc::io_error << int(Err::DeviceIo);
    QTest::newRow("rename fails") << WriteStep::Rename << std::errc::permission_denied
                                  << int(Err::PermissionDenied);
}

// Makes a good save with the normal writer, then a second one that fails at the given step. Codes
// and details both differ between the two, so even a partly replaced file would be noticed.
void TestSurveyFile::failedSaveLeavesTheOldFile() {
    QFETCH(fixtures::WriteStep, step);
    QFETCH(std::errc, error);
    QFETCH(int, code);
    QCOMPARE(WriteSurveyFile(path().toStdString(), std::vector<std::int16_t>{1, 2}, LongDetails),
             Err::None);
    const std::string before = fixtures::ReadFile(path());
    fixtures::FailingWriter failing(step, error);
    QCOMPARE(int(WriteSurveyFile(path().toStdString(), std::vector<std::int16_t>{3, 3, 3},
                                 ShortDetails, failing)),
             code);
    QCOMPARE(fixtures::ReadFile(path()), before);
    // A failed save has to remove its temporary file too.
    QCOMPARE(leftovers(), QStringList{"survey.ITC"});
}

void TestSurveyFile::failedFirstSaveLeavesNoFile() {
    fixtures::FailingWriter failing(fixtures::WriteStep::Write, std::errc::no_space_on_device);
    QCOMPARE(
        WriteSurveyFile(path().toStdString(), std::vector<std::int16_t>{1}, ShortDetails, failing),
        Err::DiskFull);
    // With no earlier survey, a failed save must leave the folder empty, not a partial file under
    // the final name.
    QVERIFY(leftovers().isEmpty());
    QCOMPARE(WriteSurveyFile(tmp->filePath("no/such/folder/x.ITC").toStdString(),
                             std::vector<std::int16_t>{1}, ShortDetails),
             Err::PathNotFound);
}

void TestSurveyFile::lockedFileIsRefused() {
    QCOMPARE(WriteSurveyFile(path().toStdString(), std::vector<std::int16_t>{1}, LongDetails),
             Err::None);
    const std::string before = fixtures::ReadFile(path());
    // Another program holds the file.
    const int other = ::open(path().toLocal8Bit().constData(), O_RDWR);
    QVERIFY(other >= 0);
    // A flock lock belongs to the open file description, so this separate open conflicts with the
    // ones made by the calls below although they run in the same process. LOCK_NB makes the call
    // fail instead of waiting.
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(WriteSurveyFile(path().toStdString(), std::vector<std::int16_t>{2}, ShortDetails),
             Err::PermissionDenied);
    SurveyContents s;
    // Reading is refused as well as writing while the lock is held.
    QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::PermissionDenied);
    ::close(other);
    QCOMPARE(fixtures::ReadFile(path()), before);
    // Closing the descriptor released the lock, so the same file opens again.
    QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::None);
}

void TestSurveyFile::keepsPermissionsAndLinks() {
    QCOMPARE(WriteSurveyFile(path().toStdString(), std::vector<std::int16_t>{1}, LongDetails),
             Err::None);
    QCOMPARE(::chmod(path().toLocal8Bit().constData(), 0640), 0);
    const QString link = path("link.ITC");
    QVERIFY(QFile::link(path(), link));
    // Saves through the link. The rename must land on the file the link points to; renaming over
    // the link's own name would turn it into a separate file and leave the real survey old.
    QCOMPARE(WriteSurveyFile(link.toStdString(), std::vector<std::int16_t>{3}, ShortDetails),
             Err::None);
    QVERIFY(QFileInfo(link).isSymLink());
    struct stat st {};
    QCOMPARE(::stat(path().toLocal8Bit().constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type bits that st_mode also holds.
    // Renaming a new file into place would lose 0640 unless the save carried it over.
    QCOMPARE(st.st_mode & 07777, mode_t{0640});
    SurveyContents s;
    QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::None);
    QCOMPARE(s.Codes, std::vector<std::int16_t>{3});
}

void TestSurveyFile::readErrorsAreNotDamage_data() {
    QTest::addColumn<qint64>("failAt"); // the byte at which the disk stops answering
    QTest::addColumn<int>("failures");  // reads that fail before it answers again
    QTest::newRow("the first read fails") << qint64(0) << 1;
    // The count takes bytes 0 and 1 and the five codes bytes 2 to 11, so byte 7 falls in the third
    // code.
    QTest::newRow("a later read fails") << qint64(7) << 1;
    QTest::newRow("inside the last string") << qint64(40) << 1;
    // -1 stands for failing without end, so the second attempt fails too.
    QTest::newRow("the disk never recovers") << qint64(3) << -1;
}

void TestSurveyFile::readErrorsAreNotDamage() {
    QFETCH(qint64, failAt);
    QFETCH(int, failures);
    const std::vector<std::int16_t> codes{1, 2, 3, 4, 1};
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, LongDetails), Err::None);
    // 40 is the largest failAt. A file that ended before it would never reach the failure; this
    // one has 88 bytes.
    QVERIFY(fixtures::ReadFile(path()).size() > 40);
    const auto reads = fixtures::FailingReads(failAt, failures);
    // What the caller held stays as it was: a failed read is no survey at all.
    SurveyContents s;
    // The file holds five answers, so 99 can only remain if the failed read left the struct alone.
    s.AnswerCount = 99;
    s.PersonalInfo = ShortDetails;
    QCOMPARE(ReadSurveyFile(path().toStdString(), s, reads), Err::DeviceIo);
    QCOMPARE(s.AnswerCount, std::int16_t{99});
    QVERIFY(s.Codes.empty());
    QVERIFY(!s.EndedEarly);
    QCOMPARE(s.PersonalInfo, ShortDetails);
    // Tried again once the disk answers, the same file reads whole.
    QCOMPARE(ReadSurveyFile(path().toStdString(), s, reads),
             failures < 0 ? Err::DeviceIo : Err::None);
    // The same reads object served both attempts. With one failure the first attempt used it up,
    // so the second must deliver everything.
    if (failures > 0) {
        QVERIFY(!s.EndedEarly);
        QCOMPARE(s.Codes, codes);
        QCOMPARE(s.PersonalInfo, LongDetails);
    }
}

void TestSurveyFile::readOnlyFileOpensForReading() {
    const std::vector<std::int16_t> codes{3, 1};
    QCOMPARE(WriteSurveyFile(path().toStdString(), codes, LongDetails), Err::None);
    SurveyContents s;
    QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::None);
    QVERIFY(!s.ReadOnly);
    QCOMPARE(::chmod(path().toLocal8Bit().constData(), 0444), 0);
    // QTemporaryDir makes its folder accessible to the owner alone; another user needs search
    // permission on it to reach the file.
    QCOMPARE(::chmod(tmp->path().toLocal8Bit().constData(), 0755), 0);
    {
        fixtures::AsOtherUser other;
        QVERIFY(other.ok());
        QCOMPARE(ReadSurveyFile(path().toStdString(), s), Err::None);
        // Lack of write permission does not stop the read; it is reported in this flag, which was
        // false for the owner before the chmod.
        QVERIFY(s.ReadOnly);
        QCOMPARE(s.Codes, codes);
        QCOMPARE(s.PersonalInfo, LongDetails);
        QCOMPARE(WriteSurveyFile(path().toStdString(), codes, ShortDetails), Err::PermissionDenied);
    }
    QCOMPARE(leftovers(), QStringList{"survey.ITC"});
}

// Runs without an application object, so tests added here cannot rely on an event loop.
QTEST_APPLESS_MAIN(TestSurveyFile)
#include "tst_surveyfile.moc"
