// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/SurveyFile.h"
#include "core/survey/Survey.h"
#include "fixtures/Controls.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/main/SurveyCommands.h"
#include "gui/windows/personal/PersonalInfoWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>

using namespace tessaline;
using fixtures::Image;
using fixtures::MainWindowFixture;
using fixtures::Statements;

namespace {

using Frm = ui::MainWindow;

constexpr int Count = 70;
constexpr const char* SaveQuestion = "Current data has changed.  Do you wish to save it?";

void Click(QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton);
}

// The survey file the format defines, byte for byte.
std::string SurveyBytes(const std::vector<int>& codes, const std::vector<std::string>& info) {
    Image im;
    im.i16(static_cast<int>(codes.size()));
    for (const int c : codes) {
        im.i16(c);
    }
    for (const auto& s : info) {
        im.str(s);
    }
    return im.bytes;
}

// Acts on the next modal window once it is up.
template <typename Act> void WhenModal(Act act) {
    fixtures::When<QDialog>([act](QDialog& modal) { act(&modal); });
}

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
};

void TestSurvey::saveAsWritesTheFormatAndReopens() {
    Answered f;
    const std::string path = f.Path("ann.ITC");
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSaveAs")->trigger();
    QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
    const FileDialogRequest& asked = f.dialogs.shown[0].request;
    QVERIFY(f.dialogs.shown[0].save);
    QCOMPARE(asked.Title, std::string("Tessaline Save As"));
    QCOMPARE(asked.Filter, std::string("Tessaline (.ITC)|*.ITC"));
    QCOMPARE(asked.DefaultExt, std::string("ITC"));
    QCOMPARE(asked.Flags, 2062);
    QVERIFY(asked.FileName.empty());

    std::vector<int> codes(Count, AnswerCode::None);
    codes[0] = AnswerCode::Like;
    codes[2] = AnswerCode::Dislike;
    QCOMPARE(fixtures::ReadFile(QString::fromStdString(path)),
             SurveyBytes(codes, {"Ann Smith\r\n1 High Street", "Year 11", "", "Room 4"}));
    QVERIFY(!f.survey.Changed());
    QCOMPARE(f.survey.FileName(), path);
    QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());

    // Cleared, then opened again: every answer and detail comes back.
    fixtures::Ctl<QAction>(*f.window, "Mnu_FNew")->trigger();
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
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
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0));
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
    f.reporting.messages.answers = {MessageResult::No};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 0)->isChecked());

    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 1));
    f.survey.SetPersonalInfo({"Ann", "", "", ""});
    const std::size_t dialogs = f.dialogs.shown.size();
    fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->trigger();
    QCOMPARE(f.dialogs.shown.size(), dialogs);
    std::vector<int> codes(Count, AnswerCode::Unsure);
    codes[1] = AnswerCode::Like;
    const std::string written = SurveyBytes(codes, {"Ann", "", "", ""});
    const std::string now = fixtures::ReadFile(QString::fromStdString(path));
    QCOMPARE(now.size(), old.size());
    QCOMPARE(now.substr(0, written.size()), written);
    QCOMPARE(now.substr(written.size()), old.substr(written.size()));
    QVERIFY(!f.survey.Changed());
}

void TestSurvey::otherLengthIsDamaged_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("fewer answers") << QByteArray::fromStdString(
        SurveyBytes(std::vector<int>(Count - 1, AnswerCode::Like), {"a", "b", "c", "d"}));
    QTest::newRow("more answers") << QByteArray::fromStdString(
        SurveyBytes(std::vector<int>(Count + 1, AnswerCode::Like), {"a", "b", "c", "d"}));
    std::string cut = SurveyBytes(std::vector<int>(Count, AnswerCode::Like), {"a", "b", "c", "d"});
    cut.resize(cut.size() / 2);
    QTest::newRow("cut short") << QByteArray::fromStdString(cut);
    QTest::newRow("empty file") << QByteArray();
}

void TestSurvey::otherLengthIsDamaged() {
    QFETCH(QByteArray, bytes);
    MainWindowFixture f(Statements(Count));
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
    for (int r = 0; r < f.View().VisibleRows; ++r) {
        QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", std::size_t(r))
                     ->isChecked());
    }
    QCOMPARE(f.survey.FileName(), path); // the next save replaces the damaged file
    QVERIFY(fixtures::Ctl<QAction>(*f.window, "Mnu_FSave")->isEnabled());
    QCOMPARE(f.survey.PersonalInfo()[0], std::string("kept"));
    QVERIFY(!f.survey.Changed());
    QCOMPARE(fixtures::ReadFile(QString::fromStdString(path)), bytes.toStdString());
}

void TestSurvey::cancelledOpenStillShowsTheTop() {
    MainWindowFixture f(Statements(Count));
    QTest::keyClick(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0),
                    Qt::Key_PageDown);
    QVERIFY(f.View().TopIndex > 0);
    f.dialogs.answers = {""};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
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
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(f.reporting.messages.asked[0].text, std::string(SaveQuestion));
    QCOMPARE(f.reporting.messages.asked[0].style,
             (MessageStyle{MessageButtons::YesNoCancel, MessageIcon::Question}));
    QVERIFY(f.reporting.messages.asked[0].title.empty());
    if (answer == MessageResult::Cancel) {
        QVERIFY(f.dialogs.shown.empty());
        QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
        QVERIFY(f.survey.Changed());
        return;
    }
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 1)->isChecked());
    QCOMPARE(f.survey.PersonalInfo()[0], std::string("Bob"));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(f.Path("ann.ITC"))));
}

void TestSurvey::saveFollowsTheFileName() {
    Answered f;
    QAction* save = fixtures::Ctl<QAction>(*f.window, "Mnu_FSave");
    QVERIFY(!save->isEnabled());
    // Open asks first; Yes saves the new survey under a name, then the Open dialog is cancelled.
    const std::string path = f.Path("named.ITC");
    f.reporting.messages.answers = {MessageResult::Yes};
    f.dialogs.answers = {path, ""};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
    QCOMPARE(f.survey.FileName(), path);
    QVERIFY(save->isEnabled());

    // Save now writes to that name without asking.
    Click(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 3));
    save->trigger();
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
    f.dialogs.answers = {path};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FExit")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(f.ended, ends ? 1 : 0);
    QCOMPARE(f.window->isVisible(), !ends);
    QCOMPARE(f.help.closed, ends ? 1 : 0);
    QCOMPARE(QFileInfo::exists(QString::fromStdString(path)), answer == MessageResult::Yes);
    if (!ends) {
        QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
        QVERIFY(f.survey.Changed());
    }
}

void TestSurvey::failedSaveKeepsTheWindowOpen() {
    Answered f;
    f.reporting.messages.answers = {MessageResult::Yes};
    f.dialogs.answers = {f.Path("no such folder/x.ITC")};
    f.window->close();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{2}); // the question, then the error
    QCOMPARE(f.ended, 0);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.survey.Changed());
    QVERIFY(f.survey.FileName().empty());
}

void TestSurvey::newSurveyKeepsThePersonalDetails() {
    Answered f;
    f.GiveResults(2);
    fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->setEnabled(true);
    f.reporting.messages.answers = {MessageResult::No};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FNew")->trigger();
    QCOMPARE(f.survey.PersonalInfo()[1], std::string("Year 11"));
    QCOMPARE(f.ResultCount(), 0);
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
    QVERIFY(!f.survey.Changed());
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0)->isChecked());
    QCOMPARE(ValueOf(f.survey.AnswerOf(1)), AnswerNone);
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Like", 0));
}

void TestSurvey::personalDetailsCountAsAChange() {
    MainWindowFixture f(Statements(Count));
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<ui::PersonalInfoWindow*>(modal);
        QVERIFY(dialog != nullptr);
        fixtures::Ctl<QPlainTextEdit>(*dialog, "Txt_PersonalInfo", 0)
            ->setPlainText("Ann Smith\n1 High Street");
        QTest::keyClicks(fixtures::Ctl<QLineEdit>(*dialog, "Txt_PersonalInfo", (0) + 1), "Year 11");
        Click(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*dialog, "Cmd_Close"));
    });
    fixtures::Ctl<QAction>(*f.window, "Mnu_VPersonalInfo")->trigger();
    QCOMPARE(f.survey.PersonalInfo()[0], std::string("Ann Smith\r\n1 High Street"));
    QCOMPARE(f.survey.PersonalInfo()[1], std::string("Year 11"));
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
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    fixtures::Ctl<QAction>(*f.window, "Mnu_HAbout")->trigger();
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Unsure", 1)->isChecked());
    QCOMPARE(f.View().TopIndex, 0);
}

void TestSurvey::windowStaysMaximised() {
    MainWindowFixture f(Statements(Count));
    f.window->showNormal();
    QTRY_VERIFY(f.window->isMaximized());
    QCOMPARE(f.window->pos(), QPoint(0, 0));
    f.window->showMinimized();
    QTest::qWait(50);
    QVERIFY(f.window->isMinimized());
    f.window->ComeForward();
    QTRY_VERIFY(f.window->isMaximized());
}

QTEST_MAIN(TestSurvey)
#include "tst_survey.moc"
