// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/ErrorCodes.h"
#include "core/services/OpenFiles.h"
#include "fixtures/Fixtures.h"

#include <cerrno>
#include <fcntl.h>
#include <QtTest>
#include <unistd.h>

using namespace tessaline;

// Checks how an error code becomes a message and a follow-up action, how RunWithRetry repeats a
// failing step, how system errors turn into codes, and how a message style is laid out as buttons.
// Functions ending in _data supply the rows for the test whose name they share. The reporting
// tests build their own fixtures::Reporting, queue the person's answers before the call, and read
// the recorded questions afterwards. The list of open files is reached through static calls, so it
// is not tied to one fixture.
class TestErrorCodes : public QObject {
    Q_OBJECT
private slots:
    void messageTable_data();
    void messageTable();
    void everyOtherCodeOffersRetry_data();
    void everyOtherCodeOffersRetry();
    void fatalClosesEveryFileAndEnds();
    void retryRepeatsOnlyTheFailedStep();
    void cancelledDialogIsQuiet();
    void fileMessagesNameTheFile_data();
    void fileMessagesNameTheFile();
    void systemErrors_data();
    void systemErrors();
    void styles_data();
    void styles();
};

void TestErrorCodes::messageTable_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<MessageResult>("pressed");
    // Compared with the int value of what ReportError returns. In these rows Retry goes with -1
    // and Cancel with 2, while OK gives 1 or 2 depending on the code.
    QTest::addColumn<int>("action");
    const auto ok = MessageResult::Ok, retry = MessageResult::Retry, cancel = MessageResult::Cancel;
    const auto okOnly = MessageButtons::Ok, retryCancel = MessageButtons::RetryCancel;
    QTest::newRow("6") << 6
                       << "A calculation has exceeded the maximum allowable amount.  I cannot "
                          "continue with this process."
                       << okOnly << ok << 2;
    // Code 7 has two rows with the same text and buttons, so only the pressed button can account
    // for the different action.
    QTest::newRow("7 retry")
        << 7 << "Not enough memory available.  Close any other applications and click 'Retry'."
        << retryCancel << retry << -1;
    QTest::newRow("7 cancel")
        << 7 << "Not enough memory available.  Close any other applications and click 'Retry'."
        << retryCancel << cancel << 2;
    QTest::newRow("14") << 14 << "Not enough memory available." << okOnly << ok << 2;
    QTest::newRow("480") << 480
                         << "Not enough memory or system resources available.  Close any other "
                            "applications and click 'Retry'."
                         << retryCancel << retry << -1;
    // Codes 24 and 25 share one text and one button set, so the pair covers Retry with one and
    // Cancel with the other. Codes 57 and 72 are split the same way.
    QTest::newRow("24") << 24 << "Device is not responding" << retryCancel << retry << -1;
    QTest::newRow("25") << 25 << "Device is not responding" << retryCancel << cancel << 2;
    QTest::newRow("57") << 57 << "Error reading/writing the disk" << retryCancel << retry << -1;
    QTest::newRow("72") << 72 << "Error reading/writing the disk" << retryCancel << cancel << 2;
    QTest::newRow("61") << 61 << "Disk is too full to continue" << okOnly << ok << 2;
    // An OK-only box leaves the person no choice, so the code alone decides the action: 61 above
    // gives 2, this one gives 1.
    QTest::newRow("64") << 64 << "That is an illegal file name." << okOnly << ok << 1;
    QTest::newRow("68") << 68 << "That device is unavailable" << okOnly << ok << 1;
    QTest::newRow("70") << 70
                        << "Permission denied.  That file may already be opened by another "
                           "program, or the disk is write protected."
                        << okOnly << ok << 2;
    QTest::newRow("71") << 71
                        << "The disk drive is not ready.  Make sure a disk is inserted properly "
                           "and the drive door is closed."
                        << retryCancel << retry << -1;
    QTest::newRow("75")
        << 75
        << "I am unable to access that file.  Please check that the path is correct, and if "
           "saving, that the file is not set to Read Only.  For more information about Read Only "
           "files, please see ATTRIB in your DOS manual."
        << okOnly << ok << 1;
    QTest::newRow("76") << 76 << "Path or drive not found" << okOnly << ok << 1;
}

void TestErrorCodes::messageTable() {
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(MessageButtons, buttons);
    QFETCH(MessageResult, pressed);
    QFETCH(int, action);
    fixtures::Reporting r;
    r.messages.answers = {pressed};
    QCOMPARE(int(r.reporter.ReportError(static_cast<ErrorCode>(code))), action);
    // A failed QCOMPARE returns from the test, so the reads of asked[0] below are reached only
    // when there is an element.
    QCOMPARE(r.messages.asked.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(r.messages.asked[0].text), text);
    QCOMPARE(r.messages.asked[0].style, (MessageStyle{buttons, MessageIcon::Exclamation}));
    // The reporter leaves the title empty and lets the message box supply its default one.
    QVERIFY(r.messages.asked[0].title.empty());
}

void TestErrorCodes::everyOtherCodeOffersRetry_data() {
    QTest::addColumn<int>("code");
    // None of these codes has a row in messageTable_data. They must all get the Retry/Cancel box
    // with the standard description as its text.
    for (const int code : {5, 9, 13, 52, 53, 55, 58, 59, 62, 63, 482, 20001, 1234}) {
        QTest::addRow("%d", code) << code;
    }
}

void TestErrorCodes::everyOtherCodeOffersRetry() {
    QFETCH(int, code);
    fixtures::Reporting r;
    // One answer is queued for two reports, so the second report below finds the queue used up.
    r.messages.answers = {MessageResult::Retry};
    QCOMPARE(int(r.reporter.ReportError(static_cast<ErrorCode>(code))), int(ErrorAction::Retry));
    // A reference into the recorded list. It is read only before the second report, which records
    // another message and may move the elements.
    const auto& asked = r.messages.asked.at(0);
    QCOMPARE(asked.style, (MessageStyle{MessageButtons::RetryCancel, MessageIcon::Exclamation}));
    QCOMPARE(asked.text, StandardDescription(static_cast<ErrorCode>(code)));
    // The comparison above would also pass if both texts were empty, so a minimum length is
    // checked as well.
    QVERIFY(asked.text.size() > 10);
    // Escape on a Retry/Cancel box answers Cancel.
    QCOMPARE(int(r.reporter.ReportError(static_cast<ErrorCode>(code))), int(ErrorAction::Abandon));
}

void TestErrorCodes::fatalClosesEveryFileAndEnds() {
    fixtures::Reporting r;
    const int fd = ::open("/dev/null", O_RDONLY);
    QVERIFY(fd >= 0);
    // Registers a real descriptor, so that the fatal path has something to close.
    OpenFiles::Add(fd);
    bool ended = false;
    try {
        // In the fixture the end of the program is an exception, which lets the test go on and
        // inspect what was done before it.
        r.reporter.ReportError(Err::TooManyFiles);
    } catch (const fixtures::ProgramEnded&) {
        ended = true;
    }
    QVERIFY(ended);
    QCOMPARE(r.messages.asked.at(0).style,
             (MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}));
    // The system hands out freed descriptor numbers again, so this check has to come before
    // anything that opens another file.
    QCOMPARE(::fcntl(fd, F_GETFD), -1); // closed
    QCOMPARE(OpenFiles::Count(), 0);
}

void TestErrorCodes::retryRepeatsOnlyTheFailedStep() {
    fixtures::Reporting r;
    r.messages.answers = {MessageResult::Retry, MessageResult::Retry};
    int before = 0;
    int attempts = 0;
    auto operation = [&] {
        ++before; // a step that already succeeded stays done
        // Attempts 1 and 2 fail and attempt 3 succeeds, which uses both queued Retry answers and
        // shows two messages.
        return RunWithRetry(r.reporter,
                            [&] { return ++attempts < 3 ? Err::OutOfMemory : Err::None; });
    };
    QVERIFY(operation());
    QCOMPARE(before, 1);
    QCOMPARE(attempts, 3);
    QCOMPARE(r.messages.asked.size(), std::size_t{2});

    r.messages.answers = {MessageResult::Cancel};
    // One call moves the counter to -99, which is non-zero and so fails. The step would succeed
    // only on the hundredth call, when the counter reaches 0, so a loop that kept retrying would
    // show in the count.
    attempts = -100;
    QVERIFY(!RunWithRetry(r.reporter, [&] { return ++attempts ? Err::OutOfMemory : Err::None; }));
    QCOMPARE(attempts, -99);
}

void TestErrorCodes::cancelledDialogIsQuiet() {
    fixtures::Reporting r;
    // With true as the third argument a cancelled dialog makes the run return false without asking
    // anything.
    QVERIFY(!RunWithRetry(
        r.reporter, [] { return Err::DialogCancelled; }, true));
    QVERIFY(r.messages.asked.empty());
}

void TestErrorCodes::fileMessagesNameTheFile_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("missing data file")
        << 53 << "/usr/lib/tessaline/Wendlar.DAT"
        << "The file cannot be found.\n\n/usr/lib/tessaline/Wendlar.DAT";
    QTest::newRow("missing help file") << 53 << "/opt/t/Wendlar.Hlp"
                                       << "The file cannot be found.\n\n/opt/t/Wendlar.Hlp";
    QTest::newRow("table row kept word for word")
        << 70 << "/home/ann/Ann.ITC"
        << "Permission denied.  That file may already be opened by another program, or the disk "
           "is write protected.\n\n/home/ann/Ann.ITC";
    // An empty file name must add neither the blank line nor the path line to the message.
    QTest::newRow("no file, no line") << 61 << ""
                                      << "Disk is too full to continue";
}

void TestErrorCodes::fileMessagesNameTheFile() {
    QFETCH(int, code);
    QFETCH(QString, file);
    QFETCH(QString, shown);
    fixtures::Reporting r;
    int tries = 0;
    const std::string name = file.toStdString();
    // No answer is queued, so neither the Retry/Cancel message for 53 nor the OK-only ones for 61
    // and 70 may lead to a second try.
    QVERIFY(!RunWithRetry(
        r.reporter,
        [&] {
            ++tries;
            return static_cast<ErrorCode>(code);
        },
        false, name));
    QCOMPARE(r.messages.asked.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(r.messages.asked[0].text), shown);
    QCOMPARE(tries, 1);
}

void TestErrorCodes::systemErrors_data() {
    // QFETCH declares a variable with the column's name, and errno is a macro, so the plain name
    // cannot be used.
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<int>("code");
    QTest::newRow("no such file") << ENOENT << 53;
    QTest::newRow("not a folder") << ENOTDIR << 76;
    QTest::newRow("access") << EACCES << 70;
    // Several system errors may share a code: EACCES and EROFS both give 70, so the mapping cannot
    // be reversed.
    QTest::newRow("read-only file system") << EROFS << 70;
    QTest::newRow("no space") << ENOSPC << 61;
    QTest::newRow("i/o") << EIO << 57;
    QTest::newRow("too many open") << EMFILE << 67;
    QTest::newRow("name too long") << ENAMETOOLONG << 64;
    QTest::newRow("is a folder") << EISDIR << 75;
    QTest::newRow("no memory") << ENOMEM << 7;
    QTest::newRow("no device") << ENXIO << 68;
}

void TestErrorCodes::systemErrors() {
    QFETCH(int, errnoValue);
    QFETCH(int, code);
    QCOMPARE(int(CodeFromErrno(errnoValue)), code);
    // On POSIX systems std::errc has the same values as the errno constants, so the cast builds
    // the matching error, and both conversions must agree.
    QCOMPARE(int(CodeFromError(std::make_error_code(static_cast<std::errc>(errnoValue)))), code);
}

void TestErrorCodes::styles_data() {
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<QList<MessageResult>>("buttons");
    QTest::addColumn<MessageResult>("defaultResult");
    QTest::addColumn<MessageResult>("escapeResult");
    using enum MessageResult;
    using B = MessageButtons;
    using I = MessageIcon;
    QTest::newRow("save question")
        << MessageStyle{B::YesNoCancel, I::Question} << QList{Yes, No, Cancel} << Yes << Cancel;
    QTest::newRow("retry") << MessageStyle{B::RetryCancel, I::Exclamation} << QList{Retry, Cancel}
                           << Retry << Cancel;
    QTest::newRow("stop ok") << MessageStyle{B::Ok, I::Stop} << QList{Ok} << Ok << Ok;
    QTest::newRow("yes/no, second default")
        << MessageStyle{B::YesNo, I::Question, DefaultButton::Second} << QList{Yes, No} << No << No;
    QTest::newRow("info ok/cancel")
        << MessageStyle{B::OkCancel, I::Information} << QList{Ok, Cancel} << Ok << Cancel;
    // Default and escape answers are independent: the third button, Ignore, is the default, while
    // Escape gives Abort because the set has no Cancel.
    QTest::newRow("abort retry ignore, third default")
        << MessageStyle{B::AbortRetryIgnore, I::None, DefaultButton::Third}
        << QList{Abort, Retry, Ignore} << Ignore << Abort;
}

void TestErrorCodes::styles() {
    QFETCH(MessageStyle, style);
    QFETCH(QList<MessageResult>, buttons);
    const MessageLayout layout = LayoutOf(style);
    QList<MessageResult> got;
    // Only the first buttonCount entries belong to the style; a Yes/No box uses two.
    for (int i = 0; i < layout.buttonCount; ++i) {
        got.push_back(layout.buttons[static_cast<std::size_t>(i)]);
    }
    QCOMPARE(got, buttons);
    // QTEST looks up the expected value by column name, so these two columns need no QFETCH.
    QTEST(layout.defaultResult, "defaultResult");
    QTEST(layout.escapeResult, "escapeResult");
}

// No application object is created, so tests that need widgets cannot go in this class.
QTEST_APPLESS_MAIN(TestErrorCodes)
#include "tst_errorcodes.moc"
