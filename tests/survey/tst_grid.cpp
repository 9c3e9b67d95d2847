// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/survey/Survey.h"
#include "fixtures/Controls.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/services/HelpService.h"
#include "gui/windows/main/ChecklistGrid.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

using namespace tessaline;
using fixtures::MainWindowFixture;
using fixtures::Statements;
using ui::TwipsGeometry;

namespace {

using Frm = ui::MainWindow;

// Without a position, QTest clicks the middle of the widget. Tests that need a rim or an arrow
// pass their own point instead.
void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// Goes to whichever widget has the focus, so a test depends on where its last click or Tab left
// it. A failed QVERIFY returns from this helper alone; the calling slot carries on, though it is
// recorded as failed.
void Key(int key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, static_cast<Qt::Key>(key));
}

// The answered column of every row, 0 for none.
std::vector<int> Shown(const Frm& w, int rows) {
    std::vector<int> out;
    for (int r = 0; r < rows; ++r) {
        int column = 0;
        // Relies on the three column constants being consecutive, with Like lowest and Dislike
        // highest.
        for (int c = ColumnLike; c <= ColumnDislike; ++c) {
            if (fixtures::Box(w, r, c)->isChecked()) {
                // Two checked boxes in one row show as an impossible column.
                column = column == 0 ? c : -1;
            }
        }
        out.push_back(column);
    }
    return out;
}

// Takes a row on the screen, counted from 0, not a statement number. At the top of the list, row 0
// shows statement 1.
QString Caption(const Frm& w, int row) {
    return fixtures::Ctl<QLabel>(w, "Lbl_Questions", static_cast<std::size_t>(row))->text();
}

// Must match the text the Statements fixture gives its k-th statement, counted from 1.
QString StatementText(int k) {
    return QString("Statement %1").arg(k);
}

} // namespace

// Drives the real main window with simulated clicks and keys, then compares three things: what the
// controls show, the grid's view state, and the answers held by the survey. Each slot builds its
// own MainWindowFixture, so nothing carries over between slots. The row count follows the screen,
// so expectations are worked out from VisibleRows; TopIndex is the zero-based statement in the
// first row, which makes row r show statement TopIndex + r + 1.
class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void layoutFollowsTheScreen();
    void menusAsTheyStart();
    void tabOrderAndHelpContexts();
    void answersExcludeEachOther();
    void anAnswerDropsTheResults();
    void refillingIsNotAnAnswerChange();
    void pagingShowsEveryStatement();
    void autoAdvance_data();
    void autoAdvance();
    void statementWithoutLinksKeepsItsAnswer();
    void clicksMoveTheHighlight();
    void scrollBarHandsTheFocusBack();
    void accessibleNamesFollowTheStatements();
    void fewerStatementsThanRows();
    void refillGivenUpKeepsScrollingAlive();
};

void TestGrid::layoutFollowsTheScreen() {
    MainWindowFixture f(Statements(300));
    QVERIFY(f.loaded);
    Frm& w = *f.window;
    QVERIFY(w.isMaximized());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(w.frameGeometry().size(), screen.size());
    QVERIFY(f.View().VisibleRows > 5);
    // The check boxes are made to fit the screen, one Like box for each visible row, so row
    // indexes up to VisibleRows - 1 are valid.
    QCOMPARE(fixtures::Ctls<tessaline::ui::kit::SSCheck>(w, "Chk_Like").size(),
             std::size_t(f.View().VisibleRows));

    // The panel ends 20 twips under the last row's line; no half row shows.
    const QRect panel =
        TwipsGeometry(*fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Controls"));
    const int last = f.View().VisibleRows - 1;
    QCOMPARE(panel.height(),
             TwipsGeometry(*fixtures::Ctl<QWidget>(w, "Line1", std::size_t(last))).y() + 20);
    QCOMPARE(TwipsGeometry(*fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")).height(), panel.height());
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Controls")->geometry().bottom() <
            fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Summary")->geometry().top());
    // Row lines are 340 twips apart, the line of row r lying at 340 * (r + 1): 680 for row 1, 1020
    // for row 2. Row 0 is left out because the box check below needs a row above it.
    for (int r = 1; r <= last; ++r) {
        QCOMPARE(TwipsGeometry(*fixtures::Ctl<QWidget>(w, "Line1", std::size_t(r))).y(),
                 340 * (r + 1));
        // 340 twips are 22.67 pixels at 96 dots per inch, so after rounding to whole pixels
        // neighbouring boxes are 22 or 23 apart. Demanding an exact distance would fail on some
        // rows.
        QCOMPARE(
            fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", std::size_t(r))->y() -
                    fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", std::size_t(r - 1))
                        ->y() >=
                22,
            true);
    }

    // Column titles 240 twips apart and from the scroll bar; boxes centred under them.
    const QRect dislike = TwipsGeometry(*fixtures::Ctl<QLabel>(w, "Lbl_Dislike"));
    const QRect unsure = TwipsGeometry(*fixtures::Ctl<QLabel>(w, "Lbl_Unsure"));
    const QRect like = TwipsGeometry(*fixtures::Ctl<QLabel>(w, "Lbl_Like"));
    // The scroll bar's position is relative to the panel it sits in, so the panel's own offset is
    // added before comparing it with the column titles.
    const int scrollLeft =
        panel.x() + TwipsGeometry(*fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")).x();
    QCOMPARE(dislike.x() + dislike.width() + 240, scrollLeft);
    QCOMPARE(unsure.x() + unsure.width() + 240, dislike.x());
    QCOMPARE(like.x() + like.width() + 240, unsure.x());
    const std::pair<QLabel*, int> columns[] = {
        {fixtures::Ctl<QLabel>(w, "Lbl_Like"), ColumnLike},
        {fixtures::Ctl<QLabel>(w, "Lbl_Unsure"), ColumnUnsure},
        {fixtures::Ctl<QLabel>(w, "Lbl_Dislike"), ColumnDislike}};
    for (const auto& [title, column] : columns) {
        // Titles and boxes have different parents, so both centres are mapped to window
        // coordinates first. One pixel of difference is allowed for rounding.
        const int titleCentre = title->mapTo(&w, title->rect().center()).x();
        for (int r : {0, last}) {
            const auto* box = fixtures::Box(w, r, column);
            QVERIFY(std::abs(box->mapTo(&w, box->rect().center()).x() - titleCentre) <= 1);
        }
    }

    // The buttons sit under the panel, Summary's right edge on the screen's centre line.
    const QRect summary =
        TwipsGeometry(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Summary"));
    const QRect help = TwipsGeometry(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Help"));
    QCOMPARE(summary.y(), panel.y() + panel.height() + 120);
    QCOMPARE(help.y(), summary.y());
    // Uses the full screen width, not the available area the window size was compared with above;
    // a task bar at the side makes the two differ.
    QCOMPARE(summary.x() + summary.width(),
             ui::PixelsToTwips(QGuiApplication::primaryScreen()->geometry().width()) / 2);
    QCOMPARE(help.x(), summary.x() + summary.width() + 240);
    // Help lies to the right of Summary at the same height, so it is the button that would first
    // run off the edge of the client area.
    QVERIFY(fixtures::Ctl<QWidget>(w, "Client")
                ->rect()
                .contains(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Help")->geometry()));

    // Every statement label ends before the Like column.
    QVERIFY(fixtures::Ctl<QLabel>(w, "Lbl_Questions", 0)->geometry().right() <
            fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 0)->geometry().left());
    QCOMPARE(Caption(w, 0), StatementText(1));
    QCOMPARE(Caption(w, last), StatementText(last + 1));
}

void TestGrid::menusAsTheyStart() {
    MainWindowFixture f(Statements(60));
    Frm& w = *f.window;
    QStringList titles;
    for (QAction* a : w.menuBar()->actions()) {
        titles << a->text();
    }
    QCOMPARE(titles, (QStringList{"&File", "&View", "&Help"}));
    // Lists what a person would see: hidden actions are skipped and a separator becomes "-". A
    // hidden item therefore needs a check of its own, as File_marker gets below.
    auto shown = [](QMenu* m) {
        QStringList items;
        for (QAction* a : m->actions()) {
            if (a->isVisible()) {
                items << (a->isSeparator() ? "-" : a->text());
            }
        }
        return items;
    };
    QCOMPARE(shown(fixtures::Ctl<QMenu>(w, "Mnu_File")),
             (QStringList{"&New Survey", "&Open Survey. . .", "&Save Survey",
                          "Save Survey &As. . .", "Rec&ent Surveys", "-", "&Print Survey",
                          "Prin&t Results", "P&rint Setup. . .", "E&xit"}));
    // The texts are compared exactly, and the blank at the end of "&Auto Advance " is part of the
    // menu text.
    QCOMPARE(shown(fixtures::Ctl<QMenu>(w, "Mnu_View")),
             (QStringList{"&Personal Information", "&Summary", "&Results", "-", "&Auto Advance "}));
    QCOMPARE(shown(fixtures::Ctl<QMenu>(w, "Mnu_Help")),
             (QStringList{"&Contents", "-", "&About Tessaline"}));
    QVERIFY(!fixtures::Ctl<QAction>(w, "File_marker")->isVisible());
    // A survey just loaded has nothing to save and no results, so the items that depend on either
    // start out grey.
    QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_FSave")->isEnabled());
    QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_VResults")->isEnabled());
    QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_FPrintResults")->isEnabled());
    QVERIFY(fixtures::Ctl<QAction>(w, "Mnu_VAutoAdvance")->isChecked());
    QVERIFY(fixtures::Ctl<QAction>(w, "Mnu_FNew")->isEnabled() &&
            fixtures::Ctl<QAction>(w, "Mnu_FOpen")->isEnabled() &&
            fixtures::Ctl<QAction>(w, "Mnu_VSummary")->isEnabled());
    // As the desktop shows it: with no survey named and nothing unsaved, the product alone.
    QCOMPARE(w.windowHandle()->title(), QString("Tessaline"));
    // The window keeps its minimise button but offers no maximise button, since it already opens
    // maximised.
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
}

void TestGrid::tabOrderAndHelpContexts() {
    MainWindowFixture f(Statements(60));
    Frm& w = *f.window;
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 0));
    QCOMPARE(HelpService::ContextForFocus(), 200);
    std::vector<QWidget*> expected;
    for (int r = 0; r < f.View().VisibleRows; ++r) {
        // The expected order runs across a row, Like, Unsure, Dislike, before going down to the
        // next, and ends with the two buttons.
        expected.push_back(
            fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", std::size_t(r)));
        expected.push_back(
            fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", std::size_t(r)));
        expected.push_back(
            fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Dislike", std::size_t(r)));
    }
    expected.push_back(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Summary"));
    expected.push_back(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Help"));
    // Starts at 1 because the first Like box already has the focus when the window opens, as
    // checked above.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected[i]);
    }
    QCOMPARE(HelpService::ContextForFocus(), 240);
    // Steps back from Help to Summary, whose topic is 270. The next Backtab returns to the last
    // row's boxes, and the highlight must reappear with it.
    Key(Qt::Key_Backtab);
    QCOMPARE(HelpService::ContextForFocus(), 270);
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Highlight")
                 ->isVisible()); // hidden while Summary has the focus
    Key(Qt::Key_Backtab);
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Highlight")->isVisible());

    // A highlighted menu item names its own topic.
    fixtures::Ctl<QMenu>(w, "Mnu_File")->popup(w.mapToGlobal(QPoint(0, 0)));
    // The popup has to be on screen before an item is made active; from then on the highlighted
    // item decides the topic, not the widget that has the focus.
    QVERIFY(QTest::qWaitForWindowExposed(fixtures::Ctl<QMenu>(w, "Mnu_File")));
    fixtures::Ctl<QMenu>(w, "Mnu_File")->setActiveAction(fixtures::Ctl<QAction>(w, "Mnu_FSaveAs"));
    QCOMPARE(HelpService::ContextForFocus(), 620);
    fixtures::Ctl<QMenu>(w, "Mnu_File")->setActiveAction(fixtures::Ctl<QAction>(w, "Mnu_FExit"));
    QCOMPARE(HelpService::ContextForFocus(), 640);
    // With the menu closed, the topic comes from the focus again, which the Help button check
    // below needs.
    fixtures::Ctl<QMenu>(w, "Mnu_File")->close();

    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Help"));
    // Compares the whole list, so a second request from the same click would fail here too.
    // Contents is counted separately from numbered topics.
    QCOMPARE(f.help.topics, std::vector<std::int32_t>{240});
    fixtures::Ctl<QAction>(w, "Mnu_HContents")->trigger();
    QCOMPARE(f.help.contents, 1);
}

void TestGrid::answersExcludeEachOther() {
    MainWindowFixture f(Statements(60));
    Frm& w = *f.window;
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 2));
    // Shown reports three rows, so this also checks that the rows above the clicked one stayed
    // empty.
    QCOMPARE(Shown(w, 3), (std::vector<int>{0, 0, ColumnLike}));
    QVERIFY(f.survey.Changed());
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 2));
    QCOMPARE(Shown(w, 3), (std::vector<int>{0, 0, ColumnUnsure}));
    Key(Qt::Key_Space); // the focused box, by keyboard
    // Pressing Space on a box that is already checked clears it, which takes the answer back and
    // leaves the row with none.
    QCOMPARE(Shown(w, 3), (std::vector<int>{0, 0, 0}));
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Dislike", 2));
    QCOMPARE(Shown(w, 3), (std::vector<int>{0, 0, ColumnDislike}));
    QCOMPARE(f.View().CurrentRow, 2);
    QCOMPARE(f.View().CurrentColumn, ColumnDislike);
}

void TestGrid::anAnswerDropsTheResults() {
    MainWindowFixture f(Statements(60));
    Frm& w = *f.window;
    f.GiveResults(4);
    // Switched on by hand, so that finding the items grey after the click proves the answer did
    // it.
    fixtures::Ctl<QAction>(w, "Mnu_VResults")->setEnabled(true);
    fixtures::Ctl<QAction>(w, "Mnu_FPrintResults")->setEnabled(true);
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 1));
    QCOMPARE(f.ResultCount(), 0);
    QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_VResults")->isEnabled());
    QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_FPrintResults")->isEnabled());

    // With no results, the Results command greys the items again, silently.
    fixtures::Ctl<QAction>(w, "Mnu_VResults")->setEnabled(true);
    fixtures::Ctl<QAction>(w, "Mnu_FPrintResults")->setEnabled(true);
    // A disabled QAction ignores trigger(), so the item has to be enabled first for its handler to
    // run and find no results.
    fixtures::Ctl<QAction>(w, "Mnu_VResults")->trigger();
    QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_VResults")->isEnabled());
    QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_FPrintResults")->isEnabled());
    QVERIFY(f.reporting.messages.asked.empty());
}

void TestGrid::refillingIsNotAnAnswerChange() {
    MainWindowFixture f(Statements(100));
    Frm& w = *f.window;
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Dislike", 0));
    // As after a save with results computed.
    f.survey.MarkUnchanged();
    f.GiveResults(3);
    fixtures::Ctl<QAction>(w, "Mnu_VResults")->setEnabled(true);
    // Paging sets the check boxes from the survey. If a refill were handled like a person's click,
    // it would mark the survey changed and drop the results, which the checks below would catch.
    Key(Qt::Key_PageDown);
    QCOMPARE(f.View().TopIndex, f.View().VisibleRows);
    Key(Qt::Key_PageUp);
    QCOMPARE(f.View().TopIndex, 0);
    QCOMPARE(Shown(w, 1), std::vector<int>{ColumnDislike});
    QVERIFY(!f.survey.Changed());
    QCOMPARE(f.ResultCount(), 3);
    QVERIFY(fixtures::Ctl<QAction>(w, "Mnu_VResults")->isEnabled());
}

void TestGrid::pagingShowsEveryStatement() {
    const int count = 100;
    MainWindowFixture f(Statements(count));
    Frm& w = *f.window;
    const int rows = f.View().VisibleRows;
    // The last position puts the final statement in the bottom row: with 25 rows, for example, the
    // maximum is 100 - 25 = 75 and the rows show statements 76 to 100.
    QCOMPARE(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->maximum(), count - rows);
    QCOMPARE(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->pageStep(), rows);

    Key(Qt::Key_PageUp); // on the first page: nothing moves
    QCOMPARE(f.View().TopIndex, 0);
    QCOMPARE(Caption(w, 0), StatementText(1));

    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 1));
    Key(Qt::Key_PageDown);
    QCOMPARE(Caption(w, 0), StatementText(rows + 1));
    // The answer given in row 1 belongs to statement 2 and must not stay behind when other
    // statements move into the rows.
    QCOMPARE(Shown(w, 2), (std::vector<int>{0, 0}));
    QCOMPARE(f.View().CurrentRow, 1); // the highlight keeps its row
    // The highlight stays on row 1 while the text under it changes: the page now starts at
    // statement rows + 1, so row 1 shows rows + 2.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_OutLine")->caption(),
             StatementText(rows + 2));
    // Far more presses than there are pages, so the grid must stop at the last position and not
    // run past the end. The last page may overlap the one before it.
    for (int i = 0; i < count; ++i) {
        Key(Qt::Key_PageDown);
    }
    QCOMPARE(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->value(),
             fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->maximum());
    QCOMPARE(Caption(w, rows - 1), StatementText(count));
    QCOMPARE(f.View().TopIndex, count - rows);
    Key(Qt::Key_PageDown); // on the last page: nothing moves
    QCOMPARE(Caption(w, rows - 1), StatementText(count));

    // The scroll bar's own line steps refill as well.
    fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(Caption(w, rows - 1), StatementText(count - 1));
    for (int i = 0; i < count; ++i) {
        Key(Qt::Key_PageUp);
    }
    QCOMPARE(f.View().TopIndex, 0);
    QCOMPARE(Caption(w, 0), StatementText(1));
    // After the whole way down and back, statement 2 shows its answer again, read back from the
    // survey and not left over in the box.
    QCOMPARE(Shown(w, 2), (std::vector<int>{0, ColumnUnsure}));
    QCOMPARE(ValueOf(f.survey.AnswerOf(2)), AnswerUnsure);
}

void TestGrid::autoAdvance_data() {
    QTest::addColumn<bool>("autoAdvance");
    QTest::addColumn<int>("column");
    QTest::newRow("on, dislike") << true << ColumnDislike;
    QTest::newRow("on, unsure") << true << ColumnUnsure;
    QTest::newRow("on, like") << true << ColumnLike;
    QTest::newRow("off") << false << ColumnDislike;
}

void TestGrid::autoAdvance() {
    QFETCH(bool, autoAdvance);
    QFETCH(int, column);
    const int count = 100;
    MainWindowFixture f(Statements(count));
    Frm& w = *f.window;
    if (!autoAdvance) {
        // Auto Advance starts checked, so one trigger switches it off.
        fixtures::Ctl<QAction>(w, "Mnu_VAutoAdvance")->trigger();
        QVERIFY(!fixtures::Ctl<QAction>(w, "Mnu_VAutoAdvance")->isChecked());
    }
    // Answering in the bottom row is what makes the grid advance. The click in row 3 below is the
    // counter-case and must leave the list where it is.
    const int last = f.View().VisibleRows - 1;
    Click(fixtures::Box(w, 3, column)); // not the last row: nothing moves
    QCOMPARE(f.View().TopIndex, 0);
    Click(fixtures::Box(w, last, column));
    if (!autoAdvance) {
        QCOMPARE(f.View().TopIndex, 0);
        QCOMPARE(QApplication::focusWidget(), fixtures::Box(w, last, column));
        return;
    }
    // The answered statement is now the first row, and the focus is on its answer.
    QCOMPARE(f.View().TopIndex, last);
    QCOMPARE(Caption(w, 0), StatementText(last + 1));
    QCOMPARE(Shown(w, 1), std::vector<int>{column});
    // The focus moves with the statement to the same column in row 0, so a further key press still
    // acts on the answer just given.
    QCOMPARE(QApplication::focusWidget(), fixtures::Box(w, 0, column));
    QCOMPARE(f.View().CurrentRow, 0);
    QCOMPARE(f.View().CurrentColumn, column);

    // On the last page nothing moves.
    fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")
        ->setValue(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->maximum());
    // Taken after the jump to the end. Here there is nothing further to show, so answering in the
    // bottom row must leave this position unchanged.
    const int top = f.View().TopIndex;
    Click(fixtures::Box(w, last, column));
    QCOMPARE(f.View().TopIndex, top);
    QCOMPARE(Caption(w, last), StatementText(count));
}

void TestGrid::statementWithoutLinksKeepsItsAnswer() {
    // The second argument names the statements made without links, here statement 2, which row 1
    // shows at the start.
    MainWindowFixture f(Statements(80, {2}));
    Frm& w = *f.window;
    QCOMPARE(f.survey.LinkCount(2), 0);
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 1));
    // Paging away and back makes the grid fill the box from the survey, so the answer has to have
    // been kept there although there is no link to score.
    Key(Qt::Key_PageDown);
    Key(Qt::Key_PageUp);
    QCOMPARE(Shown(w, 2), (std::vector<int>{0, ColumnLike}));
    QCOMPARE(ValueOf(f.survey.AnswerOf(2)), AnswerLike);
    QCOMPARE(f.survey.AnswerCodes()[1], AnswerCode::Like);
}

void TestGrid::clicksMoveTheHighlight() {
    MainWindowFixture f(Statements(60));
    Frm& w = *f.window;
    // Clicking a statement's text selects its row at the Like column but gives no answer: no box
    // becomes checked and the survey stays unchanged.
    Click(fixtures::Ctl<QLabel>(w, "Lbl_Questions", 3));
    QCOMPARE(f.View().CurrentRow, 3);
    QCOMPARE(f.View().CurrentColumn, ColumnLike);
    QCOMPARE(Shown(w, 4), (std::vector<int>{0, 0, 0, 0}));
    QVERIFY(!f.survey.Changed());
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_OutLine")->caption(),
             StatementText(4));
    // The band lies over row 3 and the frame round its Like box.
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_OutLine")
                ->geometry()
                .contains(fixtures::Ctl<QLabel>(w, "Lbl_Questions", 3)->geometry()));
    QVERIFY(
        fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Highlight")
            ->geometry()
            .contains(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 3)->geometry()));

    // Clicks near the corner of the trap, not its middle. The effect is the same as for the label:
    // the row is selected without being answered.
    QTest::mouseClick(fixtures::Ctl<QLabel>(w, "Lbl_MouseTrap", 5), Qt::LeftButton, {},
                      QPoint(2, 2));
    QCOMPARE(f.View().CurrentRow, 5);
    QCOMPARE(f.View().CurrentColumn, ColumnLike);
    QVERIFY(!f.survey.Changed());

    // A click on the frame's rim answers like a click on the box that has the focus.
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 2));
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 2)->isChecked());
    QVERIFY(
        fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Highlight")
            ->geometry()
            .contains(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 2)->geometry()));
    // One pixel in from the corner hits the frame itself, not the box inside it. The click must
    // toggle the focused Unsure box, so the first one clears it and the second sets it again.
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Highlight"),
                      Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 2)->isChecked());
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Highlight"),
                      Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 2)->isChecked());
}

void TestGrid::scrollBarHandsTheFocusBack() {
    MainWindowFixture f(Statements(60));
    Frm& w = *f.window;
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Dislike", 4));
    const QRect bar = fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->rect();
    // Two pixels above the lower end of the bar is its down arrow. Aiming at the middle would miss
    // the single step this test is about.
    QTest::mouseClick(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll"), Qt::LeftButton, {},
                      QPoint(bar.center().x(), bar.bottom() - 2));
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Dislike", 4));
    QCOMPARE(f.View().TopIndex, 1); // the down arrow moved one statement
}

// With no screen reader running (as here) rows are named as the focus reaches them; with one,
// Qt reports accessibility active and every refilled row is named at once.
void TestGrid::accessibleNamesFollowTheStatements() {
    MainWindowFixture f(Statements(200));
    Frm& w = *f.window;
    const int rows = f.View().VisibleRows;
    // Row 0 has the focus at the start, so all three of its boxes are named, not just the one
    // focused.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 0)->accessibleName(),
             "Like: " + StatementText(1));
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Unsure", 0)->accessibleName(),
             "Unsure: " + StatementText(1));
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Dislike", 0)->accessibleName(),
             "Dislike: " + StatementText(1));
    Key(Qt::Key_PageDown);
    // The focus has not moved, yet its row now holds another statement, so a refill has to name
    // the focused row anew.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 0)->accessibleName(),
             "Like: " + StatementText(rows + 1));
    // Three Tabs pass Unsure and Dislike and reach Like in row 1, which after one page shows
    // statement rows + 2.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), "Like: " + StatementText(rows + 2));
    Click(fixtures::Ctl<QLabel>(w, "Lbl_Questions", 5));
    // The click on the label puts the highlight in the Like column, but the Dislike box of that
    // row must be named as well. Row 5 shows statement rows + 6.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Dislike", 5)->accessibleName(),
             "Dislike: " + StatementText(rows + 6));
}

void TestGrid::fewerStatementsThanRows() {
    MainWindowFixture f(Statements(5));
    Frm& w = *f.window;
    QVERIFY(f.View().VisibleRows > 5);
    // With fewer statements than rows, count - rows would be negative; the range has to stop at 0
    // so the list cannot scroll.
    QCOMPARE(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->maximum(), 0);
    for (int r = 0; r < f.View().VisibleRows; ++r) {
        // Rows past the fifth statement still have their controls, but these must be hidden and
        // disabled so that neither mouse nor Tab can reach them.
        QCOMPARE(
            fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", std::size_t(r))->isVisible(),
            r < 5);
        QCOMPARE(
            fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", std::size_t(r))->isEnabled(),
            r < 5);
        QCOMPARE(fixtures::Ctl<QLabel>(w, "Lbl_Questions", std::size_t(r))->isVisible(), r < 5);
    }
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 4));
    Key(Qt::Key_PageDown);
    QCOMPARE(f.View().TopIndex, 0);
    // Tab goes from the last statement straight on to the buttons.
    Key(Qt::Key_Tab);
    // From Like in row 4, the first Tab reaches Unsure, the second Dislike and the third Summary,
    // skipping the unused rows.
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Summary"));
    // Storing what is visible must stop at the fifth statement: the rows below it have boxes but
    // no statement to write to.
    f.window->Grid().StoreVisibleAnswers();
    QCOMPARE(f.survey.AnswerCodes().size(), std::size_t{5});
    QCOMPARE(ValueOf(f.survey.AnswerOf(5)), AnswerLike);
}

void TestGrid::refillGivenUpKeepsScrollingAlive() {
    MainWindowFixture f(Statements(300));
    Frm& w = *f.window;
    // The answers vanish under the grid: every refill fails, and the person gives up.
    DataFileContents kept = f.survey.Data();
    DataFileContents broken;
    // Keeps the count but not the statements, so the grid still believes there is a next page and
    // runs into the failure while filling it.
    broken.ActivityCount = kept.ActivityCount;
    f.survey.Load(std::move(broken));
    Key(Qt::Key_PageDown);
    QVERIFY(!f.reporting.messages.asked.empty());
    QCOMPARE(f.reporting.messages.asked.back().style,
             (MessageStyle{MessageButtons::RetryCancel, MessageIcon::Exclamation}));
    // The busy mark has to be cleared on the failing path too. If it stayed set, the grid would go
    // on treating itself as being refilled and later scrolling could be ignored.
    QVERIFY(!f.View().GridBusy);

    f.survey.Load(std::move(kept));
    Key(Qt::Key_PageDown);
    // The failed Page Down had already moved the list by one page, so the next one ends at two
    // pages: with 25 rows, TopIndex 50 and statement 51 in the first row.
    QCOMPARE(f.View().TopIndex, 2 * f.View().VisibleRows);
    QCOMPARE(Caption(w, 0), StatementText(2 * f.View().VisibleRows + 1));
}

// Creates the full application object, which widgets, focus and screen geometry need, unlike the
// survey tests that run without one.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
