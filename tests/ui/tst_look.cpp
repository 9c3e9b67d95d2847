// SPDX-License-Identifier: GPL-3.0-or-later
// The look follows the desktop: a chosen style stays, a dark or high-contrast palette is taken,
// and with a large font every caption and statement still fits its place, measured by the
// font's metrics rather than by looking at pixels.

#include "fixtures/Windows.h"
#include "gui/app/Translations.h"
#include "gui/kit/StatementLabel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/personal/PersonalInfoWindow.h"
#include "gui/windows/results/ResultsWindow.h"

#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTranslator>
#include <QtTest>

using namespace tessaline;
using ui::kit::DesktopLook;

namespace {

// Checks how a desktop look reaches the running program: the chosen style, the palette, the scale
// of the layout and the room its labels have. initTestCase records the look once in desktop_; the
// tests that apply a look copy it, change the fields under test and hand it to ApplyProgramStyle.
// cleanup applies the recorded look again and drops installed translators, because all rows share
// one QApplication. everythingFits builds real windows after the look is applied, then lets
// Problems measure their labels and compare their colours.
QPalette DarkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 48));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(60, 60, 64));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(80, 130, 220));
    p.setColor(QPalette::Link, QColor(120, 170, 255));
    return p;
}

// The single-colour constructor derives the remaining roles from black, and the lines below set
// the ones that matter here. By Contrast the blue link on this window comes to only about 1.8:1,
// so a label drawn in that colour would be reported by Problems.
QPalette HighContrastPalette() {
    QPalette p(Qt::black);
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::yellow);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Link, QColor(0, 0, 200));
    return p;
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Channels are made linear
// before they are weighted, so mid greys come out dark: 45 of 255 gives about 0.026.
double Luminance(const QColor& c) {
    const auto ch = [](double v) {
        // The sRGB curve is a straight line near black: 10/255 is 0.0392 and takes the division,
        // 11/255 is 0.0431 and takes the power.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. The 0.05 keeps
// the divisor above zero and bounds the result: equal colours give 1, black and white give 1.05 /
// 0.05 = 21.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every shown label whose text does not fit its rectangle, or that is hard to read on its window.
QStringList Problems(QWidget& window, int& checked) {
    QStringList problems;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // isVisibleTo asks whether the label would show along with its window, so one on a hidden
        // pane is passed over, as are empty labels and those at most one pixel wide.
        if (!label->isVisibleTo(&window) || label->text().isEmpty() || label->width() <= 1) {
            continue;
        }
        // Counted only after the filter, so the caller can tell a window without problems from one
        // where nothing was measured.
        ++checked;
        const QRect room = label->contentsRect();
        const QFontMetrics metrics = label->fontMetrics();
        const QString name = label->objectName() + " \"" + label->text().left(30) + "\"";
        QRect need;
        if (label->wordWrap()) {
            // The rectangle returned may be larger than room when the wrapped text needs more,
            // which is what the comparison further down relies on.
            need = metrics.boundingRect(room, int(label->alignment()) | Qt::TextWordWrap,
                                        label->text());
        } else {
            need = QRect(0, 0, metrics.horizontalAdvance(label->text()), metrics.height());
            // A statement too long for its row ends in an ellipsis by design; its height counts.
            if (qobject_cast<ui::kit::StatementLabel*>(label) != nullptr) {
                need.setWidth(std::min(need.width(), room.width()));
            }
        }
        if (need.height() > room.height() || need.width() > room.width()) {
            problems << QString("%1 needs %2x%3, has %4x%5")
                            .arg(name)
                            .arg(need.width())
                            .arg(need.height())
                            .arg(room.width())
                            .arg(room.height());
        }
        const QPalette& p = label->palette();
        // Taken from the label's own palette, so a colour set on a single label is judged as well
        // as an inherited one. DarkPalette's text on its window reads at about 11:1.
        const double contrast = Contrast(p.color(QPalette::WindowText), p.color(QPalette::Window));
        // 4.5:1 is the WCAG AA minimum for text of normal size.
        if (contrast < 4.5) {
            problems << QString("%1 reads at %2:1").arg(name).arg(contrast, 0, 'f', 1);
        }
    }
    return problems;
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before the first test, so the look is read before any test here has applied
    // another.
    void initTestCase() { desktop_ = ui::kit::ReadDesktopLook(false); }
    void cleanup() {
        ui::kit::ApplyProgramStyle(*qApp, desktop_);
        // Deleting a QTranslator also takes it out of the application. Only direct children of
        // qApp are looked for, so a translator with another parent would stay installed for the
        // next row.
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
            delete t;
        }
    }
    void styleRequested_data();
    void styleRequested();
    void chosenStyleStays();
    void paletteFollowedOnlyWhenDarkOrHighContrast_data();
    void paletteFollowedOnlyWhenDarkOrHighContrast();
    void layoutGrowsWithTheFont_data();
    void layoutGrowsWithTheFont();
    void everythingFits_data();
    void everythingFits();

private:
    // Written once in initTestCase; tests change copies, since cleanup needs the original.
    DesktopLook desktop_;
};

void TestLook::styleRequested_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("override");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("nothing") << QStringList{} << "" << false;
    QTest::newRow("-style windows") << QStringList{"-style", "windows"} << "" << true;
    QTest::newRow("--style=windows") << QStringList{"--style=windows"} << "" << true;
    QTest::newRow("QT_STYLE_OVERRIDE") << QStringList{} << "windows" << true;
    // Shares only "-styl" with the option, so a loose prefix test would take this file name for a
    // style.
    QTest::newRow("a survey named -stylish.ITC") << QStringList{"-stylish.ITC"} << "" << false;
}

void TestLook::styleRequested() {
    QFETCH(QStringList, args);
    QFETCH(QString, override);
    qputenv("QT_STYLE_OVERRIDE", override.toLocal8Bit());
    // The program name stands first, as in a real argv, so options start at index 1.
    std::vector<QByteArray> bytes{"tessaline"};
    for (const QString& a : args) {
        bytes.push_back(a.toLocal8Bit());
    }
    // argv holds pointers into the buffers of bytes, so it is filled once bytes is complete, and
    // bytes must outlive the call.
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes) {
        argv.push_back(b.constData());
    }
    QFETCH(bool, chosen);
    QCOMPARE(ui::kit::StyleRequested(int(argv.size()), argv.data()), chosen);
    qunsetenv("QT_STYLE_OVERRIDE");
}

void TestLook::chosenStyleStays() {
    // Starting from a style other than Fusion makes both outcomes visible: "windows" if the style
    // is left alone, "fusion" if the program sets its own.
    QApplication::setStyle(QStyleFactory::create("Windows"));
    DesktopLook look = desktop_;
    look.styleChosen = true;
    ui::kit::ApplyProgramStyle(*qApp, look);
    QCOMPARE(QApplication::style()->name().toLower(), QString("windows"));
    look.styleChosen = false;
    ui::kit::ApplyProgramStyle(*qApp, look);
    QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
}

void TestLook::paletteFollowedOnlyWhenDarkOrHighContrast_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("followed");
    QTest::newRow("Qt's light default") << QPalette(QColor(239, 239, 239)) << false;
    QTest::newRow("a light desktop") << QPalette(QColor(246, 245, 244)) << false;
    QTest::newRow("dark") << DarkPalette() << true;
    QTest::newRow("yellow on black") << HighContrastPalette() << true;
    // A light palette that is followed all the same, so darkness alone cannot be the rule.
    QPalette blackOnWhite(Qt::white);
    blackOnWhite.setColor(QPalette::WindowText, Qt::black);
    QTest::newRow("black on white") << blackOnWhite << true;
}

void TestLook::paletteFollowedOnlyWhenDarkOrHighContrast() {
    QFETCH(QPalette, palette);
    QFETCH(bool, followed);
    // The decision is checked by itself first, then through its effect on the application's
    // palette.
    QCOMPARE(ui::kit::FollowsPalette(palette), followed);
    DesktopLook look = desktop_;
    look.palette = palette;
    ui::kit::ApplyProgramStyle(*qApp, look);
    const QColor window = QApplication::palette().color(QPalette::Window);
    QCOMPARE(window, followed
                         ? palette.color(QPalette::Window)
                         : QColor(ui::kit::WindowGrey, ui::kit::WindowGrey, ui::kit::WindowGrey));
    // Works in both directions: the band is this grey under the program's own palette and must be
    // some other colour under a followed one.
    QCOMPARE(ui::kit::InkColour(ui::kit::Ink::Band) == QColor(232, 232, 232), !followed);
}

void TestLook::layoutGrowsWithTheFont_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("grows");
    QTest::newRow("Qt's own fallback") << QFont("Sans Serif", 9) << false;
    QTest::newRow("8 points") << QFont("DejaVu Sans", 8) << false;
    QTest::newRow("smaller") << QFont("DejaVu Sans", 6) << false;
    QTest::newRow("14 points") << QFont("DejaVu Sans", 14) << true;
    QFont pixels("DejaVu Sans");
    // A font sized in pixels reports a point size of -1, so the scale cannot rest on points alone.
    pixels.setPixelSize(24);
    QTest::newRow("24 pixels") << pixels << true;
}

// At the program's own size twips are as laid out; a larger font scales them by its height.
void TestLook::layoutGrowsWithTheFont() {
    QFETCH(QFont, font);
    QFETCH(bool, grows);
    DesktopLook look = desktop_;
    look.font = font;
    ui::kit::ApplyProgramStyle(*qApp, look);
    const double height = QFontMetricsF(QApplication::font()).height();
    if (!grows) {
        QCOMPARE(ui::TwipsScale(), 1.0);
        // The 9, 8 and 6 point rows all end here: the program uses 8 points with an unscaled
        // layout, where 195 twips are 195 / 15 = 13 pixels.
        QCOMPARE(QApplication::font().pointSizeF(), 8.0);
        QCOMPARE(ui::TwipsToPixels(195), 13);
        return;
    }
    // 14 points are 1.75 times the program's 8, so the bound lies below the plain ratio.
    QVERIFY(ui::TwipsScale() > 1.4);
    // A 195-twip label row holds a line of the font, and a screen's pixels survive the way
    // through twips the layout takes.
    QVERIFY(ui::TwipsToPixels(195) >= height - 0.5);
    for (const int pixels : {1, 17, 768, 1024}) {
        QCOMPARE(ui::TwipsToPixels(ui::PixelsToTwips(pixels)), pixels);
    }
}

void TestLook::everythingFits_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("spanish");
    const QFont large("DejaVu Sans", 14);
    const QFont plain("Sans Serif", 9);
    // The numbers are the cases of the switch in everythingFits; 0 falls to its default and means
    // the main window itself.
    const QList<std::pair<const char*, int>> windows = {
        {"main window", 0}, {"Results", 1}, {"About", 2}, {"Personal Information", 3}};
    for (const auto& [name, w] : windows) {
        const QPalette light(QColor(239, 239, 239));
        QTest::addRow("%s, 14 points", name) << large << light << w << false;
        QTest::addRow("%s, dark", name) << plain << DarkPalette() << w << false;
        QTest::addRow("%s, high contrast, 14 points", name)
            << large << HighContrastPalette() << w << false;
        QTest::addRow("%s, classic", name) << plain << light << w << false;
        // Spanish captions are longer than the English the forms were drawn for.
        QTest::addRow("%s, Spanish", name) << plain << light << w << true;
        QTest::addRow("%s, Spanish, 14 points", name) << large << light << w << true;
    }
}

void TestLook::everythingFits() {
    QFETCH(QFont, font);
    QFETCH(QPalette, palette);
    QFETCH(int, window);
    QFETCH(bool, spanish);
    if (spanish) {
        // Without an installed translator the Spanish rows would measure English captions and
        // still pass.
        QVERIFY(ui::InstallTranslations(*qApp, QLocale("es"),
                                        qEnvironmentVariable("TESSALINE_BUILD_DIR")) >= 1);
    }
    DesktopLook look = desktop_;
    look.font = font;
    look.palette = palette;
    // Applied before the windows are built, so they are laid out with the row's font and palette.
    ui::kit::ApplyProgramStyle(*qApp, look);

    fixtures::MainWindowFixture f(fixtures::Statements(40));
    QVERIFY(f.loaded);
    f.GiveResults(12);
    // Declared after f, so it is destroyed before the main window that is its Qt parent; otherwise
    // parent and pointer would both delete it.
    std::unique_ptr<QWidget> dialog;
    tessaline::JobInformationOpener openJob;
    tessaline::WindowServices services = f.Services();
    switch (window) {
    case 1:
        dialog = std::make_unique<ResultsWindow>(f.survey, services, openJob, f.window.get());
        break;
    case 2:
        dialog = std::make_unique<ui::AboutWindow>(f.window.get());
        break;
    case 3:
        dialog = std::make_unique<ui::PersonalInfoWindow>(f.survey, f.help, f.reporting.messages,
                                                          f.window.get());
        break;
    default:
        break;
    }
    QWidget& shown = dialog ? *dialog : static_cast<QWidget&>(*f.window);
    if (dialog) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    int checked = 0;
    const QStringList problems = Problems(shown, checked);
    // An empty list of problems proves nothing unless at least one label was measured.
    QVERIFY(checked >= 1);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    if (dialog) {
        dialog->close();
    }
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
