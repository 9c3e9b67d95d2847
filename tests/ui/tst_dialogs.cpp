// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/services/Help.h"
#include "core/services/SystemInfo.h"
#include "core/survey/Survey.h"
#include "fixtures/Controls.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"
#include "gui/services/QtFileDialogs.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/main/SurveyCommands.h"
#include "gui/windows/personal/PersonalInfoWindow.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <QWindow>

using namespace tessaline;
using namespace tessaline::ui;

namespace {

// Tests the About and Personal Information windows and the Open and Save As dialogs by showing
// them and sending mouse and key events. The helpers first in line click and type, answer modal
// windows that block their caller, and search grabbed pixels for ink, fit and position. The
// Personal Information tests open a window on the fixture's survey, help and messages, edit and
// close it, then compare the survey with what it held before. Typing goes to the widget with the
// focus, so a window has to be active before it is typed into.
const QColor Blue(0, 0, 255);

// Activation is asynchronous, so this waits for it and returns false on a timeout. Callers check
// the result before sending input, since keys sent to an inactive window may not reach the
// expected widget.
bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The person's mouse and keys, delivered through the window as the system would.
void Click(QWidget& widget) {
    // The event is sent to the native window and Qt finds the widget under the point, so a covered
    // or misplaced control fails to get its click. The native handle exists once the window has
    // been shown, which makes showing it a precondition.
    QWidget* const window = widget.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget.mapTo(window, widget.rect().center()));
}

// Goes to whichever widget has the focus, so a test also proves that the focus is where it should
// be.
void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

void Type(QWidget& window, const QString& text) {
    for (const QChar c : text) {
        if (c == '\n') {
            Key(window, Qt::Key_Return);
        } else {
            // The character is passed as Latin-1, so text for this helper must stay within that
            // set; a line break is sent as the Return key above.
            QTest::keyClick(window.windowHandle(), c.toLatin1());
        }
    }
}

// Types over the whole text of a line, as the person would: in the active window, with the
// focus in the line (the file dialog follows the typing only there).
void Retype(QLineEdit& line, const QString& text) {
    QWidget* const window = line.window();
    window->activateWindow();
    // A failed check here returns from this helper and not from the test that called it; the test
    // carries on with the line unchanged.
    QVERIFY(QTest::qWaitForWindowActive(window));
    line.setFocus();
    QVERIFY(line.hasFocus());
    // Selecting everything first makes the typed text replace the old instead of adding to it.
    QTest::keyClick(&line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&line, text);
}

// The next modal window of type T: once it is up, `act` answers it. A window the answer leaves
// open is closed and counted as stuck, so that no test hangs on it. The timers share the state,
// so the answer may be dropped before they have run.
template <typename T> class ModalAnswer {
public:
    // Must be created before the call that opens the window, because that call blocks until the
    // window closes. The timer set here then fires inside the window's own event loop and finds
    // it.
    explicit ModalAnswer(std::function<void(T&)> act) : state_(std::make_shared<State>()) {
        state_->act = std::move(act);
        QTimer::singleShot(0, [s = state_] { Look(s); });
    }
    // Tells that a window of type T came up; it is set before the answer runs, so it does not tell
    // that the answer succeeded.
    bool seen() const { return state_->seen; }
    // Set by a timer that runs after the answer has returned, so it is meaningful once the
    // blocking call is over.
    bool stuck() const { return state_->stuck; }

private:
    struct State {
        std::function<void(T&)> act;
        bool seen = false;
        bool stuck = false;
    };
    static void Look(const std::shared_ptr<State>& s) {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        // Looks again every 10 ms until a visible modal window of the right type is the active
        // one. A modal window of another type is left alone, which lets one answer for a file
        // dialog and one for a message box wait side by side.
        if (window == nullptr || !window->isVisible()) {
            QTimer::singleShot(10, [s] { Look(s); });
            return;
        }
        s->seen = true;
        // The answer may close or even delete the window; the guarded pointer then reads as null
        // in the timer below.
        QPointer<T> guard(window);
        s->act(*window);
        // Queued after the answer returns, so a window that the answer closes has gone before it
        // can be counted as stuck.
        QTimer::singleShot(0, [s, guard] {
            if (guard && guard->isVisible()) {
                s->stuck = true;
                // done() is protected in QFileDialog and public in QDialog, hence the cast; the
                // call is virtual and still reaches the dialog's own version. T must therefore
                // derive from QDialog. Rejecting ends the blocking call, and the test goes on to
                // report the failure.
                static_cast<QDialog*>(guard.data())->done(QDialog::Rejected);
            }
        });
    }
    std::shared_ptr<State> state_;
};

// Where a colour is drawn in a grab of the widget, in logical pixels.
QRect InkOf(QWidget& widget, const QColor& colour) {
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The image is in device pixels. Dividing by this ratio gives logical ones, which can be
    // compared with widget sizes.
    const qreal dpr = image.devicePixelRatio();
    // Starts empty and grows to the smallest rectangle around the matching pixels; it stays empty
    // when there are none, which callers use as the sign that a colour is absent.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The three channel differences are added up. For blue, (70, 70, 255) is 140 away and
            // counts, (128, 128, 255) is 256 away and does not. Black is 255 away from blue, so
            // black text is not taken for blue.
            const QColor c = image.pixelColor(x, y);
            // Antialiased edges count when they lean clearly towards the colour.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                160) {
                ink |= QRect(static_cast<int>(x / dpr), static_cast<int>(y / dpr), 1, 1);
            }
        }
    }
    return ink;
}

// Text the label shows must fit it: its line height, and its inked width.
void VerifyTextFits(const QLabel& label) {
    const QFontMetrics m = label.fontMetrics();
    // An ampersand marks a shortcut letter and is not drawn, and spaces at the ends leave no ink,
    // so neither needs room.
    const QString text = QString(label.text()).remove('&').trimmed();
    QVERIFY2(label.height() >= m.height(), qPrintable(label.text()));
    QVERIFY2(label.width() >= m.horizontalAdvance(text), qPrintable(label.text()));
}

// Every control lies on its panel, which fills the window.
void VerifyInsidePanel(QWidget& window, QWidget& panel) {
    QCOMPARE(panel.geometry(), QRect(QPoint(0, 0), window.size()));
    // Light grey, where no control lies.
    const QImage image = panel.grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    // Samples a point four logical pixels in from the left and bottom edges. Both windows tested
    // must keep that corner free of controls.
    QCOMPARE(
        image.pixelColor(static_cast<int>(4 * dpr), static_cast<int>((panel.height() - 4) * dpr)),
        QColor(kit::WindowGrey, kit::WindowGrey, kit::WindowGrey));
    // Direct children only, because geometry() is relative to the immediate parent; a deeper
    // child's rectangle could not be compared with the panel's.
    for (QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(panel.rect().contains(child->geometry()), qPrintable(child->objectName()));
    }
}

// Measures the window with its frame against the whole screen, not the part free of task bars.
// Halves are cut down to whole pixels: a frame 401 wide on a screen 1024 wide starts at 623 / 2 =
// 311.
void VerifyCentred(QWidget& window) {
    const QRect screen = window.screen()->geometry();
    const QRect frame = window.frameGeometry();
    QCOMPARE(frame.left() - screen.left(), (screen.width() - frame.width()) / 2);
    QCOMPARE(frame.top() - screen.top(), (screen.height() - frame.height()) / 2);
}

// The memory figure is in bytes and shown in kilobytes; the mode and resources figures are 16-bit,
// so callers holding an int have to cast.
SystemInfo Info(std::string version, std::int16_t mode, std::int64_t memory,
                std::int16_t resources) {
    SystemInfo info;
    info.Version = std::move(version);
    info.Mode = mode;
    info.FreeMemory = memory;
    info.FreeResources = resources;
    return info;
}

// Reads as enhanced mode, 12,345 KB and 57% in the About window, for tests that do not care about
// the figures.
const SystemInfo Typical = Info("3.1", ModeEnhanced, 12345 * 1024, 57);

} // namespace

// The survey and the recorded help calls are renewed after every test. The scripted messages are
// not: the one test that queues answers renews them itself at its start.
class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void windowFitsItsPanelAndIsCentred_data();
    void windowFitsItsPanelAndIsCentred();

    void aboutShowsTheFiguresGiven_data();
    void aboutShowsTheFiguresGiven();
    void aboutOnThisSystem();
    void aboutKeepsALongSystemNameOnThePanel_data();
    void aboutKeepsALongSystemNameOnThePanel();
    void aboutCloses_data();
    void aboutCloses();
    void aboutDrawsItsTextUnclipped();

    void otherInformationRefusesTheFiftyFirstCharacter_data();
    void otherInformationRefusesTheFiftyFirstCharacter();
    void nameAndAddressTakesLinesAndScrolls();
    void closeKeepsTheTexts();
    void editsKeepEveryOtherCharacter();
    void closeMarksTheSurveyChangedOnlyOnAChange_data();
    void closeMarksTheSurveyChangedOnlyOnAChange();
    void closingOtherwiseDiscardsTheEdits_data();
    void closingOtherwiseDiscardsTheEdits();
    void storedTextsTheBoxesCannotShowStayIntact();
    void reopeningShowsTheSameLines();
    void helpButtonAndContexts();
    void tabOrder();
    void personalInformationLooksRight();

    void fileDialogSettings_data();
    void fileDialogSettings();
    void fileDialogColumnsFit_data();
    void fileDialogColumnsFit();
    void fileDialogStartsInTheSurveysFolder_data();
    void fileDialogStartsInTheSurveysFolder();
    void fileDialogListsSurveysOnly();
    void openInsistsOnAnExistingFile();
    void saveAddsTheExtensionAndAsksBeforeOverwriting();
    void cancelledFileDialog_data();
    void cancelledFileDialog();

private:
    // Returns null when the window does not become active, so each caller checks the pointer
    // first. The window works on the three members below, which is why tests can read the outcome
    // from them after it closes.
    std::unique_ptr<PersonalInfoWindow> OpenPersonalInfo();
    Survey survey;
    fixtures::RecordingHelp help;
    fixtures::ScriptedMessages messages;
};

void TestDialogs::initTestCase() {
    // Runs once, before any window is made, so that the sizes, fonts and colours checked later are
    // those of the program's style.
    kit::ApplyProgramStyle(*qApp);
}

void TestDialogs::cleanup() {
    survey = Survey{};
    help = fixtures::RecordingHelp{};
    // A modal window still open would take the input of the next test, so this waits until none is
    // left.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

std::unique_ptr<PersonalInfoWindow> TestDialogs::OpenPersonalInfo() {
    auto window = std::make_unique<PersonalInfoWindow>(survey, help, messages);
    if (!ShowActive(*window)) {
        return nullptr;
    }
    return window;
}

// ---- Both windows --------------------------------------------------------------------------

void TestDialogs::windowFitsItsPanelAndIsCentred_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    // At 96 dpi a pixel is 15 twips: 6015 / 15 = 401 and 3615 / 15 = 241 for About, 6135 / 15 =
    // 409 and 4455 / 15 = 297 for the other window.
    QTest::addColumn<QSize>("panel");  // twips
    QTest::addColumn<QSize>("pixels"); // the same at 96 dpi
    QTest::newRow("About") << "About"
                           << "About Tessaline" << QSize(6015, 3615) << QSize(401, 241);
    QTest::newRow("Personal Information")
        << "PersonalInfo"
        << "Personal Information" << QSize(6135, 4455) << QSize(409, 297);
}

void TestDialogs::windowFitsItsPanelAndIsCentred() {
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QSize, panel);
    QFETCH(QSize, pixels);
    std::unique_ptr<QDialog> dialog;
    if (window == "About") {
        dialog = std::make_unique<AboutWindow>(Typical, nullptr);
    } else {
        dialog = std::make_unique<PersonalInfoWindow>(survey, help, messages);
    }
    QVERIFY(ShowActive(*dialog));
    QCOMPARE(dialog->windowTitle(), title);
    const QSize client = TwipsSize(panel.width(), panel.height());
    // Ties the conversion to fixed pixel numbers, so the test expects a 96 dpi screen.
    QCOMPARE(client, pixels);
    QCOMPARE(dialog->size(), client);
    // A fixed dialog frame.
    QCOMPARE(dialog->minimumSize(), client);
    QCOMPARE(dialog->maximumSize(), client);
    VerifyCentred(*dialog);
    QVERIFY(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
}

// ---- About ---------------------------------------------------------------------------------

void TestDialogs::aboutShowsTheFiguresGiven_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("mode");
    QTest::addColumn<qlonglong>("memory");
    QTest::addColumn<int>("resources");
    QTest::addColumn<QString>("modeLine");
    QTest::addColumn<QString>("memoryLine");
    QTest::addColumn<QString>("resourcesLine");
    // The extra 1023 bytes must not round the figure up to 12,346.
    QTest::newRow("enhanced mode")
        << "3.1" << int(ModeEnhanced) << 12345LL * 1024 + 1023 << 57 << "3.1, 386 Enhanced Mode"
        << "12,345 KB Free"
        << "57% Free";
    QTest::newRow("standard mode")
        << "3.11" << int(ModeStandard) << 1024LL << 0 << "3.11, Standard Mode"
        << "1 KB Free"
        << "0% Free";
    // 4096 MB is 4,294,967,296 bytes, more than 32 bits can hold, so a narrower type on the way
    // would spoil the figure. The -1 stands for an unknown percentage and gives N/A, unlike 0,
    // which gives 0% Free.
    QTest::newRow("no resource figure")
        << "3.0" << int(ModeStandard) << 4096LL * 1024 * 1024 << -1 << "3.0, Standard Mode"
        << "4,194,304 KB Free"
        << "N/A";
    // 1000 bytes come to 0 whole kilobytes, and the expected text then has no digit at all, just
    // the space and the unit. With mode 0 nothing follows the version.
    QTest::newRow("neither mode, under a kilobyte")
        << "Debian GNU/Linux 12" << 0 << 1000LL << -1 << "Debian GNU/Linux 12"
        << " KB Free"
        << "N/A";
}

void TestDialogs::aboutShowsTheFiguresGiven() {
    QFETCH(QString, version);
    QFETCH(int, mode);
    QFETCH(qlonglong, memory);
    QFETCH(int, resources);
    QFETCH(QString, modeLine);
    QFETCH(QString, memoryLine);
    QFETCH(QString, resourcesLine);
    AboutWindow about(Info(version.toStdString(), static_cast<std::int16_t>(mode), memory,
                           static_cast<std::int16_t>(resources)),
                      nullptr);
    QVERIFY(ShowActive(about));
    const QList<std::pair<QLabel*, QString>> values{
        {fixtures::Ctl<QLabel>(about, "Lbl_Mode"), modeLine},
        {fixtures::Ctl<QLabel>(about, "Lbl_Memory"), memoryLine},
        {fixtures::Ctl<QLabel>(about, "Lbl_Resources"), resourcesLine}};
    for (const auto& [label, text] : values) {
        QCOMPARE(label->text(), text);
        // The tool tip is kept for a system name that had to be shortened; text shown whole has
        // none.
        QCOMPARE(label->toolTip(), QString());
        QCOMPARE(label->palette().color(QPalette::WindowText), Blue);
        // Sized to its text, from a fixed left edge.
        QCOMPARE(label->x(), TwipsToPixels(3000));
        // An exact match, so a label that keeps a fixed design width fails even when its text
        // would fit.
        QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(text));
        QCOMPARE(label->height(), TwipsToPixels(195));
    }
}

// Built without figures, the window takes them from the machine running the test. The exact values
// are unknown here, so just the shape of each line is checked, apart from the resources line,
// which must read N/A.
void TestDialogs::aboutOnThisSystem() {
    AboutWindow about;
    QVERIFY(ShowActive(about));
    QCOMPARE(fixtures::Ctl<QLabel>(about, "Lbl_Resources")->text(), QStringLiteral("N/A"));
    QVERIFY(fixtures::Ctl<QLabel>(about, "Lbl_Memory")->text().endsWith(" KB Free"));
    QVERIFY(!fixtures::Ctl<QLabel>(about, "Lbl_Mode")->text().isEmpty());
}

void TestDialogs::aboutKeepsALongSystemNameOnThePanel_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("shownStart"); // what the label begins with
    QTest::addColumn<bool>("cut");           // cut short with an ellipsis
    // Leaving out the part in brackets is enough here, so the name ends without an ellipsis.
    QTest::newRow("code name left out") << "Fedora Linux 39 (Workstation Edition Prerelease)"
                                        << "Fedora Linux 39" << false;
    QTest::newRow("cut short") << "An operating system whose name goes on well past the panel 1.0"
                               << "An operating" << true;
    // Here the name is still too long once the bracketed part is gone, so it is also cut.
    QTest::newRow("cut short after the code name")
        << "An operating system whose name goes on well past the panel (Long)"
        << "An operating" << true;
}

void TestDialogs::aboutKeepsALongSystemNameOnThePanel() {
    QFETCH(QString, version);
    QFETCH(QString, shownStart);
    QFETCH(bool, cut);
    AboutWindow about(Info(version.toStdString(), 0, 2048, -1), nullptr);
    QVERIFY(ShowActive(about));
    QLabel& mode = *fixtures::Ctl<QLabel>(about, "Lbl_Mode");
    QVERIFY2(mode.text().startsWith(shownStart), qPrintable(mode.text()));
    QCOMPARE(mode.text().endsWith(QChar(0x2026)), cut);
    // A name that lost nothing but its bracketed part has to match exactly; for a cut one the
    // start is enough, as the cutting point depends on the font.
    if (!cut) {
        QCOMPARE(mode.text(), shownStart);
    }
    // Within the margins of the rule above it.
    QVERIFY(mode.geometry().right() <= fixtures::Ctl<QWidget>(about, "Line1")->geometry().right());
    VerifyTextFits(mode);
    // The whole line is a hover away.
    QCOMPARE(mode.toolTip(), version);
}

void TestDialogs::aboutCloses_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "click";
    QTest::newRow("Space on OK") << "space";
    QTest::newRow("Escape") << "escape";
}

void TestDialogs::aboutCloses() {
    QFETCH(QString, how);
    AboutWindow about(Typical, nullptr);
    QVERIFY(ShowActive(about));
    // The window and its button carry help contexts of their own: 400 and 910.
    QCOMPARE(about.property(HelpContextProperty).toInt(), 400);
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCommand>(about, "Cmd_Ok")
                 ->property(HelpContextProperty)
                 .toInt(),
             910);
    // OK has the focus from the start, which is what lets Space press it without a click.
    QCOMPARE(QApplication::focusWidget(),
             fixtures::Ctl<tessaline::ui::kit::SSCommand>(about, "Cmd_Ok"));
    if (how == "click") {
        Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(about, "Cmd_Ok"));
    } else if (how == "space") {
        Key(about, Qt::Key_Space);
    } else {
        Key(about, Qt::Key_Escape);
    }
    QTRY_VERIFY(!about.isVisible());
}

void TestDialogs::aboutDrawsItsTextUnclipped() {
    // A long system name and a seven-digit kilobyte figure, to put the widths under strain.
    AboutWindow about(Info("Debian GNU/Linux 12 (bookworm)", 0, 7654321LL * 1024, -1), nullptr);
    QVERIFY(ShowActive(about));
    VerifyInsidePanel(about, *fixtures::Ctl<tessaline::ui::kit::SSPanel>(about, "Panel_About"));
    for (QLabel* label : fixtures::Ctl<tessaline::ui::kit::SSPanel>(about, "Panel_About")
                             ->findChildren<QLabel*>()) {
        // Labels without text, such as the one holding the icon, have nothing to measure.
        if (!label->text().isEmpty()) {
            VerifyTextFits(*label);
        }
    }
    // The 18-point title: blue ink, clear of the label's edges.
    QLabel& title = *fixtures::Ctl<QLabel>(about, "Label4");
    QCOMPARE(title.font().pointSizeF(), 18.0);
    const QRect ink = InkOf(title, Blue);
    QVERIFY(!ink.isEmpty());
    // Ink in the first or last row would suggest letters cut off at the edge, so both rows must
    // stay clear. bottom() is the index of the last inked row, and the label's own last row is its
    // height minus one.
    QVERIFY2(ink.top() > 0 && ink.bottom() < title.height() - 1,
             qPrintable(QString::number(ink.bottom())));
    // Two pixels of slack, because the ink of a centred text is seldom exactly in the middle.
    QVERIFY(std::abs(ink.center().x() - title.width() / 2) <= 2);
    // Value text is blue, captions black, each in its row.
    for (QLabel* value :
         {fixtures::Ctl<QLabel>(about, "Lbl_Mode"), fixtures::Ctl<QLabel>(about, "Lbl_Memory"),
          fixtures::Ctl<QLabel>(about, "Lbl_Resources")}) {
        const QRect v = InkOf(*value, Blue);
        QVERIFY(!v.isEmpty());
        QVERIFY(v.top() >= 0 && v.bottom() < value->height());
        QVERIFY(value->geometry().right() <=
                fixtures::Ctl<QWidget>(about, "Line1")->geometry().right());
    }
    // The caption must contain black and no blue; the distance used by InkOf() keeps the two
    // colours apart.
    QVERIFY(!InkOf(*fixtures::Ctl<QLabel>(about, "Label5"), Qt::black).isEmpty());
    QVERIFY(InkOf(*fixtures::Ctl<QLabel>(about, "Label5"), Blue).isEmpty());
    // The icon is drawn at the size of its place.
    QCOMPARE(fixtures::Ctl<QLabel>(about, "Image1")->size(), QSize(32, 32));
    QVERIFY(!fixtures::Ctl<QLabel>(about, "Image1")->pixmap().isNull());
    // Compared in logical pixels, so an icon with more device pixels on a dense screen still
    // counts as 32 by 32.
    QCOMPARE(fixtures::Ctl<QLabel>(about, "Image1")->pixmap().deviceIndependentSize().toSize(),
             QSize(32, 32));
}

// ---- Personal Information -------------------------------------------------------------------

void TestDialogs::otherInformationRefusesTheFiftyFirstCharacter_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("paste");
    // Box 0 takes several lines and has no such limit, so it is left out here.
    for (int box = 1; box <= 3; ++box) {
        QTest::addRow("box %d typed", box) << box << false;
        QTest::addRow("box %d pasted", box) << box << true;
    }
}

void TestDialogs::otherInformationRefusesTheFiftyFirstCharacter() {
    QFETCH(int, box);
    QFETCH(bool, paste);
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    QWidget& target = *fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", box);
    Click(target);
    // Also shows that the click reached this box, before the clipboard or the keys are used.
    QCOMPARE(QApplication::focusWidget(), &target);
    const QString fifty = QString("0123456789").repeated(5);
    if (paste) {
        // 53 characters are offered: the box must keep the first 50 and drop XYZ, not refuse the
        // whole paste.
        QApplication::clipboard()->setText(fifty + "XYZ");
        Key(*window, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(&target, fifty);
        QTest::keyClicks(&target, "X");
    }
    QCOMPARE(window->TextOf(box), fifty);
    // The other boxes are untouched.
    for (int other = 0; other < 4; ++other) {
        if (other != box) {
            QCOMPARE(window->TextOf(other), QString());
        }
    }
}

void TestDialogs::nameAndAddressTakesLinesAndScrolls() {
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    QPlainTextEdit& box = *fixtures::Ctl<QPlainTextEdit>(*window, "Txt_PersonalInfo", 0);
    Click(box);
    QStringList lines;
    // Fourteen lines are more than the box shows at once, which brings up the scroll bar checked
    // below.
    for (int i = 1; i <= 14; ++i) {
        lines << QString("Line %1 of the address").arg(i);
    }
    Type(*window, lines.join('\n'));
    QCOMPARE(box.toPlainText(), lines.join('\n'));
    QScrollBar& bar = *box.verticalScrollBar();
    QVERIFY(bar.isVisible());
    QVERIFY(bar.maximum() > 0);
    // The last line typed is in view.
    QVERIFY(bar.value() > 0);
    QVERIFY(box.viewport()->rect().contains(box.cursorRect()));
    // No limit of its own.
    const QString longLine = QString("abcdefghij").repeated(30);
    // Tab leaves the box instead of writing into it, which is why the box is clicked again
    // afterwards. The click puts the cursor wherever it lands, so the cursor is then moved to the
    // end.
    QTest::keyClicks(&box, "\t");
    QCOMPARE(QApplication::focusWidget(), fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 1));
    Click(box);
    box.moveCursor(QTextCursor::End);
    // 300 characters, six times what the other three boxes take.
    QTest::keyClicks(&box, longLine);
    QVERIFY(box.toPlainText().endsWith(longLine));
}

void TestDialogs::closeKeepsTheTexts() {
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    Click(*fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 0));
    Type(*window, "Ann Smith\n1 High Street\nLittle Town");
    // Each Tab moves on to the next box, so the typing depends on the order that tabOrder()
    // checks.
    Key(*window, Qt::Key_Tab);
    Type(*window, "Likes gardening");
    Key(*window, Qt::Key_Tab);
    Type(*window, "Two");
    Key(*window, Qt::Key_Tab);
    Type(*window, "3");
    Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close"));
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(window->result(), int(QDialog::Accepted));
    // Line breaks typed with Return are stored as carriage return and line feed.
    const PersonalDetails expected{"Ann Smith\r\n1 High Street\r\nLittle Town", "Likes gardening",
                                   "Two", "3"};
    QCOMPARE(survey.PersonalInfo(), expected);
    QVERIFY(survey.Changed());
}

void TestDialogs::editsKeepEveryOtherCharacter() {
    // A no-break space and a character outside the basic plane, as a survey file may hold them.
    survey.SetPersonalInfo({"Ann\u00a0Smith \U0001F600", "Caf\u00e9\u00a0Noir", "", ""});
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    Click(*fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 0));
    // QPlainTextEdit::toPlainText() turns a no-break space into an ordinary one, so text read back
    // that way alone would fail the comparison at the end. Editing matters here: an untouched box
    // could simply keep its stored text.
    fixtures::Ctl<QPlainTextEdit>(*window, "Txt_PersonalInfo", 0)->moveCursor(QTextCursor::End);
    Type(*window, "\nTown");
    Click(*fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 1));
    // Moves the cursor to the end without selecting, so the typed mark is added and replaces
    // nothing.
    fixtures::Ctl<QLineEdit>(*window, "Txt_PersonalInfo", (0) + 1)->end(false);
    Type(*window, "!");
    Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close"));
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(survey.PersonalInfo()[0], std::string("Ann\u00a0Smith \U0001F600\r\nTown"));
    QCOMPARE(survey.PersonalInfo()[1], std::string("Caf\u00e9\u00a0Noir!"));
}

void TestDialogs::closeMarksTheSurveyChangedOnlyOnAChange_data() {
    QTest::addColumn<bool>("changedBefore");
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("erased");  // Backspaces after typing
    QTest::addColumn<bool>("edited"); // the text differs in the end
    QTest::newRow("nothing edited") << false << 0 << "" << 0 << false;
    QTest::newRow("nothing edited, changed before") << true << 0 << "" << 0 << false;
    QTest::newRow("name edited") << false << 0 << "x" << 0 << true;
    QTest::newRow("a new line in the name") << false << 0 << "\n" << 0 << true;
    QTest::newRow("third line edited") << false << 3 << "y" << 0 << true;
    QTest::newRow("edited, changed before") << true << 1 << "y" << 0 << true;
    // Types zz and erases it again: the text ends as it began, so it does not count as a change
    // even though keys were pressed.
    QTest::newRow("edited and put back") << false << 2 << "zz" << 2 << false;
    // One Backspace at the end turns one into on.
    QTest::newRow("a stored character erased") << false << 1 << "" << 1 << true;
}

void TestDialogs::closeMarksTheSurveyChangedOnlyOnAChange() {
    QFETCH(bool, changedBefore);
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(int, erased);
    QFETCH(bool, edited);
    // The rows that expect an unchanged survey also rely on this call leaving the changed mark
    // unset.
    survey.SetPersonalInfo({"Ann\r\nTown", "one", "two", "three"});
    if (changedBefore) {
        survey.MarkChanged();
    }
    const PersonalDetails before = survey.PersonalInfo();
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    QWidget& target = *fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", box);
    Click(target);
    // Boxes 1 to 3 are single lines. Box 0 fails the cast and gets its cursor moved through its
    // own class.
    if (auto* edit = qobject_cast<QLineEdit*>(&target)) {
        edit->end(false);
    } else {
        fixtures::Ctl<QPlainTextEdit>(*window, "Txt_PersonalInfo", 0)->moveCursor(QTextCursor::End);
    }
    Type(*window, typed);
    for (int i = 0; i < erased; ++i) {
        Key(*window, Qt::Key_Backspace);
    }
    Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close"));
    QTRY_VERIFY(!window->isVisible());
    // Closing may set the mark but must not clear one that was there before.
    QCOMPARE(survey.Changed(), changedBefore || edited);
    QCOMPARE(survey.PersonalInfo() != before, edited);
}

void TestDialogs::closingOtherwiseDiscardsTheEdits_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("edit");
    // The answer to the keep question; Ok stands for no question at all.
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("kept");
    // Closing by the title bar drops the edits without asking; Escape asks first when something
    // was edited.
    QTest::newRow("close button") << "close" << 0 << true << MessageResult::Ok << false;
    QTest::newRow("Escape in the name, No") << "escape" << 0 << true << MessageResult::No << false;
    QTest::newRow("Escape in a line, No") << "escape" << 2 << true << MessageResult::No << false;
    QTest::newRow("Escape in a line, Yes") << "escape" << 2 << true << MessageResult::Yes << true;
    // Cancel leaves the window open, so a second way out is needed to finish the case; it ends in
    // the edits being dropped.
    QTest::newRow("Escape in the name, Cancel, then the close button")
        << "escape" << 0 << true << MessageResult::Cancel << false;
    QTest::newRow("Escape without an edit") << "escape" << 1 << false << MessageResult::Ok << false;
}

void TestDialogs::closingOtherwiseDiscardsTheEdits() {
    QFETCH(QString, how);
    QFETCH(int, box);
    QFETCH(bool, edit);
    QFETCH(MessageResult, answer);
    QFETCH(bool, kept);
    survey.SetPersonalInfo({"Ann", "one", "", ""});
    const PersonalDetails before = survey.PersonalInfo();
    // Renewed here because cleanup() does not do it: questions recorded in an earlier row would
    // upset the count below.
    messages = fixtures::ScriptedMessages{};
    if (answer != MessageResult::Ok) {
        // The answer must be queued before Escape is pressed, as the question is put while that
        // key is being handled.
        messages.answers.push_back(answer);
    }
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    // The stored texts are short, so a click in the middle of the box sets the cursor behind them
    // and the typing goes on the end.
    Click(*fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", box));
    if (edit) {
        Type(*window, "edited");
    }
    if (how == "close") {
        // Closes through the native window, the way the button in the title bar does, and not by
        // calling the dialog's accept or reject.
        window->windowHandle()->close();
    } else {
        Key(*window, Qt::Key_Escape);
    }
    // Checked before the second close that follows Cancel, so it counts the question asked for
    // Escape.
    QCOMPARE(messages.asked.size(), std::size_t(answer == MessageResult::Ok ? 0 : 1));
    if (!messages.asked.empty()) {
        QCOMPARE(messages.asked[0].text, std::string(KeepPersonalChangesText));
        QCOMPARE(messages.asked[0].style.buttons, MessageButtons::YesNoCancel);
    }
    if (answer == MessageResult::Cancel) {
        // Cancel stays in the window with the edits in place.
        QTest::qWait(50);
        QVERIFY(window->isVisible());
        QVERIFY(window->TextOf(box).endsWith("edited"));
        window->windowHandle()->close();
    }
    QTRY_VERIFY(!window->isVisible());
    // Keeping the edits after Escape counts as accepting, just as the Close button does.
    QCOMPARE(window->result(), int(kept ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(survey.PersonalInfo() != before, kept);
    QCOMPARE(survey.Changed(), kept);
}

void TestDialogs::storedTextsTheBoxesCannotShowStayIntact() {
    const std::string longLine(60, 'w');
    // A bare line feed mixed with the stored kind of break, and a line of 60 characters where the
    // box takes 50. Writing back what the boxes show would alter both.
    survey.SetPersonalInfo({"Ann\nTown\r\nShire", longLine, "two", ""});
    const PersonalDetails before = survey.PersonalInfo();
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    // Both kinds of break start a new line in the box, giving three.
    QCOMPARE(fixtures::Ctl<QPlainTextEdit>(*window, "Txt_PersonalInfo", 0)->blockCount(), 3);
    Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close"));
    QTRY_VERIFY(!window->isVisible());
    // Compared byte for byte: a box nobody edited must give back its stored text and not its own
    // version of it.
    QCOMPARE(survey.PersonalInfo(), before);
    QVERIFY(!survey.Changed());
}

void TestDialogs::reopeningShowsTheSameLines() {
    {
        // The inner block destroys the first window before the second is opened on the same
        // survey.
        auto window = OpenPersonalInfo();
        QVERIFY(window);
        Click(*fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 0));
        Type(*window, "Ann Smith\n\n2 Low Road\n");
        Click(*fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 3));
        Type(*window, "last");
        Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close"));
        QTRY_VERIFY(!window->isVisible());
    }
    QCOMPARE(survey.PersonalInfo()[0], std::string("Ann Smith\r\n\r\n2 Low Road\r\n"));
    // Clears the mark set by the first window, so that the last check speaks for the second one
    // alone.
    survey.MarkUnchanged();
    auto again = OpenPersonalInfo();
    QVERIFY(again);
    QCOMPARE(again->TextOf(0), QStringLiteral("Ann Smith\n\n2 Low Road\n"));
    // The name, an empty line, the road, and the empty line after the final break.
    QCOMPARE(fixtures::Ctl<QPlainTextEdit>(*again, "Txt_PersonalInfo", 0)->blockCount(), 4);
    QCOMPARE(again->TextOf(3), QStringLiteral("last"));
    Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(*again, "Cmd_Close"));
    QTRY_VERIFY(!again->isVisible());
    QVERIFY(!survey.Changed());
}

void TestDialogs::helpButtonAndContexts() {
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    Click(*fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Instructions"));
    // One press opens exactly one topic, and its number equals the button's own help context.
    QCOMPARE(help.topics, std::vector<std::int32_t>{540});
    QVERIFY(window->isVisible());
    const QList<std::pair<QWidget*, int>> contexts{
        {fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 0), 500},
        {fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 1), 510},
        {fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 2), 510},
        {fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 3), 510},
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close"), 520},
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Instructions"), 540}};
    for (const auto& [widget, context] : contexts) {
        QCOMPARE(widget->property(HelpContextProperty).toInt(), context);
    }
}

void TestDialogs::tabOrder() {
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    QCOMPARE(QApplication::focusWidget(), fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 0));
    const QList<QWidget*> order{
        fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 1),
        fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 2),
        fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 3),
        fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close"),
        fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Instructions"),
        fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 0)};
    for (QWidget* next : order) {
        Key(*window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // The focus is now on the last of the six entries, so going back starts at the one before it,
    // index 4, and ends at index 0. The index is signed, which lets the loop stop below zero.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        Key(*window, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    // Tab in the name box moves on; it writes nothing.
    QCOMPARE(window->TextOf(0), QString());
}

void TestDialogs::personalInformationLooksRight() {
    auto window = OpenPersonalInfo();
    QVERIFY(window);
    VerifyInsidePanel(*window, *fixtures::Ctl<tessaline::ui::kit::SSPanel>(*window, "Panel3D1"));
    for (QLabel* label :
         {fixtures::Ctl<QLabel>(*window, "Label1"), fixtures::Ctl<QLabel>(*window, "Label2")}) {
        VerifyTextFits(*label);
        QVERIFY(!InkOf(*label, Qt::black).isEmpty());
    }
    // The buttons line up with the right edge of the lines below them.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close")->geometry().right(),
             fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", 1)->geometry().right());
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Close")->x(),
             fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Instructions")->x());
    // Each text box is white inside a sunken edge: dark above and left, light below and right.
    for (int i = 0; i < 4; ++i) {
        QWidget& box = *fixtures::Ctl<QWidget>(*window, "Txt_PersonalInfo", i);
        const QImage image = box.grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        // Takes logical coordinates and reads the matching device pixel, so the same points serve
        // on a dense screen.
        const auto at = [&](int x, int y) {
            return image.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
        };
        QVERIFY(qGray(at(0, box.height() / 2).rgb()) < 160);
        QVERIFY(qGray(at(box.width() / 2, 0).rgb()) < 160);
        QVERIFY(qGray(at(box.width() - 1, box.height() - 1).rgb()) > 200);
        // The boxes are empty, so a point a third of the way across shows plain background, away
        // from the cursor at the left.
        QCOMPARE(at(box.width() / 3, box.height() / 2), QColor(Qt::white));
    }
}

// ---- File dialogs ---------------------------------------------------------------------------

void TestDialogs::fileDialogSettings_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("fileMode");
    QTest::newRow("Open") << false << "Tessaline Open" << int(QFileDialog::ExistingFile);
    QTest::newRow("Save As") << true << "Tessaline Save As" << int(QFileDialog::AnyFile);
}

void TestDialogs::fileDialogSettings() {
    QFETCH(bool, save);
    QFETCH(QString, title);
    QFETCH(int, fileMode);
    QFileDialog dialog;
    // The dialog is set up but not shown; its settings can be read without an event loop. The
    // empty path stands for a survey that has no file yet.
    QtFileDialogs::Configure(dialog, save ? SaveSurveyRequest("") : OpenSurveyRequest(""), save);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.acceptMode(), save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(int(dialog.fileMode()), fileMode);
    // Both spellings are in the filter because matching can depend on case.
    QCOMPARE(dialog.nameFilters(), QStringList{"Tessaline (.ITC) (*.ITC *.itc)"});
    // The person sees the description alone.
    QVERIFY(dialog.testOption(QFileDialog::HideNameFilterDetails));
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Tessaline (.ITC)"));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("ITC"));
    // Only saving can replace a file, so Open switches the question off.
    QCOMPARE(dialog.testOption(QFileDialog::DontConfirmOverwrite), !save);
}

void TestDialogs::fileDialogColumnsFit_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("Open Survey") << false;
    QTest::newRow("Save Survey As") << true;
}

// Every column of the file list is in sight at once, and the dialog stays on the screen.
void TestDialogs::fileDialogColumnsFit() {
    QFETCH(bool, save);
    QTemporaryDir folder;
    fixtures::WriteFile(folder.filePath("ann.itc"), "x");
    // A subfolder beside the file gives two entries, the number waited for below, with different
    // texts in the type column.
    QVERIFY(QDir(folder.path()).mkdir("older surveys"));
    QFileDialog dialog;
    FileDialogRequest request = save ? SaveSurveyRequest("") : OpenSurveyRequest("");
    // Set on the request because an empty survey path names no folder.
    request.InitialDir = folder.path().toStdString();
    QtFileDialogs::Configure(dialog, request, save);
    QVERIFY(ShowActive(dialog));
    auto* tree = dialog.findChild<QTreeView*>("treeView");
    QVERIFY(tree != nullptr);
    QTRY_VERIFY(tree->isVisible());
    // Once the folder is listed, every entry fits its column.
    QTRY_VERIFY(tree->model()->rowCount(tree->rootIndex()) >= 2);
    // Collects the entries wider than their cell. The name column, 0, is left out; the loop starts
    // at column 1.
    auto cut = [tree] {
        QStringList out;
        const QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(tree->rootIndex()); ++row) {
            for (int column = 1; column < tree->header()->count(); ++column) {
                const QModelIndex at = model->index(row, column, tree->rootIndex());
                const QString text = model->data(at).toString();
                if (tree->fontMetrics().horizontalAdvance(text) > tree->visualRect(at).width()) {
                    out << text;
                }
            }
        }
        return out;
    };
    // The lambda is called again on each try, so column widths that settle late are given time.
    QTRY_COMPARE(cut(), QStringList());
    // Columns wide enough for their text could still run past the list, so their total is checked
    // too.
    QVERIFY2(tree->header()->length() <= tree->viewport()->width(),
             qPrintable(QString("columns %1 wide in a list %2 wide")
                            .arg(tree->header()->length())
                            .arg(tree->viewport()->width())));
    QVERIFY(!tree->horizontalScrollBar()->isVisible());
    QVERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
    dialog.reject();
}

void TestDialogs::fileDialogStartsInTheSurveysFolder_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("fileName"); // shown in the name box
    // Open takes the folder from the survey's path but leaves the name box empty, while Save As
    // offers the old name.
    QTest::newRow("Open") << false << "";
    QTest::newRow("Save As") << true << "JOHN.ITC";
}

void TestDialogs::fileDialogStartsInTheSurveysFolder() {
    QFETCH(bool, save);
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const std::string passed = dir.filePath("JOHN.ITC").toStdString();
    QFileDialog dialog;
    // The name box is looked up by the object name it has in Qt's own dialog; a native dialog
    // would have no such child.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QtFileDialogs::Configure(dialog, save ? SaveSurveyRequest(passed) : OpenSurveyRequest(passed),
                             save);
    // No file was created at that path, so the folder has to come from the path text itself.
    QCOMPARE(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
    auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(nameBox);
    QCOMPARE(nameBox->text(), fileName);
}

void TestDialogs::fileDialogListsSurveysOnly() {
    QTemporaryDir dir;
    // The last name contains the extension but does not end in it, so it must be left out like the
    // text file.
    for (const char* name : {"ANN.ITC", "bob.itc", "notes.txt", "CAROL.ITC.bak"}) {
        fixtures::WriteFile(dir.filePath(name), "x");
    }
    FileDialogRequest request = OpenSurveyRequest(dir.filePath("ANN.ITC").toStdString());
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QtFileDialogs::Configure(dialog, request, false);
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    const QModelIndex folder = model->index(dir.path());
    const auto listed = [&] {
        QStringList names;
        for (int row = 0; row < model->rowCount(folder); ++row) {
            names << model->index(row, 0, folder).data().toString();
        }
        // Sorted here so that the comparison does not depend on the view's order; capitals come
        // before small letters.
        names.sort();
        return names;
    };
    // The model reads folders in the background, so the list is asked for again until it matches.
    QTRY_COMPARE(listed(), (QStringList{"ANN.ITC", "bob.itc"}));
}

void TestDialogs::openInsistsOnAnExistingFile() {
    QTemporaryDir dir;
    fixtures::WriteFile(dir.filePath("ann.itc"), "x");
    QtFileDialogs dialogs;
    QString warning;
    // Set up before ShowOpen(), which blocks until the dialog closes. A check that fails in here
    // leaves just this lambda; the dialog is then still open, gets closed as stuck, and the test
    // fails on that.
    ModalAnswer<QFileDialog> person([&](QFileDialog& dialog) {
        auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox);
        // The missing name is refused with a warning; the dialog stays.
        ModalAnswer<QMessageBox> told([&](QMessageBox& box) {
            warning = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        Retype(*nameBox, "missing");
        QTest::keyClick(nameBox, Qt::Key_Return);
        QTRY_VERIFY(told.seen());
        // The refused name must leave the dialog open for a second try.
        QVERIFY(dialog.isVisible());
        Retype(*nameBox, "ann.itc");
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    std::string chosen;
    // No file x.ITC exists; its path serves to set the starting folder.
    QCOMPARE(dialogs.ShowOpen(OpenSurveyRequest(dir.filePath("x.ITC").toStdString()), chosen),
             Err::None);
    QVERIFY(person.seen());
    QVERIFY(!person.stuck());
    QVERIFY2(warning.contains("missing"), qPrintable(warning));
    // The short name typed comes back as a full path.
    QCOMPARE(QString::fromStdString(chosen), dir.filePath("ann.itc"));
}

void TestDialogs::saveAddsTheExtensionAndAsksBeforeOverwriting() {
    QTemporaryDir dir;
    fixtures::WriteFile(dir.filePath("ANN.ITC"), "x");
    QtFileDialogs dialogs;
    const FileDialogRequest request = SaveSurveyRequest(dir.filePath("ANN.ITC").toStdString());
    int asked = 0;
    ModalAnswer<QFileDialog> person([&](QFileDialog& dialog) {
        auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox);
        // The name without its extension is the existing survey: asked, and No keeps the dialog.
        ModalAnswer<QMessageBox> no([&](QMessageBox& box) {
            ++asked;
            QTest::mouseClick(box.button(QMessageBox::No), Qt::LeftButton);
        });
        Retype(*nameBox, "ANN");
        QTest::keyClick(nameBox, Qt::Key_Return);
        QTRY_VERIFY(no.seen());
        QVERIFY(dialog.isVisible());
        // There is no carol.ITC, so this name goes through without a question and the count stays
        // at 1.
        Retype(*nameBox, "carol");
        QTest::keyClick(nameBox, Qt::Key_Return);
    });
    std::string chosen;
    QCOMPARE(dialogs.ShowSave(request, chosen), Err::None);
    QVERIFY(person.seen());
    QVERIFY(!person.stuck());
    QCOMPARE(asked, 1);
    QCOMPARE(QString::fromStdString(chosen), dir.filePath("carol.ITC"));

    // The same request again, this time accepting the name offered and answering Yes.
    ModalAnswer<QFileDialog> replaces([&](QFileDialog& dialog) {
        auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nameBox);
        ModalAnswer<QMessageBox> yes([&](QMessageBox& box) {
            ++asked;
            QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
        });
        QCOMPARE(nameBox->text(), QStringLiteral("ANN.ITC"));
        QTest::keyClick(nameBox, Qt::Key_Return);
        // By now the dialog may have closed already; what matters is that the question was put
        // first.
        QTRY_VERIFY(yes.seen());
    });
    QCOMPARE(dialogs.ShowSave(request, chosen), Err::None);
    // The count runs on from the first dialog, so 2 means one question each.
    QCOMPARE(asked, 2);
    QCOMPARE(QString::fromStdString(chosen), dir.filePath("ANN.ITC"));
}

void TestDialogs::cancelledFileDialog_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("escape");
    QTest::newRow("Open, Cancel") << false << false;
    QTest::newRow("Open, Escape") << false << true;
    QTest::newRow("Save As, Cancel") << true << false;
    QTest::newRow("Save As, Escape") << true << true;
}

void TestDialogs::cancelledFileDialog() {
    QFETCH(bool, save);
    QFETCH(bool, escape);
    QTemporaryDir dir;
    QtFileDialogs dialogs;
    ModalAnswer<QFileDialog> person([escape](QFileDialog& dialog) {
        if (escape) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
            return;
        }
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            // The button is found by its text without the shortcut mark. If none matches, nothing
            // is pressed and the dialog is counted as stuck.
            if (b->text().remove('&') == "Cancel") {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        }
    });
    const std::string passed = dir.filePath("JOHN.ITC").toStdString();
    // A marker value: after a cancelled dialog the caller's string must still hold it.
    std::string chosen = "unchanged";
    const ErrorCode code = save ? dialogs.ShowSave(SaveSurveyRequest(passed), chosen)
                                : dialogs.ShowOpen(OpenSurveyRequest(passed), chosen);
    QCOMPARE(code, Err::DialogCancelled);
    QVERIFY(person.seen());
    QVERIFY(!person.stuck());
    QCOMPARE(chosen, std::string("unchanged"));
}

// Widgets need a full application object, so unlike the tests of the command-line tool these run
// with a GUI platform.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
