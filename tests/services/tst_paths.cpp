// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/Paths.h"
#include "fixtures/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace tessaline;

// Checks the path helpers and the tokenizer against fixed examples. Splitting a path and adding a
// separator are table-driven: Qt Test runs the slot ending in _data first, and the slot it is
// named after then fetches one row at a time. The tokenizer tests depend on the order of their
// calls, since one Tokenizer remembers its text between them. The file tests build their own
// temporary directory, so slots share no state.
class TestPaths : public QObject {
    Q_OBJECT
private slots:
    void splitPath_data();
    void splitPath();
    void addBackslash_data();
    void addBackslash();
    void nextToken();
    void nextTokenLines();
    void fileExists();
    void appDirectory();
};

void TestPaths::splitPath_data() {
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    QTest::newRow("folder") << "C:\\SURVEYS\\JOHN.ITC"
                            << "C:\\SURVEYS"
                            << "JOHN.ITC";
    // A root keeps its separator, because "C:" without it names the drive's current folder, which
    // is what the next row expects.
    QTest::newRow("drive root") << "C:\\JOHN.ITC"
                                << "C:\\"
                                << "JOHN.ITC";
    QTest::newRow("drive only") << "A:JOHN.ITC"
                                << "A:"
                                << "JOHN.ITC";
    QTest::newRow("name only") << "JOHN.ITC"
                               << ""
                               << "JOHN.ITC";
    QTest::newRow("posix") << "/home/ana/surveys/ana.ITC"
                           << "/home/ana/surveys"
                           << "ana.ITC";
    QTest::newRow("posix root") << "/ana.ITC"
                                << "/"
                                << "ana.ITC";
    QTest::newRow("relative") << "surveys/ana.ITC"
                              << "surveys"
                              << "ana.ITC";
    // The split falls at the last separator of either kind, here the backslash before c.ITC, and
    // the earlier ones stay as they were.
    QTest::newRow("mixed, last wins") << "C:\\a/b\\c.ITC"
                                      << "C:\\a/b"
                                      << "c.ITC";
    QTest::newRow("trailing separator") << "/home/ana/"
                                        << "/home/ana"
                                        << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestPaths::splitPath() {
    QFETCH(QString, full);
    // Both outputs start with junk, so a row that expects an empty string fails if SplitPath
    // leaves that output untouched.
    std::string dir = "junk";
    std::string file = "junk";
    SplitPath(full.toStdString(), dir, file);
    QTEST(QString::fromStdString(dir), "directory");
    QTEST(QString::fromStdString(file), "file");
}

void TestPaths::addBackslash_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("drive root") << "C:\\"
                                << "C:\\";
    // With only backslashes in the path the added separator is a backslash too; the rows with
    // slashes, or with no separator, expect a slash.
    QTest::newRow("windows folder") << "C:\\DATA"
                                    << "C:\\DATA\\";
    QTest::newRow("posix folder") << "/usr/lib/tessaline"
                                  << "/usr/lib/tessaline/";
    QTest::newRow("posix root") << "/"
                                << "/";
    QTest::newRow("already slashed") << "/tmp/"
                                     << "/tmp/";
    QTest::newRow("no separator yet") << "data"
                                      << "data/";
    QTest::newRow("mixed uses the platform's") << "C:\\a/b"
                                               << "C:\\a/b/";
}

void TestPaths::addBackslash() {
    QFETCH(QString, path);
    std::string p = path.toStdString();
    // The string is changed in place, so p holds the result afterwards.
    AddBackslash(p);
    QTEST(QString::fromStdString(p), "result");
}

void TestPaths::nextToken() {
    Tokenizer t;
    QCOMPARE(t.NextToken("a,,b", ","), std::string("a"));
    // An empty text means going on with the one given before. The empty piece between the two
    // commas of "a,,b" is skipped, so "b" follows "a" directly.
    QCOMPARE(t.NextToken("", ","), std::string("b"));
    QCOMPARE(t.NextToken("", ","), std::string());
    // Asking again after the end keeps giving an empty string.
    QCOMPARE(t.NextToken("", ","), std::string());
    // A new text replaces the old one.
    QCOMPARE(t.NextToken(",x;y", ",;"), std::string("x"));
    // The "y" left over from ",x;y" is dropped as soon as a new text comes in.
    QCOMPARE(t.NextToken("z", ","), std::string("z"));
    QCOMPARE(t.NextToken("", ","), std::string());
    Tokenizer fresh;
    // With no text given yet there is nothing to go on with, and the result is empty.
    QCOMPARE(fresh.NextToken("", ","), std::string());
    QCOMPARE(fresh.NextToken(",,,", ","), std::string());
}

void TestPaths::nextTokenLines() {
    Tokenizer t;
    const char* crlf = "\r\n";
    // Carriage return and line feed each separate on their own, and runs of them count as one
    // break, so the blank line after the name yields no token.
    QCOMPARE(t.NextToken("Ana Silva\r\n\r\n12 Rua Nova\r\nLisboa\r\n", crlf),
             std::string("Ana Silva"));
    QCOMPARE(t.NextToken("", crlf), std::string("12 Rua Nova"));
    QCOMPARE(t.NextToken("", crlf), std::string("Lisboa"));
    QCOMPARE(t.NextToken("", crlf), std::string());
}

void TestPaths::fileExists() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    fixtures::WriteFile(dir.filePath("JOHN.ITC"), "x");
    fixtures::WriteFile(dir.filePath(".hidden.ITC"), "x");
    // A directory whose name fits "*.ITC", to show that directories do not count as existing
    // files.
    QVERIFY(QDir(dir.path()).mkdir("folder.ITC"));
    auto exists = [&](const QString& name) {
        // The result is a number, not a bool: -1 for a match and 0 for none, so it is compared as
        // an int.
        return int(FileExists(dir.filePath(name).toStdString()));
    };
    QCOMPARE(int(FileExists("")), 0);
    QCOMPARE(exists("JOHN.ITC"), -1);
    QCOMPARE(exists("MARY.ITC"), 0);
    QCOMPARE(exists(".hidden.ITC"), -1);
    QCOMPARE(exists("folder.ITC"), 0);
    QCOMPARE(exists("*.ITC"), -1);
    QCOMPARE(exists("J?HN.*"), -1);
    QCOMPARE(exists("*.DAT"), 0);
    // The directory is the one entry that fits this pattern, hence 0.
    QCOMPARE(exists("folder*"), 0);
    QCOMPARE(exists("missing/*.ITC"), 0);
    // A listing that fails gives its error code, which callers take as true.
    fixtures::WriteFile(dir.filePath("plain"), "x");
    QCOMPARE(exists("plain/x.ITC"), 0);
}

void TestPaths::appDirectory() {
    const std::string dir = AppDirectory();
    QVERIFY(!dir.empty());
    QCOMPARE(dir.back(), '/');
    // Canonical paths drop the trailing slash and resolve symbolic links, so a program started
    // through a link still compares equal.
    QCOMPARE(QFileInfo(QString::fromStdString(dir)).canonicalFilePath(),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

int main(int argc, char** argv) {
    // applicationFilePath needs an application object, so it is made before the tests run.
    QCoreApplication app(argc, argv);
    TestPaths t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_paths.moc"
