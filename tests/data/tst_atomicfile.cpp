// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/AtomicFile.h"
#include "core/services/OpenFiles.h"
#include "fixtures/FailingWriter.h"
#include "fixtures/Fixtures.h"
#include "fixtures/OtherUser.h"

#include <fcntl.h>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using namespace tessaline;
using fixtures::WriteStep;

// Runs WriteFileAtomically on real files and checks what is left on disk after success, refusal
// and failure. A test sets up the old file, saves through Options(), then compares the returned
// code, the content, the mode and the folder listing. Failures come from writers handed in through
// AtomicWriteOptions::Writer, which break one step or act in the middle of a save. init() gives
// each run a fresh folder, on which path(), target() and leftovers() depend. The metatype
// declarations let the tables carry the step and the error as column values.
Q_DECLARE_METATYPE(fixtures::WriteStep)
Q_DECLARE_METATYPE(std::errc)

namespace {

mode_t ModeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        // Zero matches none of the modes the tests expect, so a missing file shows up as a failed
        // comparison.
        return 0;
    }
    // The mask drops the file type bits and keeps the permissions together with setuid, setgid and
    // sticky.
    return st.st_mode & 07777;
}

mode_t Umask() {
    // The mask can be read through this call only by setting it, so it is put back at once.
    // Nothing may create a file between the two calls, when the mask is 0.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Options of one kind of save, named in the table rows.
AtomicWriteOptions Options(bool survey, FileWriter* writer = nullptr) {
    AtomicWriteOptions o;
    o.LockOld = survey;
    o.KeepOldTail = survey;
    // The pointer is borrowed: the writer has to outlive the save that uses these options.
    o.Writer = writer;
    return o;
}

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Qt Test calls init() before each test function and each of its data rows. Replacing the
        // pointer destroys the previous QTemporaryDir, which removes its folder.
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void replacesContentAndKeepsPermissions_data();
    void replacesContentAndKeepsPermissions();
    void failedStepLeavesTheOldFile_data();
    void failedStepLeavesTheOldFile();
    void failedFirstWriteLeavesNothing();
    void oldTail_data();
    void oldTail();
    void lockedFileIsRefused();
    void lockExcludesASecondWriter();
    void writesThroughALink();
    void refusedTargets_data();
    void refusedTargets();
    void longestNameSavesAndReopens();
    void danglingLinkStaysALink();
    void leftoverTemporaries_data();
    void leftoverTemporaries();
    void writtenInPlace_data();
    void writtenInPlace();
    void failedInPlaceWriteKeepsTheOldBytes_data();
    void failedInPlaceWriteKeepsTheOldBytes();

private:
    QString path(const char* name = "target.bin") const { return tmp->filePath(name); }
    std::string target() const { return QFile::encodeName(path()).toStdString(); }
    QStringList leftovers() const {
        // Hidden files are listed so that a temporary whose name starts with a dot is seen too.
        // Subfolders are not, which is why refusedTargets() looks into its folder separately.
        return QDir(tmp->path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestAtomicFile::replacesContentAndKeepsPermissions_data() {
    QTest::addColumn<QByteArray>("old"); // empty: no file before
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<QByteArray>("image");
    // The mode 0 is not applied, because chmod is skipped when there is no old content.
    QTest::newRow("new file") << QByteArray() << 0 << QByteArray("fresh");
    QTest::newRow("longer over shorter, owner only")
        << QByteArray("ab") << 0600 << QByteArray("abcdefgh");
    QTest::newRow("shorter over longer, group reads")
        << QByteArray("a long old content") << 0640 << QByteArray("short");
    QTest::newRow("executable stays executable")
        << QByteArray("#!old") << 0750 << QByteArray("#!new");
    QTest::newRow("empty image") << QByteArray("something") << 0644 << QByteArray("");
}

void TestAtomicFile::replacesContentAndKeepsPermissions() {
    QFETCH(QByteArray, old);
    QFETCH(int, oldMode);
    QFETCH(QByteArray, image);
    if (!old.isEmpty()) {
        fixtures::WriteFile(path(), old.toStdString());
        QCOMPARE(::chmod(QFile::encodeName(path()).constData(), mode_t(oldMode)), 0);
    }
    std::error_code cause;
    QCOMPARE(WriteFileAtomically(target(), image.toStdString(), {}, &cause), Err::None);
    QVERIFY(!cause);
    QCOMPARE(fixtures::ReadFile(path()), image.toStdString());
    // A new file gets the usual default, for example 0644 under a mask of 022. An existing file
    // keeps its own mode whatever the mask is: 0750 stays 0750.
    const mode_t expected = old.isEmpty() ? (0666 & ~Umask()) : mode_t(oldMode);
    QCOMPARE(ModeOf(path()), expected);
    // The target being the sole entry shows that the temporary is gone after a successful save.
    QCOMPARE(leftovers(), QStringList{"target.bin"});
}

void TestAtomicFile::failedStepLeavesTheOldFile_data() {
    QTest::addColumn<WriteStep>("step");
    QTest::addColumn<std::errc>("error");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("survey");
    // Each step is broken for both kinds of save, since locking and keeping the tail must not
    // change how a failure is cleaned up.
    for (const bool survey : {false, true}) {
        const char* kind = survey ? "survey save" : "plain save";
        QTest::addRow("%s: no room for the temporary", kind)
            << WriteStep::Create << std::errc::no_space_on_device << int(Err::DiskFull) << survey;
        QTest::addRow("%s: folder not writable", kind)
            << WriteStep::Create << std::errc::permission_denied << int(Err::PermissionDenied)
            << survey;
        QTest::addRow("%s: disk full while writing", kind)
            << WriteStep::Write << std::errc::no_space_on_device << int(Err::DiskFull) << survey;
        // This fails because an old file exists whose mode must be kept; for a new file the same
        // error is tolerated, as failedFirstWriteLeavesNothing() checks.
        QTest::addRow("%s: permissions cannot be carried over", kind)
            << WriteStep::SetMode << std::errc::operation_not_permitted
            << int(Err::PermissionDenied) << survey;
        QTest::addRow("%s: flush fails", kind)
            << WriteStep::Sync << std::errc::io_error << int(Err::DeviceIo) << survey;
        QTest::addRow("%s: close fails", kind)
            << WriteStep::Close << std::errc::io_error << int(Err::DeviceIo) << survey;
        QTest::addRow("%s: rename fails", kind) << WriteStep::Rename << std::errc::permission_denied
                                                << int(Err::PermissionDenied) << survey;
    }
}

void TestAtomicFile::failedStepLeavesTheOldFile() {
    QFETCH(WriteStep, step);
    QFETCH(std::errc, error);
    QFETCH(int, code);
    QFETCH(bool, survey);
    // The length is given because the content holds a zero byte, at which a plain C string would
    // end: 30 characters, CR, LF, 00 and FF make 34.
    const std::string before("the old content, byte for byte\r\n\x00\xff", 34);
    fixtures::WriteFile(path(), before);
    // Taken before the save and compared afterwards, so that a failing step cannot leave a file
    // counted as open.
    const int openBefore = OpenFiles::Count();
    fixtures::FailingWriter failing(step, error);
    std::error_code cause;
    QCOMPARE(int(WriteFileAtomically(target(), "new", Options(survey, &failing), &cause)), code);
    // The returned code is a coarse class, while cause must be the very error the writer gave.
    // Both value and category are compared, so the same number in another category would not pass.
    QVERIFY(cause == std::make_error_code(error));
    QCOMPARE(fixtures::ReadFile(path()), before);
    QCOMPARE(leftovers(), QStringList{"target.bin"});
    QCOMPARE(OpenFiles::Count(), openBefore);
}

void TestAtomicFile::failedFirstWriteLeavesNothing() {
    fixtures::FailingWriter failing(WriteStep::Write, std::errc::no_space_on_device);
    QCOMPARE(WriteFileAtomically(target(), "never whole", Options(false, &failing)), Err::DiskFull);
    // With no earlier file to fall back on, neither a partial target nor a temporary may remain.
    QVERIFY(leftovers().isEmpty());
    // A new file whose mode cannot be set is still written: the folder's default stands.
    fixtures::FailingWriter noModes(WriteStep::SetMode, std::errc::operation_not_permitted);
    QCOMPARE(WriteFileAtomically(target(), "written", Options(false, &noModes)), Err::None);
    QCOMPARE(fixtures::ReadFile(path()), std::string("written"));
}

void TestAtomicFile::oldTail_data() {
    QTest::addColumn<QByteArray>("old"); // empty: no file before
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("keepTail");
    QTest::addColumn<QByteArray>("expected");
    // Three new bytes cover positions 0 to 2, and the old bytes from position 3 on, "3456789",
    // stay behind them.
    QTest::newRow("shorter image keeps the tail")
        << QByteArray("0123456789") << QByteArray("abc") << true << QByteArray("abc3456789");
    // The explicit length 6 carries the zero bytes into the array; without it the text would stop
    // after "AB".
    QTest::newRow("tail with zero bytes") << QByteArray("AB\0\0\xff\x01", 6) << QByteArray("x")
                                          << true << QByteArray("xB\0\0\xff\x01", 6);
    QTest::newRow("longer image has no tail")
        << QByteArray("0123") << QByteArray("abcdefg") << true << QByteArray("abcdefg");
    QTest::newRow("same length") << QByteArray("0123") << QByteArray("abcd") << true
                                 << QByteArray("abcd");
    QTest::newRow("no old file") << QByteArray() << QByteArray("abc") << true << QByteArray("abc");
    QTest::newRow("tail not asked for")
        << QByteArray("0123456789") << QByteArray("abc") << false << QByteArray("abc");
}

void TestAtomicFile::oldTail() {
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, image);
    QFETCH(bool, keepTail);
    QFETCH(QByteArray, expected);
    if (!old.isEmpty()) {
        fixtures::WriteFile(path(), old.toStdString());
    }
    AtomicWriteOptions options;
    // LockOld is not set here, so the tail is tested apart from locking.
    options.KeepOldTail = keepTail;
    QCOMPARE(WriteFileAtomically(target(), image.toStdString(), options), Err::None);
    QCOMPARE(QByteArray::fromStdString(fixtures::ReadFile(path())), expected);
}

void TestAtomicFile::lockedFileIsRefused() {
    fixtures::WriteFile(path(), "held by another program");
    // A flock lock belongs to the open file description, so this separate open conflicts with the
    // save's own even within one process and can stand for another program.
    const int other = ::open(QFile::encodeName(path()).constData(), O_RDWR);
    QVERIFY(other >= 0);
    QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
    QCOMPARE(WriteFileAtomically(target(), "mine", Options(true)), Err::PermissionDenied);
    ::close(other);
    QCOMPARE(fixtures::ReadFile(path()), std::string("held by another program"));
    // The same call now succeeds, which shows that the lock, released by the close above, was what
    // refused it.
    QCOMPARE(WriteFileAtomically(target(), "mine", Options(true)), Err::None);
}

void TestAtomicFile::lockExcludesASecondWriter() {
    fixtures::WriteFile(path(), "first content");
    // A second save tries the same file while the first is writing its temporary.
    struct Interrupting : PosixFileWriter {
        std::string target;
        // Starting from None makes the later check fail if Write is not reached at all.
        ErrorCode second = Err::None;
        std::error_code Write(int fd, std::string_view bytes) override {
            // Runs while the outer save is in its write step and so holds its lock. The options
            // carry no writer; passing this one would make the inner save call itself again if the
            // lock did not stop it.
            second = WriteFileAtomically(target, "second", Options(true));
            return PosixFileWriter::Write(fd, bytes);
        }
    } writer;
    writer.target = target();
    QCOMPARE(WriteFileAtomically(target(), "the first save wins", Options(true, &writer)),
             Err::None);
    QCOMPARE(writer.second, Err::PermissionDenied);
    // The new text is longer than "first content", so no old tail is mixed into the comparison.
    QCOMPARE(fixtures::ReadFile(path()), std::string("the first save wins"));
    QCOMPARE(leftovers(), QStringList{"target.bin"});
}

void TestAtomicFile::writesThroughALink() {
    fixtures::WriteFile(path(), "old");
    QCOMPARE(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    const QString link = path("link.bin");
    QVERIFY(QFile::link(path(), link));
    // The save is given the link's path. A rename onto that path would replace the link with a
    // plain file and leave the real target old, so the link has to be followed first.
    QCOMPARE(WriteFileAtomically(QFile::encodeName(link).toStdString(), "new"), Err::None);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(fixtures::ReadFile(path()), std::string("new"));
    QCOMPARE(ModeOf(path()), mode_t{0640});
}

void TestAtomicFile::refusedTargets_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("survey");
    QTest::addColumn<int>("code");
    // The codes are the same for both kinds, so a refusal must not depend on whether the old file
    // is to be locked.
    for (const bool survey : {false, true}) {
        const char* kind = survey ? "survey save" : "plain save";
        QTest::addRow("%s: no name", kind) << QString() << survey << int(Err::BadFileName);
        QTest::addRow("%s: missing folder", kind)
            << QString("no/such/folder/x") << survey << int(Err::PathNotFound);
        QTest::addRow("%s: a folder", kind)
            << QString("folder") << survey << int(Err::PathFileAccess);
    }
}

void TestAtomicFile::refusedTargets() {
    QFETCH(QString, name);
    QFETCH(bool, survey);
    QFETCH(int, code);
    QVERIFY(QDir(tmp->path()).mkdir("folder"));
    const std::string where =
        name.isEmpty() ? std::string() : QFile::encodeName(tmp->filePath(name)).toStdString();
    QCOMPARE(int(WriteFileAtomically(where, "bytes", Options(survey))), code);
    QVERIFY(leftovers().isEmpty());
    // The folder given as target must not have received a stray temporary either.
    QVERIFY(QDir(tmp->filePath("folder")).isEmpty());
}

void TestAtomicFile::longestNameSavesAndReopens() {
    // 255 bytes, the most a name may hold; the temporary beside it must still fit.
    const QString name = QString(251, QLatin1Char('n')) + QStringLiteral(".ITC");
    const std::string where = QFile::encodeName(tmp->filePath(name)).toStdString();
    // The first round creates the file and the second replaces it. Survey options keep the old
    // tail, so the second text has to be at least as long as the first: 26 bytes over 10.
    for (const char* content : {"first save", "second save, over the first"}) {
        QCOMPARE(WriteFileAtomically(where, content, Options(true)), Err::None);
        QCOMPARE(fixtures::ReadFile(tmp->filePath(name)), std::string(content));
    }
    QCOMPARE(leftovers(), QStringList{name});
}

void TestAtomicFile::danglingLinkStaysALink() {
    // A link to a link to a file that does not exist yet.
    const QString link = path("link.bin");
    // Both links hold relative targets, which count from the folder the link is in and not from
    // the working directory.
    QVERIFY(QFile::link(QStringLiteral("middle.bin"), link));
    QVERIFY(QFile::link(QStringLiteral("target.bin"), path("middle.bin")));
    QCOMPARE(WriteFileAtomically(QFile::encodeName(link).toStdString(), "made"), Err::None);
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(path("middle.bin")).isSymLink());
    QCOMPARE(fixtures::ReadFile(path()), std::string("made"));
    // A loop of links names no file at all.
    QVERIFY(QFile::link(QStringLiteral("loop-b"), path("loop-a")));
    QVERIFY(QFile::link(QStringLiteral("loop-a"), path("loop-b")));
    // Following the links would never end, so the save has to give up with an error and leave both
    // links as they are.
    QCOMPARE(WriteFileAtomically(QFile::encodeName(path("loop-a")).toStdString(), "x"),
             Err::PathNotFound);
    QVERIFY(QFileInfo(path("loop-a")).isSymLink());
}

void TestAtomicFile::leftoverTemporaries_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("old"); // written before this program started
    QTest::addColumn<bool>("removed");
    const std::string mine = TemporaryPrefix(target());
    const std::string other = TemporaryPrefix(QFile::encodeName(path("other.bin")).toStdString());
    auto q = [](const std::string& s) { return QString::fromStdString(s); };
    QTest::newRow("this file's, left by a crash") << q(mine + "a1B2c3") << true << true;
    QTest::newRow("this file's, from this run") << q(mine + "a1B2c3") << false << false;
    QTest::newRow("another file's") << q(other + "a1B2c3") << true << false;
    // Seven characters follow the prefix instead of six, so the name is not taken for a temporary
    // even though it starts like one.
    QTest::newRow("not of the pattern") << q(mine + "a1B2c3d") << true << false;
    // Such a copy may be the last whole version of the old content, as
    // failedInPlaceWriteKeepsTheOldBytes() shows, so age alone must not remove it.
    QTest::newRow("a copy kept from a write in place")
        << q(CopyPrefix(target()) + "a1B2c3") << true << false;
}

void TestAtomicFile::leftoverTemporaries() {
    QFETCH(QString, name);
    QFETCH(bool, old);
    QFETCH(bool, removed);
    fixtures::WriteFile(path(), "old");
    fixtures::WriteFile(tmp->filePath(name), "half a save");
    if (old) {
        // Sets access and modification time back 366 days, well before this run began. Without it
        // the file is dated now and could belong to a save still under way.
        const timeval lastYear[2] = {{::time(nullptr) - 366 * 86400, 0},
                                     {::time(nullptr) - 366 * 86400, 0}};
        QCOMPARE(::utimes(QFile::encodeName(tmp->filePath(name)).constData(), lastYear), 0);
    }
    // "new" is as long as "old", so keeping the tail adds nothing to the content checked below.
    QCOMPARE(WriteFileAtomically(target(), "new", Options(true)), Err::None);
    QCOMPARE(QFileInfo::exists(tmp->filePath(name)), !removed);
    QCOMPARE(fixtures::ReadFile(path()), std::string("new"));
}

void TestAtomicFile::writtenInPlace_data() {
    QTest::addColumn<bool>("otherOwner"); // otherwise a second name for the file
    QTest::addColumn<bool>("survey");
    for (const bool survey : {false, true}) {
        const char* kind = survey ? "survey save" : "plain save";
        QTest::addRow("%s: a file with two names", kind) << false << survey;
        QTest::addRow("%s: a file of another user", kind) << true << survey;
    }
}

// Replacing by rename would give the path a new inode: a second name would go on showing the old
// content, and a file of another user would change owner. In both cases the save must write into
// the existing file.
void TestAtomicFile::writtenInPlace() {
    QFETCH(bool, otherOwner);
    QFETCH(bool, survey);
    fixtures::WriteFile(path(), "the old content, longer");
    QCOMPARE(::chmod(QFile::encodeName(path()).constData(), 0664), 0);
    if (otherOwner) {
        if (!fixtures::RunningAsRoot()) {
            QSKIP("only the superuser can give a file to another user");
        }
        QCOMPARE(
            ::chown(QFile::encodeName(path()).constData(), fixtures::NobodyId, fixtures::NobodyId),
            0);
    } else {
        QCOMPARE(::link(QFile::encodeName(path()).constData(),
                        QFile::encodeName(path("second name")).constData()),
                 0);
    }
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(path()).constData(), &before), 0);
    QCOMPARE(WriteFileAtomically(target(), "new", Options(survey)), Err::None);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path()).constData(), &after), 0);
    // The same inode proves that the file was written and not replaced; owner and link count
    // follow from that.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(ModeOf(path()), mode_t{0664});
    // A survey keeps the old tail; any other file is the new bytes alone.
    const std::string expected = survey ? std::string("new old content, longer") : "new";
    QCOMPARE(fixtures::ReadFile(path()), expected);
    if (!otherOwner) {
        QCOMPARE(fixtures::ReadFile(path("second name")), expected);
    }
    // The second name accounts for the extra file, so no safety copy is left after a successful
    // write in place.
    QCOMPARE(leftovers().size(), otherOwner ? 1 : 2);
}

void TestAtomicFile::failedInPlaceWriteKeepsTheOldBytes_data() {
    QTest::addColumn<bool>("diskRecovers");
    QTest::newRow("the old bytes are put back") << true;
    // The file itself is then damaged, and the copy made beforehand is the one place where the old
    // bytes are still whole.
    QTest::newRow("nor can they be put back: the copy stays") << false;
}

void TestAtomicFile::failedInPlaceWriteKeepsTheOldBytes() {
    QFETCH(bool, diskRecovers);
    const std::string old = "every answer of the old survey";
    fixtures::WriteFile(path(), old);
    QCOMPARE(::link(QFile::encodeName(path()).constData(),
                    QFile::encodeName(path("second name")).constData()),
             0);
    // The copy is written first; the writes into the file itself fail.
    struct FailingAfterCopy : PosixFileWriter {
        int writes = 0;
        bool recovers = true;
        std::error_code Write(int fd, std::string_view bytes) override {
            ++writes;
            // Counts the calls of one save: the first writes the copy, the second the new content
            // into the file, and later ones put the old bytes back. This relies on the copy taking
            // exactly one Write call.
            if (writes == 2 || (writes > 2 && !recovers)) {
                (void)PosixFileWriter::Write(fd, bytes.substr(0, bytes.size() / 2));
                return std::make_error_code(std::errc::no_space_on_device);
            }
            return PosixFileWriter::Write(fd, bytes);
        }
    } writer;
    writer.recovers = diskRecovers;
    // The save reports the full disk even when the old bytes were put back, since the new content
    // was not stored.
    QCOMPARE(WriteFileAtomically(target(), "a different and longer survey", Options(true, &writer)),
             Err::DiskFull);
    QStringList copies;
    for (const QString& name : leftovers()) {
        if (name.startsWith(QString::fromStdString(CopyPrefix(target())))) {
            copies << name;
        }
    }
    if (diskRecovers) {
        QCOMPARE(fixtures::ReadFile(path()), old);
        QVERIFY(copies.isEmpty());
    } else {
        QCOMPARE(copies.size(), 1);
        QCOMPARE(fixtures::ReadFile(tmp->filePath(copies[0])), old);
    }
    // Two names of the file plus any kept copy; nothing else may be lying in the folder.
    QCOMPARE(leftovers().size(), 2 + int(copies.size()));
}

QTEST_APPLESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
