// SPDX-License-Identifier: GPL-3.0-or-later
// Keys and gestures against what they do on the real windows: rows moved by Up and Down and by
// the wheel, clicks that take the keyboard focus, the standard shortcuts, F10, Enter on a
// button, Escape in a search box; and every window claiming each access letter once.

#include "core/data/DataFile.h"
#include "core/printing/RecordingPrintModel.h"
#include "core/services/Help.h"
#include "core/survey/Survey.h"
#include "fixtures/Controls.h"
#include "fixtures/ViewerFixtures.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/StatementLabel.h"
#include "gui/services/MessageBoxes.h"
#include "gui/viewer/ViewerRuntime.h"
#include "gui/viewer/ViewerWidget.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/help/HelpWindow.h"
#include "gui/windows/jobinfo/JobInformationWindow.h"
#include "gui/windows/personal/PersonalInfoWindow.h"
#include "gui/windows/printing/PrintingWindow.h"
#include "gui/windows/results/ResultsWindow.h"
#include "gui/windows/summary/SummaryWindow.h"

#include <map>
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

using namespace tessaline;
using fixtures::MainWindowFixture;
using fixtures::When;

namespace {

// Statement k links job k, so that liking statements brings them to the summary.
fixtures::SampleFile Checklist(int statements, int jobs, const std::string& longText = {}) {
    // Statements are numbered from 1 and jobs are linked by index from 0. Checklist(60, 10) links
    // Statement 1 to job 0 and so on up to Statement 10 and job 9, and leaves Statements 11 to 60
    // without a job.
    std::vector<std::pair<std::string, std::vector<int>>> activities;
    std::vector<std::string> jobTexts;
    for (int k = 1; k <= jobs; ++k) {
        // The fields are split at the bars and the last one is the group, so job 3 becomes "Job
        // 3|job-3|1".
        jobTexts.push_back("Job " + std::to_string(k) + "|job-" + std::to_string(k) + "|1");
    }
    for (int k = 1; k <= statements; ++k) {
        std::string text = "Statement " + std::to_string(k);
        // The long text replaces Statement 2, which the windows show in row 1, counting from 0.
        if (k == 2 && !longText.empty()) {
            text = longText;
        }
        activities.push_back({text, k <= jobs ? std::vector<int>{k - 1} : std::vector<int>{}});
    }
    return fixtures::BuildSample(activities, jobTexts, {{1, "All", {0}}});
}

void PressOnFocus(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    // The key goes to whatever has the focus at the moment, as a real key would, so a gesture that
    // loses the focus shows up in the next press. A failed check here marks the test as failed but
    // returns from this helper alone.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, key, mods);
}

// One notch of a mouse wheel over the control, away from the person (up) or towards (down).
void Wheel(QWidget& over, bool down) {
    // Qt counts 120 for one notch, positive away from the person. The event is sent and not
    // posted, so it has been handled when this function returns and the scroll position can be
    // read at once.
    const QPointF at = QPointF(over.rect().center());
    QWheelEvent wheel(at, over.mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&over, &wheel);
}

// A list of rows scrolled over longer content: the main window's grid or the Summary window's
// list, seen through their controls.
struct Rows {
    // The window whose controls are looked up; it has to outlive this struct, which owns nothing.
    QWidget* window = nullptr;
    // The name shared by the row texts, "Lbl_Questions" in the main window and "Pnl_Questions" in
    // the Summary window.
    const char* textName = nullptr;
    // The first line shown, as the window itself knows it. It is a function because the value
    // changes with each gesture.
    std::function<int()> top;
    // May be null when just FocusedRow() is wanted, which does not use it.
    QScrollBar* scroll = nullptr;
    // The number of rows on the screen, not of lines in the content. Row r shows line top() + r.
    int count = 0;

    tessaline::ui::kit::SSCheck* Box(int row) const {
        return fixtures::Ctl<tessaline::ui::kit::SSCheck>(*window, "Chk_Like",
                                                          static_cast<std::size_t>(row));
    }
    QWidget* Text(int row) const {
        return fixtures::Ctl<QWidget>(*window, textName, static_cast<std::size_t>(row));
    }
    // The row of the box with the focus, -1 for none.
    int FocusedRow() const {
        // Looks at the Like boxes alone, so a focus on another column's box counts as none. The
        // tests therefore set the focus on a Like box to begin with.
        for (int r = 0; r < count; ++r) {
            if (Box(r)->hasFocus()) {
                return r;
            }
        }
        return -1;
    }
};

QString Mnemonic(const QString& text) {
    // "&File" gives "Alt+F", and a text without an access letter gives an empty string. The
    // portable form keeps the result the same on each platform and in each language.
    return QKeySequence::mnemonic(text).toString(QKeySequence::PortableText);
}

// Every letter a window's menu bar titles, buttons and labels claim with Alt, and the letters
// each of its menus claims within itself; a letter claimed twice in one scope is a fault.
QStringList DoubleClaims(const QWidget& window, const QString& name) {
    // Sorted maps keep the faults in the same order from run to run.
    std::map<QString, std::map<QString, QStringList>> scopes; // scope -> letter -> claimants
    auto claim = [&](const QString& scope, const QString& text, const QString& who) {
        const QString letter = Mnemonic(text);
        if (!letter.isEmpty()) {
            scopes[scope][letter] << who;
        }
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // Controls of a separate window inside this one's object tree are skipped, as their
        // letters do not compete here. isVisibleTo() asks whether a control would show if the
        // window did, so windows that have not been shown can be checked, while hidden panes are
        // left out.
        if (w->window() != &window || !w->isVisibleTo(&window)) {
            continue;
        }
        const QString who =
            w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            claim(name, b->text(), who);
        } else if (const auto* l = qobject_cast<const QLabel*>(w); l && l->buddy()) {
            // A label's letter works through its buddy, so a label without one claims nothing.
            claim(name, l->text(), who);
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            claim(name, g->title(), who);
        } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            // The titles on the bar go in the window's own scope, since Alt with a letter has to
            // choose between them and the buttons.
            for (const QAction* a : bar->actions()) {
                if (a->isVisible()) {
                    claim(name, a->text(), "menu " + a->text());
                }
            }
        }
    }
    for (const QMenu* menu : window.findChildren<QMenu*>()) {
        for (const QAction* a : menu->actions()) {
            if (a->isVisible() && !a->isSeparator()) {
                // Each menu is a scope of its own, such as "main > &File", because its letters
                // count while it is open. Two menus with the same title would share a scope and
                // could report clashes that are not there.
                claim(name + " > " + menu->title(), a->text(), a->text());
            }
        }
    }
    QStringList faults;
    for (const auto& [scope, letters] : scopes) {
        for (const auto& [letter, who] : letters) {
            if (who.size() > 1) {
                // Two controls A and B that both claim S in the main window give "main: Alt+S
                // claimed by A, B".
                faults << QString("%1: %2 claimed by %3").arg(scope, letter, who.join(", "));
            }
        }
    }
    return faults;
}

// The small job title's data: Baker and Chef in group 1, Nurse in 2.
const std::vector<std::string> JobTexts = {"Baker|baker|1", "Chef|chef|1", "Nurse|nurse|2"};

fixtures::SampleFile JobData() {
    std::vector<std::pair<std::string, std::vector<int>>> activities;
    for (int k = 0; k < 40; ++k) {
        // The jobs take turns: Statement 1 links Baker, 2 Chef, 3 Nurse, 4 Baker again. Of the 40
        // statements Baker gets 14 and the other two 13 each.
        activities.push_back({"Statement " + std::to_string(k + 1), {k % 3}});
    }
    // The numbers in braces are positions in JobTexts, so the first group lists Chef before Baker
    // and the second has Nurse.
    return fixtures::BuildSample(activities, JobTexts,
                                 {{1, "Trades and Food", {1, 0}}, {2, "Health", {2}}});
}

// The job-information window on Baker, over a title of its own.
struct JobWindow {
    // The files come first, then the survey, then the window that reads both. A failed check
    // returns from the constructor and can leave the window null, which the destructor allows for.
    JobWindow() {
        fixtures::WriteFile(dir.filePath("Wendlar.DAT"), JobData().image.bytes);
        QVERIFY(fixtures::WriteJobTitle(dir.filePath("Varnelo.mvb").toStdString()));
        DataFileContents data;
        // The program folder is the temporary directory with a slash added, so this reads the file
        // written above.
        QVERIFY(ReadDataFile(services.programFolder + "Wendlar.DAT", data) == Err::None);
        survey.Load(std::move(data));
        std::vector<JobTextFields> rows;
        for (const auto& t : JobTexts) {
            rows.push_back(SplitJobText(t));
        }
        // The evaluation is filled in directly, with the jobs in the order of JobTexts, so no
        // statements have to be answered first.
        survey.EditEvaluation() = Results::Listed(std::move(rows));
        window = std::make_unique<JobInformationWindow>(survey, services, runtime, link);
        // Replaced before loading, so that the tests make no sound.
        window->Beep = [] {};
        window->Load(1, 1000);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Keyboard focus and shortcuts need an active window, so the tests start once it is active
        // and the events still waiting are handled.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCoreApplication::processEvents();
    }
    ~JobWindow() {
        // The window is closed and destroyed while the survey, services and viewer runtime still
        // exist, and the events that this leaves behind are handled before those members go.
        if (window && window->isVisible()) {
            window->close();
        }
        window.reset();
        QCoreApplication::processEvents();
    }
    // Looks the viewer up by the handle in the link, which was passed to the window. The caller
    // has to check for null.
    ViewerWidget* Viewer() const { return runtime.Viewer(link.ViewerHandle); }

    // The order of the members matters. The services are built from the directory and the
    // recorders above them, the runtime from the prompts, and the window comes last so that it can
    // use them all.
    QTemporaryDir dir;
    fixtures::Reporting reporting;
    fixtures::ScriptedFileDialogs dialogs;
    fixtures::RecordingHelp help;
    fixtures::CountingBusy busy;
    Survey survey;
    WindowServices services{reporting.reporter,
                            reporting.messages,
                            dialogs,
                            help,
                            busy,
                            dir.path().toStdString() + "/"};
    fixtures::ScriptedViewerPrompts prompts;
    ViewerRuntime runtime{&prompts, dir.filePath("notes")};
    ViewerLink link;
    std::unique_ptr<JobInformationWindow> window;
};

} // namespace

// Three of the tests are driven by tables whose rows name the gesture and the expected effect as
// text. The test functions branch on those strings, so a new effect needs a branch of its own;
// without one the row checks little more than that nothing else went wrong.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void rowKeysAndGestures_data();
    void rowKeysAndGestures();
    void mainWindowKeys_data();
    void mainWindowKeys();
    void jobInformationKeys_data();
    void jobInformationKeys();
    void cutStatementShowsItsWholeText();
    void everyWindowClaimsEachLetterOnce();
    void fullScreenGoesBackToMaximised();
};

// Where the rows start (the first line shown: 0, a page down, or the last page; the focused row:
// -1 is the last), the gesture, and what it does to the focused line and to the first line
// shown (a page, or the last page: Page and End).
namespace {
// Page and End mark distances that are known once a window is laid out; the test turns them into
// real lines. They have to stay well above the real line numbers, at most 90 here, so that no
// plain value is taken for one of them.
constexpr int Page = 1000;
constexpr int End = 2000;
} // namespace

void TestKeyboard::rowKeysAndGestures_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("startTop");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("lineMoves"); // the line with the focus, from the one before
    QTest::addColumn<int>("topMoves");  // the first line shown
    for (const char* window : {"main", "summary"}) {
        auto row = [&](const char* what) {
            // A pointer is returned because a lambda's plain return type would copy the row, and
            // Qt's test rows cannot be copied.
            return &QTest::newRow(qPrintable(QString("%1: %2").arg(window, what)));
        };
        *row("Down moves a row") << window << 0 << 2 << "Down" << 1 << 0;
        *row("Up moves a row") << window << 0 << 2 << "Up" << -1 << 0;
        *row("Up on the first line stays") << window << 0 << 0 << "Up" << 0 << 0;
        *row("Down on the last row pages on") << window << 0 << -1 << "Down" << 1 << Page;
        *row("Up on the first row pages back") << window << Page << 0 << "Up" << -1 << -Page;
        *row("Down on the last line stays") << window << End << -1 << "Down" << 0 << 0;
        *row("Down on the last row just above the last page")
            << window << End - 1 << -1 << "Down" << 1 << End;
        *row("Page Down keeps the row") << window << 0 << 3 << "PageDown" << Page << Page;
        *row("a wheel notch down scrolls by rows") << window << 0 << 3 << "WheelDown" << 3 << 3;
        *row("a wheel notch up scrolls by rows") << window << Page << 3 << "WheelUp" << -3 << -3;
        *row("a wheel over a box scrolls") << window << 0 << 3 << "WheelOnBox" << 3 << 3;
        *row("a click on the text takes the focus") << window << 0 << 1 << "ClickText" << 3 << 0;
    }
}

void TestKeyboard::rowKeysAndGestures() {
    QFETCH(QString, window);
    QFETCH(int, startTop);
    QFETCH(int, startRow);
    QFETCH(QString, gesture);
    QFETCH(int, lineMoves);
    QFETCH(int, topMoves);

    // Enough lines for two pages and a part in both windows.
    MainWindowFixture f(Checklist(90, 40));
    // Runs one gesture and checks it, for either window. The checks inside return from the lambda
    // and not from the test function.
    auto act = [&](Rows rows) {
        const int page = rows.scroll->pageStep();
        // Guards the table's numbers: with more than two pages to scroll, a page down from the top
        // cannot be cut short by the end of the list and be mistaken for the jump to the last
        // page.
        QVERIFY(rows.scroll->maximum() > 2 * page);
        // With a scroll maximum of 70 and a page of 20, End gives 70, End - 1 gives 69, Page gives
        // 20, and other values stay as they are.
        auto resolve = [&](int v) {
            return v == End       ? rows.scroll->maximum()
                   : v == End - 1 ? rows.scroll->maximum() - 1
                   : v == Page    ? page
                                  : v;
        };
        rows.scroll->setValue(resolve(startTop));
        // Read back from the window, so that the sums below start from what is really shown.
        const int first = rows.top();
        const int start = startRow < 0 ? rows.count - 1 : startRow;
        rows.Box(start)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(rows.FocusedRow(), start);
        // The place in the whole content, counted from 0. Comparing lines and not rows lets one
        // sum cover both a focus that moves and content that scrolls under it.
        const int line = first + start;

        if (gesture == "Down" || gesture == "Up" || gesture == "PageDown") {
            PressOnFocus(gesture == "Down" ? Qt::Key_Down
                         : gesture == "Up" ? Qt::Key_Up
                                           : Qt::Key_PageDown);
        } else if (gesture == "WheelDown" || gesture == "WheelUp") {
            Wheel(*rows.Text(start), gesture == "WheelDown");
        } else if (gesture == "WheelOnBox") {
            // Row 5 is not the row with the focus, which is 3, so this also shows that the wheel
            // over a box scrolls the list and leaves the focus in its row.
            Wheel(*rows.Box(5), true);
        } else if (gesture == "ClickText") {
            // The focus starts on row 1 and the click is on row 4, hence the 3 lines in the table.
            // The point is near the corner so that it falls on the text control even when that is
            // small.
            QTest::mouseClick(rows.Text(4), Qt::LeftButton, {}, QPoint(4, 4));
        }
        // End is a fixed position and not a distance. From one line above the last page, Down
        // moves the top by one line to the maximum and not by a whole page.
        const int expectedTop = topMoves == End     ? rows.scroll->maximum()
                                : topMoves == Page  ? first + page
                                : topMoves == -Page ? first - page
                                                    : first + topMoves;
        QCOMPARE(rows.top(), expectedTop);
        // The window's own first line and its scroll bar have to agree, whichever of them the
        // gesture changed first.
        QCOMPARE(rows.scroll->value(), expectedTop);
        const int focused = rows.FocusedRow();
        QVERIFY(focused >= 0);
        const int expectedLine = lineMoves == Page ? line + page : line + lineMoves;
        QCOMPARE(rows.top() + focused, expectedLine);
    };

    if (window == "main") {
        ui::MainWindow& w = *f.window;
        act({&w, "Lbl_Questions", [&] { return f.View().TopIndex; },
             fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll"), f.View().VisibleRows});
        // The highlight follows the focus.
        const int row = Rows{&w, "Lbl_Questions", {}, nullptr, f.View().VisibleRows}.FocusedRow();
        QCOMPARE(f.View().CurrentRow, row);
        // Moving, scrolling and clicking on the text must not store an answer.
        QVERIFY(!f.survey.Changed());
        return;
    }
    f.survey.MarkChanged();
    // Each of the first 40 statements links a job of its own, so liking them gives the Summary
    // window enough lines to scroll.
    for (int k = 1; k <= 40; ++k) {
        f.survey.StoreAnswer(k, Answer::Like);
    }
    // The answers went straight into the survey and not through the boxes, so the grid is filled
    // again to match.
    f.window->Grid().FillCaptions();
    bool seen = false;
    // Has to be set up before the key that opens the window, because the work in it is expected to
    // be done when the key press below returns. The flag catches the case where the window did not
    // open and nothing was checked.
    When<SummaryWindow>([&](SummaryWindow& w) {
        seen = true;
        act({&w, "Pnl_Questions", [&w] { return w.SummaryTop(); },
             fixtures::Ctl<QScrollBar>(w, "Vsc_Scroll"), w.SummaryRowCount()});
    });
    QTest::keyClick(fixtures::Ctl<QWidget>(*f.window, "Cmd_Summary"), Qt::Key_Return);
    QVERIFY(seen);
}

// The keys are written in two forms: a shortcut such as "Ctrl+O", pressed in the window, or
// "Return on Cmd_Summary", a key pressed on a named control.
void TestKeyboard::mainWindowKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Ctrl+O") << "Ctrl+O"
                            << "open dialog";
    QTest::newRow("Ctrl+Shift+S") << "Ctrl+Shift+S"
                                  << "save dialog";
    QTest::newRow("Ctrl+S") << "Ctrl+S"
                            << "saved";
    QTest::newRow("Ctrl+N") << "Ctrl+N"
                            << "save question";
    QTest::newRow("Ctrl+Q") << "Ctrl+Q"
                            << "ended";
    QTest::newRow("F10") << "F10"
                         << "File menu";
    QTest::newRow("Alt+H") << "Alt+H"
                           << "Help menu";
    QTest::newRow("Alt+V") << "Alt+V"
                           << "View menu";
    QTest::newRow("Alt+S") << "Alt+S"
                           << "summary";
    QTest::newRow("Enter on the Summary button") << "Return on Cmd_Summary"
                                                 << "summary";
    // Qt tells the main Return key from Enter on the number pad, so both are tried, each on a
    // different button.
    QTest::newRow("Enter on the Help button") << "Enter on Cmd_Help"
                                              << "help 240";
    QTest::newRow("Space on the Help button") << "Space on Cmd_Help"
                                              << "help 240";
}

void TestKeyboard::mainWindowKeys() {
    QFETCH(QString, keys);
    QFETCH(QString, effect);
    MainWindowFixture f(Checklist(60, 10));
    ui::MainWindow& w = *f.window;
    const std::string path = f.Path("kept.itc");
    // Ctrl+S saves without a dialog when the survey already has a file name, so the name is set
    // for this row alone.
    if (effect == "saved") {
        f.survey.SetFileName(path);
    }
    // An answer, so that the survey has changed; a dislike brings nothing to the summary.
    QTest::mouseClick(fixtures::Box(w, 0, ColumnDislike), Qt::LeftButton);
    QVERIFY(f.survey.Changed());
    // Answers the question about saving with No, so that Ctrl+N and Ctrl+Q go on and drop the
    // changed survey.
    f.reporting.messages.answers = {MessageResult::No};

    // Twice: a letter claimed by two controls would act on each in turn.
    const int presses = keys.startsWith("Alt") ? 2 : 1;
    for (int press = 0; press < presses; ++press) {
        if (keys.contains(" on ")) {
            // Split at the spaces, "Return on Cmd_Summary" has the key in part 0 and the control's
            // name in part 2.
            const QString key = keys.section(' ', 0, 0);
            QWidget* button = fixtures::Ctl<QWidget>(w, qPrintable(keys.section(' ', 2, 2)));
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button, key == "Return"  ? Qt::Key_Return
                                    : key == "Enter" ? Qt::Key_Enter
                                                     : Qt::Key_Space);
        } else {
            const QKeySequence sequence(keys);
            const QKeyCombination k = sequence[0];
            // Through the window, as the desktop delivers keys, so that access keys work.
            QTest::keyClick(w.windowHandle(), k.key(), k.keyboardModifiers());
        }
        if (effect == "summary") {
            // Nothing liked links a job well enough: the Summary command says so, each time.
            QTRY_COMPARE(int(f.reporting.messages.asked.size()), press + 1);
            // The messages are kept in order, so the first press is checked against entry 0 and
            // the second against entry 1.
            QCOMPARE(f.reporting.messages.asked[std::size_t(press)].text,
                     std::string(NothingQualifiesText));
        }
        if (effect.endsWith("menu")) {
            auto* menu = fixtures::Ctl<QMenu>(w, effect == "File menu"   ? "Mnu_File"
                                                 : effect == "Help menu" ? "Mnu_Help"
                                                                         : "Mnu_View");
            QTRY_VERIFY(menu->isVisible());
            // The menu has to be gone before the next press, or the second Alt key would go to the
            // open menu and not to the window.
            menu->close();
            QTRY_VERIFY(!menu->isVisible());
        }
    }
    if (effect == "open dialog" || effect == "save dialog") {
        QCOMPARE(f.dialogs.shown.size(), std::size_t(1));
        // Both shortcuts open a file dialog, and this field tells which kind it was.
        QCOMPARE(f.dialogs.shown[0].save, effect == "save dialog");
    } else if (effect == "saved") {
        QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
        QVERIFY(!f.survey.Changed());
    } else if (effect == "save question") {
        QCOMPARE(f.reporting.messages.asked.size(), std::size_t(1));
        QVERIFY(!fixtures::Box(w, 0, ColumnDislike)->isChecked()); // a new survey
    } else if (effect == "ended") {
        // The changed survey leads to one question before the program ends, and the end is counted
        // once.
        QCOMPARE(f.reporting.messages.asked.size(), std::size_t(1));
        QCOMPARE(f.ended, 1);
    } else if (effect == "help 240") {
        // The whole list is compared, so a key that asked for help twice would fail.
        QCOMPARE(f.help.topics, (std::vector<std::int32_t>{240}));
    }
    // Holds for each row: a key must not bring up more than one file dialog.
    QVERIFY(f.dialogs.shown.size() <= 1);
}

void TestKeyboard::jobInformationKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Alt+S opens the search") << "Alt+S"
                                            << "search open";
    // The three "group kept" rows have no branch of their own in the test. What they are for is
    // the check made after each row, that the selected group has not changed.
    QTest::newRow("Alt+O on Position Groups leaves the group") << "Alt+O"
                                                               << "group kept";
    QTest::newRow("Alt+L on Position Groups leaves the group") << "Alt+L"
                                                               << "group kept";
    QTest::newRow("Alt+M on Position Groups leaves the group") << "Alt+M"
                                                               << "group kept";
    QTest::newRow("Escape in the search words clears them") << "Escape with words"
                                                            << "words cleared";
    QTest::newRow("Escape in empty search words leaves the search") << "Escape without words"
                                                                    << "search closed";
    QTest::newRow("F10 opens the menu bar") << "F10"
                                            << "File menu";
    QTest::newRow("Enter on the viewer's Search button") << "Return on Search"
                                                         << "search open";
}

void TestKeyboard::jobInformationKeys() {
    QFETCH(QString, keys);
    QFETCH(QString, effect);
    JobWindow j;
    QDialog& w = *j.window;
    ViewerWidget* viewer = j.Viewer();
    QVERIFY(viewer != nullptr);
    auto* groups = fixtures::Ctl<QComboBox>(w, "Lst_JobGroups");
    // Kept to compare after the key, because the list has the focus and could take a letter as a
    // choice.
    const QString group = groups->currentText();
    groups->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(groups->hasFocus());

    if (keys.startsWith("Escape")) {
        // The search is opened by its shortcut first, so the Escape rows start with the focus in
        // the search words.
        QTest::keyClick(w.windowHandle(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(viewer->Txt_Search()->hasFocus());
        if (keys == "Escape with words") {
            QTest::keyClicks(viewer->Txt_Search(), "bread");
        }
        QTest::keyClick(viewer->Txt_Search(), Qt::Key_Escape);
    } else if (keys == "Return on Search") {
        viewer->Cmd_Search()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(viewer->Cmd_Search(), Qt::Key_Return);
    } else {
        const QKeyCombination k = QKeySequence(keys)[0];
        QTest::keyClick(w.windowHandle(), k.key(), k.keyboardModifiers());
    }
    QCoreApplication::processEvents();
    // Escape normally closes a dialog. Here it must act on the search alone and leave the window
    // open, whether there are words in the box or not.
    QVERIFY(w.isVisible());
    QCOMPARE(groups->currentText(), group);
    if (effect == "search open") {
        QTRY_VERIFY(viewer->SearchPane()->isVisible());
        QVERIFY(viewer->Txt_Search()->hasFocus());
    } else if (effect == "words cleared") {
        // With words in the box, Escape clears them and the pane stays. With an empty box it
        // closes the pane, as the next branch checks.
        QVERIFY(viewer->SearchPane()->isVisible());
        QVERIFY(viewer->Txt_Search()->text().isEmpty());
    } else if (effect == "search closed") {
        QVERIFY(!viewer->SearchPane()->isVisible());
    } else if (effect == "File menu") {
        auto* menu = fixtures::Ctl<QMenu>(w, "Mnu_File");
        QTRY_VERIFY(menu->isVisible());
        // Closed here so that no open menu is left when the window is destroyed.
        menu->close();
    }
}

void TestKeyboard::cutStatementShowsItsWholeText() {
    const std::string longText = "Plan, organise and look after " + std::string(30, 'x') +
                                 " a very long list of things that never fits its row at all, "
                                 "however wide the screen is, because it goes on and on and on "
                                 "and on and on and on and on and on and on and on and on";
    MainWindowFixture f(Checklist(30, 10, longText));
    ui::MainWindow& w = *f.window;
    const QString whole = QString::fromStdString(longText);
    // Row 1 holds Statement 2, which Checklist() gave the long text; row 0 has a short one for
    // comparison.
    auto* cut = fixtures::Ctl<ui::kit::StatementLabel>(w, "Lbl_Questions", 1);
    auto* fits = fixtures::Ctl<ui::kit::StatementLabel>(w, "Lbl_Questions", 0);
    // The label keeps the full text even though it paints a shortened one, and the tooltip and the
    // screen reader's name depend on that.
    QCOMPARE(cut->text(), whole);
    QVERIFY(cut->isCut());
    QVERIFY(!fits->isCut());

    auto tipOver = [](QWidget* label) {
        const QPoint at = label->rect().center();
        // The tooltip event is sent directly, so the test does not have to hold the mouse still
        // and wait. The global position tells where the tip appears.
        QHelpEvent tip(QEvent::ToolTip, at, label->mapToGlobal(at));
        QApplication::sendEvent(label, &tip);
    };
    // The order matters: first no tip on a text that fits, then one on the cut text, then the
    // short text again to show that the tip is taken away. The checks retry because Qt hides a tip
    // after a short delay.
    tipOver(fits);
    QTRY_VERIFY(!QToolTip::isVisible());
    tipOver(cut);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), whole);
    tipOver(fits);
    QTRY_VERIFY(!QToolTip::isVisible());
    // A screen reader hears the whole statement, on the label and on its boxes.
    QCOMPARE(QAccessible::queryAccessibleInterface(cut)->text(QAccessible::Name), whole);
    fixtures::Box(w, 1, ColumnUnsure)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(fixtures::Box(w, 1, ColumnUnsure)->accessibleName(), "Unsure: " + whole);

    // The same statement as a line of the Summary window.
    QTest::mouseClick(fixtures::Box(w, 1, ColumnLike), Qt::LeftButton);
    bool seen = false;
    When<SummaryWindow>([&](SummaryWindow& summary) {
        seen = true;
        // Statement 2 is the only one liked, so it is the first line of the summary.
        auto* line = fixtures::Ctl<ui::kit::SSPanel>(summary, "Pnl_Questions", 0);
        QCOMPARE(line->caption(), whole);
        QVERIFY(line->isCaptionCut());
        tipOver(line);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), whole);
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), whole);
    });
    QTest::keyClick(fixtures::Ctl<QWidget>(w, "Cmd_Summary"), Qt::Key_Return);
    QVERIFY(seen);
}

void TestKeyboard::everyWindowClaimsEachLetterOnce() {
    QStringList faults;
    MainWindowFixture main(Checklist(40, 10));
    // Windows are checked as built; for most of them no showing is needed, since the check asks
    // what would be visible.
    faults << DoubleClaims(*main.window, "main");
    WindowServices services = main.Services();
    // An empty opener will do, because no job is opened from these windows here.
    const JobInformationOpener noJobs;
    SummaryWindow summary(main.survey, services, noJobs, nullptr);
    faults << DoubleClaims(summary, "summary");
    ResultsWindow results(main.survey, services, noJobs, nullptr);
    faults << DoubleClaims(results, "results");
    ui::AboutWindow about;
    faults << DoubleClaims(about, "about");
    ui::PersonalInfoWindow personal(main.survey, main.help, main.reporting.messages);
    faults << DoubleClaims(personal, "personal");
    RecordingPrintModel printer;
    // The print job does nothing, as only the window's controls are looked at.
    ui::PrintingWindow printing(printer, [](PrintProgress&) {});
    faults << DoubleClaims(printing, "printing");
    ui::HelpWindow help;
    faults << DoubleClaims(help, "help");
    {
        JobWindow jobs; // with the viewer inside it
        faults << DoubleClaims(*jobs.window, "job information");
    }
    // Each set of buttons puts different texts side by side, so each is checked for letters that
    // clash. The box is set up but not run, so nothing waits for an answer.
    for (MessageButtons buttons :
         {MessageButtons::Ok, MessageButtons::OkCancel, MessageButtons::AbortRetryIgnore,
          MessageButtons::YesNoCancel, MessageButtons::YesNo, MessageButtons::RetryCancel}) {
        QMessageBox box;
        MessageBoxes::Configure(box, "text", MessageStyle{buttons}, "title");
        faults << DoubleClaims(box, "message " + QString::number(int(buttons)));
    }
    // The faults of all the windows are gathered first, so one run lists every clash it found.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
}

// A window manager may offer full screen whatever the window's hints say; the window keeps to
// its maximised frame.
void TestKeyboard::fullScreenGoesBackToMaximised() {
    MainWindowFixture f(Checklist(30, 10));
    ui::MainWindow& w = *f.window;
    // The window offers neither button itself, so full screen is forced below as a window manager
    // would do it.
    QVERIFY(!(w.windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint)));
    w.showFullScreen();
    // The window system may change the state later than the call, so the check retries. Leaving
    // full screen is not enough: the window has to be maximised and not at its normal size.
    QTRY_VERIFY(!(w.windowState() & Qt::WindowFullScreen));
    QVERIFY(w.windowState() & Qt::WindowMaximized);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
