// SPDX-License-Identifier: GPL-3.0-or-later
// The "Why this job?" window on the real Results window: answers given in the grid, favourites
// ticked in the Summary, the window opened by its key and by the list's context menu, read as a
// person and a screen reader would.

#include "fixtures/Controls.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/windows/results/ResultsWindow.h"
#include "gui/windows/summary/SummaryWindow.h"
#include "gui/windows/why/WhyWindow.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using namespace tessaline;
using fixtures::MainWindowFixture;
using fixtures::When;

namespace {

// QTest clicks the middle of the widget when no position is given.
void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// Baker is reached by two Likes, an Unsure and a Dislike (1.5, capitals); Nurse by one Like.
fixtures::SampleFile Bakery() {
    // The number beside each statement is an index into the job list below: 0 is Baker, 1 is
    // Nurse. The order here is the grid order, so Dress a wound sits on row 1 between Baker's
    // statements, and the clicks in the test rely on that.
    std::vector<std::pair<std::string, std::vector<int>>> activities{{"Bake bread", {0}},
                                                                     {"Dress a wound", {1}},
                                                                     {"Knead dough", {0}},
                                                                     {"Ice a cake", {0}},
                                                                     {"Weigh flour", {0}}};
    // Brings the sample from 5 to 30 activities. The fillers name no job, so they add no statement
    // to either job's list.
    for (int k = 6; k <= 30; ++k) {
        activities.push_back({"Filler " + std::to_string(k), {}});
    }
    return fixtures::BuildSample(activities, {"Baker|baker|1", "Nurse|nurse|2"},
                                 {{1, "All", {0, 1}}});
}

// Flattens each row to "statement=answer", such as "Bake bread=Like". The test splits on the first
// equals sign, so no sample statement may contain one.
QStringList Rows(const QTreeWidget& list) {
    QStringList out;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        out << list.topLevelItem(i)->text(0) + "=" + list.topLevelItem(i)->text(1);
    }
    return out;
}

} // namespace

class TestWhy : public QObject {
    Q_OBJECT
private slots:
    void showsTheAnswersBehindAJob_data();
    void showsTheAnswersBehindAJob();
};

// Qt Test pairs this with the test by the _data suffix and runs the test once per row. QFETCH
// looks the columns up by these names and types, so both places must change together.
void TestWhy::showsTheAnswersBehindAJob_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("sentence");
    const QStringList baker{"Bake bread=Like", "Knead dough=Unsure", "Ice a cake=Dislike",
                            "Weigh flour=Like"};
    QTest::newRow("high interest, by the key")
        << "BAKER" << false << baker
        << "score of 1.5. That is more than 1, so the job is of "
           "particularly high interest";
    // The sentence is matched as a substring, so the bare score is enough here; the row above
    // checks the full wording.
    QTest::newRow("high interest, by the context menu") << "BAKER" << true << baker << "1.5";
    QTest::newRow("listed, by the key") << "Nurse" << false << QStringList{"Dress a wound=Like"}
                                        << "score of 1. That is more than 0.5, so the job is "
                                           "listed";
}

void TestWhy::showsTheAnswersBehindAJob() {
    QFETCH(QString, title);
    QFETCH(bool, byMenu);
    QFETCH(QStringList, rows);
    QFETCH(QString, sentence);
    MainWindowFixture f(Bakery());
    // Like, Like, Unsure, Dislike, Like down the grid, as a person ticks them.
    const int columns[] = {ColumnLike, ColumnLike, ColumnUnsure, ColumnDislike, ColumnLike};
    // Grid rows 0, 2, 3 and 4 are Baker's and get Like, Unsure, Dislike, Like; row 1 is Nurse's
    // single Like.
    for (int row = 0; row < 5; ++row) {
        Click(fixtures::Box(*f.window, row, columns[row]));
    }

    // Proves that the innermost callback ran. Without it, a window that never opened would skip
    // all the checks and still pass.
    bool seen = false;
    // Each When is set up before the action that opens its window, so the calls nest in reverse:
    // the click on Cmd_Summary near the end starts the whole chain. A failed QVERIFY or QCOMPARE
    // inside a callback returns from that callback alone.
    When<SummaryWindow>([&](SummaryWindow& summary) {
        // The lines: Bake bread, Knead dough, Ice a cake, Weigh flour, Dress a wound.
        Click(fixtures::Ctl<ui::kit::SSCheck>(summary, "Chk_Like", 0));
        Click(fixtures::Ctl<ui::kit::SSCheck>(summary, "Chk_Like", 4));
        When<ResultsWindow>([&](ResultsWindow& results) {
            auto* list = fixtures::Ctl<QListWidget>(results, "Lst_Results");
            QTRY_COMPARE(list->count(), 2);
            // The match is case-sensitive, so finding BAKER also proves that the high-interest job
            // is listed in capitals.
            const auto found = list->findItems(title, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            list->setCurrentItem(found[0]);
            const auto check = [&](WhyWindow& why) {
                // Set before the comparisons, so a failed one is not also reported as a window
                // that never came.
                seen = true;
                QCOMPARE(why.windowTitle(), QString("Why This Job?"));
                QCOMPARE(why.objectName(), QString("Why_Frm"));
                QCOMPARE(fixtures::Ctl<QLabel>(why, "Lbl_Job")->text(), title);
                const QString said = fixtures::Ctl<QLabel>(why, "Lbl_Score")->text();
                QVERIFY2(said.contains(sentence), qPrintable(said));
                auto* answers = fixtures::Ctl<QTreeWidget>(why, "Lst_Answers");
                QCOMPARE(Rows(*answers), rows);
                // Read-only, and the keyboard goes list, Close, Help.
                QCOMPARE(answers->editTriggers(), QAbstractItemView::NoEditTriggers);
                // Focus can arrive after the window shows, hence the retry. The cast gives
                // QCOMPARE two operands of one type.
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(answers));
                QTest::keyClick(answers, Qt::Key_Down);
                // Down goes from the first row to the second, Knead dough for Baker. Nurse has one
                // row, so value() falls back to rows[0] and the selection must stay on Dress a
                // wound.
                QCOMPARE(answers->currentItem()->text(0),
                         rows.value(1, rows[0]).section('=', 0, 0));
                QTest::keyClick(answers, Qt::Key_Tab);
                auto* close = fixtures::Ctl<ui::kit::SSCommand>(why, "Cmd_Close");
                auto* help = fixtures::Ctl<ui::kit::SSCommand>(why, "Cmd_Help");
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(close));
                QTest::keyClick(close, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(help));
                // Space presses the focused Help button, which must ask for exactly one topic.
                QTest::keyClick(help, Qt::Key_Space);
                QCOMPARE(f.help.topics, std::vector<std::int32_t>{WhyHelpHelp});
                // A screen reader finds the list by its name, the score in its description and
                // every statement with its answer in the cells.
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(answers);
                QVERIFY(a != nullptr);
                QVERIFY(a->text(QAccessible::Name).contains(title));
                QCOMPARE(a->text(QAccessible::Description), said);
                QVERIFY(a->tableInterface() != nullptr);
                QCOMPARE(a->tableInterface()->rowCount(), rows.size());
                QAccessibleInterface* cell = a->tableInterface()->cellAt(0, 1);
                QVERIFY(cell != nullptr);
                // Column 1 holds the answer: "Bake bread=Like" from section 1 onwards gives
                // "Like".
                QCOMPARE(cell->text(QAccessible::Name), rows[0].section('=', 1));
                // Escape closes it, back to the Results window.
                QTest::keyClick(help, Qt::Key_Escape);
                QVERIFY(!why.isVisible());
            };
            if (byMenu) {
                // The menu key on the list, then the menu's access key.
                QTimer::singleShot(0, [&] {
                    // This runs from a zero timer queued before the event is sent, so it can still
                    // act if the menu holds up sendEvent in a loop of its own.
                    QTRY_VERIFY(qobject_cast<QMenu*>(QApplication::activePopupWidget()));
                    When<WhyWindow>(check);
                    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_W);
                });
                // Item rectangles are in viewport coordinates, so the event goes to the viewport,
                // with the same point mapped to the screen as its global position.
                const QRect at = list->visualItemRect(found[0]);
                QContextMenuEvent event(QContextMenuEvent::Keyboard, at.center(),
                                        list->viewport()->mapToGlobal(at.center()));
                QApplication::sendEvent(list->viewport(), &event);
            } else {
                When<WhyWindow>(check);
                QTest::keySequence(list, ResultsWindow::WhyKey());
            }
            // The key or menu may return before the check has run, so this waits for it while the
            // Results window is still open.
            QTRY_VERIFY(seen);
            QVERIFY(results.isVisible());
            Click(fixtures::Ctl<ui::kit::SSCommand>(results, "Cmd_Close"));
        });
        Click(fixtures::Ctl<ui::kit::SSCommand>(summary, "Cmd_Results"));
        Click(fixtures::Ctl<ui::kit::SSCommand>(summary, "Cmd_close"));
    });
    Click(fixtures::Ctl<ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
    // No retry here: the Summary click is expected to return after the nested callbacks are done.
    QVERIFY(seen);
    QVERIFY(f.reporting.messages.asked.empty());
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestWhy)
#include "tst_why.moc"
