// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/title/ViewerCommand.h"

#include <QtTest>

using namespace tessaline;

// Checks the text form of viewer commands in both directions: parsing a command into a name and
// string arguments, refusing malformed text, and building the exact texts that are sent. A
// separate pair of slots covers reading the number at the start of a caption. Parsing here
// concerns form only, so an unknown name such as F is accepted and numbers stay strings.
class TestViewerCommand : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void buildsTheExactTexts();
    void leadingNumber_data();
    void leadingNumber();
};

// The expected arguments are the values after quotes and surrounding spaces have been removed,
// with the case of the letters kept.
void TestViewerCommand::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no arguments") << "Back()"
                                  << "Back" << QStringList{};
    QTest::newRow("spaces around") << "  Next ( )  "
                                   << "Next" << QStringList{};
    QTest::newRow("jump") << "JumpID(`Varnelo.mvb', `baker')"
                          << "JumpID" << QStringList{"Varnelo.mvb", "baker"};
    QTest::newRow("capitals of high interest") << "JumpID(`Varnelo.mvb', `BAKER|2')"
                                               << "JumpID" << QStringList{"Varnelo.mvb", "BAKER|2"};
    // Commas and brackets separate or close only outside quotes, so this is two arguments and not
    // four.
    QTest::newRow("comma and brackets inside quotes") << "JumpID(`a,b', `c(d)e')"
                                                      << "JumpID" << QStringList{"a,b", "c(d)e"};
    // Opening and closing marks differ, so quotes can nest. The ' after hi closes the inner pair,
    // and only the last one ends the argument.
    QTest::newRow("nested backquotes") << "Annotate(`say `hi' now')"
                                       << "Annotate" << QStringList{"say `hi' now"};
    QTest::newRow("double quotes inside backquotes") << "JumpID(`x', `\"q\"')"
                                                     << "JumpID" << QStringList{"x", "\"q\""};
    QTest::newRow("position") << "PositionTopic(\"Main\", 0, 33, 800, 420,1, 0)"
                              << "PositionTopic"
                              << QStringList{"Main", "0", "33", "800", "420", "1", "0"};
    // Within double quotes, two in a row stand for one quote character and do not end the
    // argument.
    QTest::newRow("doubled quote") << "BookmarkDefine(\"My \"\"best\"\" job\")"
                                   << "BookmarkDefine" << QStringList{"My \"best\" job"};
    QTest::newRow("bare names") << "SearchDialog(ViewerHandle,ViewerTitle,1)"
                                << "SearchDialog"
                                << QStringList{"ViewerHandle", "ViewerTitle", "1"};
    // An empty place between commas counts as an argument, so later ones keep their positions.
    // Empty brackets, by contrast, give no arguments at all.
    QTest::newRow("empty argument") << "F(a,,b)"
                                    << "F" << QStringList{"a", "", "b"};
    QTest::newRow("negative number")
        << "PositionTopic(\"Main\",-5, 0, 1, 1,1, 1)"
        << "PositionTopic" << QStringList{"Main", "-5", "0", "1", "1", "1", "1"};
}

void TestViewerCommand::parses() {
    QFETCH(QString, text);
    QFETCH(QStringList, args);
    const auto c = ParseViewerCommand(text.toStdString());
    QVERIFY(c);
    // Fetches the "name" column and compares it in one step, which is why that column has no
    // QFETCH above.
    QTEST(QString::fromStdString(c->Name), "name");
    QStringList got;
    for (const auto& a : c->Args) {
        got.push_back(QString::fromStdString(a));
    }
    QCOMPARE(got, args);
}

// Each text must be refused as a whole, with no partial result. "Back() Next()" starts with a
// valid command and still fails, because nothing but blanks may follow the closing bracket.
void TestViewerCommand::refuses_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("no brackets") << "Back";
    QTest::newRow("unclosed bracket") << "Back(";
    QTest::newRow("unclosed quote") << "JumpID(`Varnelo.mvb', `baker)";
    QTest::newRow("unclosed double quote") << "PositionTopic(\"Main, 1)";
    QTest::newRow("trailing text") << "Back() Next()";
    // The same bracket is accepted inside quotes, as the row "comma and brackets inside quotes"
    // shows.
    QTest::newRow("bracket in bare argument") << "F(a(b))";
    QTest::newRow("name starts with a digit") << "1Back()";
    QTest::newRow("missing comma") << "F(`a' `b')";
}

void TestViewerCommand::refuses() {
    QFETCH(QString, text);
    QVERIFY(!ParseViewerCommand(text.toStdString()));
}

// Compares character by character, including the uneven spacing. A number that is not negative has
// a blank where the minus sign would stand, so 0 gives ", 0" and -3 gives ",-3", while the fixed 1
// near the end follows its comma directly.
void TestViewerCommand::buildsTheExactTexts() {
    QCOMPARE(JumpIdCommand("Varnelo.mvb", "baker"), std::string("JumpID(`Varnelo.mvb', `baker')"));
    QCOMPARE(PositionTopicCommand(0, 33, 800, 420, false),
             std::string("PositionTopic(\"Main\", 0, 33, 800, 420,1, 0)"));
    QCOMPARE(PositionTopicCommand(-3, 0, 1023, 5, true),
             std::string("PositionTopic(\"Main\",-3, 0, 1023, 5,1, 1)"));
    // What is built parses back to the same values.
    const auto c = ParseViewerCommand(PositionTopicCommand(1, 2, 3, 4, true));
    QVERIFY(c);
    QCOMPARE(c->Args.back(), std::string("1"));
}

// 0 stands both for text without a leading number and for one that cannot be used, so a caller
// cannot tell these from a real 0.
void TestViewerCommand::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::newRow("caption") << "12 Baker" << 12;
    QTest::newRow("leading blanks") << "   7 Chef" << 7;
    QTest::newRow("no number") << "Baker" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("fraction rounds") << "3.7 x" << 4;
    // An exact half goes to the even neighbour, so 2.5 gives 2 where ordinary rounding up would
    // give 3.
    QTest::newRow("half to even") << "2.5" << 2;
    QTest::newRow("negative") << "-4 x" << -4;
    // The sign must touch its digits; with a blank between them there is no number.
    QTest::newRow("sign alone") << "- 4" << 0;
    QTest::newRow("group field") << "2|extra" << 2;
    // The value does not fit a 32-bit int, and the result is 0 instead of a clipped or wrapped
    // number.
    QTest::newRow("too large") << "99999999999" << 0;
}

void TestViewerCommand::leadingNumber() {
    QFETCH(QString, text);
    QTEST(LeadingNumber(text.toStdString()), "number");
}

QTEST_APPLESS_MAIN(TestViewerCommand)
#include "tst_viewercommand.moc"
