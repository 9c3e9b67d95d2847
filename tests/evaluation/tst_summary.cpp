// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/Controls.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/windows/results/ResultsWindow.h"
#include "gui/windows/summary/SummaryWindow.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

using namespace tessaline;
using fixtures::MainWindowFixture;
using fixtures::When;

using ui::TwipsGeometry;

namespace {

// Drives the summary and results windows from a main window built on sample data, and checks what
// they show and what they leave behind in the survey. A test first prepares jobs, statements and
// Likes, then registers a callback with When for the window it expects, and only then clicks or
// triggers what opens it. The callback works the window and closes it, after which the opening
// click returns and the test can check the lasting state, such as the result count or a menu
// action. When one window opens another, the inner callback is registered inside the outer one,
// just before the click that needs it.
void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// Statement k links job k; the job texts are given. Statements past the jobs link nothing.
fixtures::SampleFile Checklist(int statements, const std::vector<std::string>& jobs) {
    std::vector<std::pair<std::string, std::vector<int>>> activities;
    for (int k = 1; k <= statements; ++k) {
        // Links are zero-based job indexes while statements count from 1, so statement 20 links
        // index 19. With 40 statements and 20 jobs, statements 21 to 40 keep an empty list.
        std::vector<int> links;
        if (k <= static_cast<int>(jobs.size())) {
            links.push_back(k - 1);
        }
        activities.push_back({"Activity " + std::to_string(k), links});
    }
    return fixtures::BuildSample(activities, jobs, {{1, "All", {0}}});
}

// A job is one string with fields parted by bars, the title first: job 3 becomes "Job 3|job-3|1".
std::vector<std::string> Jobs(int n) {
    std::vector<std::string> jobs;
    for (int k = 1; k <= n; ++k) {
        jobs.push_back("Job " + std::to_string(k) + "|job-" + std::to_string(k) + "|1");
    }
    return jobs;
}

// Answers statements 1 to count directly in the survey instead of clicking through the grid. With
// Checklist, count should stay within the number of jobs if each liked statement is to lead to
// one.
void LikeFirst(MainWindowFixture& f, int count) {
    f.survey.MarkChanged();
    for (int k = 1; k <= count; ++k) {
        f.survey.StoreAnswer(k, Answer::Like);
    }
    // Shown in the grid as a person would have left them, so storing them keeps them.
    f.window->Grid().FillCaptions();
}

// Counts only the boxes on screen. They are reused as the list scrolls, so a tick that has
// scrolled out of view is not in this number.
int Ticks(const SummaryWindow& w) {
    int n = 0;
    for (const auto* box : fixtures::Ctls<tessaline::ui::kit::SSCheck>(w, "Chk_Like")) {
        n += box->isChecked() ? 1 : 0;
    }
    return n;
}

// Reads the titles from top to bottom, so the result is the order on display and not the order of
// computation. Call it once the list has been filled.
QStringList Listed(const ResultsWindow& w) {
    QStringList titles;
    for (int i = 0; i < fixtures::Ctl<QListWidget>(w, "Lst_Results")->count(); ++i) {
        titles << fixtures::Ctl<QListWidget>(w, "Lst_Results")->item(i)->text();
    }
    return titles;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared. A slot ending in _data is not a
// test itself; it supplies the rows for the slot of the same name, which then runs once for each
// row.
class TestSummary : public QObject {
    Q_OBJECT
private slots:
    void fewLinesNarrowTheList_data();
    void fewLinesNarrowTheList();
    void ticksSurviveScrolling();
    void theSixthTickIsTakenBack();
    void resultsNeedATick();
    void resultsAreListedAndReopened();
    void nothingQualifies();
    void resultsWithoutATitle();
    void titlesInCollationOrder_data();
    void titlesInCollationOrder();
};

void TestSummary::fewLinesNarrowTheList_data() {
    QTest::addColumn<int>("lines");
    QTest::newRow("three lines") << 3;
    // The window has ten rows, so this is the largest count that still needs no scroll bar.
    QTest::newRow("as many lines as rows") << 10;
}

void TestSummary::fewLinesNarrowTheList() {
    QFETCH(int, lines);
    MainWindowFixture f(Checklist(40, Jobs(20)));
    LikeFirst(f, lines);
    // Results are put in beforehand so that the test can see them dropped: the menu action is
    // enabled here, and must be disabled with a result count of 0 once the summary is open.
    f.survey.EditEvaluation() = Results::Listed({{"Job 1", "job-1", "1"}, {"Job 2", "job-2", "1"}});
    f.survey.ResultsChanged();
    QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
    // Set by the callback. Without it the test would pass even if the window never opened and none
    // of the checks inside ran.
    bool seen = false;
    When<SummaryWindow>([&](SummaryWindow& w) {
        seen = true;
        QCOMPARE(w.windowTitle(), QString("Summary"));
        // Ten boxes exist however few lines there are; the surplus ones are hidden, not removed.
        QCOMPARE(int(fixtures::Ctls<tessaline::ui::kit::SSCheck>(w, "Chk_Like").size()), 10);
        QCOMPARE(f.ResultCount(), 0);
        QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
        QVERIFY(!fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->isVisible());
        // Without the scroll bar the list is 255 twips narrower, 6600 instead of 6855.
        QCOMPARE(
            TwipsGeometry(*fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Controls")).width(),
            6855 - 255);
        // Rows count from 0 and activities from 1. With three lines, rows 0 to 2 show "Activity 1"
        // to "Activity 3", and rows 3 to 9 are hidden with their labels disabled.
        for (int r = 0; r < 10; ++r) {
            const std::size_t e = std::size_t(r);
            QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", e)->isVisible(),
                     r < lines);
            QCOMPARE(fixtures::Ctl<QLabel>(w, "Lbl_MouseTrap", e)->isEnabled(), r < lines);
            if (r < lines) {
                QCOMPARE(
                    fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Questions", e)->caption(),
                    QString("Activity %1").arg(r + 1));
            }
        }
        // The window ends 360 twips under the buttons and right of the list area, centred.
        const QRect main =
            TwipsGeometry(*fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Main"));
        QCOMPARE(main.height(),
                 TwipsGeometry(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Help")).y() +
                     615 + 360);
        // The outer width is still reckoned from the full 6855, giving 7575 twips, although the
        // list itself has been narrowed.
        QCOMPARE(main.width(), 360 + 6855 + 360);
        QCOMPARE(w.size(), fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Main")->size());
        const QRect screen = w.screen()->geometry();
        // One pixel of slack allows for the rounding of centres when a width is even.
        QVERIFY(std::abs(w.frameGeometry().center().x() - screen.center().x()) <= 1);
        // A click on an empty row does nothing.
        if (lines < 10) {
            QTest::mouseClick(fixtures::Ctl<QLabel>(w, "Lbl_MouseTrap", 9), Qt::LeftButton, {},
                              QPoint(2, 2));
            QCOMPARE(Ticks(w), 0);
        }
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_close"));
    });
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
    QVERIFY(seen);
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void TestSummary::ticksSurviveScrolling() {
    MainWindowFixture f(Checklist(40, Jobs(25)));
    LikeFirst(f, 25);
    When<SummaryWindow>([&](SummaryWindow& w) {
        QVERIFY(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->isVisible());
        // The maximum is the topmost line that still fills all ten rows: 25 lines give 15.
        QCOMPARE(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->maximum(), 25 - 10);
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 0));
        // A click on the statement's text ticks it too.
        QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Questions", 2),
                          Qt::LeftButton);
        QCOMPARE(Ticks(w), 2);
        QTest::keyClick(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 2),
                        Qt::Key_PageDown);
        QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Questions", 0)->caption(),
                 QString("Activity 11"));
        QCOMPARE(Ticks(w), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->value(),
                 fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->maximum());
        QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSPanel>(w, "Pnl_Questions", 9)->caption(),
                 QString("Activity 25"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->value(), 0);
        QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 0)->isChecked());
        QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 2)->isChecked());
        QCOMPARE(Ticks(w), 2);
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_close"));
    });
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
}

void TestSummary::theSixthTickIsTakenBack() {
    MainWindowFixture f(Checklist(40, Jobs(25)));
    LikeFirst(f, 25);
    When<SummaryWindow>([&](SummaryWindow& w) {
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 0));
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 1));
        fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll")->setValue(12); // ticks out of view still count
        for (int r : {0, 1, 2}) {
            Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", std::size_t(r)));
        }
        QVERIFY(f.reporting.messages.asked.empty());
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 5));
        QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 5)->isChecked());
        QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
        QCOMPARE(f.reporting.messages.asked[0].text, std::string(FiveAlreadyText));
        QCOMPARE(f.reporting.messages.asked[0].style,
                 (MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}));
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(
            w, "Chk_Like", 1)); // untick one: now another may be ticked
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 5));
        QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(w, "Chk_Like", 5)->isChecked());
        // Still the one message from before: four ticks were left after the untick, so this one is
        // the fifth.
        QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_close"));
    });
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
}

void TestSummary::resultsNeedATick() {
    MainWindowFixture f(Checklist(30, Jobs(5)));
    LikeFirst(f, 4);
    When<SummaryWindow>([&](SummaryWindow& w) {
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Results"));
        QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
        QCOMPARE(f.reporting.messages.asked[0].text, std::string(NothingSelectedText));
        // The refusal leaves the summary open, so the person can tick something and try again.
        QVERIFY(w.isVisible());
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_close"));
    });
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
}

void TestSummary::resultsAreListedAndReopened() {
    // Job 2 is reached by two Likes (capitals); titles sort with case ignored.
    std::vector<std::string> jobs{"pastry cook|pastry|1", "Nurse|nurse|2", "Baker|baker|1",
                                  "zoo keeper|zoo|3"};
    std::vector<std::pair<std::string, std::vector<int>>> activities{{"Bake bread", {0, 2}},
                                                                     {"Care for patients", {1}},
                                                                     {"Dress a wound", {1}},
                                                                     {"Feed the animals", {3}}};
    // Fillers link no job, so they bring the checklist to 30 statements without adding results.
    for (int k = 5; k <= 30; ++k) {
        activities.push_back({"Filler " + std::to_string(k), {}});
    }
    MainWindowFixture f(fixtures::BuildSample(activities, jobs, {{1, "All", {0}}}));
    LikeFirst(f, 4);
    QStringList firstList;
    When<SummaryWindow>([&](SummaryWindow& summary) {
        QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSPanel>(summary, "Pnl_Questions", 0)->caption(),
                 QString("Bake bread"));
        for (int r = 0; r < 4; ++r) {
            Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(summary, "Chk_Like", std::size_t(r)));
        }
        // Registered before the click on Cmd_Results, because that click does not return until the
        // results window has been closed.
        When<ResultsWindow>([&](ResultsWindow& results) {
            // Retries while events are processed, so the list may be filled after the window has
            // appeared.
            QTRY_COMPARE(fixtures::Ctl<QListWidget>(results, "Lst_Results")->count(), 4);
            firstList = Listed(results);
            // Item numbers count from 1 in computed order, not in list order. Statement 1 brings
            // pastry cook and Baker as 1 and 2, statement 2 brings Nurse as 3, and statement 4
            // brings zoo keeper as 4.
            QCOMPARE(results.SelectedItem(), 2); // "Baker", alphabetically first
            QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
            QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintResults")->isEnabled());
            Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Instructions"));
            Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Close"));
        });
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_Results"));
        QVERIFY(summary.isVisible());
        // The ticks outlast the visit to the results window.
        QCOMPARE(Ticks(summary), 4);
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_close"));
    });
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
    QCOMPARE(firstList, (QStringList{"Baker", "NURSE", "pastry cook", "zoo keeper"}));
    QCOMPARE(f.ResultCount(), 4);
    // This topic comes from the click on Cmd_Instructions in the results window.
    QCOMPARE(f.help.topics, std::vector<std::int32_t>{440});
    QCOMPARE(f.survey.Evaluation().Row(3).Topic, std::string("NURSE"));

    // View > Results shows the same list again, with nothing chosen for the person.
    When<ResultsWindow>([&](ResultsWindow& results) {
        QTRY_COMPARE(fixtures::Ctl<QListWidget>(results, "Lst_Results")->count(), 4);
        QCOMPARE(Listed(results), firstList);
        // Zero means that no item is selected.
        QCOMPARE(results.SelectedItem(), 0);
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Close"));
    });
    fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->trigger();

    // Asking for the summary again drops the results.
    When<SummaryWindow>([&](SummaryWindow& summary) {
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_close"));
    });
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
    QCOMPARE(f.ResultCount(), 0);
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
}

void TestSummary::nothingQualifies() {
    MainWindowFixture f(Checklist(30, Jobs(5)));
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure",
                                                     0)); // a single Unsure: 0.5 is not enough
    // No callback is registered, because the summary must not open here; a message takes its
    // place.
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(f.reporting.messages.asked[0].text, std::string(NothingQualifiesText));
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The busy count must return to 0 on this early way out as well.
    QCOMPARE(f.busy.BusyCount(), std::int16_t{0});
}

void TestSummary::resultsWithoutATitle() {
    // Statement 1 links the job with the empty text. Nurse hangs on statement 2, which is not
    // liked, so the only ticked line leads to nothing that can be listed.
    MainWindowFixture f(Checklist(30, {"", "Nurse|nurse|2"}));
    LikeFirst(f, 1);
    When<SummaryWindow>([&](SummaryWindow& summary) {
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(summary, "Chk_Like", 0));
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_Results"));
        QCOMPARE(f.reporting.messages.asked.back().text, std::string(NoResultsText));
        // The summary is the active modal window again, so no results window was left open above
        // it.
        QVERIFY(qobject_cast<SummaryWindow*>(QApplication::activeModalWidget()) != nullptr);
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_close"));
    });
    Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*f.window, "Cmd_Summary"));
    QCOMPARE(f.ResultCount(), 0);
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
    QCOMPARE(f.busy.BusyCount(), std::int16_t{0});
}

void TestSummary::titlesInCollationOrder_data() {
    QTest::addColumn<QStringList>("titles");   // in the order they were computed
    QTest::addColumn<QStringList>("expected"); // as the list shows them
    // The accented capital sorts as a plain e, and "ec" comes before "el". By code point it would
    // come after the Z.
    QTest::newRow("accented capitals among the others")
        << QStringList{"ZEBRA KEEPER", "\u00c9COLE TEACHER", "driver", "Electrician"}
        << QStringList{"driver", "\u00c9COLE TEACHER", "Electrician", "ZEBRA KEEPER"};
    // Equal titles stay as computed: "Baker" came before "baker", and "nurse" before "NURSE". The
    // sort has to be stable.
    QTest::newRow("case ignored, equal titles keep their order")
        << QStringList{"nurse", "Baker", "NURSE", "baker"}
        << QStringList{"Baker", "baker", "nurse", "NURSE"};
    // Letters are compared first, so both eclairs precede "ECOLOGIST" because l comes before o.
    // Only then does the accent count, putting the plain spelling first although it was computed
    // last.
    QTest::newRow("an accent decides only between equal letters")
        << QStringList{"\u00e9clair maker", "Eagle tamer", "ECOLOGIST", "eclair maker"}
        << QStringList{"Eagle tamer", "eclair maker", "\u00e9clair maker", "ECOLOGIST"};
    // Latin comes before Cyrillic, and case is ignored there too: by code point the capital U+0416
    // would come before the small U+0430.
    QTest::newRow("other scripts")
        << QStringList{"\u0416\u0423\u0420\u041d\u0410\u041b\u0418\u0421\u0422",
                       "\u0430\u043a\u0442\u0451\u0440", "Zoologist"}
        << QStringList{"Zoologist", "\u0430\u043a\u0442\u0451\u0440",
                       "\u0416\u0423\u0420\u041d\u0410\u041b\u0418\u0421\u0422"};
}

void TestSummary::titlesInCollationOrder() {
    QFETCH(QStringList, titles);
    QFETCH(QStringList, expected);
    MainWindowFixture f(fixtures::Statements(10));
    std::vector<JobTextFields> rows;
    for (const QString& title : titles) {
        rows.push_back({title.toStdString(), "topic", "1"});
    }
    // The rows go straight into the survey, so the titles reach the window in exactly the given
    // order and no answers are needed.
    f.survey.EditEvaluation() = Results::Listed(std::move(rows));
    // Must come before the menu action is triggered, since this call is what enables it and a
    // disabled action does nothing.
    f.survey.ResultsChanged();
    QStringList shown;
    When<ResultsWindow>([&](ResultsWindow& results) {
        QTRY_COMPARE(fixtures::Ctl<QListWidget>(results, "Lst_Results")->count(),
                     int(titles.size()));
        // Copied out because the comparison is made after the window has closed.
        shown = Listed(results);
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Close"));
    });
    fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->trigger();
    QCOMPARE(shown, expected);
}

// Supplies a main with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestSummary)
#include "tst_summary.moc"
