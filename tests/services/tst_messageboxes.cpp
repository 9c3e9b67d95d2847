#include "fixtures/Fixtures.h"
#include "fixtures/Windows.h"
#include "gui/kit/Style.h"
#include "gui/services/BusyPointer.h"
#include "gui/services/MessageBoxes.h"
#include "gui/services/Placement.h"

#include <algorithm>
#include <functional>
#include <map>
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
    bool up = false;
    QString title;
    QString text;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<int> buttons; // results, left to right
    QStringList captions;
    int defaultResult = 0;
    Qt::CursorShape cursor = Qt::BitmapCursor; // BitmapCursor: no override cursor
    QWidget* owner = nullptr;
    Qt::WindowModality modality = Qt::NonModal;
};

Qt::CursorShape OverrideShape() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c != nullptr ? c->shape() : Qt::BitmapCursor;
}

QList<QPushButton*> ButtonsLeftToRight(QMessageBox& box) {
    QList<QPushButton*> buttons;
    for (QPushButton* b : box.findChildren<QPushButton*>()) {
        if (b->property(MessageResultProperty).isValid()) {
            buttons << b;
        }
    }
    std::sort(buttons.begin(), buttons.end(), [&box](QPushButton* a, QPushButton* b) {
        return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
    });
    return buttons;
}

QPushButton* ButtonFor(QMessageBox& box, int result) {
    for (QPushButton* b : ButtonsLeftToRight(box)) {
        if (b->property(MessageResultProperty).toInt() == result) {
            return b;
        }
    }
    return nullptr;
}

// The person at the next message box: once it is up, `seen` records it and `act` answers it.
// Should the answer leave the box open, it is closed and `stuck` says so, so no test hangs.
class Person {
public:
    void Answers(std::function<void(QMessageBox&)> act) {
        act_ = std::move(act);
        seen = {};
        stuck = false;
        QTimer::singleShot(0, [this] { Look(); });
    }
    Seen seen;
    bool stuck = false;

private:
    void Look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            QTimer::singleShot(10, [this] { Look(); });
            return;
        }
        seen.up = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
            seen.labelFormat = label->textFormat();
            seen.labelText = label->text();
        }
        seen.icon = box->icon();
        for (QPushButton* b : ButtonsLeftToRight(*box)) {
            seen.buttons << b->property(MessageResultProperty).toInt();
            seen.captions << b->text().remove('&');
        }
        if (QPushButton* d = box->defaultButton()) {
            seen.defaultResult = d->property(MessageResultProperty).toInt();
        }
        seen.cursor = OverrideShape();
        seen.owner = box->parentWidget();
        seen.modality = box->windowModality();
        QPointer<QMessageBox> guard(box);
        act_(*box);
        QTimer::singleShot(0, [this, guard] {
            if (guard && guard->isVisible()) {
                stuck = true;
                guard->done(QDialog::Rejected);
            }
        });
    }
    std::function<void(QMessageBox&)> act_;
};

void Key(QMessageBox& box, Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target != nullptr && target->window() == &box ? target : &box, key);
}

const std::map<int, QString> Captions{{MbResult::Ok, "OK"},         {MbResult::Cancel, "Cancel"},
                                      {MbResult::Abort, "Abort"},   {MbResult::Retry, "Retry"},
                                      {MbResult::Ignore, "Ignore"}, {MbResult::Yes, "Yes"},
                                      {MbResult::No, "No"}};

QStringList CaptionsOf(const QList<int>& results) {
    QStringList captions;
    for (int r : results) {
        captions << Captions.at(r);
    }
    return captions;
}

} // namespace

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
    MessageBoxes boxes;
    Person person;
};

void TestMessageBoxes::initTestCase() {
    ui::kit::ApplyProgramStyle(*qApp);
    boxes.SetDefaultTitle("Tessaline");
}

void TestMessageBoxes::cleanup() {
    QVERIFY(!person.stuck);
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
}

// Styles as the program writes them, and what the box for each must be.
void TestMessageBoxes::styleMakesItsBox_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QList<int>>("buttons");
    QTest::addColumn<int>("defaultResult");
    QTest::addColumn<int>("escapeResult");
    using namespace MbResult;
    const int none = QMessageBox::NoIcon;
    QTest::newRow("0 OK") << 0 << none << QList<int>{Ok} << int(Ok) << int(Ok);
    QTest::newRow("1 OK Cancel") << 1 << none << QList<int>{Ok, Cancel} << int(Ok) << int(Cancel);
    QTest::newRow("2 Abort Retry Ignore")
        << 2 << none << QList<int>{Abort, Retry, Ignore} << int(Abort) << int(Abort);
    QTest::newRow("3 Yes No Cancel")
        << 3 << none << QList<int>{Yes, No, Cancel} << int(Yes) << int(Cancel);
    QTest::newRow("4 Yes No") << 4 << none << QList<int>{Yes, No} << int(Yes) << int(No);
    QTest::newRow("5 Retry Cancel")
        << 5 << none << QList<int>{Retry, Cancel} << int(Retry) << int(Cancel);
    QTest::newRow("16 stop") << 16 << int(QMessageBox::Critical) << QList<int>{Ok} << int(Ok)
                             << int(Ok);
    QTest::newRow("32 question") << 32 << int(QMessageBox::Question) << QList<int>{Ok} << int(Ok)
                                 << int(Ok);
    QTest::newRow("48 exclamation")
        << 48 << int(QMessageBox::Warning) << QList<int>{Ok} << int(Ok) << int(Ok);
    QTest::newRow("64 information")
        << 64 << int(QMessageBox::Information) << QList<int>{Ok} << int(Ok) << int(Ok);
    QTest::newRow("35 save changes") << 35 << int(QMessageBox::Question)
                                     << QList<int>{Yes, No, Cancel} << int(Yes) << int(Cancel);
    QTest::newRow("53 error with retry") << 48 + 5 << int(QMessageBox::Warning)
                                         << QList<int>{Retry, Cancel} << int(Retry) << int(Cancel);
    QTest::newRow("257 second default")
        << 256 + 1 << none << QList<int>{Ok, Cancel} << int(Cancel) << int(Cancel);
    QTest::newRow("292 second default")
        << 256 + 32 + 4 << int(QMessageBox::Question) << QList<int>{Yes, No} << int(No) << int(No);
    QTest::newRow("515 third default")
        << 512 + 3 << none << QList<int>{Yes, No, Cancel} << int(Cancel) << int(Cancel);
    QTest::newRow("514 third default")
        << 512 + 2 << none << QList<int>{Abort, Retry, Ignore} << int(Ignore) << int(Abort);
    QTest::newRow("516 no third button")
        << 512 + 4 << none << QList<int>{Yes, No} << int(Yes) << int(No);
    QTest::newRow("256 no second button") << 256 << none << QList<int>{Ok} << int(Ok) << int(Ok);
}

// Return presses the default button.
void TestMessageBoxes::styleMakesItsBox() {
    QFETCH(int, style);
    QFETCH(int, icon);
    QFETCH(QList<int>, buttons);
    QFETCH(int, defaultResult);

    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
    const int answer = boxes.AskMessage("Message", static_cast<std::int16_t>(style), "");
    QVERIFY(person.seen.up);
    QCOMPARE(int(person.seen.icon), icon);
    QCOMPARE(person.seen.buttons, buttons);
    QCOMPARE(person.seen.captions, CaptionsOf(buttons));
    QCOMPARE(person.seen.defaultResult, defaultResult);
    QCOMPARE(answer, defaultResult);
}

void TestMessageBoxes::escapeAndCloseGiveTheEscapeAnswer_data() {
    styleMakesItsBox_data();
}

void TestMessageBoxes::escapeAndCloseGiveTheEscapeAnswer() {
    QFETCH(int, style);
    QFETCH(int, escapeResult);
    const auto s = static_cast<std::int16_t>(style);

    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Escape); });
    QCOMPARE(int(boxes.AskMessage("Escape", s, "")), escapeResult);
    QVERIFY(!person.stuck);

    person.Answers([](QMessageBox& box) { box.windowHandle()->close(); });
    QCOMPARE(int(boxes.AskMessage("Close button", s, "")), escapeResult);
}

void TestMessageBoxes::pressedButtonIsTheAnswer_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("pressed");
    for (int set = Mb::Ok; set <= Mb::RetryCancel; ++set) {
        const MessageStyle decoded = DecodeStyle(static_cast<std::int16_t>(set));
        for (int i = 0; i < decoded.buttonCount; ++i) {
            const int result = decoded.buttons[i];
            // Against the default button, so a press is told apart from Return.
            const int style = set + 256 * (i == 0 ? 1 : 0);
            QTest::addRow("%d %s", style, qPrintable(Captions.at(result))) << style << result;
        }
    }
}

void TestMessageBoxes::pressedButtonIsTheAnswer() {
    QFETCH(int, style);
    QFETCH(int, pressed);
    person.Answers([pressed](QMessageBox& box) {
        if (QPushButton* b = ButtonFor(box, pressed)) {
            QTest::mouseClick(b, Qt::LeftButton);
        }
    });
    QCOMPARE(int(boxes.AskMessage("Press", static_cast<std::int16_t>(style), "")), pressed);
}

void TestMessageBoxes::titleAndTextAreShownAsGiven_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty title") << ""
                                 << "Tessaline"
                                 << "Current data has changed.  Do you wish to save it?";
    QTest::newRow("own title") << "Printing"
                               << "Printing"
                               << "Disk is too full to continue";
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
    Messages& messages = boxes;
    messages.ShowMessage(text.toStdString(), Mb::IconExclamation, title.toStdString());
    QVERIFY(person.seen.up);
    QCOMPARE(person.seen.title, shownTitle);
    QCOMPARE(person.seen.text, text);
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
    BusyPointer busy;
    for (int i = 0; i < busyLevels; ++i) {
        busy.SetBusy(true);
    }
    const Qt::CursorShape before = busyLevels > 0 ? Qt::WaitCursor : Qt::BitmapCursor;
    QCOMPARE(OverrideShape(), before);

    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
    boxes.AskMessage("Not enough memory available.", Mb::IconExclamation + Mb::Ok, "");
    QCOMPARE(person.seen.cursor, Qt::ArrowCursor);
    QCOMPARE(OverrideShape(), before);

    for (int i = 0; i < busyLevels; ++i) {
        busy.SetBusy(false);
    }
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
}

void TestMessageBoxes::boxSitsOverTheActiveWindow() {
    {
        QDialog window;
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
        boxes.AskMessage("Over the window", Mb::Ok, "");
        QCOMPARE(person.seen.owner, &window);
        QCOMPARE(person.seen.modality, Qt::WindowModal);

        person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
        boxes.AskMessage("Over everything", Mb::Ok + Mb::SystemModal, "");
        QCOMPARE(person.seen.modality, Qt::ApplicationModal);
    }
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    person.Answers([](QMessageBox& box) { Key(box, Qt::Key_Return); });
    boxes.AskMessage("No window", Mb::Ok, "");
    QCOMPARE(person.seen.owner, nullptr);
    QCOMPARE(person.seen.modality, Qt::ApplicationModal);
}

void TestMessageBoxes::busyPointerNests() {
    auto busy = std::make_unique<BusyPointer>();
    busy->SetBusy(true);
    busy->SetBusy(true);
    busy->SetBusy(false);
    QCOMPARE(OverrideShape(), Qt::WaitCursor);
    busy->SetBusy(false);
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
    busy->SetBusy(false);
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
    QCOMPARE(busy->BusyCount(), std::int16_t{0});

    // A pointer still busy when it goes away gives the screen back.
    busy->SetBusy(true);
    busy.reset();
    QCOMPARE(OverrideShape(), Qt::BitmapCursor);
}

void TestMessageBoxes::loadFormChecked_data() {
    QTest::addColumn<QList<int>>("loads");   // what each attempt returns
    QTest::addColumn<QList<int>>("answers"); // the person's buttons, in order
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<QList<int>>("styles"); // of the messages shown
    using namespace MbResult;
    const int retryBox = Mb::IconExclamation + Mb::RetryCancel;
    const int okBox = Mb::IconExclamation + Mb::Ok;
    QTest::newRow("loads") << QList<int>{0} << QList<int>{} << true << QList<int>{};
    QTest::newRow("gave up by itself, silently")
        << QList<int>{Err::FormUnloadedDuringLoad} << QList<int>{} << false << QList<int>{};
    QTest::newRow("retry, then loads")
        << QList<int>{Err::OutOfMemory, Err::OutOfMemory, 0} << QList<int>{Retry, Retry} << true
        << QList<int>{retryBox, retryBox};
    QTest::newRow("cancel") << QList<int>{Err::NoMemoryForImage} << QList<int>{Cancel} << false
                            << QList<int>{retryBox};
    QTest::newRow("OK-only message")
        << QList<int>{Err::PermissionDenied} << QList<int>{Ok} << false << QList<int>{okBox};
    QTest::newRow("retry, then gave up by itself")
        << QList<int>{Err::DeviceIo, Err::FormUnloadedDuringLoad} << QList<int>{Retry} << false
        << QList<int>{retryBox};
}

void TestMessageBoxes::loadFormChecked() {
    QFETCH(QList<int>, loads);
    QFETCH(QList<int>, answers);
    QFETCH(bool, loaded);
    QFETCH(QList<int>, styles);

    fixtures::Reporting reporting;
    for (int a : answers) {
        reporting.messages.answers.push_back(static_cast<std::int16_t>(a));
    }
    fixtures::CountingBusy busy;
    qsizetype attempts = 0;
    QList<int> busyWhileLoading;
    const bool result = LoadFormChecked(busy, reporting.reporter, [&]() -> ErrorCode {
        busyWhileLoading << busy.BusyCount();
        const int code = attempts < loads.size() ? loads[attempts] : 0;
        ++attempts;
        return static_cast<ErrorCode>(code);
    });

    QCOMPARE(result, loaded);
    QCOMPARE(attempts, loads.size());
    QCOMPARE(busyWhileLoading, QList<int>(loads.size(), 1));
    QList<int> shownStyles;
    for (const auto& asked : reporting.messages.asked) {
        shownStyles << asked.style;
        QCOMPARE(asked.title, std::string());
    }
    QCOMPARE(shownStyles, styles);
    QCOMPARE(busy.BusyCount(), std::int16_t{0});
    QCOMPARE(busy.shown, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Normal}));
}

void TestMessageBoxes::loadFormCheckedEndsBusyWhenTheProgramEnds() {
    fixtures::Reporting reporting;
    reporting.messages.answers.push_back(MbResult::Ok);
    fixtures::CountingBusy busy;
    QVERIFY_THROWS_EXCEPTION(fixtures::ProgramEnded, LoadFormChecked(busy, reporting.reporter, [] {
                                 return Err::TooManyFiles;
                             }));
    QCOMPARE(busy.BusyCount(), std::int16_t{0});
    QCOMPARE(reporting.messages.asked.size(), std::size_t{1});
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
