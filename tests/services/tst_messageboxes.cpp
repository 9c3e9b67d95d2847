// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/Fixtures.h"
#include "fixtures/Windows.h"
#include "gui/kit/Style.h"
#include "gui/services/BusyPointer.h"
#include "gui/services/MessageBoxes.h"
#include "gui/services/Placement.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <QWindow>

using namespace tessaline;

namespace {

// What the person saw while the box was up.
struct Seen {
    // Stays false until Look has found a visible box, which tells a box that never appeared from
    // one with default values.
    bool up = false;
    QString title;
    QString text;
    // The label fields keep these starting values if the box has no text label, and the plain text
    // check then fails.
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<MessageResult> buttons; // left to right
    QStringList captions;
    // Empty when the box has no default button, so that case cannot be mistaken for a real answer.
    std::optional<MessageResult> defaultResult;
    Qt::CursorShape cursor = Qt::BitmapCursor; // BitmapCursor: no override cursor
    // Kept only to compare addresses; it does not own the window or keep it alive.
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
    Qt::WindowFlags flags;
    bool fixedSize = false;
};

// Reads the top of the application's override cursor stack. Qt returns null when the stack is
// empty, and BitmapCursor then stands for "none".
Qt::CursorShape OverrideShape() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c != nullptr ? c->shape() : Qt::BitmapCursor;
}

QList<QPushButton*> ButtonsLeftToRight(QMessageBox& box) {
    QList<QPushButton*> buttons;
    for (QPushButton* b : box.findChildren<QPushButton*>()) {
        // Only buttons carrying the result property count as answers; other push buttons inside
        // the box are left out.
        if (b->property(MessageResultProperty).isValid()) {
            buttons << b;
        }
    }
    // findChildren does not promise screen order. The buttons may sit inside a nested widget, so
    // their positions are mapped to the box before comparing. This needs a box that has already
    // been laid out.
    std::sort(buttons.begin(), buttons.end(), [&box](QPushButton* a, QPushButton* b) {
        return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
    });
    return buttons;
}

MessageResult ResultOf(const QPushButton* button) {
    return button->property(MessageResultProperty).value<MessageResult>();
}

// Returns null when the box has no button for that result, so callers must check before clicking.
QPushButton* ButtonFor(QMessageBox& box, MessageResult result) {
    for (QPushButton* b : ButtonsLeftToRight(box)) {
        if (ResultOf(b) == result) {
            return b;
        }
    }
    return nullptr;
}

// The person at the next message box: once it is up, `seen` records it and `act` answers it.
// Should the answer leave the box open, it is closed and `stuck` says so, so no test hangs.
class Person {
public:
    // Call this before opening the box, because asking blocks until the box is answered. The zero
    // timer then fires inside the box's own event loop. One call serves one box, and it clears the
    // readings and the stuck flag of the box before.
    void Answers(std::function<void(QMessageBox&)> act) {
        act_ = std::move(act);
        seen = {};
        stuck = false;
        // The timers capture this object, so it has to outlive them; the test class keeps it as a
        // member for that reason.
        QTimer::singleShot(0, [this] { Look(); });
    }
    Seen seen;
    bool stuck = false;

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The first pass can come before the box is shown, so Look tries again every 10 ms until a
        // visible message box is the active modal widget.
        if (box == nullptr || !box->isVisible()) {
            QTimer::singleShot(10, [this] { Look(); });
            return;
        }
        seen.up = true;
        seen.flags = box->windowFlags();
        // Equal minimum and maximum sizes mean that the person cannot resize the box.
        seen.fixedSize = box->minimumSize() == box->maximumSize();
        seen.title = box->windowTitle();
        seen.text = box->text();
        // This is the object name Qt itself gives the label that shows the message text.
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.labelFormat = label->textFormat();
            seen.labelText = label->text();
        }
        seen.icon = box->icon();
        for (QPushButton* b : ButtonsLeftToRight(*box)) {
            seen.buttons << ResultOf(b);
            // Drops the keyboard shortcut marks, so that "&Yes" compares equal to "Yes".
            seen.captions << b->text().remove('&');
        }
        if (QPushButton* d = box->defaultButton()) {
            seen.defaultResult = ResultOf(d);
        }
        seen.cursor = OverrideShape();
        seen.owner = box->parentWidget();
        seen.modality = box->windowModality();
        // The box may be closed and destroyed before the timer below runs. A QPointer turns null
        // then, where a plain pointer would dangle.
        QPointer<QMessageBox> guard(box);
        // Comes after all the readings, because the answer may close the box.
        act_(*box);
        // Waits one turn of the event loop so that the answer can take effect, then closes a box
        // that is still visible. Without this the blocked call would not return and the whole run
        // would hang.
        QTimer::singleShot(0, [this, guard] {
            if (guard && guard->isVisible()) {
                stuck = true;
                guard->done(QDialog::Rejected);
            }
        });
    }
    std::function<void(QMessageBox&)> act_;
};

// Sends the key to the focused widget if it belongs to this box, as a real keyboard would, and
// otherwise to the box itself. The window check keeps a key from going to another window that
// still has the focus.
void Key(QMessageBox& box, Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr && target->window() == &box ? target : &box, key);
}

// The expected English captions, written out here so that the test does not take them from the
// code it checks.
const std::map<MessageResult, QString> Captions{
    {MessageResult::Ok, "OK"},         {MessageResult::Cancel, "Cancel"},
    {MessageResult::Abort, "Abort"},   {MessageResult::Retry, "Retry"},
    {MessageResult::Ignore, "Ignore"}, {MessageResult::Yes, "Yes"},
    {MessageResult::No, "No"}};

QStringList CaptionsOf(const QList<MessageResult>& results) {
    QStringList captions;
    for (MessageResult r : results) {
        // at() throws for a result without a caption, so a gap in the table cannot pass as an
        // empty string.
        captions << Captions.at(r);
    }
    return captions;
}

} // namespace

// Opens real message boxes and checks how they look and what they return. The order in a box test
// is fixed: person.Answers first, then the blocking call on boxes, then the checks on person.seen.
// The form loading tests use the recording fixtures instead and open no box.
class TestMessageBoxes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void styleMakesItsBox_data();
    void styleMakesItsBox();
    void escapeAndCloseGiveTheEscapeAnswer_data();
    void escapeAndCloseGiveTheEscapeAnswer();
    void pressedButtonIsTheAnswer_data();
    void pressedButtonIsTheAnswer();
    void titleAndTextAreShownAsGiven_data();
    void titleAndTextAreShownAsGiven();
    void normalPointerWhileTheBoxIsUp_data();
    void normalPointerWhileTheBoxIsUp();
    void boxSitsOverTheActiveWindow();
    void busyPointerNests();
    void loadFormChecked_data();
    void loadFormChecked();
    void loadFormCheckedEndsBusyWhenTheProgramEnds();

private:
    // One instance serves all the tests, so the default title set in initTestCase holds for each
    // of them.
    MessageBoxes boxes;
    Person person;
};

void TestMessageBoxes::initTestCase() {
    // Qt Test calls initTestCase once before the first test, so every box is made with the
    // program's style in place.
    ui::kit::ApplyProgramStyle(*qApp);
    boxes.SetDefaultTitle("Tessaline");
}

// Runs after each data row, not just after each test function. It fails a row that left its box
// open or left an override cursor behind, so that neither affects the next row unnoticed.
void TestMessageBoxes::cleanup() {
    QVERIFY(!person.stuck);
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
}

// Styles as the program writes them, and what the box for each must be.
void TestMessageBoxes::styleMakesItsBox_data() {
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QList<MessageResult>>("buttons");
    QTest::addColumn<MessageResult>("defaultResult");
    QTest::addColumn<MessageResult>("escapeResult");
    using enum MessageResult;
    using B = MessageButtons;
    using I = MessageIcon;
    using D = DefaultButton;
    const int none = QMessageBox::NoIcon;
    QTest::newRow("OK") << MessageStyle{B::Ok} << none << QList{Ok} << Ok << Ok;
    QTest::newRow("OK Cancel") << MessageStyle{B::OkCancel} << none << QList{Ok, Cancel} << Ok
                               << Cancel;
    // Without a Cancel button Escape answers Abort, which is also the default here.
    QTest::newRow("Abort Retry Ignore") << MessageStyle{B::AbortRetryIgnore} << none
                                        << QList{Abort, Retry, Ignore} << Abort << Abort;
    QTest::newRow("Yes No Cancel")
        << MessageStyle{B::YesNoCancel} << none << QList{Yes, No, Cancel} << Yes << Cancel;
    // Default and escape differ in this row: Return gives Yes, Escape gives No.
    QTest::newRow("Yes No") << MessageStyle{B::YesNo} << none << QList{Yes, No} << Yes << No;
    QTest::newRow("Retry Cancel") << MessageStyle{B::RetryCancel} << none << QList{Retry, Cancel}
                                  << Retry << Cancel;
    QTest::newRow("stop") << MessageStyle{B::Ok, I::Stop} << int(QMessageBox::Critical) << QList{Ok}
                          << Ok << Ok;
    QTest::newRow("question") << MessageStyle{B::Ok, I::Question} << int(QMessageBox::Question)
                              << QList{Ok} << Ok << Ok;
    QTest::newRow("exclamation") << MessageStyle{B::Ok, I::Exclamation} << int(QMessageBox::Warning)
                                 << QList{Ok} << Ok << Ok;
    QTest::newRow("information") << MessageStyle{B::Ok, I::Information}
                                 << int(QMessageBox::Information) << QList{Ok} << Ok << Ok;
    QTest::newRow("save changes") << MessageStyle{B::YesNoCancel, I::Question}
                                  << int(QMessageBox::Question) << QList{Yes, No, Cancel} << Yes
                                  << Cancel;
    QTest::newRow("error with retry")
        << MessageStyle{B::RetryCancel, I::Exclamation} << int(QMessageBox::Warning)
        << QList{Retry, Cancel} << Retry << Cancel;
    // The second position moves the default to Cancel, so Return and Escape give the same answer.
    QTest::newRow("OK Cancel, second default") << MessageStyle{B::OkCancel, I::None, D::Second}
                                               << none << QList{Ok, Cancel} << Cancel << Cancel;
    QTest::newRow("Yes No question, second default")
        << MessageStyle{B::YesNo, I::Question, D::Second} << int(QMessageBox::Question)
        << QList{Yes, No} << No << No;
    QTest::newRow("Yes No Cancel, third default")
        << MessageStyle{B::YesNoCancel, I::None, D::Third} << none << QList{Yes, No, Cancel}
        << Cancel << Cancel;
    QTest::newRow("Abort Retry Ignore, third default")
        << MessageStyle{B::AbortRetryIgnore, I::None, D::Third} << none
        << QList{Abort, Retry, Ignore} << Ignore << Abort;
    // A default position past the last button falls back to the first one: Third on a two-button
    // box gives Yes, and Second on a lone OK gives Ok.
    QTest::newRow("no third button")
        << MessageStyle{B::YesNo, I::None, D::Third} << none << QList{Yes, No} << Yes << No;
    QTest::newRow("no second button")
        << MessageStyle{B::Ok, I::None, D::Second} << none << QList{Ok} << Ok << Ok;
}

// Return presses the default button.
void TestMessageBoxes::styleMakesItsBox() {
    QFETCH(MessageStyle, style);
    QFETCH(int, icon);
    QFETCH(QList<MessageResult>, buttons);
    QFETCH(MessageResult, defaultResult);

    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
    const MessageResult answer = boxes.AskMessage("Message", style, "");
    QVERIFY(person.seen.up);
    QCOMPARE(int(person.seen.icon), icon);
    QCOMPARE(person.seen.buttons, buttons);
    // Buttons and captions are compared separately, so a button with the right result but the
    // wrong label still fails.
    QCOMPARE(person.seen.captions, CaptionsOf(buttons));
    QCOMPARE(person.seen.defaultResult, std::optional(defaultResult));
    QCOMPARE(answer, defaultResult);
    // A fixed dialog frame with a close button and nothing to minimise or maximise.
    QVERIFY(person.seen.flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(person.seen.flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowFullscreenButtonHint)));
    QVERIFY(person.seen.fixedSize);
}

void TestMessageBoxes::escapeAndCloseGiveTheEscapeAnswer_data() {
    // Reuses the whole style table; the columns that this test does not fetch are simply ignored.
    styleMakesItsBox_data();
}

void TestMessageBoxes::escapeAndCloseGiveTheEscapeAnswer() {
    QFETCH(MessageStyle, style);
    QFETCH(MessageResult, escapeResult);

    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Escape); });
    QCOMPARE(boxes.AskMessage("Escape", style, ""), escapeResult);
    // Checked here as well as in cleanup, because the next call to Answers sets the flag back to
    // false and would hide a box that ignored Escape.
    QVERIFY(!person.stuck);

    // Closes the native window, which takes the same route as the close button in the title bar,
    // instead of calling a dialog method directly.
    person.Answers([](QMessageBox& box) { box.windowHandle()->close(); });
    QCOMPARE(boxes.AskMessage("Close button", style, ""), escapeResult);
}

void TestMessageBoxes::pressedButtonIsTheAnswer_data() {
    QTest::addColumn<MessageStyle>("style");
    QTest::addColumn<MessageResult>("pressed");
    using B = MessageButtons;
    // Rows are built from LayoutOf, one for each button of each set: 1 + 2 + 3 + 3 + 2 + 2 gives
    // 13.
    for (const B set :
         {B::Ok, B::OkCancel, B::AbortRetryIgnore, B::YesNoCancel, B::YesNo, B::RetryCancel}) {
        const MessageLayout layout = LayoutOf(MessageStyle{set});
        // The layout's storage can be larger than the set, so only the first buttonCount entries
        // are copied.
        const QList<MessageResult> results(layout.buttons.begin(),
                                           layout.buttons.begin() + layout.buttonCount);
        for (const MessageResult result : results) {
            // Against the default button, so a press is told apart from Return.
            const MessageStyle style{set, MessageIcon::None,
                                     result == results.front() ? DefaultButton::Second
                                                               : DefaultButton::First};
            // Names a row by its set and its button, for example "OK Cancel: Cancel".
            QTest::addRow("%s: %s", qPrintable(CaptionsOf(results).join(' ')),
                          qPrintable(Captions.at(result)))
                << style << result;
        }
    }
}

void TestMessageBoxes::pressedButtonIsTheAnswer() {
    QFETCH(MessageStyle, style);
    QFETCH(MessageResult, pressed);
    person.Answers([pressed](QMessageBox& box) {
        // If the button is missing nothing is clicked; Person then closes the box and cleanup
        // reports it as stuck.
        if (QPushButton* b = ButtonFor(box, pressed)) {
            QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    QCOMPARE(boxes.AskMessage("Press", style, ""), pressed);
}

void TestMessageBoxes::titleAndTextAreShownAsGiven_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("text");
    // An empty title must be replaced by the default one from initTestCase, while a title that is
    // given is kept.
    QTest::newRow("empty title") << ""
                                 << "Tessaline"
                                 << "Current data has changed.  Do you wish to save it?";
    QTest::newRow("own title") << "Printing"
                               << "Printing"
                               << "Disk is too full to continue";
    // With automatic format detection Qt would take this for rich text, hide the tags and turn the
    // entity into a plain ampersand. A file name may hold such characters, so the text must appear
    // unchanged.
    QTest::newRow("markup stays text") << ""
                                       << "Tessaline"
                                       << "<b>/home/ann/a&b.ITC</b> &amp; <i>more</i>";
    QTest::newRow("several lines") << ""
                                   << "Tessaline"
                                   << "First line\nSecond line";
}

void TestMessageBoxes::titleAndTextAreShownAsGiven() {
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(QString, text);
    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
    // Calls through the Messages interface, so the test also covers the route used by callers that
    // do not know the concrete class.
    Messages& messages = boxes;
    messages.ShowMessage(text.toStdString(),
                         MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation},
                         title.toStdString());
    QVERIFY(person.seen.up);
    QCOMPARE(person.seen.title, shownTitle);
    QCOMPARE(person.seen.text, text);
    // text() only tells what the box was given. The label holds what is on the screen, and its
    // plain text format keeps Qt from interpreting it.
    QCOMPARE(person.seen.labelText, text);
    QCOMPARE(person.seen.labelFormat, Qt::PlainText);
}

void TestMessageBoxes::normalPointerWhileTheBoxIsUp_data() {
    QTest::addColumn<int>("busyLevels");
    QTest::newRow("not busy") << 0;
    QTest::newRow("busy") << 1;
    QTest::newRow("nested busy") << 2;
}

void TestMessageBoxes::normalPointerWhileTheBoxIsUp() {
    QFETCH(int, busyLevels);
    // This object is not handed to boxes. The two meet only in the application's override cursor,
    // which is why the pointer is checked there.
    BusyPointer busy;
    for (int i = 0; i < busyLevels; ++i) {
        busy.SetBusy(true);
    }
    // With no busy level there is no override cursor at all; one level or two both show the wait
    // cursor.
    const Qt::CursorShape before = busyLevels > 0 ? Qt::WaitCursor : Qt::BitmapCursor;
    QCOMPARE(OverrideShape(), before);

    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
    boxes.AskMessage("Not enough memory available.",
                     MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
    // The arrow is expected even when nothing was busy, so the box has to set its own override
    // cursor.
    QCOMPARE(person.seen.cursor, Qt::ArrowCursor);
    // The box must take away exactly what it added. Leaving the arrow or removing the wait cursor
    // would both fail here.
    QCOMPARE(OverrideShape(), before);

    for (int i = 0; i < busyLevels; ++i) {
        busy.SetBusy(false);
    }
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
}

void TestMessageBoxes::boxSitsOverTheActiveWindow() {
    {
        // Lives in an inner scope, so that it is destroyed before the part below that needs no
        // window.
        QDialog window;
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        // Activation is asynchronous. Asking sooner could find no active window, and the box would
        // then have no owner.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
        boxes.AskMessage("Over the window", MessageStyle{}, "");
        QCOMPARE(person.seen.owner, &window);
        // A default style blocks only the window that owns the box.
        QCOMPARE(person.seen.modality, Qt::WindowModal);

        person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
        boxes.AskMessage("Over everything",
                         MessageStyle{MessageButtons::Ok, MessageIcon::None, DefaultButton::First,
                                      MessageModality::Application},
                         "");
        // Asking for application modality takes effect even though there is an active window to
        // sit over.
        QCOMPARE(person.seen.modality, Qt::ApplicationModal);
    }
    // The news that the destroyed window is no longer active comes through the event loop, so this
    // polls until it has arrived.
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
    boxes.AskMessage("No window", MessageStyle{}, "");
    QCOMPARE(person.seen.owner, nullptr);
    // Without an owner there is no single window to block, so the same default style now gives an
    // application modal box.
    QCOMPARE(person.seen.modality, Qt::ApplicationModal);
}

void TestMessageBoxes::busyPointerNests() {
    // Held by a unique_ptr so that the test can destroy it while it is still busy.
    auto busy = std::make_unique<BusyPointer>();
    busy->SetBusy(true);
    busy->SetBusy(true);
    busy->SetBusy(false);
    // Two calls to begin and one to end leave one level, so the wait cursor has to stay.
    QCOMPARE(OverrideShape(), Qt::WaitCursor);
    busy->SetBusy(false);
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
    // One end call too many must leave the count at 0. If it went to -1, the next SetBusy(true)
    // would only bring it back to 0 and show nothing.
    busy->SetBusy(false);
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
    QCOMPARE(busy->BusyCount(), std::int16_t{0});

    // A pointer still busy when it goes away gives the screen back.
    busy->SetBusy(true);
    busy.reset();
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
}

void TestMessageBoxes::loadFormChecked_data() {
    QTest::addColumn<QList<ErrorCode>>("loads");       // what each attempt returns
    QTest::addColumn<QList<MessageResult>>("answers"); // the person's buttons, in order
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QList<MessageStyle>>("styles"); // of the messages shown
    using enum MessageResult;
    using Results = QList<MessageResult>;
    using Styles = QList<MessageStyle>;
    using Codes = QList<ErrorCode>;
    const MessageStyle retryBox{MessageButtons::RetryCancel, MessageIcon::Exclamation};
    const MessageStyle okBox{MessageButtons::Ok, MessageIcon::Exclamation};
    QTest::newRow("loads") << Codes{Err::None} << Results{} << true << Styles{};
    // This code means failure without a message, so no answer is queued and no style is expected.
    QTest::newRow("gave up by itself, silently")
        << Codes{Err::FormUnloadedDuringLoad} << Results{} << false << Styles{};
    // Three attempts go with two answers and two boxes, because only the failed loads ask.
    QTest::newRow("retry, then loads")
        << Codes{Err::OutOfMemory, Err::OutOfMemory, Err::None} << Results{Retry, Retry} << true
        << Styles{retryBox, retryBox};
    QTest::newRow("cancel") << Codes{Err::NoMemoryForImage} << Results{Cancel} << false
                            << Styles{retryBox};
    // A box with only OK offers no retry, so one failed load ends the attempt.
    QTest::newRow("OK-only message")
        << Codes{Err::PermissionDenied} << Results{Ok} << false << Styles{okBox};
    // A retry does not change how a later failure is treated: the first code shows a box, the
    // second ends quietly.
    QTest::newRow("retry, then gave up by itself")
        << Codes{Err::DeviceIo, Err::FormUnloadedDuringLoad} << Results{Retry} << false
        << Styles{retryBox};
}

void TestMessageBoxes::loadFormChecked() {
    QFETCH(QList<ErrorCode>, loads);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(bool, loaded);
    QFETCH(QList<MessageStyle>, styles);

    fixtures::Reporting reporting;
    reporting.messages.answers.assign(answers.begin(), answers.end());
    fixtures::CountingBusy busy;
    qsizetype attempts = 0;
    QList<int> busyWhileLoading;
    const bool result = LoadFormChecked(busy, reporting.reporter, [&]() -> ErrorCode {
        // The count is sampled inside the load, since it is back to zero once LoadFormChecked has
        // returned.
        busyWhileLoading << busy.BusyCount();
        // Calls past the end of the list succeed. A loop that retried too often would therefore
        // stop and show up in the attempts count, instead of reading outside the list.
        const ErrorCode code = attempts < loads.size() ? loads[attempts] : Err::None;
        ++attempts;
        return code;
    });

    QCOMPARE(result, loaded);
    QCOMPARE(attempts, loads.size());
    // One entry per attempt, each equal to 1: three loads expect 1, 1, 1. Retries must not add
    // further busy levels.
    QCOMPARE(busyWhileLoading, QList<int>(loads.size(), 1));
    QList<MessageStyle> shownStyles;
    for (const auto& asked : reporting.messages.asked) {
        shownStyles << asked.style;
        QCOMPARE(asked.title, std::string());
    }
    QCOMPARE(shownStyles, styles);
    QCOMPARE(busy.BusyCount(), std::int16_t{0});
    // The pointer changes just twice for the whole run, however many retries there are, so it
    // stays an hourglass between attempts.
    QCOMPARE(busy.shown, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Normal}));
}

void TestMessageBoxes::loadFormCheckedEndsBusyWhenTheProgramEnds() {
    fixtures::Reporting reporting;
    // Answers the message that is shown before the program ends.
    reporting.messages.answers.push_back(MessageResult::Ok);
    fixtures::CountingBusy busy;
    // The exception has to pass through LoadFormChecked to the test, and the busy level must be
    // released while the stack unwinds.
    QVERIFY_THROWS_EXCEPTION(fixtures::ProgramEnded, LoadFormChecked(busy, reporting.reporter, [] {
                                 return Err::TooManyFiles;
                             }));
    QCOMPARE(busy.BusyCount(), std::int16_t{0});
    QCOMPARE(reporting.messages.asked.size(), std::size_t{1});
}

// Creates a QApplication, which the widgets and the override cursor in these tests need.
QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
