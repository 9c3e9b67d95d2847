// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/Art.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"

#include <algorithm>
#include <cmath>
#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QSvgRenderer>
#include <QtTest>

using namespace tessaline::ui;
using namespace tessaline::ui::kit;

namespace {

// Expected colours are compared with ==, not with a tolerance, wherever a test checks a flat fill.
const QColor Grey(WindowGrey, WindowGrey, WindowGrey);
const QColor Navy(0, 0, 128);

// Must run before Click() or Key(): both use windowHandle(), which exists only once the window has
// been created, and a widget reports hasFocus() only in an active window. Returns false if
// activation times out, so callers wrap it in QVERIFY.
bool ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// The person's mouse, delivered to the window so that Qt finds the widget under the pointer.
void Click(QWidget& widget, const QPoint& pos) {
    // `pos` is in the widget's own coordinates, and mapTo() turns it into window coordinates. A
    // child covering the target would therefore receive the click instead, as it would with a real
    // mouse.
    QWidget* const window = widget.window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget.mapTo(window, pos));
}

// Sent to the window rather than to a widget, so Qt picks the receiver: the focus widget, a
// mnemonic or whatever else handles the key. Set the focus first when the receiver matters.
void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// The result is in device pixels and keeps the pixmap's pixel ratio, which At() reads back. RGB32
// drops the alpha channel, so colours compare equal to opaque constants.
QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour at a logical pixel of a grabbed image, whatever its pixel ratio.
QColor At(const QImage& image, int x, int y) {
    // Adding 0.5 samples the middle of the logical pixel: at ratio 1, x = 3 reads column 3; at
    // ratio 2 it reads column 7, inside the pair 6 and 7.
    const qreal dpr = image.devicePixelRatio();
    return image.pixelColor(static_cast<int>((x + 0.5) * dpr), static_cast<int>((y + 0.5) * dpr));
}

// Navy also counts as dark, since qGray weighs it as 128 * 5 / 32 = 20. Callers looking for dark
// text must rule out flooded pixels first.
bool IsDark(const QColor& c) {
    return qGray(c.rgb()) < 96;
}

// Each channel must be within the tolerance on its own, so one channel that is 17 off fails even
// if the other two match exactly.
bool Near(const QColor& a, const QColor& b, int tolerance = 16) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The face as the SVG itself renders at `dpr`, laid over the button grey; `mask` marks where the
// face draws anything.
QImage ReferenceFace(const QString& name, qreal dpr, QImage& mask) {
    QSvgRenderer svg(ArtPath(name));
    const QSize size = (QSizeF(svg.defaultSize()) * dpr).toSize();
    QImage face(size, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted below; an image should
        // not be read while a painter is still active on it.
        QPainter p(&face);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    // Taken before blending, because once the face lies over grey a transparent pixel can no
    // longer be told from a drawn one.
    mask = face.convertToFormat(QImage::Format_Alpha8);
    QImage over(size, QImage::Format_RGB32);
    over.fill(Grey);
    // The temporary painter is destroyed at the end of this statement, so the blended image is
    // finished before it is returned.
    QPainter(&over).drawImage(0, 0, face);
    return over;
}

// The share of the face's pixels that differ from the reference, at the best placement of the
// reference inside the grabbed button.
double FaceMismatch(const QImage& shot, const QImage& face, const QImage& mask) {
    // Starts at a total mismatch, so a face larger than the grab, for which neither placement loop
    // finds a position, returns 1.0 instead of passing.
    double best = 1.0;
    for (int dy = 0; dy + face.height() <= shot.height(); ++dy) {
        for (int dx = 0; dx + face.width() <= shot.width(); ++dx) {
            int drawn = 0;
            int wrong = 0;
            for (int y = 0; y < face.height(); ++y) {
                const uchar* alpha = mask.constScanLine(y);
                for (int x = 0; x < face.width(); ++x) {
                    // Only pixels the face draws are counted. Otherwise a large transparent margin
                    // would dilute the share of wrong pixels and hide a badly drawn face.
                    if (alpha[x] == 0) {
                        continue;
                    }
                    ++drawn;
                    if (!Near(shot.pixelColor(x + dx, y + dy), face.pixelColor(x, y))) {
                        ++wrong;
                    }
                }
            }
            // A picture that draws nothing counts as a full mismatch, which also avoids dividing
            // by zero. With 1000 drawn pixels and 5 wrong ones a placement scores 0.005, and the
            // lowest score over all placements wins.
            best = std::min(best, drawn == 0 ? 1.0 : double(wrong) / drawn);
        }
    }
    return best;
}

bool HasVividColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Both limits are needed: white has full value but no saturation, while a dark blue
            // such as Navy is fully saturated but has a value of only 128. Neither counts as
            // vivid.
            if (c.hsvSaturation() > 160 && c.value() > 160) {
                return true;
            }
        }
    }
    return false;
}

// Needs a non-empty image, since the first pixel is read unconditionally. A single differing pixel
// is enough to make it false, so callers cut the bevel off before asking.
bool IsUniform(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

enum class Action { Mouse, Space, Mnemonic };

} // namespace

// Lets the enum travel through the test data columns and QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Action)

class TestKit : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once before the tests, and finds a test's rows by name: the slot
    // with the same name plus _data. Renaming one of a pair without the other breaks the link.
    void initTestCase();
    void programStyleFitsTheTwipsLayout();
    void checkTogglesOnClickAnywhereAndSpace_data();
    void checkTogglesOnClickAnywhereAndSpace();
    void checkReportsEveryChangeFromCode();
    void commandClicks_data();
    void commandClicks();
    void commandKeepsItsTextAndIsATabStop();
    void defaultCommandTakesReturnUnlessTheFocusUsesIt();
    void faceIsDrawnAtFullResolution_data();
    void faceIsDrawnAtFullResolution();
    void faceGreysWhenDisabled();
    void floodFillsToThePercentage_data();
    void floodFillsToThePercentage();
    void floodOutsideTheRangeStaysInside();
    void captionIsShownAndElided();
    void panelChildrenStayVisibleAndWork();
};

// The style, palette and font are set on the application before any widget exists, so the later
// tests measure and compare colours under the same look.
void TestKit::initTestCase() {
    ApplyProgramStyle(*qApp);
}

void TestKit::programStyleFitsTheTwipsLayout() {
    QCOMPARE(QApplication::palette().color(QPalette::Window), Grey);
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), Navy);
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    // A label row is 195 twips high.
    QVERIFY(QFontMetrics(QApplication::font()).height() <= TwipsToPixels(195));
    // The family is checked only where the font is installed; elsewhere Qt substitutes another one
    // and the comparison would say nothing about the style.
    if (QFontDatabase::hasFamily("DejaVu Sans")) {
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("DejaVu Sans"));
    }
}

void TestKit::checkTogglesOnClickAnywhereAndSpace_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QPoint>("where");
    QTest::addColumn<bool>("enabled");

    const QSize box = TwipsSize(200, 195);
    const QSize wide(140, 17);
    // Rows without a caption stand for the bare box. The Space rows pass an empty point because
    // the position is read only for mouse actions.
    QTest::newRow("grid box, centre") << QString() << box << Action::Mouse << QPoint(6, 6) << true;
    QTest::newRow("grid box, corner") << QString() << box << Action::Mouse << QPoint(0, 12) << true;
    QTest::newRow("grid box, space") << QString() << box << Action::Space << QPoint() << true;
    QTest::newRow("captioned, box") << "&Reading" << wide << Action::Mouse << QPoint(5, 8) << true;
    QTest::newRow("captioned, text")
        << "&Reading" << wide << Action::Mouse << QPoint(30, 8) << true;
    // The last column of the top row, x = 139 of 140, lies far from both the box and the letters,
    // so this row fails if only the drawn parts react.
    QTest::newRow("captioned, past the text")
        << "&Reading" << wide << Action::Mouse << QPoint(wide.width() - 1, 0) << true;
    QTest::newRow("captioned, space") << "&Reading" << wide << Action::Space << QPoint() << true;
    QTest::newRow("disabled, click") << QString() << box << Action::Mouse << QPoint(6, 6) << false;
}

void TestKit::checkTogglesOnClickAnywhereAndSpace() {
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(Action, action);
    QFETCH(QPoint, where);
    QFETCH(bool, enabled);

    QWidget host;
    host.resize(200, 60);
    SSCheck check(&host);
    check.setText(caption);
    check.setGeometry(QRect(QPoint(20, 20), size));
    check.setEnabled(enabled);
    QVERIFY(ShowActive(host));
    // The spy is attached after the set-up, so it counts only what the simulated input causes.
    QSignalSpy toggled(&check, &QAbstractButton::toggled);

    // Two rounds: the first must check the box and the second must clear it again. The spy is not
    // reset in between, hence the totals of 1 and then 2.
    for (const bool expected : {true, false}) {
        if (action == Action::Mouse) {
            Click(check, where);
        } else {
            check.setFocus();
            QVERIFY(check.hasFocus());
            Key(host, Qt::Key_Space);
        }
        // A disabled check must ignore both rounds, so the state and the signal count are tested
        // each time and the toggling expectations are skipped.
        if (!enabled) {
            QVERIFY(!check.isChecked());
            QCOMPARE(toggled.count(), 0);
            continue;
        }
        QCOMPARE(check.isChecked(), expected);
        QCOMPARE(toggled.count(), expected ? 1 : 2);
        QCOMPARE(toggled.last().at(0).toBool(), expected);
    }
}

void TestKit::checkReportsEveryChangeFromCode() {
    SSCheck check;
    QSignalSpy toggled(&check, &QAbstractButton::toggled);
    // Of these four calls only the first and the last change the state. Repeating true emits
    // nothing, disabling is not a toggle, and clearing from code still reports although the check
    // is disabled, so two signals are expected.
    check.setChecked(true);
    check.setChecked(true);
    check.setEnabled(false);
    check.setChecked(false);
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
}

void TestKit::commandClicks_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("enabled");
    // Three actions in two states give six rows; addRow() formats the state into each row's name.
    for (const bool enabled : {true, false}) {
        const char* const state = enabled ? "enabled" : "disabled";
        QTest::addRow("mouse, %s", state) << Action::Mouse << enabled;
        QTest::addRow("space, %s", state) << Action::Space << enabled;
        QTest::addRow("alt+letter, %s", state) << Action::Mnemonic << enabled;
    }
}

void TestKit::commandClicks() {
    QFETCH(Action, action);
    QFETCH(bool, enabled);

    QWidget host;
    host.resize(300, 100);
    SSCommand other(&host);
    other.setFace(ArtPath("summary"));
    other.setText("&Summary");
    other.setGeometry(QRect(TwipsPoint(240, 240), TwipsSize(1215, 615)));
    SSCommand help(&host);
    help.setFace(ArtPath("help"));
    help.setText("&Help");
    help.setGeometry(QRect(TwipsPoint(1695, 240), TwipsSize(1215, 615)));
    help.setEnabled(enabled);
    QVERIFY(ShowActive(host));
    // The focus starts on the other button, so a keyboard action reaches `help` only through the
    // mnemonic or an explicit setFocus().
    other.setFocus();
    QSignalSpy clicks(&help, &QAbstractButton::clicked);
    QSignalSpy otherClicks(&other, &QAbstractButton::clicked);

    switch (action) {
    case Action::Mouse:
        // Five pixels from the right edge, away from the centred face, to show that the whole
        // button area takes the click.
        Click(help, QPoint(help.width() - 5, help.height() / 2));
        break;
    case Action::Space:
        // A disabled widget refuses the focus, so in the disabled row it stays on `other` and the
        // Space key lands there.
        help.setFocus();
        Key(host, Qt::Key_Space);
        break;
    case Action::Mnemonic:
        Key(host, Qt::Key_H, Qt::AltModifier);
        break;
    }
    if (enabled) {
        // Polls rather than comparing at once, because a click by mnemonic arrives only after
        // Key() has returned.
        QTRY_COMPARE(clicks.count(), 1);
    } else {
        // The Alt letter would click after a short press animation.
        QVERIFY(!clicks.wait(300));
    }
    // The one click expected on `other` is the Space key that the disabled `help` could not take.
    // In the other five rows a click here would mean the input went to the wrong button.
    QCOMPARE(otherClicks.count(), action == Action::Space && !enabled ? 1 : 0);
}

void TestKit::commandKeepsItsTextAndIsATabStop() {
    QWidget host;
    host.resize(300, 100);
    SSCommand first(&host);
    first.setText("&Print");
    first.move(10, 10);
    first.resize(first.sizeHint());
    SSCommand help(&host);
    help.setFace(ArtPath("help"));
    help.setText("&Help");
    help.move(150, 10);
    help.resize(help.sizeHint());
    QVERIFY(ShowActive(host));

    QCOMPARE(help.sizeHint(), QSize(76, 36));
    // The accessible name must be the caption without its ampersand, even though this button shows
    // a picture and not the text.
    QAccessibleInterface* const accessible = QAccessible::queryAccessibleInterface(&help);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Help"));

    // Without a face the caption is what shows.
    QVERIFY(!first.hasFace());
    QVERIFY(first.sizeHint().width() > first.fontMetrics().horizontalAdvance("Print"));
    QVERIFY(!IsUniform(Grab(first).copy(
        QRect(QPoint(4, 4), (first.size() - QSize(8, 8)) * first.devicePixelRatio()))));

    // Tab order follows creation order, so one Tab from `first` reaches `help`, provided the
    // button accepts focus by Tab.
    first.setFocus();
    Key(host, Qt::Key_Tab);
    QVERIFY(help.hasFocus());
}

void TestKit::defaultCommandTakesReturnUnlessTheFocusUsesIt() {
    QWidget host;
    host.resize(320, 120);
    QPlainTextEdit address(&host);
    address.setGeometry(10, 10, 200, 60);
    QLineEdit other(&host);
    other.setGeometry(10, 80, 200, 20);
    SSCommand ok(&host);
    ok.setFace(ArtPath("ok"));
    ok.setText("OK");
    ok.setGeometry(QRect(QPoint(220, 10), TwipsSize(1215, 615)));
    // The host is a plain QWidget, so no QDialog is there to route Return to its default button;
    // what is tested here works without one.
    ok.setDefault(true);
    QVERIFY(ShowActive(host));
    QSignalSpy clicks(&ok, &QAbstractButton::clicked);

    other.setFocus();
    Key(host, Qt::Key_Return);
    QCOMPARE(clicks.count(), 1);
    // A real keypad sends Enter with the keypad modifier, so it is a different key and modifier
    // pair from Return and needs its own check.
    Key(host, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicks.count(), 2);

    // A multi-line editor uses Return itself: the key must become a newline in the text, and the
    // click count must stay at 2.
    address.setFocus();
    Key(host, Qt::Key_Return);
    QCOMPARE(address.toPlainText(), QStringLiteral("\n"));
    QCOMPARE(clicks.count(), 2);

    other.setFocus();
    // Two cases share one final count: default but disabled, then enabled but no longer default.
    // The button is enabled again before the second key so that only the default flag can hold the
    // click back; a click from either case would make the count 3.
    ok.setEnabled(false);
    Key(host, Qt::Key_Return);
    ok.setEnabled(true);
    ok.setDefault(false);
    Key(host, Qt::Key_Return);
    QCOMPARE(clicks.count(), 2);
}

void TestKit::faceIsDrawnAtFullResolution_data() {
    QTest::addColumn<QString>("face");
    // A face rendered ahead, before its window is on screen, is the one painted.
    QTest::addColumn<bool>("preparedAhead");
    // Five faces, each with and without preparation ahead, give ten rows.
    for (const char* const face : {"help", "summary", "ok", "close", "cancel"}) {
        QTest::newRow(face) << QString::fromLatin1(face) << false;
        QTest::addRow("%s prepared ahead", face) << QString::fromLatin1(face) << true;
    }
}

void TestKit::faceIsDrawnAtFullResolution() {
    QFETCH(QString, face);
    QFETCH(bool, preparedAhead);

    QWidget host;
    host.resize(200, 100);
    SSCommand button(&host);
    button.setFace(ArtPath(face));
    button.setGeometry(QRect(TwipsPoint(240, 240), TwipsSize(1215, 615)));
    QVERIFY(button.hasFace());
    // Has to come before the window is shown, as that is the case under test: a face prepared
    // without a visible window must still match the density of the screen it appears on.
    if (preparedAhead) {
        button.prepareFace();
    }
    QVERIFY(ShowActive(host));

    const qreal dpr = host.screen()->devicePixelRatio();
    const QPixmap pixmap = button.grab();
    QCOMPARE(pixmap.devicePixelRatio(), dpr);
    // The grab must hold real device pixels; at ratio 2 it is twice the button's logical width and
    // height.
    QCOMPARE(pixmap.size(), button.size() * dpr);
    const QImage shot = pixmap.toImage().convertToFormat(QImage::Format_RGB32);

    // The raised edge is one logical pixel of white over one of light grey, each exactly as
    // many device pixels deep as the ratio.
    const int x = shot.width() / 2;
    const int ratio = qRound(dpr);
    // At ratio 2, rows 0 and 1 must be Light and rows 2 and 3 Midlight; at ratio 1 it is one row
    // of each. The exact comparison rejects edges blurred by scaling.
    for (int y = 0; y < 2 * ratio; ++y) {
        const QColor expected =
            button.palette().color(y < ratio ? QPalette::Light : QPalette::Midlight);
        QCOMPARE(shot.pixelColor(x, y), expected);
    }

    QImage mask;
    // The reference is rendered from the SVG at the device size, so a face painted at a lower
    // density and then stretched shows up as wrong pixels along its outlines.
    const QImage reference = ReferenceFace(face, dpr, mask);
    QVERIFY2(FaceMismatch(shot, reference, mask) < 0.01,
             "the face differs from the picture rendered at the screen's pixel density");
}

void TestKit::faceGreysWhenDisabled() {
    QWidget host;
    SSCommand help(&host);
    help.setFace(ArtPath("help"));
    help.setGeometry(QRect(QPoint(0, 0), TwipsSize(1215, 615)));
    QVERIFY(ShowActive(host));
    // Checked first while enabled: without colour to begin with, finding none after disabling
    // would prove nothing.
    QVERIFY(HasVividColour(Grab(help)));

    help.setEnabled(false);
    const QImage greyed = Grab(help);
    QVERIFY(!HasVividColour(greyed));
    // Cuts four logical pixels from each side, scaled to device pixels, so the bevel alone cannot
    // satisfy the check that a grey picture is still drawn.
    const QRect inside(QPoint(4, 4) * greyed.devicePixelRatio(),
                       (help.size() - QSize(8, 8)) * greyed.devicePixelRatio());
    QVERIFY(!IsUniform(greyed.copy(inside)));
}

void TestKit::floodFillsToThePercentage_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("figure");
    QTest::addColumn<bool>("textOnFlood");
    QTest::addColumn<bool>("textOnGrey");

    // The last two columns say where figure pixels must appear. At 40% the flood has not reached
    // the centred figure, at 50% its edge runs through the figure, and at 100% the figure lies
    // wholly on the flood.
    QTest::newRow("0%") << 0 << false << false << false;
    QTest::newRow("40%") << 40 << false << false << false;
    QTest::newRow("40% with figure") << 40 << true << false << true;
    QTest::newRow("50% with figure") << 50 << true << true << true;
    QTest::newRow("100% with figure") << 100 << true << true << false;
    QTest::newRow("100%") << 100 << false << false << false;
}

void TestKit::floodFillsToThePercentage() {
    QFETCH(int, percent);
    QFETCH(bool, figure);
    QFETCH(bool, textOnFlood);
    QFETCH(bool, textOnGrey);

    // The printing window's progress bar.
    QWidget host;
    host.resize(300, 60);
    SSPanel bar(&host);
    bar.setGeometry(QRect(TwipsPoint(240, 240), TwipsSize(3750, 240)));
    bar.setBevelOuter(SSPanel::Bevel::Inset);
    bar.setBevelWidth(1);
    bar.setFloodColor(Navy);
    bar.setFloodShowPercent(figure);
    bar.setFloodPercent(percent);
    QVERIFY(ShowActive(host));
    const QImage shot = Grab(bar);

    // Drops the bevel, which the width of 1 set above makes one pixel deep on each side.
    const QRect inside = bar.rect().adjusted(1, 1, -1, -1);
    // The first column that is not flooded. With an inner width of 100 at 40% it is 1 + 40 = 41,
    // so columns 1 to 40 are flooded.
    const int edge = inside.left() + qRound(inside.width() * percent / 100.0);
    // The figure is centred; leave its neighbourhood to the text checks.
    const int textHalf = bar.fontMetrics().horizontalAdvance("100%") / 2 + 2;
    const int centre = inside.center().x();
    int lightOnFlood = 0;
    int darkOnGrey = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The boundary column and its neighbours are skipped, which leaves room for rounding
            // of the flood's width.
            if (std::abs(x - edge) <= 1) {
                continue;
            }
            const bool flooded = x < edge;
            const QColor c = At(shot, x, y);
            // Without a figure nothing counts as text, so every remaining pixel must be exactly
            // Navy or Grey and both counters stay at 0.
            const bool inText = figure && std::abs(x - centre) <= textHalf;
            if (!inText) {
                QVERIFY2(
                    c == (flooded ? Navy : Grey),
                    qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(c.name())));
            } else if (flooded && qGray(c.rgb()) > 160) {
                ++lightOnFlood;
            } else if (!flooded && IsDark(c)) {
                ++darkOnGrey;
            }
        }
    }
    // Only the presence of text pixels is compared, since their number depends on the font's
    // rendering.
    QCOMPARE(lightOnFlood > 0, textOnFlood);
    QCOMPARE(darkOnGrey > 0, textOnGrey);
    // The sunken edge: shadow at the top left, highlight at the bottom right.
    QCOMPARE(At(shot, 0, 0), bar.palette().color(QPalette::Dark));
    QCOMPARE(At(shot, bar.width() - 1, bar.height() - 1), bar.palette().color(QPalette::Light));
}

void TestKit::floodOutsideTheRangeStaysInside() {
    SSPanel bar;
    bar.resize(100, 16);
    bar.setBevelOuter(SSPanel::Bevel::Inset);
    bar.setBevelWidth(2);
    bar.setFloodPercent(150);
    QCOMPARE(bar.floodPercent(), 100);
    const QImage full = Grab(bar);
    // With a bevel two pixels wide, columns 1 and 98 are its inner columns on a 100-pixel bar.
    // They must keep their shades under a full flood; rows 2 to 13 leave out the top and bottom
    // edges.
    for (int y = 2; y < 14; ++y) {
        QCOMPARE(At(full, 1, y), bar.palette().color(QPalette::Dark));
        QCOMPARE(At(full, 98, y), bar.palette().color(QPalette::Light));
    }
    bar.setFloodPercent(-5);
    // A negative value reads back as -1 and paints no flood, so the middle of the bar is plain
    // grey again.
    QCOMPARE(bar.floodPercent(), -1);
    QCOMPARE(At(Grab(bar), 50, 8), Grey);
}

void TestKit::captionIsShownAndElided() {
    SSPanel panel;
    panel.resize(100, 20);
    panel.setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Establishes that the panel is plain at this point without a caption, before text is
    // expected.
    QCOMPARE(At(Grab(panel), 10, 10), Grey);
    panel.setCaption("Statements");
    QCOMPARE(panel.accessibleName(), QStringLiteral("Statements"));
    QVERIFY(!IsUniform(
        Grab(panel).copy(QRect(QPoint(2, 2), QSize(96, 16) * panel.devicePixelRatio()))));

    // Too long: the text ends in an ellipsis (dots on the baseline) before the right edge.
    panel.setCaption(QString(40, QLatin1Char('W')));
    const QImage shot = Grab(panel);
    int last = -1;
    for (int x = 0; x < panel.width(); ++x) {
        for (int y = 1; y < panel.height() - 1; ++y) {
            if (IsDark(At(shot, x, y))) {
                // Columns are visited from left to right, so after the loops this holds the
                // rightmost column with a dark pixel, or -1 if there was none.
                last = x;
            }
        }
    }
    // Also keeps `last - 1` below from leaving the image on the left.
    QVERIFY(last > 0);
    QVERIFY(last < panel.width() - 2);
    int top = panel.height();
    int bottom = -1;
    // Looks at the last two text columns only. A dot covers at most three rows there, for example
    // 12 to 14 with a difference of 2, while a W cut off at the edge would leave a taller stroke.
    for (int x = last - 1; x <= last; ++x) {
        for (int y = 1; y < panel.height() - 1; ++y) {
            if (IsDark(At(shot, x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    QVERIFY2(bottom - top <= 2, "the last glyph is taller than a dot");
}

void TestKit::panelChildrenStayVisibleAndWork() {
    QWidget host;
    host.resize(260, 140);
    SSPanel panel(&host);
    panel.setGeometry(10, 10, 240, 120);
    panel.setBevelInner(SSPanel::Bevel::Inset);
    panel.setBevelWidth(2);
    panel.setCaption("Controls");
    QLabel marker(&panel);
    // A label does not fill its background by default; without this the red palette colour would
    // not show and the pixel checks would fail.
    marker.setAutoFillBackground(true);
    QPalette red = marker.palette();
    red.setColor(QPalette::Window, Qt::red);
    marker.setPalette(red);
    marker.setGeometry(100, 50, 40, 20);
    SSCheck check(&panel);
    check.setGeometry(QRect(QPoint(20, 90), TwipsSize(200, 195)));
    QVERIFY(ShowActive(host));

    // The point (120, 60) is the middle of the marker, which starts at (100, 50) and measures 40
    // by 20.
    QCOMPARE(At(Grab(panel), 120, 60), QColor(Qt::red));
    // The flood and the long caption now both reach under the marker, so the same pixel shows
    // whether the panel paints over its children.
    panel.setFloodPercent(100);
    panel.setCaption("A caption long enough to run under the children of the panel");
    QCOMPARE(At(Grab(panel), 120, 60), QColor(Qt::red));

    // The click goes through the host window, so it also shows that the panel passes the mouse on
    // to its child.
    Click(check, QPoint(6, 6));
    QVERIFY(check.isChecked());
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestKit)
#include "tst_kit.moc"
