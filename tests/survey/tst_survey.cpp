// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/SurveyFile.h"
#include "core/survey/Survey.h"
#include "fixtures/Controls.h"
#include "fixtures/FailingSource.h"
#include "fixtures/OtherUser.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/services/SingleInstance.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/main/SurveyCommands.h"
#include "gui/windows/personal/PersonalInfoWindow.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <sys/stat.h>

using namespace tessaline;
using fixtures::Image;
using fixtures::MainWindowFixture;
using fixtures::Statements;

namespace {

using Frm = ui::MainWindow;

// Each fixture here shows this many statements, and a survey file only opens with its answers if
// its own count agrees. The damaged-file rows sit right beside it, at 69 and 71 answers, and
// derive from this constant.
constexpr int Count = 70;
// Compared character for character, including the two spaces after the full stop, so a change to
// the wording in the program has to be made here as well.
constexpr const char* SaveQuestion = "Current data has changed.  Do you wish to save it?";

// The click goes through Qt's mouse events rather than a setter, so the window's own handlers run
// and the survey learns of the change.
void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// The survey file the format defines, byte for byte.
std::string SurveyBytes(const std::vector<int>& codes, const std::vector<std::string>& info) {
    Image im;
    // The count comes from the list passed in, not from Count, so a caller can build a file that
    // agrees with itself yet does not fit the window, such as 69 answers under a count of 69.
    im.i16(static_cast<int>(codes.size()));
    for (const int c : codes) {
        im.i16(c);
    }
    // No count precedes the details; callers pass all four strings, empty ones included, to keep
    // the layout whole.
    for (const auto& s : info) {
        im.str(s);
    }
    return im.bytes;
}

// Acts on the next modal window once it is up.
template <typename Act> void WhenModal(Act act) {
    // Call this before the step that opens the dialog: callers trigger the menu action next and
    // check the outcome straight after it, by which time the dialog has come and gone. The act is
    // captured by copy, so a temporary lambda may be passed.
    fixtures::When<QDialog>([act](QDialog& modal) { act(&modal); });
}

// A window with unsaved work and no file name: Like on row 0, Dislike on row 2 and four details,
// the third of them empty. The two clicks are what make Open, New and closing ask the save
// question; details set directly on the survey do not, as the tests that set them and then open a
// file show.
struct Answered : MainWindowFixture {
    Answered() : MainWindowFixture(Statements(Count)) {
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*window, "Chk_Like", 0));
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*window, "Chk_Dislike", 2));
        survey.SetPersonalInfo({"Ann Smith\r\n1 High Street", "Year 11", "", "Room 4"});
    }
};

} // namespace

class TestSurvey : public QObject {
    Q_OBJECT
private slots:
    void saveAsWritesTheFormatAndReopens();
    void saveAfterOpenNeedsNoDialog();
    void otherLengthIsDamaged_data();
    void otherLengthIsDamaged();
    void cancelledOpenStillShowsTheTop();
    void theQuestionBeforeOpening_data();
    void theQuestionBeforeOpening();
    void saveFollowsTheFileName();
    void closing_data();
    void closing();
    void failedSaveKeepsTheWindowOpen();
    void newSurveyKeepsThePersonalDetails();
    void personalDetailsCountAsAChange();
    void aboutReturnsToTheGrid();
    void windowStaysMaximised();
    void waysIn_data();
    void waysIn();
    void theTitleNamesTheSurvey();
    void recentSurveysAcrossTwoRuns();
    void dialogsStartWhereTheLastSurveyWas();
    void sessionEndAsksTheQuestion_data();
    void sessionEndAsksTheQuestion();
    void openFaults_data();
    void openFaults();
};

namespace {

// The ways an open can go wrong or meet an unusual file. The three read faults come from a source
// that fails on purpose; the others are made on the real file, by cutting it in half, by its mode
// bits or by changing its owner.
enum class OpenFault { FirstRead, LaterRead, ReadFailsOnce, ShortFile, ReadOnly, OtherOwner };

} // namespace
// Lets the enum travel through a QVariant, which the test table's columns need. The macro has to
// stand at global scope, where names from the unnamed namespace are still visible.
Q_DECLARE_METATYPE(OpenFault)

void TestSurvey::saveAsWritesTheFormatAndReopens() {
    Answered f;
    const std::string path = f.Path("ann.ITC");
    // The reply the Save As dialog will give.
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSaveAs")->trigger();
    QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
    const FileDialogRequest& asked = f.dialogs.shown[0].request;
    // The same record serves both kinds of dialog; this flag tells a save from an open.
    QVERIFY(f.dialogs.shown[0].save);
    QCOMPARE(asked.Title, std::string("Tessaline Save As"));
    QCOMPARE(asked.Filter, std::string("Tessaline (.ITC)|*.ITC"));
    QCOMPARE(asked.DefaultExt, std::string("ITC"));
    QCOMPARE(asked.Flags, 2062);
    // The survey has no name yet, so the dialog has none to propose.
    QVERIFY(asked.FileName.empty());

    // The expected file is built apart from the program's own writer. Indexes 0 and 2 are the rows
    // Answered clicked, which holds because the grid is still at the top, where row and statement
    // index agree.
    std::vector<int> codes(Count, AnswerCode::None);
    codes[0] = AnswerCode::Like;
    codes[2] = AnswerCode::Dislike;
    // The whole file is compared, so the empty third detail must be written in its place; leaving
    // it out would shift "Room 4" forward.
    QCOMPARE(fixtures::ReadFile(QString::fromStdString(path)),
             SurveyBytes(codes, {"Ann Smith\r\n1 High Street", "Year 11", "", "Room 4"}));
    // A completed Save As does three things at once: it clears the change mark, adopts the chosen
    // path as the survey's name and so enables Save.
    QVERIFY(!f.survey.Changed());
    QCOMPARE(f.survey.FileName(), path);
    QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());

    // Cleared, then opened again: every answer and detail comes back.
    fixtures::Ctl<QAction>(*f.window, "Mnu_FNew")->trigger();
    // New forgets the name, which disables Save again even though the file still exists.
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
    // New keeps the personal details, so they are emptied by hand here. Otherwise the checks on
    // them after Open would pass even if Open never read them from the file.
    f.survey.SetPersonalInfo({});
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.dialogs.shown.back().request.Title, std::string("Tessaline Open"));
    QCOMPARE(f.dialogs.shown.back().request.Flags, 6156);
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Dislike", 2)->isChecked());
    QCOMPARE(f.survey.PersonalInfo()[0], std::string("Ann Smith\r\n1 High Street"));
    QCOMPARE(f.survey.PersonalInfo()[3], std::string("Room 4"));
    QVERIFY(!f.survey.Changed());
    QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());
    // Opening puts the keyboard focus on the first box of the first row, ready for answering.
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0));
    // Covers the whole run: New and Open both started from a saved state, so neither had reason to
    // ask.
    QVERIFY(f.reporting.messages.asked.empty());
}

void TestSurvey::saveAfterOpenNeedsNoDialog() {
    Answered f;
    const std::string path = f.Path("ann.ITC");
    // A longer file than the survey: the old tail stays after the new content.
    const std::string old = SurveyBytes(std::vector<int>(Count, AnswerCode::Unsure),
                                        {std::string(300, 'x'), "", "", ""});
    fixtures::WriteFile(QString::fromStdString(path), old);
    f.dialogs.answers = {path};
    // Answered has unsaved clicks, so Open asks first. No discards them and goes on to the file
    // dialog.
    f.reporting.messages.answers = {MessageResult::No};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 0)->isChecked());

    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 1));
    f.survey.SetPersonalInfo({"Ann", "", "", ""});
    // Remembered so that the check after Save sees only a dialog that Save itself would have
    // raised.
    const std::size_t dialogs = f.dialogs.shown.size();
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->trigger();
    QCOMPARE(f.dialogs.shown.size(), dialogs);
    // The file had Unsure throughout, and the click on row 1 replaced one of them, so the expected
    // list differs from the old one at index 1 only.
    std::vector<int> codes(Count, AnswerCode::Unsure);
    codes[1] = AnswerCode::Like;
    const std::string written = SurveyBytes(codes, {"Ann", "", "", ""});
    const std::string now = fixtures::ReadFile(QString::fromStdString(path));
    // "Ann" takes the place of 300 characters, so the new content is shorter, yet the file keeps
    // its length. Save writes over the start of the file without cutting it, and the next two
    // checks compare the new head and the old tail separately.
    QCOMPARE(now.size(), old.size());
    QCOMPARE(now.substr(0, written.size()), written);
    QCOMPARE(now.substr(written.size()), old.substr(written.size()));
    QVERIFY(!f.survey.Changed());
}

void TestSurvey::otherLengthIsDamaged_data() {
    QTest::addColumn<QByteArray>("bytes");
    // This row and the next are well formed by their own count. Only the mismatch with the
    // window's 70 statements makes them damaged.
    QTest::newRow("fewer answers") << QByteArray::fromStdString(
        SurveyBytes(std::vector<int>(Count - 1, AnswerCode::Like), {"a", "b", "c", "d"}));
    QTest::newRow("more answers") << QByteArray::fromStdString(
        SurveyBytes(std::vector<int>(Count + 1, AnswerCode::Like), {"a", "b", "c", "d"}));
    std::string cut = SurveyBytes(std::vector<int>(Count, AnswerCode::Like), {"a", "b", "c", "d"});
    // The count of 70 at the front survives the cut, so this file fails for want of bytes and not
    // because of its count.
    cut.resize(cut.size() / 2);
    QTest::newRow("cut short") << QByteArray::fromStdString(cut);
    QTest::newRow("empty file") << QByteArray();
}

void TestSurvey::otherLengthIsDamaged() {
    QFETCH(QByteArray, bytes);
    MainWindowFixture f(Statements(Count));
    // Set directly so that there is something to lose: a damaged file clears the answers but has
    // to leave these details alone. It raises no save question, so the only message expected below
    // is the one about the damage.
    f.survey.SetPersonalInfo({"kept", "", "", ""});
    const std::string path = f.Path("other.ITC");
    fixtures::WriteFile(QString::fromStdString(path), bytes.toStdString());
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(f.reporting.messages.asked[0].text,
             std::string("This file is damaged or the wrong format.  Creating a new data file."));
    QCOMPARE(f.reporting.messages.asked[0].style,
             (MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}));
    // Only the rows on screen have boxes, so the loop runs to VisibleRows and not to Count.
    for (int r = 0; r < f.View().VisibleRows; ++r) {
        QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", std::size_t(r))
                     ->isChecked());
    }
    QCOMPARE(f.survey.FileName(), path); // the next save replaces the damaged file
    QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());
    QCOMPARE(f.survey.PersonalInfo()[0], std::string("kept"));
    // The emptied survey counts as unchanged.
    QVERIFY(!f.survey.Changed());
    // Opening does not touch the damaged file; its bytes stay until the user saves.
    QCOMPARE(fixtures::ReadFile(QString::fromStdString(path)), bytes.toStdString());
}

void TestSurvey::cancelledOpenStillShowsTheTop() {
    MainWindowFixture f(Statements(Count));
    QTest::keyClick(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0),
                    Qt::Key_PageDown);
    // Shows that the page key did scroll. Without it, the check for the top further down would
    // pass on a grid that had never moved.
    QVERIFY(f.View().TopIndex > 0);
    // An empty string is how these tests script a cancelled file dialog.
    f.dialogs.answers = {""};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    // The grid goes back to the top although no file was chosen, and the scroll bar has to follow
    // it.
    QCOMPARE(f.View().TopIndex, 0);
    QCOMPARE(fixtures::Ctl<QScrollBar>(*f.window, "Vsc_Scroll")->value(), 0);
    QVERIFY(f.survey.FileName().empty());
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());
    QVERIFY(f.reporting.messages.asked.empty());
}

void TestSurvey::theQuestionBeforeOpening_data() {
    QTest::addColumn<MessageResult>("answer");
    QTest::newRow("no: the file's answers") << MessageResult::No;
    QTest::newRow("cancel: nothing opens") << MessageResult::Cancel;
}

void TestSurvey::theQuestionBeforeOpening() {
    QFETCH(MessageResult, answer);
    Answered f;
    const std::string path = f.Path("bob.ITC");
    std::vector<int> codes(Count, AnswerCode::None);
    codes[1] = AnswerCode::Unsure;
    fixtures::WriteFile(QString::fromStdString(path), SurveyBytes(codes, {"Bob", "", "", ""}));
    f.reporting.messages.answers = {answer};
    // Queued for the Cancel row too, where the dialog must not appear at all; the check on
    // dialogs.shown would reveal it if it did.
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(f.reporting.messages.asked[0].text, std::string(SaveQuestion));
    QCOMPARE(f.reporting.messages.asked[0].style,
             (MessageStyle{MessageButtons::YesNoCancel, MessageIcon::Question}));
    QVERIFY(f.reporting.messages.asked[0].title.empty());
    // Cancel stops the whole command before the file dialog, so the clicked answers and the change
    // mark both stay.
    if (answer == MessageResult::Cancel) {
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
        QVERIFY(f.survey.Changed());
        return;
    }
    // After No, the clicked Like is gone and index 1 of the file shows as Unsure in row 1, so the
    // file's answers replace the old ones and are not merged with them.
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 1)->isChecked());
    QCOMPARE(f.survey.PersonalInfo()[0], std::string("Bob"));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(f.Path("ann.ITC"))));
}

void TestSurvey::saveFollowsTheFileName() {
    Answered f;
    // Fetched once and kept, so the checks below follow one action through its states.
    QAction* save = fixtures::Ctl<QAction>(*f.window, "Mnu_FSave");
    QVERIFY(!save->isEnabled());
    // Open asks first; Yes saves the new survey under a name, then the Open dialog is cancelled.
    const std::string path = f.Path("named.ITC");
    f.reporting.messages.answers = {MessageResult::Yes};
    // Used in order: the first reply goes to the Save As dialog that Yes leads to, the empty one
    // cancels the Open dialog after it.
    f.dialogs.answers = {path, ""};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
    // The cancelled Open does not undo the save before it, so the new name stays and Save is
    // available.
    QCOMPARE(f.survey.FileName(), path);
    QVERIFY(save->isEnabled());

    // Save now writes to that name without asking.
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 3));
    save->trigger();
    // Still the two dialogs from before, Save As and Open: a survey with a name is saved without a
    // third.
    QCOMPARE(f.dialogs.shown.size(), std::size_t{2});
    QVERIFY(!f.survey.Changed());

    // A new survey has no name again.
    fixtures::Ctl<QAction>(*f.window, "Mnu_FNew")->trigger();
    QVERIFY(!save->isEnabled());
}

void TestSurvey::closing_data() {
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("ends");
    QTest::newRow("cancel keeps the window") << MessageResult::Cancel << false;
    QTest::newRow("no ends without a file") << MessageResult::No << true;
    QTest::newRow("yes saves, then ends") << MessageResult::Yes << true;
}

void TestSurvey::closing() {
    QFETCH(MessageResult, answer);
    QFETCH(bool, ends);
    Answered f;
    const std::string path = f.Path("saved.ITC");
    f.reporting.messages.answers = {answer};
    // Queued for each row, but only Yes leads to a save, and that save needs a dialog because the
    // survey has no name.
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FExit")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    // The fixture counts the endings, so this also catches a program that ends twice.
    QCOMPARE(f.ended, ends ? 1 : 0);
    QCOMPARE(f.window->isVisible(), !ends);
    // The help is closed along with the program, and left alone when Cancel keeps the window.
    QCOMPARE(f.help.closed, ends ? 1 : 0);
    // Only Yes may leave a file behind.
    QCOMPARE(QFileInfo::exists(QString::fromStdString(path)), answer == MessageResult::Yes);
    if (!ends) {
        QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
        QVERIFY(f.survey.Changed());
    }
}

void TestSurvey::failedSaveKeepsTheWindowOpen() {
    Answered f;
    f.reporting.messages.answers = {MessageResult::Yes};
    // The folder does not exist, so the save cannot create the file.
    f.dialogs.answers = {f.Path("no such folder/x.ITC")};
    // Goes through the window's own close, whereas the test above uses File > Exit.
    f.window->close();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{2}); // the question, then the error
    QCOMPARE(f.ended, 0);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.survey.Changed());
    // A failed save must not adopt the name it tried; otherwise Save would be offered for a file
    // that was never written.
    QVERIFY(f.survey.FileName().empty());
}

void TestSurvey::newSurveyKeepsThePersonalDetails() {
    Answered f;
    f.GiveResults(2);
    // Enabled by hand, so that the check below can tell whether New disables it.
    fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->setEnabled(true);
    f.reporting.messages.answers = {MessageResult::No};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FNew")->trigger();
    // New clears the answers and the results but keeps who the person is.
    QCOMPARE(f.survey.PersonalInfo()[1], std::string("Year 11"));
    QCOMPARE(f.ResultCount(), 0);
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
    // After No the old answers are dropped for good, so the fresh survey starts without a change
    // mark.
    QVERIFY(!f.survey.Changed());
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
    QCOMPARE(ValueOf(f.survey.AnswerOf(1)), AnswerNone);
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0));
}

void TestSurvey::personalDetailsCountAsAChange() {
    MainWindowFixture f(Statements(Count));
    // Registered first, since the trigger below opens the dialog and the lambda has to fill it in
    // and close it. A failed QVERIFY in here leaves only the lambda, not the test.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ui::PersonalInfoWindow*>(modal);
        QVERIFY(dialog != nullptr);
        // The first field is a multi-line editor and the second a single-line one, hence the two
        // widget types under one control name.
        fixtures::Ctl<QPlainTextEdit>(*dialog, "Txt_PersonalInfo", 0)
            ->setPlainText("Ann Smith\n1 High Street");
        QTest::keyClicks(fixtures::Ctl<QLineEdit>(*dialog, "Txt_PersonalInfo", (0) + 1), "Year 11");
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*dialog, "Cmd_Close"));
    });
    fixtures::Ctl<QAction>(*f.window, "Mnu_VPersonalInfo")->trigger();
    // The editor's plain line break is stored as a carriage return and line feed, the form the
    // survey file uses.
    QCOMPARE(f.survey.PersonalInfo()[0], std::string("Ann Smith\r\n1 High Street"));
    QCOMPARE(f.survey.PersonalInfo()[1], std::string("Year 11"));
    // Details edited through the window mark the survey as changed, and this mark is what makes
    // closing ask.
    QVERIFY(f.survey.Changed());

    // Closing the program now asks, rather than losing the details.
    f.reporting.messages.answers = {MessageResult::Cancel};
    f.window->close();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(f.reporting.messages.asked[0].text, std::string(SaveQuestion));
    QCOMPARE(f.ended, 0);
}

void TestSurvey::aboutReturnsToTheGrid() {
    MainWindowFixture f(Statements(Count));
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 1));
    WhenModal([](QWidget* modal) {
        QVERIFY(qobject_cast<ui::AboutWindow*>(modal) != nullptr);
        // Escape closes the dialog; without it the trigger below would not get back to the test.
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    fixtures::Ctl<QAction>(*f.window, "Mnu_HAbout")->trigger();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    // The visit to the dialog leaves both the answer and the scroll position as they were.
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 1)->isChecked());
    QCOMPARE(f.View().TopIndex, 0);
}

void TestSurvey::windowStaysMaximised() {
    MainWindowFixture f(Statements(Count));
    f.window->showNormal();
    // Window states change through the event loop, so the check is repeated until it holds or
    // times out. An ordinary show must end up maximised again.
    QTRY_VERIFY(f.window->isMaximized());
    QCOMPARE(f.window->pos(), QPoint(0, 0));
    f.window->showMinimized();
    // Gives the window time to react. Minimising is the one state it must not turn back into
    // maximised by itself.
    QTest::qWait(50);
    QVERIFY(f.window->isMinimized());
    f.window->ComeForward();
    QTRY_VERIFY(f.window->isMaximized());
}

namespace {

// One answer of each kind on the first three statements, and a name in the details.
std::string BobsSurvey() {
    std::vector<int> codes(Count, AnswerCode::None);
    // Row 0 gets Dislike here while waysIn clicks Like in the same row, so the file's answers can
    // be told from the ones already in the window.
    codes[0] = AnswerCode::Dislike;
    codes[1] = AnswerCode::Unsure;
    return SurveyBytes(codes, {"Bob", "", "", ""});
}

// A survey reaches the window from outside the File menu, as a desktop hands it over.
void HandOver(MainWindowFixture& f, const QString& way, const QString& file) {
    // A QVERIFY that fails in this helper returns from the helper only. The failure is recorded,
    // but the calling test goes on.
    if (way == u"command line") {
        f.window->OpenNamedSurvey(file);
    } else if (way == u"drop") {
        // Must outlive both events, which hold only a pointer to it.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = f.window->rect().center();
        // Qt offers a drop only after the drag has been accepted on entry, so both steps are sent,
        // and each has to be accepted.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &drop);
        QVERIFY(drop.isAccepted());
    } else {
        // Lies inside the fixture's own directory, so a copy of the program really running on this
        // machine is not met by mistake.
        const QString folder = QString::fromStdString(f.Path("runtime"));
        SingleInstance running(QStringLiteral("Tessaline"), folder);
        // Connected before the second copy starts, so that the window is listening when the file
        // name arrives.
        f.window->AcceptSecondCopies(running);
        // True means no earlier copy was found and this one carries on. The later object gets
        // false, as its file has been passed to the first.
        QVERIFY(running.ActivatePreviousInstance());
        SingleInstance later(QStringLiteral("Tessaline"), folder);
        QVERIFY(!later.ActivatePreviousInstance(file));
        // The running copy answers at once and opens the survey after.
        QTest::qWait(50);
        // The wait has to happen inside this branch, because both SingleInstance objects are
        // destroyed when it ends and the opening is still to come.
        return;
    }
    // Lets an opening that was put off to the event loop run before the caller looks.
    QTest::qWait(50);
}

} // namespace

void TestSurvey::waysIn_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("unsaved");         // answers not saved yet in the window
    QTest::addColumn<MessageResult>("answer"); // to the save question
    QTest::addColumn<QString>("file");         // "bob" readable, "missing", "damaged"
    QTest::addColumn<bool>("opens");           // the window ends up with that file's name
    QTest::addColumn<QStringList>("messages"); // texts shown, in order; %1 the file
    const QString question = QString::fromLatin1(SaveQuestion);
    const QString missing = QStringLiteral("The file cannot be found.\n\n%1");
    const QString damaged =
        QStringLiteral("This file is damaged or the wrong format.  Creating a new data file.");
    using R = MessageResult;
    // Four rows for each of three ways, twelve in all; the damaged file adds a thirteenth. Where
    // nothing is unsaved the reply is Cancel, so a question asked without need would also stop the
    // file from opening.
    for (const QString way : {"command line", "drop", "second copy"}) {
        const QByteArray w = way.toUtf8();
        QTest::newRow(w + ", nothing unsaved")
            << way << false << R::Cancel << "bob" << true << QStringList{};
        QTest::newRow(w + ", unsaved, No")
            << way << true << R::No << "bob" << true << QStringList{question};
        QTest::newRow(w + ", unsaved, Cancel")
            << way << true << R::Cancel << "bob" << false << QStringList{question};
        QTest::newRow(w + ", missing file")
            << way << false << R::Cancel << "missing" << false << QStringList{missing};
    }
    // A damaged file counts as opened: the window takes its name although none of its answers can
    // be used.
    QTest::newRow("drop, damaged file")
        << "drop" << false << R::Ok << "damaged" << true << QStringList{damaged};
}

void TestSurvey::waysIn() {
    QFETCH(QString, way);
    QFETCH(bool, unsaved);
    QFETCH(MessageResult, answer);
    QFETCH(QString, file);
    QFETCH(bool, opens);
    QFETCH(QStringList, messages);
    MainWindowFixture f(Statements(Count));
    if (unsaved) {
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0));
    }
    const std::string path = f.Path("Bob.ITC");
    if (file == u"bob") {
        fixtures::WriteFile(QString::fromStdString(path), BobsSurvey());
    } else if (file == u"damaged") {
        // A count of 2 against the window's 70 makes this file damaged. For "missing" nothing is
        // written at all.
        fixtures::WriteFile(QString::fromStdString(path), SurveyBytes({1, 2}, {"", "", "", ""}));
    }
    // Queued twice, so that a second message would find a reply too and then show up in the count.
    f.reporting.messages.answers = {answer, answer};
    HandOver(f, way, QString::fromStdString(path));
    // A second copy's file opens only after the copy has been answered, so the messages are waited
    // for.
    QTRY_COMPARE(f.reporting.messages.asked.size(), static_cast<std::size_t>(messages.size()));
    QTest::qWait(100); // nothing more comes
    QStringList shown;
    for (const auto& asked : f.reporting.messages.asked) {
        shown << QString::fromStdString(asked.text);
    }
    for (QString& m : messages) {
        // Only the missing-file text has a place for the path; arg leaves the others as they are.
        m = m.arg(QString::fromStdString(path));
    }
    QCOMPARE(shown, messages);
    QVERIFY(f.dialogs.shown.empty()); // no way in asks for a file
    QCOMPARE(f.survey.FileName(), opens ? path : std::string());
    // Kept apart from opens because the damaged file gives the window its name but not these
    // answers.
    const bool bobs = opens && file == u"bob";
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Dislike", 0)->isChecked(),
             bobs);
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 1)->isChecked(),
             bobs);
    // Cancel and a missing file leave the answers as they were.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked(),
             unsaved && !opens);
    // Work stays unsaved only if there was some and nothing replaced it. With unsaved set and
    // Cancel the file does not open, so the mark must still be there; with No it must be gone.
    QCOMPARE(f.survey.Changed(), unsaved && !opens);
}

void TestSurvey::theTitleNamesTheSurvey() {
    MainWindowFixture f(Statements(Count));
    const auto title = [&f] { return f.window->windowTitle(); };
    // windowTitle returns the text with Qt's [*] marker still in it. Qt shows a star there while
    // the window is marked as modified, and nothing otherwise.
    QCOMPARE(title(), QStringLiteral("Tessaline[*]"));
    QVERIFY(!f.window->isWindowModified());
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0));
    QVERIFY(f.window->isWindowModified());

    const std::string path = f.Path("Ann Smith.ITC");
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSaveAs")->trigger();
    QCOMPARE(title(), QStringLiteral("Tessaline \u2014 Ann Smith.ITC[*]"));
    QVERIFY(!f.window->isWindowModified());
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Dislike", 1));
    QVERIFY(f.window->isWindowModified());
    // The native window holds the title as the user sees it, with the marker turned into a star.
    QCOMPARE(f.window->windowHandle()->title(), QStringLiteral("Tessaline \u2014 Ann Smith.ITC*"));
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->trigger();
    QVERIFY(!f.window->isWindowModified());

    fixtures::Ctl<QAction>(*f.window, "Mnu_FNew")->trigger();
    QCOMPARE(title(), QStringLiteral("Tessaline[*]"));
    QVERIFY(!f.window->isWindowModified());

    // The lower-case ending checks that the title shows the name as it was given, without changing
    // it to .ITC.
    fixtures::WriteFile(QString::fromStdString(f.Path("bob.itc")), BobsSurvey());
    f.dialogs.answers = {f.Path("bob.itc")};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(title(), QStringLiteral("Tessaline \u2014 bob.itc[*]"));
    QVERIFY(!f.window->isWindowModified());
}

void TestSurvey::recentSurveysAcrossTwoRuns() {
    // Holds the settings and the surveys, and is declared before both fixtures so that it outlives
    // them. The fixtures' own directories would not carry files from one run to the next.
    QTemporaryDir settingsDir;
    const QString settings = settingsDir.filePath("Tessaline.conf");
    const auto recentItems = [](MainWindowFixture& f) {
        QStringList texts;
        for (QAction* a : fixtures::Ctl<QMenu>(*f.window, "Mnu_FRecent")->actions()) {
            texts << a->text();
        }
        return texts;
    };
    std::vector<std::string> paths;
    {
        MainWindowFixture first(Statements(Count));
        first.window->UseSettingsFile(settings);
        // With nothing to list, the submenu is disabled rather than shown empty.
        QVERIFY(!fixtures::Ctl<QMenu>(*first.window, "Mnu_FRecent")->isEnabled());
        // Five saves for a list that holds four: a.ITC is pushed off the end, leaving e&f, d, c
        // and b in that order, newest first.
        for (const char* name : {"a.ITC", "b.ITC", "c.ITC", "d.ITC", "e&f.ITC"}) {
            paths.push_back(settingsDir.filePath(name).toStdString());
            first.dialogs.answers = {paths.back()};
            fixtures::Ctl<QAction>(*first.window, "Mnu_FSaveAs")->trigger();
        }
        // Opened again, the oldest of the four goes back to the top.
        first.dialogs.answers = {paths[1]};
        fixtures::Ctl<QAction>(*first.window, "Mnu_FOpen")->trigger();
        // b.ITC moves up from fourth place without being listed twice. The ampersand in e&f is
        // doubled because Qt takes a single one as the mark of a shortcut key.
        QCOMPARE(recentItems(first),
                 (QStringList{"&1 b.ITC", "&2 e&&f.ITC", "&3 d.ITC", "&4 c.ITC"}));
    }
    MainWindowFixture second(Statements(Count));
    // The second window shares nothing with the first but this file, so the list has to come from
    // it.
    second.window->UseSettingsFile(settings);
    QCOMPARE(recentItems(second), (QStringList{"&1 b.ITC", "&2 e&&f.ITC", "&3 d.ITC", "&4 c.ITC"}));
    QMenu* menu = fixtures::Ctl<QMenu>(*second.window, "Mnu_FRecent");
    QVERIFY(menu->isEnabled());
    // The menu counts from the newest and paths from the oldest: entry 2 is d.ITC, which is
    // paths[3]. The tooltip gives the full path, as the text shows only the name.
    QCOMPARE(menu->actions()[2]->toolTip(), QString::fromStdString(paths[3]));

    // A survey gone since is dropped, with a note that says which.
    QVERIFY(QFile::remove(QString::fromStdString(paths[3])));
    menu->actions()[2]->trigger();
    QCOMPARE(second.reporting.messages.asked.size(), std::size_t{1});
    const auto& note = second.reporting.messages.asked[0];
    QVERIFY(QString::fromStdString(note.text).endsWith("\n\n" + QString::fromStdString(paths[3])));
    QCOMPARE(note.style, (MessageStyle{MessageButtons::Ok, MessageIcon::Information}));
    // The entries after the lost one move up and are renumbered, so c.ITC goes from 4 to 3.
    QCOMPARE(recentItems(second), (QStringList{"&1 b.ITC", "&2 e&&f.ITC", "&3 c.ITC"}));
    QVERIFY(second.survey.FileName().empty());

    // One still there opens as File > Open opens it, and comes to the top.
    fixtures::Ctl<QMenu>(*second.window, "Mnu_FRecent")->actions()[2]->trigger();
    QTRY_COMPARE(second.survey.FileName(), paths[2]);
    QCOMPARE(recentItems(second), (QStringList{"&1 c.ITC", "&2 b.ITC", "&3 e&&f.ITC"}));
    QVERIFY(second.dialogs.shown.empty());
}

void TestSurvey::dialogsStartWhereTheLastSurveyWas() {
    MainWindowFixture f(Statements(Count));
    QTemporaryDir elsewhere;
    // Brought to an absolute path so that it can be compared as text with the folder the dialogs
    // are given.
    const std::string folder = QDir(elsewhere.path()).absolutePath().toStdString();
    // The name has a letter outside ASCII, so a wrong conversion between std::string and QString
    // would show up in the file name or the proposal.
    const std::string path = folder + "/Zo\u00eb.ITC";
    fixtures::WriteFile(QString::fromStdString(path), BobsSurvey());
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.survey.FileName(), path);

    // Save As proposes the survey's own name in its own folder.
    f.dialogs.answers = {""};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSaveAs")->trigger();
    QCOMPARE(f.dialogs.shown.back().request.FileName, std::string("Zo\u00eb.ITC"));
    // Only the start is compared, so a trailing separator would be accepted here. The checks after
    // New expect the folder exactly.
    QCOMPARE(f.dialogs.shown.back().request.InitialDir.substr(0, folder.size()), folder);

    // A new survey has no name to propose; both dialogs start in the folder used last.
    fixtures::Ctl<QAction>(*f.window, "Mnu_FNew")->trigger();
    f.dialogs.answers = {"", ""};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSaveAs")->trigger();
    QVERIFY(f.dialogs.shown.back().request.FileName.empty());
    // New clears the name but not the remembered folder, and Open uses the same one.
    QCOMPARE(f.dialogs.shown.back().request.InitialDir, folder);
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QVERIFY(!f.dialogs.shown.back().save);
    QCOMPARE(f.dialogs.shown.back().request.InitialDir, folder);
}

void TestSurvey::sessionEndAsksTheQuestion_data() {
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("mayEnd");
    QTest::addColumn<bool>("saved");
    QTest::newRow("nothing unsaved") << false << true << MessageResult::Cancel << true << false;
    QTest::newRow("yes saves") << true << true << MessageResult::Yes << true << true;
    QTest::newRow("no ends without saving") << true << true << MessageResult::No << true << false;
    QTest::newRow("cancel keeps the session")
        << true << true << MessageResult::Cancel << false << false;
    // Yes is queued here but must not be used: without leave to ask, the session may end and the
    // unsaved answers are not written.
    QTest::newRow("no leave to ask") << true << false << MessageResult::Yes << true << false;
}

void TestSurvey::sessionEndAsksTheQuestion() {
    QFETCH(bool, unsaved);
    QFETCH(bool, mayAsk);
    QFETCH(MessageResult, answer);
    QFETCH(bool, mayEnd);
    QFETCH(bool, saved);
    MainWindowFixture f(Statements(Count));
    const std::string path = f.Path("session.ITC");
    if (unsaved) {
        Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0));
    }
    f.reporting.messages.answers = {answer};
    f.dialogs.answers = {path};
    // The result says whether the session may end; only the row where the user answers Cancel
    // gives false.
    QCOMPARE(f.window->CommitData(mayAsk), mayEnd);
    // A question needs both unsaved work and leave to ask, so the other rows expect none.
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{unsaved && mayAsk ? 1u : 0u});
    QCOMPARE(QFileInfo::exists(QString::fromStdString(path)), saved);
    QCOMPARE(f.ended, 0); // the session, not the program, decides when to end
    QVERIFY(f.window->isVisible());
}

void TestSurvey::openFaults_data() {
    QTest::addColumn<OpenFault>("fault");
    QTest::addColumn<QString>("message"); // empty: none
    // True when the survey on screen must survive the failed open. A read error keeps it, while a
    // damaged file replaces it with an empty survey.
    QTest::addColumn<bool>("surveyKept");
    QTest::addColumn<bool>("nameKept");
    const QString disk = QStringLiteral("Error reading/writing the disk");
    const QString damaged =
        QStringLiteral("This file is damaged or the wrong format.  Creating a new data file.");
    QTest::newRow("the first read fails") << OpenFault::FirstRead << disk << true << true;
    QTest::newRow("a later read fails") << OpenFault::LaterRead << disk << true << true;
    // The error is shown once, Retry reads the file to the end, and it then opens like any other.
    QTest::newRow("a read fails, then Retry reads it")
        << OpenFault::ReadFailsOnce << disk << false << false;
    QTest::newRow("shorter than its count says")
        << OpenFault::ShortFile << damaged << false << false;
    QTest::newRow("a read-only file") << OpenFault::ReadOnly << QString() << false << false;
    QTest::newRow("a file of another user") << OpenFault::OtherOwner << QString() << false << false;
}

void TestSurvey::openFaults() {
    QFETCH(OpenFault, fault);
    QFETCH(QString, message);
    QFETCH(bool, surveyKept);
    QFETCH(bool, nameKept);
    Answered f;
    const std::string earlier = f.Path("earlier.ITC");
    // Gives the unsaved answers a name without writing a file, so a later Save shows by its target
    // which name the survey has kept.
    f.survey.SetFileName(earlier);
    const std::string path = f.Path("opened.ITC");
    std::vector<int> codes(Count, AnswerCode::None);
    codes[1] = AnswerCode::Unsure;
    std::string bytes = SurveyBytes(codes, {"Opened", "", "", ""});
    if (fault == OpenFault::ShortFile) {
        bytes.resize(bytes.size() / 2);
    }
    fixtures::WriteFile(QString::fromStdString(path), bytes);
    // The POSIX calls below take the path as the file system encodes it, not as a QString.
    const QByteArray native = QFile::encodeName(QString::fromStdString(path));
    if (fault == OpenFault::OtherOwner) {
        // Changing a file's owner needs superuser rights, so for other users this row is skipped
        // rather than failed.
        if (!fixtures::RunningAsRoot()) {
            QSKIP("only the superuser can give a file to another user");
        }
        QCOMPARE(::chown(native.constData(), fixtures::NobodyId, fixtures::NobodyId), 0);
    }
    if (fault == OpenFault::ReadOnly) {
        QCOMPARE(::chmod(native.constData(), 0444), 0);
        // QTemporaryDir makes its directory for the owner alone. Another user needs these rights
        // on it to reach the read-only file at all.
        QCOMPARE(::chmod(QFile::encodeName(f.dir.path()).constData(), 0755), 0);
    }
    // Stays as constructed for the rows whose fault lies in the file itself.
    SurveySourceMaker source;
    if (fault == OpenFault::FirstRead || fault == OpenFault::ReadFailsOnce) {
        // The first number sets where the failures begin, the second how many there are: 1 lets
        // the retry get through, -1 goes with the rows where reading does not recover.
        source = fixtures::FailingReads(0, fault == OpenFault::ReadFailsOnce ? 1 : -1);
    } else if (fault == OpenFault::LaterRead) {
        source = fixtures::FailingReads(20, -1);
    }
    f.reporting.messages.answers = {fault == OpenFault::ReadFailsOnce ? MessageResult::Retry
                                                                      : MessageResult::Cancel};
    {
        // Only the read-only row runs as another user, since mode bits do not stop a superuser
        // from writing. The block ends the change of user before the checks, which later save into
        // the directory that others may only read.
        fixtures::AsOtherUser other(fault == OpenFault::ReadOnly);
        QVERIFY(other.ok());
        // Called directly, so neither the save question nor a file dialog comes first. The result
        // is true for the short file too, because it opens as an empty survey.
        QCOMPARE(f.window->Commands().OpenSurveyFile(path, source), !surveyKept);
    }
    if (message.isEmpty()) {
        QVERIFY(f.reporting.messages.asked.empty());
    } else {
        // One message holds for the retry as well: the second attempt succeeds and has nothing to
        // report.
        QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
        // An error names the file under its message; the damaged-file message stands alone.
        const bool error = message.startsWith(QStringLiteral("Error"));
        QCOMPARE(QString::fromStdString(f.reporting.messages.asked[0].text),
                 error ? message + "\n\n" + QString::fromStdString(path) : message);
    }
    auto checked = [&](const char* box, int row) {
        return fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, box, std::size_t(row))
            ->isChecked();
    };
    // The name follows the survey: after a read error it is still the earlier one, in the other
    // rows the path just opened.
    QCOMPARE(f.survey.FileName(), nameKept ? earlier : path);
    if (surveyKept) {
        // Nothing of the survey shown before is lost, and a save still goes where it went.
        QVERIFY(checked("Chk_Like", 0));
        QVERIFY(checked("Chk_Dislike", 2));
        QVERIFY(f.survey.Changed());
        QCOMPARE(fixtures::ReadFile(QString::fromStdString(path)), bytes);
        // earlier.ITC does not exist until now, so its contents can only come from this Save, and
        // they must be the answers and details from before the failed open.
        fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->trigger();
        std::vector<int> kept(Count, AnswerCode::None);
        kept[0] = AnswerCode::Like;
        kept[2] = AnswerCode::Dislike;
        QCOMPARE(fixtures::ReadFile(QString::fromStdString(earlier)),
                 SurveyBytes(kept, {"Ann Smith\r\n1 High Street", "Year 11", "", "Room 4"}));
        return;
    }
    QVERIFY(!checked("Chk_Like", 0));
    // The short file leaves the boxes empty; in the other rows that get here, the Unsure at index
    // 1 comes from the file.
    QCOMPARE(checked("Chk_Unsure", 1), fault != OpenFault::ShortFile);
    QCOMPARE(f.survey.FileReadOnly(), fault == OpenFault::ReadOnly);

    // Save: a read-only file says so and asks for a new name; any other is written where it is.
    const std::string elsewhere = f.Path("elsewhere.ITC");
    // Queued for each row that gets here, though only the read-only file may lead to a dialog; the
    // others are checked to show none.
    f.dialogs.answers = {elsewhere};
    // Drops the message from opening, so that the counts below belong to Save alone.
    f.reporting.messages.asked.clear();
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->trigger();
    if (fault == OpenFault::ReadOnly) {
        QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
        QCOMPARE(f.reporting.messages.asked[0].style,
                 (MessageStyle{MessageButtons::Ok, MessageIcon::Information}));
        QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
        QVERIFY(f.dialogs.shown[0].save);
        QCOMPARE(f.survey.FileName(), elsewhere);
        // The read-only mark belongs to the file and not to the survey, so it goes once the survey
        // has moved to a new one.
        QVERIFY(!f.survey.FileReadOnly());
        // The read-only file itself is untouched, and the copy under the new name has the same
        // length because nothing was edited in between.
        QCOMPARE(fixtures::ReadFile(QString::fromStdString(path)), bytes);
        QCOMPARE(fixtures::ReadFile(QString::fromStdString(elsewhere)).size(), bytes.size());
        return;
    }
    QVERIFY(f.reporting.messages.asked.empty());
    QVERIFY(f.dialogs.shown.empty());
    QVERIFY(!f.survey.Changed());
    struct stat st {};
    QCOMPARE(::stat(native.constData(), &st), 0);
    if (fault == OpenFault::OtherOwner) {
        // Save writes into the existing file. Putting a new one in its place would make it belong
        // to the user running the test, so the unchanged owner shows that this did not happen.
        QCOMPARE(st.st_uid, fixtures::NobodyId);
    }
}

// Supplies main with a QApplication, which the windows need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSurvey)
#include "tst_survey.moc"
