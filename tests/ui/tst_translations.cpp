// SPDX-License-Identifier: GPL-3.0-or-later
// The translations at run time: which ones a locale installs, that the windows and the message
// boxes then show nothing left in English, and that every error message has its translation.

#include "core/services/ErrorCodes.h"
#include "fixtures/Windows.h"
#include "gui/app/Translations.h"
#include "gui/kit/Style.h"
#include "gui/services/MessageBoxes.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/personal/PersonalInfoWindow.h"
#include "gui/windows/summary/SummaryWindow.h"

#include <algorithm>
#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>
#include <QtTest>
#include <QXmlStreamReader>

using namespace tessaline;

namespace {

// Checks which translations a locale installs and whether the texts shown are really translated.
// InstallTranslations adds translators to the one QApplication that all rows share, so cleanup
// removes them after each row. For the windows, SpanishTexts reads the accepted texts from the
// translation source, ShownTexts gathers what a window displays, and windowsShowNoEnglish compares
// the two. Message boxes and the error table are checked directly against their Spanish or source
// text. The built translations are found through TESSALINE_BUILD_DIR, their source through
// TESSALINE_SOURCE_DIR, so both variables must be set.
QString BuildDir() {
    return qEnvironmentVariable("TESSALINE_BUILD_DIR");
}

void RemoveTranslations() {
    // The destructor of a QTranslator uninstalls it. Without this an English row that follows a
    // Spanish one would still read "&Archivo".
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        delete t;
    }
}

// Every Spanish text the program may show.
QSet<QString> SpanishTexts() {
    QFile ts(qEnvironmentVariable("TESSALINE_SOURCE_DIR") + "/translations/tessaline_es.ts");
    QSet<QString> texts;
    // A file that cannot be opened gives an empty set, which the caller checks for before it
    // compares anything.
    if (!ts.open(QIODevice::ReadOnly)) {
        return texts;
    }
    QXmlStreamReader xml(&ts);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"translation") {
            // Neither context nor source text is kept, so a caption passes when it equals any
            // translation in the file, even one meant for another place.
            texts.insert(xml.readElementText());
        }
    }
    return texts;
}

// Controls that show the checklist's own English, a name or figures, never a caption.
bool ShowsContent(const QObject& o) {
    static const QSet<QString> names = {"Lbl_Questions", "Pnl_OutLine",   "Chk_Like",
                                        "Chk_Unsure",    "Chk_Dislike",   "Lbl_MouseTrap",
                                        "Image1",        "Label4",        "Lbl_Mode",
                                        "Lbl_Memory",    "Lbl_Resources", "Interest_Spread_Frm"};
    // Matched by exact object name: a control that is renamed in its window must be renamed here
    // too, or its content is taken for an untranslated caption.
    return names.contains(o.objectName());
}

// The captions, titles, menu texts and accessible names a window shows.
QStringList ShownTexts(QWidget& window) {
    QStringList texts;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    // findChildren does not include the window it starts from, and its title must be checked too.
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        // Skips this widget alone; its children are in the list by themselves and are still
        // examined.
        if (ShowsContent(*w)) {
            continue;
        }
        if (w->isWindow()) {
            texts << w->windowTitle();
        }
        // Taken from every widget that is not skipped, whatever its type, since a screen reader
        // speaks it even where no caption is drawn.
        texts << w->accessibleName();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts << button->text();
        }
    }
    for (QAction* a : window.findChildren<QAction*>()) {
        if (!a->isSeparator()) {
            texts << a->text();
        }
    }
    // Unset titles and accessible names come back empty and would never be found among the
    // translations.
    texts.removeAll(QString());
    return texts;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { RemoveTranslations(); }
    void localeChoosesTheTranslations_data();
    void localeChoosesTheTranslations();
    void windowsShowNoEnglish_data();
    void windowsShowNoEnglish();
    void messageBoxesAreTranslated_data();
    void messageBoxesAreTranslated();
    void everyErrorMessageIsTranslated();
};

void TestTranslations::initTestCase() {
    ui::kit::ApplyProgramStyle(*qApp);
    // A failure here makes QtTest skip the tests, so a build without the translation gives one
    // clear message instead of many misleading ones.
    QVERIFY2(QFile::exists(BuildDir() + "/tessaline_es.qm"), "the Spanish translation is built");
}

// The program's own texts and Qt's buttons, by the locale's languages.
void TestTranslations::localeChoosesTheTranslations_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("qtCancel");
    QTest::newRow("Spanish") << "es_ES"
                             << "&Archivo"
                             << "Cancelar";
    QTest::newRow("Spanish of Mexico, by its language") << "es_MX"
                                                        << "&Archivo"
                                                        << "Cancelar";
    QTest::newRow("English") << "en_US"
                             << "&File"
                             << "Cancel";
    // With no translation for the language, translate gives back the source text, so the English
    // shows.
    QTest::newRow("a language nobody translated") << "fy_NL"
                                                  << "&File"
                                                  << "Cancel";
}

void TestTranslations::localeChoosesTheTranslations() {
    QFETCH(QString, locale);
    QFETCH(QString, menu);
    QFETCH(QString, qtCancel);
    ui::InstallTranslations(*qApp, QLocale(locale), BuildDir());
    QCOMPARE(QCoreApplication::translate("tessaline::ui::MainWindow", "&File"), menu);
    // This text comes from Qt's own catalogue, not the program's, so it shows that both kinds were
    // installed.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), qtCancel);
}

void TestTranslations::windowsShowNoEnglish_data() {
    QTest::addColumn<int>("window");
    // The numbers choose the dialog in windowsShowNoEnglish; 0 builds none and checks the main
    // window.
    QTest::newRow("main window") << 0;
    QTest::newRow("About") << 1;
    QTest::newRow("Personal Information") << 2;
}

// Under Spanish every caption a window shows is one of the translations: a text that missed the
// translation lookup shows up here in English.
void TestTranslations::windowsShowNoEnglish() {
    QFETCH(int, window);
    // Must come before the windows are built, because they look their captions up as they are
    // made.
    QVERIFY(ui::InstallTranslations(*qApp, QLocale("es"), BuildDir()) >= 1);
    const QSet<QString> spanish = SpanishTexts();
    QVERIFY(!spanish.isEmpty());
    fixtures::MainWindowFixture f(fixtures::Statements(3), false);
    QVERIFY(f.loaded);
    std::unique_ptr<QWidget> dialog;
    if (window == 1) {
        dialog = std::make_unique<ui::AboutWindow>(f.window.get());
    } else if (window == 2) {
        dialog = std::make_unique<ui::PersonalInfoWindow>(f.survey, f.help, f.reporting.messages,
                                                          f.window.get());
    }
    QWidget& shown = dialog ? *dialog : static_cast<QWidget&>(*f.window);
    const QStringList texts = ShownTexts(shown);
    QVERIFY(!texts.isEmpty());
    // A translation with %1 in it stands for every text it makes.
    const QRegularExpression marker("%\\d");
    QList<QRegularExpression> patterns;
    for (const QString& t : spanish) {
        if (t.contains(marker)) {
            // The fixed parts are escaped so that a dot or bracket stands for itself, then joined
            // by ".+". For example "%1 de %2" splits into an empty part, " de " and another empty
            // part, and becomes ".+ de .+", which accepts "3 de 40".
            QStringList parts = t.split(marker);
            for (QString& part : parts) {
                part = QRegularExpression::escape(part);
            }
            // Anchored at both ends, so an English text that merely contains a translated piece
            // does not pass.
            patterns << QRegularExpression(QRegularExpression::anchoredPattern(parts.join(".+")));
        }
    }
    for (const QString& text : texts) {
        const bool made = std::any_of(patterns.begin(), patterns.end(),
                                      [&text](const auto& p) { return p.match(text).hasMatch(); });
        // Texts without a marker must match a translation exactly, down to the ampersand of a
        // shortcut.
        QVERIFY2(spanish.contains(text) || made, qPrintable("shown untranslated: " + text));
    }
}

void TestTranslations::messageBoxesAreTranslated_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString question = "Ya ha seleccionado 5 elementos.  Seleccione Resultados o quite la "
                             "marca de un elemento antes de seleccionar otro.";
    QTest::newRow("a known text") << QString(FiveAlreadyText) << question;
    // A file named under a known text keeps the text translated and the name as it is.
    QTest::newRow("a known text over a file name")
        << QString(FiveAlreadyText) + "\n\n/home/ana/Señora Ñu.ITC"
        << question + "\n\n/home/ana/Señora Ñu.ITC";
    QTest::newRow("an unknown text") << "/tmp/x.ITC"
                                     << "/tmp/x.ITC";
}

void TestTranslations::messageBoxesAreTranslated() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ui::InstallTranslations(*qApp, QLocale("es"), BuildDir());
    QMessageBox box;
    // Configure only fills the box; it is never executed, so the test does not wait for an answer.
    // The text travels as UTF-8, and the ñ in the file name must survive the way there and back.
    MessageBoxes::Configure(box, text.toStdString(),
                            MessageStyle{MessageButtons::YesNoCancel, MessageIcon::Question},
                            "Tessaline");
    QCOMPARE(box.text(), shown);
    QStringList captions;
    for (QAbstractButton* b : box.buttons()) {
        captions << b->text();
    }
    // The buttons are compared too, in order, since a translated question over English buttons
    // would be only half done.
    QCOMPARE(captions, (QStringList{"&Sí", "&No", "Cancelar"}));
}

// Every message the error table can give, whichever code raised it.
void TestTranslations::everyErrorMessageIsTranslated() {
    ui::InstallTranslations(*qApp, QLocale("es"), BuildDir());
    QSet<QString> seen;
    // Walks every non-negative 16-bit code, so a message added to the table is covered without a
    // change here.
    for (int code = 0; code <= 32767; ++code) {
        const std::string text = MessageForCode(static_cast<ErrorCode>(code)).text;
        // Codes outside the table name their number; that text is made up on the spot.
        if (text.find("(error " + std::to_string(code) + ")") != std::string::npos ||
            seen.contains(QString::fromStdString(text))) {
            continue;
        }
        seen.insert(QString::fromStdString(text));
        // translate returns its input when nothing is found, so equality means a missing entry. A
        // translation spelled exactly like the English would fail as well.
        QVERIFY2(QCoreApplication::translate("Messages", text.c_str()) !=
                     QString::fromStdString(text),
                 text.c_str());
    }
    // Guards against a loop that skipped everything and so checked nothing.
    QVERIFY(seen.size() > 1);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
