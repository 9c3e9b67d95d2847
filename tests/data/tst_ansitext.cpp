// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/AnsiText.h"

#include <QtTest>
#include <string>

using namespace tessaline;
using namespace std::string_literals;

// Checks the conversion between UTF-8 and the stored byte form, which is Windows-1252 where the
// text fits and otherwise UTF-8 behind the marker EF BB BF, and then upper-casing of UTF-8 text.
// The _data slots fill tables that the slots of the same name read row by row. Texts travel as
// QByteArray, so a mismatch is judged on exact bytes.
class TestAnsiText : public QObject {
    Q_OBJECT
private slots:
    void encodeDecode_data();
    void encodeDecode();
    void everyByteRoundTrips();
    void storedBytesReadAs_data();
    void storedBytesReadAs();
    void invalidUtf8IsReplacedNotDropped();
    void upperCase_data();
    void upperCase();
};

void TestAnsiText::encodeDecode_data() {
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("stored");
    auto row = [](const char* name, const std::string& u, const std::string& s) {
        QTest::newRow(name) << QByteArray::fromStdString(u) << QByteArray::fromStdString(s);
    };
    row("empty", "", "");
    row("ascii", "Repair bicycles", "Repair bicycles");
    row("accented letters", "Caf\xC3\xA9 cr\xC3\xA8me \xC3\xBC", "Caf\xE9 cr\xE8me \xFC");
    row("curly quotes and dashes",
        "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x94 \xE2\x80\xA6",
        "\x93Hi\x94 \x96 \x97 \x85");
    row("euro and trademark",
        "\xE2\x82\xAC"
        "5 \xE2\x84\xA2",
        "\x80"
        "5 \x99");
    row("greek falls back to the marker", "\xCE\xB1\xCE\xB2", "\xEF\xBB\xBF\xCE\xB1\xCE\xB2");
    // The accented e alone would be stored as the single byte E9, but U+2713 has no Windows-1252
    // byte, so the whole text goes out as UTF-8 and the e keeps its two bytes.
    row("one character outside spoils the whole", "caf\xC3\xA9 \xE2\x9C\x93",
        "\xEF\xBB\xBF"
        "caf\xC3\xA9 \xE2\x9C\x93");
    row("emoji", "\xF0\x9F\x98\x80", "\xEF\xBB\xBF\xF0\x9F\x98\x80");
    // Latin-1 text that would begin like the marker is stored in the marker form.
    row("looks like the marker", "\xC3\xAF\xC2\xBB\xC2\xBFx",
        "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBFx");
}

void TestAnsiText::encodeDecode() {
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, stored);
    QCOMPARE(QByteArray::fromStdString(Utf8ToAnsi(utf8.toStdString())), stored);
    QCOMPARE(QByteArray::fromStdString(AnsiToUtf8(stored.toStdString())), utf8);
}

void TestAnsiText::everyByteRoundTrips() {
    std::string all;
    // Zero is left out. The run starts with 01, so the bytes cannot be taken for the marker form.
    for (int b = 1; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = AnsiToUtf8(all);
    QVERIFY(IsValidUtf8(utf8));
    QCOMPARE(Utf8ToAnsi(utf8), all);
}

void TestAnsiText::storedBytesReadAs_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("utf8");
    // FF cannot occur in UTF-8, so the first three bytes lose their role as marker and all four
    // are read as single characters.
    QTest::newRow("marker with invalid UTF-8 after it is Windows-1252")
        << QByteArray("\xEF\xBB\xBF\xFF") << QByteArray("\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xBF");
    QTest::newRow("marker alone") << QByteArray("\xEF\xBB\xBF") << QByteArray("");
    QTest::newRow("unassigned bytes keep their value")
        << QByteArray("\x81\x8D\x8F\x90\x9D")
        << QByteArray("\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
}

void TestAnsiText::storedBytesReadAs() {
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, utf8);
    QCOMPARE(QByteArray::fromStdString(AnsiToUtf8(stored.toStdString())), utf8);
}

void TestAnsiText::invalidUtf8IsReplacedNotDropped() {
    // The literals are split because b is a hex digit and would be drawn into the escape before
    // it. FF is invalid anywhere, and C3 is a lead byte with nothing after it; each turns into one
    // U+FFFD.
    const std::string stored = Utf8ToAnsi("a\xFF"
                                          "b\xC3");
    QCOMPARE(AnsiToUtf8(stored), "a\xEF\xBF\xBD"
                                 "b\xEF\xBF\xBD"s);
    QVERIFY(!IsValidUtf8("\xC0\x80"));         // overlong
    QVERIFY(!IsValidUtf8("\xED\xA0\x80"));     // surrogate
    QVERIFY(!IsValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    QVERIFY(IsValidUtf8("\xF4\x8F\xBF\xBF"));
}

void TestAnsiText::upperCase_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("upper");
    QTest::newRow("job text with topic id")
        << QByteArray("Baker|baker-2|7") << QByteArray("BAKER|BAKER-2|7");
    // The division sign C3 B7 lies among the lower-case letters but has no capital; shifting it by
    // 20 hex like its neighbours would give the multiplication sign.
    QTest::newRow("latin-1") << QByteArray("\xC3\xA9\xC3\xA0\xC3\xBE\xC3\xB7")
                             << QByteArray("\xC3\x89\xC3\x80\xC3\x9E\xC3\xB7");
    QTest::newRow("y diaeresis, s and z caron, oe")
        << QByteArray("\xC3\xBF\xC5\xA1\xC5\xBE\xC5\x93")
        << QByteArray("\xC5\xB8\xC5\xA0\xC5\xBD\xC5\x92");
    QTest::newRow("sharp s becomes two letters") << QByteArray("Stra\xC3\x9F"
                                                               "e")
                                                 << QByteArray("STRASSE");
    // The ligature U+FB01 opens into F and I, while U+01C6 must become the full capital U+01C4,
    // not the titlecase U+01C5.
    QTest::newRow("ligature and titlecase digraph")
        << QByteArray("\xEF\xAC\x81le \xC7\x86") << QByteArray("FILE \xC7\x84");
    QTest::newRow("armenian, georgian, cherokee") << QByteArray("\xD5\xA1\xE1\x83\x90\xEA\xAD\xB0")
                                                  << QByteArray("\xD4\xB1\xE1\xB2\x90\xE1\x8E\xA0");
    QTest::newRow("greek with accent, vietnamese")
        << QByteArray("\xCE\xAC\xE1\xBA\xA1") << QByteArray("\xCE\x86\xE1\xBA\xA0");
    QTest::newRow("latin extended-A pairs")
        << QByteArray("\xC4\x81\xC5\x82\xC5\xBA") << QByteArray("\xC4\x80\xC5\x81\xC5\xB9");
    QTest::newRow("greek and cyrillic") << QByteArray("\xCE\xB1\xCF\x82\xD0\xB4\xD1\x91")
                                        << QByteArray("\xCE\x91\xCE\xA3\xD0\x94\xD0\x81");
    // Unlike Utf8ToAnsi, upper-casing passes an invalid byte through unchanged.
    QTest::newRow("invalid bytes kept") << QByteArray("a\xFF") << QByteArray("A\xFF");
}

void TestAnsiText::upperCase() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, upper);
    QCOMPARE(QByteArray::fromStdString(UpperCase(text.toStdString())), upper);
}

QTEST_APPLESS_MAIN(TestAnsiText)
#include "tst_ansitext.moc"
