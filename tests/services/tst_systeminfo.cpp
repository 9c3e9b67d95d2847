// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/SystemInfo.h"
#include "fixtures/Fixtures.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tessaline;

// Feeds known inputs to the formatting and reading functions of the system information service and
// compares the text or figure that comes back. Qt Test calls a slot once per row of the table
// built by its _data partner; slots without a partner run once. The readers of system files get
// small files written through Fixture into one shared temporary directory, so their results don't
// depend on the machine. The slots that do use the running system are osVersionFallsBack, for the
// kernel name, and runningSystem.
class TestSystemInfo : public QObject {
    Q_OBJECT
private slots:
    void modeLine_data();
    void modeLine();
    void memoryLine_data();
    void memoryLine();
    void resourcesLine_data();
    void resourcesLine();
    void formatVersionNumber_data();
    void formatVersionNumber();
    void prettyName_data();
    void prettyName();
    void osVersionFallsBack();
    void availableMemory_data();
    void availableMemory();
    void runningSystem();

private:
    // Returns the full path of the file it writes. Table-driven slots pass the same name on each
    // row, so a row counts on its contents replacing those of the row before.
    QString Fixture(const char* name, std::string_view contents);
    // Shared by the slots for the life of the test object, then removed with its files by
    // QTemporaryDir. Do not create "missing" or "no-such-meminfo" here: the slots that use these
    // names need them absent.
    QTemporaryDir dir_;
};

QString TestSystemInfo::Fixture(const char* name, std::string_view contents) {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    fixtures::WriteFile(path, contents);
    return path;
}

void TestSystemInfo::modeLine_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    // The braces make the streamed value exactly the column's type, int, which Qt Test checks when
    // a row is filled.
    QTest::newRow("standard") << "3.1" << int{ModeStandard} << "3.1, Standard Mode";
    QTest::newRow("enhanced") << "3.1" << int{ModeEnhanced} << "3.1, 386 Enhanced Mode";
    QTest::newRow("neither") << "3.1" << 0 << "3.1";
    // Both flags together match neither mode, so the version stands alone. Testing one bit after
    // the other in ModeLine would break this row.
    QTest::newRow("both flags") << "3.1" << (ModeStandard | ModeEnhanced) << "3.1";
    QTest::newRow("system name") << "Debian GNU/Linux 12 (bookworm)" << 0
                                 << "Debian GNU/Linux 12 (bookworm)";
}

void TestSystemInfo::modeLine() {
    QFETCH(QString, version);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    const std::string v = version.toStdString();
    QCOMPARE(QString::fromStdString(ModeLine(v, static_cast<std::int16_t>(mode))), expected);
}

void TestSystemInfo::memoryLine_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    // A figure of zero is left out but its separating blank stays, hence the leading space. 1023
    // bytes give the same text, as 1023 / 1024 is 0 whole KB.
    QTest::newRow("nothing") << qint64{0} << " KB Free";
    QTest::newRow("just under 1 KB") << qint64{1023} << " KB Free";
    QTest::newRow("1 KB") << qint64{1024} << "1 KB Free";
    QTest::newRow("remainder dropped") << qint64{2047} << "1 KB Free";
    QTest::newRow("three digits") << qint64{999} * 1024 << "999 KB Free";
    QTest::newRow("first separator") << qint64{1000} * 1024 << "1,000 KB Free";
    // The extra 1023 bytes are one short of another KB, so the result must stay 12,345 and not
    // round up to 12,346.
    QTest::newRow("12,345 KB") << qint64{12345} * 1024 + 1023 << "12,345 KB Free";
    QTest::newRow("999,999 KB") << qint64{999999} * 1024 << "999,999 KB Free";
    QTest::newRow("two separators") << qint64{1000000} * 1024 << "1,000,000 KB Free";
    QTest::newRow("millions") << qint64{24263552} * 1024 << "24,263,552 KB Free";
    // 5 * 1024^4 bytes are 5 * 1024^3 = 5,368,709,120 KB, too large for 32 bits even after the
    // division. Starting from qint64 keeps the product itself from overflowing.
    QTest::newRow("past 32 bits") << qint64{5} * 1024 * 1024 * 1024 * 1024
                                  << "5,368,709,120 KB Free";
    QTest::newRow("negative") << qint64{-4096} << " KB Free";
}

void TestSystemInfo::memoryLine() {
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(MemoryLine(bytes)), expected);
}

void TestSystemInfo::resourcesLine_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("expected");
    QTest::newRow("57") << 57 << "57% Free";
    QTest::newRow("0") << 0 << "0% Free";
    QTest::newRow("100") << 100 << "100% Free";
    QTest::newRow("not available") << -1 << "N/A";
    // Shows that N/A stands for negative values in general, not for -1 alone; 0 is still a real
    // percentage.
    QTest::newRow("below -1") << -5 << "N/A";
}

void TestSystemInfo::resourcesLine() {
    QFETCH(int, percent);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(ResourcesLine(static_cast<std::int16_t>(percent))), expected);
}

void TestSystemInfo::formatVersionNumber_data() {
    QTest::addColumn<float>("version");
    QTest::addColumn<QString>("expected");
    // Summed the way a major and a minor number are joined, 3 + 10/100, so float error must not
    // show: the result is 3.1, with neither a trailing zero nor stray digits.
    QTest::newRow("3.10") << 3.0f + 10.0f / 100.0f << "3.1";
    QTest::newRow("3.11") << 3.0f + 11.0f / 100.0f << "3.11";
    // Trailing zeros go, but one decimal stays, so 3 reads 3.0 and 10 reads 10.0.
    QTest::newRow("3.00") << 3.0f << "3.0";
    QTest::newRow("literal 3.1") << 3.1f << "3.1";
    QTest::newRow("three decimals") << 3.125f << "3.125";
    QTest::newRow("rounded to three") << 3.14159f << "3.142";
    QTest::newRow("two digit major") << 10.0f << "10.0";
}

void TestSystemInfo::formatVersionNumber() {
    QFETCH(float, version);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FormatVersionNumber(version)), expected);
}

void TestSystemInfo::prettyName_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("expected"); // empty: no name
    QTest::newRow("double quoted") << QByteArray("NAME=\"Debian GNU/Linux\"\n"
                                                 "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                                 "VERSION_ID=\"12\"\n")
                                   << "Debian GNU/Linux 12 (bookworm)";
    QTest::newRow("single quoted") << QByteArray("PRETTY_NAME='Arch Linux'\n") << "Arch Linux";
    QTest::newRow("unquoted") << QByteArray("ID=alpine\nPRETTY_NAME=Alpine\n") << "Alpine";
    // A backslash disappears before a quote, a backslash or a dollar sign and stays before other
    // characters, so \x survives. The newline is a separate literal because a raw string would
    // hold it as two characters.
    QTest::newRow("escapes") << QByteArray(R"(PRETTY_NAME="Say \"hi\" \\ \$5 \x")"
                                           "\n")
                             << R"(Say "hi" \ $5 \x)";
    QTest::newRow("escaped space unquoted") << QByteArray("PRETTY_NAME=My\\ OS\n") << "My OS";
    // The last line ends in a bare carriage return, which must neither become part of the name nor
    // hide the closing quote.
    QTest::newRow("no final newline, CRLF")
        << QByteArray("A=1\r\nPRETTY_NAME=\"Fedora 40\"\r") << "Fedora 40";
    QTest::newRow("comments and blanks")
        << QByteArray("# PRETTY_NAME=\"Commented\"\n\n  PRETTY_NAME=\"Indented\"\n") << "Indented";
    QTest::newRow("last one wins")
        << QByteArray("PRETTY_NAME=First\nPRETTY_NAME=Second\n") << "Second";
    // The key has to match in full: a longer name that starts or ends with it is another key.
    QTest::newRow("similar key ignored")
        << QByteArray("PRETTY_NAME_EXTRA=No\nXPRETTY_NAME=No\n") << "";
    QTest::newRow("unclosed quote") << QByteArray("PRETTY_NAME=\"Half open\n") << "Half open";
    // An empty value counts as no name at all, which lets ReadOsVersion go on to its next source.
    QTest::newRow("empty value") << QByteArray("PRETTY_NAME=\"\"\n") << "";
    QTest::newRow("no equals sign") << QByteArray("PRETTY_NAME\n") << "";
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("control characters dropped")
        << QByteArray("PRETTY_NAME=\"Tab\there\"\n") << "Tabhere";
}

void TestSystemInfo::prettyName() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, expected);
    const QString path =
        Fixture("os-release",
                std::string_view(contents.constData(), static_cast<std::size_t>(contents.size())));
    const auto name = ReadPrettyName(path.toStdString());
    if (expected.isEmpty()) {
        // The message may be evaluated even when the check passes, so it must not dereference an
        // empty name.
        QVERIFY2(!name, name ? name->c_str() : "");
    } else {
        QVERIFY(name);
        QCOMPARE(QString::fromStdString(*name), expected);
    }
}

void TestSystemInfo::osVersionFallsBack() {
    const std::string missing = dir_.filePath("missing").toStdString();
    const std::string usable =
        Fixture("usr-os-release", "PRETTY_NAME=\"Fallback OS 1\"\n").toStdString();
    // Readable but without a PRETTY_NAME line: it has to be passed over just like a file that does
    // not exist.
    const std::string nameless = Fixture("nameless", "NAME=Nameless\n").toStdString();
    const std::string primary =
        Fixture("etc-os-release", "PRETTY_NAME=\"Primary OS\"\n").toStdString();

    QCOMPARE(ReadOsVersion(primary, usable), std::string("Primary OS"));
    QCOMPARE(ReadOsVersion(missing, usable), std::string("Fallback OS 1"));
    QCOMPARE(ReadOsVersion(nameless, usable), std::string("Fallback OS 1"));

    // Neither file helps: the kernel's own name and release.
    const std::string kernel = ReadOsVersion(missing, nameless);
    // QSysInfo gives the kernel type in lower case on Unix, such as linux for Linux, so both sides
    // are lowered before comparing.
    const QString running = QSysInfo::kernelType() + ' ' + QSysInfo::kernelVersion();
    QCOMPARE(QString::fromStdString(kernel).toLower(), running.toLower());
}

void TestSystemInfo::availableMemory_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qint64>("expected"); // -1: no figure
    QTest::newRow("among others") << QByteArray("MemTotal:       32827112 kB\n"
                                                "MemFree:         1234567 kB\n"
                                                "MemAvailable:   24263552 kB\n"
                                                "Buffers:          123456 kB\n")
                                  << qint64{24263552} * 1024;
    QTest::newRow("tab separated, first line")
        << QByteArray("MemAvailable:\t1 kB\nMemFree: 5 kB\n") << qint64{1024};
    // Without a unit the number is taken as bytes, so 4096 is not multiplied by 1024.
    QTest::newRow("no unit") << QByteArray("MemAvailable: 4096\n") << qint64{4096};
    QTest::newRow("line missing") << QByteArray("MemTotal: 100 kB\nMemFree: 50 kB\n") << qint64{-1};
    QTest::newRow("not a number") << QByteArray("MemAvailable: lots kB\n") << qint64{-1};
    QTest::newRow("unknown unit") << QByteArray("MemAvailable: 5 MB\n") << qint64{-1};
    // Twenty digits exceed the 64-bit maximum of about 9.2 * 10^18 before the unit is even
    // applied; the reader must give no figure and not a wrapped one.
    QTest::newRow("overflows") << QByteArray("MemAvailable: 99999999999999999999 kB\n")
                               << qint64{-1};
    QTest::newRow("empty file") << QByteArray() << qint64{-1};
}

void TestSystemInfo::availableMemory() {
    QFETCH(QByteArray, contents);
    QFETCH(qint64, expected);
    const QString path =
        Fixture("meminfo",
                std::string_view(contents.constData(), static_cast<std::size_t>(contents.size())));
    const auto bytes = ReadAvailableMemory(path.toStdString());
    if (expected < 0) {
        QVERIFY(!bytes);
    } else {
        QVERIFY(bytes);
        // QCOMPARE wants the same type on both sides; the braces convert to qint64 and would not
        // compile if that narrowed the value.
        QCOMPARE(qint64{*bytes}, expected);
    }
    QVERIFY(!ReadAvailableMemory(dir_.filePath("no-such-meminfo").toStdString()));
}

void TestSystemInfo::runningSystem() {
    // Asks the real machine, so exact values are checked just for the fields with fixed answers:
    // mode 0 adds nothing to the version, and resources of -1 read N/A.
    const SystemInfo info = GetSystemInfo();
    QVERIFY(!info.Version.empty());
    QCOMPARE(info.Mode, std::int16_t{0});
    QCOMPARE(info.FreeResources, std::int16_t{-1});
    QVERIFY(info.FreeMemory > 0);
    QCOMPARE(QString::fromStdString(ModeLine(info.Version, info.Mode)),
             QString::fromStdString(info.Version));
    QCOMPARE(QString::fromStdString(ResourcesLine(info.FreeResources)), QString("N/A"));
}

int main(int argc, char** argv) {
    // No slot needs a window, so the core application object is enough and the test runs without a
    // display.
    QCoreApplication app(argc, argv);
    TestSystemInfo t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_systeminfo.moc"
