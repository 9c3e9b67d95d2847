// SPDX-License-Identifier: GPL-3.0-or-later
// The printing window on a real window, the print commands on the main window, and printouts
// as PDF files read back with poppler's pdftotext: the words, where they stand on the page and
// how many pages there are, on A4 and Letter.

#include "core/data/SurveyFile.h"
#include "core/printing/RecordingPrintModel.h"
#include "core/printing/SurveyPrintout.h"
#include "core/services/Help.h"
#include "core/survey/Survey.h"
#include "fixtures/Controls.h"
#include "fixtures/Windows.h"
#include "gui/kit/Art.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"
#include "gui/printing/PrintFonts.h"
#include "gui/printing/QtPrintDialogs.h"
#include "gui/printing/QtPrintModel.h"
#include "gui/windows/printing/PrintCommands.h"
#include "gui/windows/printing/PrintingWindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QXmlStreamReader>

using namespace tessaline;
using Kind = PrintEvent::Kind;

namespace {

// Stands in for the print dialogs, so no real dialog waits for a user. A test fills in the
// answers, hands the object over with Printing().UseDialogs, and afterwards reads from setupShown
// what each setup request started from.
class ScriptedPrintDialogs : public PrintDialogs {
public:
    std::optional<PrinterChoice> installed;                // nothing: no printer
    std::deque<std::optional<PrinterChoice>> setupAnswers; // nothing: Cancel
    std::vector<PrinterChoice> setupShown;

    std::optional<PrinterChoice> DefaultPrinter() override { return installed; }
    // Records the incoming choice before changing it, then uses up one scripted answer. An empty
    // queue and a queued nullopt both mean Cancel and leave the choice as it was; only the second
    // has an entry to remove, since popping an empty deque is undefined.
    ErrorCode PrinterSetup(PrinterChoice& choice) override {
        setupShown.push_back(choice);
        if (setupAnswers.empty() || !setupAnswers.front()) {
            if (!setupAnswers.empty()) {
                setupAnswers.pop_front();
            }
            return Err::DialogCancelled;
        }
        choice = *setupAnswers.front();
        setupAnswers.pop_front();
        return Err::None;
    }
};

// Builds a survey of `count` statements, numbered from 1, with answers that repeat every four:
// statement 1 is Like, 2 Unsure, 3 Dislike, 4 None, 5 Like again. Layout tests rely on statement 1
// being a Like.
Survey Filled(int count) {
    DataFileContents data;
    const std::int32_t noJob[] = {0};
    for (int i = 1; i <= count; ++i) {
        AddStatement(data, "Statement " + std::to_string(i), noJob);
    }
    Survey s;
    s.Load(std::move(data));
    for (int i = 1; i <= count; ++i) {
        s.StoreAnswer(i, i % 4 == 0   ? Answer::None
                         : i % 4 == 1 ? Answer::Like
                         : i % 4 == 2 ? Answer::Unsure
                                      : Answer::Dislike);
    }
    // The first detail holds two address lines parted by CR LF, so printing has to deal with a
    // line break inside one field.
    s.SetPersonalInfo({"Ann Smith\r\n1 High Street", "Year 11", "Room 4", "Mr Brown"});
    std::vector<JobTextFields> rows;
    for (int i = 1; i <= 6; ++i) {
        // Gives NURSE 1, Baker 2, NURSE 3 and so on up to Baker 6. These six rows are what the
        // progress bar test counts on.
        rows.push_back(
            {i % 2 ? "NURSE " + std::to_string(i) : "Baker " + std::to_string(i), "t", "1"});
    }
    // Results are put in directly instead of being worked out from the answers. A test that wants
    // the form alone replaces them with an empty Results.
    s.EditEvaluation() = Results::Listed(std::move(rows));
    return s;
}

// poppler's tools; outside CI a machine without them skips the PDF checks.
QString Poppler(const char* tool) {
    // Gives an empty string when the tool is not on the PATH.
    return QStandardPaths::findExecutable(QString::fromLatin1(tool));
}
// This is a macro because QFAIL and QSKIP return from the function they stand in: inside a helper
// they would leave only the helper and the test would run on. The do/while makes it one statement,
// ended by the caller's semicolon.
#define REQUIRE_POPPLER()                                                                          \
    do {                                                                                           \
        if (Poppler("pdftotext").isEmpty()) {                                                      \
            if (qEnvironmentVariableIsSet("CI")) {                                                 \
                QFAIL("pdftotext (poppler-utils) is needed");                                      \
            }                                                                                      \
            QSKIP("pdftotext (poppler-utils) is not installed");                                   \
        }                                                                                          \
    } while (false)

// Has pdftotext write to standard output, keeping the words of a line side by side as on the page.
// If the tool fails to start the result is empty, so a check for expected text fails instead of
// passing unnoticed.
QString PdfText(const QString& pdf) {
    QProcess p;
    p.start(Poppler("pdftotext"), {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages count from 1, and y grows downwards, so a smaller yMin is higher on the sheet.
struct Word {
    int page;
    double xMin, yMin, xMax, yMax;
    QString text;
};
// Each page read overwrites width and height, so they hold the last page's size. That is enough
// here because a printout uses one paper throughout.
struct PdfLayout {
    double width = 0, height = 0;
    int pages = 0;
    std::vector<Word> words;
    // Matches whole words exactly and keeps the order of the document. Callers that take front()
    // need the word to be there, as front() on an empty vector is undefined.
    std::vector<Word> Find(const QString& text) const {
        std::vector<Word> found;
        for (const Word& w : words) {
            if (w.text == text) {
                found.push_back(w);
            }
        }
        return found;
    }
};

// Every word with its box, in points from the top-left corner of its page.
PdfLayout PdfWords(const QString& pdf) {
    QProcess p;
    p.start(Poppler("pdftotext"), {"-bbox", pdf, "-"});
    p.waitForFinished(30000);
    PdfLayout layout;
    QXmlStreamReader xml(p.readAllStandardOutput());
    while (!xml.atEnd()) {
        // atEnd() also turns true on an XML error, so broken or empty tool output ends the loop
        // with whatever was read by then.
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto a = xml.attributes();
        if (xml.name() == u"page") {
            // Counted at the opening tag, so that the words inside already carry their own page's
            // number, 1 for the first.
            ++layout.pages;
            layout.width = a.value("width").toDouble();
            layout.height = a.value("height").toDouble();
        } else if (xml.name() == u"word") {
            // A braced list is evaluated from left to right, so the box is taken from the
            // attributes before readElementText moves the reader on to the closing tag.
            layout.words.push_back({layout.pages, a.value("xMin").toDouble(),
                                    a.value("yMin").toDouble(), a.value("xMax").toDouble(),
                                    a.value("yMax").toDouble(), xml.readElementText()});
        }
    }
    return layout;
}

// Acts on the printing window between two lines of the printout, once `lines` have passed.
void AfterLines(RecordingPrintModel& printer, int lines, std::function<void()> act) {
    // The counter is shared because the hook is stored in the printer and outlives this function,
    // and copies of the hook must go on with the same count.
    auto count = std::make_shared<int>(0);
    printer.failWith = [count, lines, act](const PrintEvent& e) {
        // Counts Text events, not page breaks or other kinds. Comparing with == makes the action
        // fire once, at exactly the given count, however much is printed afterwards.
        if (e.kind == Kind::Text && ++*count == lines) {
            // A zero timer puts the action off until events are next processed. It therefore
            // reaches the window as a user's click would, not from inside the print call that is
            // reporting the event.
            QTimer::singleShot(0, act);
        }
        // The hook only watches: returning None lets each event succeed, so any stop comes from
        // the window and not from a printer error.
        return Err::None;
    };
}

} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase. A slot ending
// in _data supplies the rows for the test of the same name, which then runs once per row.
class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void windowLooksRightAndPrintsOnShowing();
    void cancelMidPrintStopsCleanly();
    void closeRequestMidPrintIsRefusedAndCancels();
    void cancelledPdfLeavesNoFile();
    void printResultsWithoutResults();
    void printSurveyWithoutPrinterSavesAPdf();
    void cancelledSaveDialogPrintsNothing();
    void printSetupChoiceStaysForTheRun();
    void printSetupCancelledChangesNothing();
    void pdfLayout_data();
    void pdfLayout();
    void textsStayOnTheSheet_data();
    void textsStayOnTheSheet();
    void programAndToolPrintAlike();
    void shapedTextsStayBounded();
    void printSetupAcceptsWithOk();
    void toolPrintsTheShippedData();
    void toolPrintsAClassIntoOnePdf_data();
    void toolPrintsAClassIntoOnePdf();
};

void TestPrinting::initTestCase() {
    // The program's own style and dialog font, which printouts must not take on.
    ui::kit::ApplyProgramStyle(*qApp);
    // On CI a missing font fails here, and a failure in initTestCase keeps the other tests from
    // running. Elsewhere the run goes on without this check.
    if (qEnvironmentVariableIsSet("CI")) {
        QVERIFY2(HasArialStandIn(), "Liberation Sans (fonts-liberation2) is needed");
    }
}

void TestPrinting::windowLooksRightAndPrintsOnShowing() {
    RecordingPrintModel printer;
    fixtures::Reporting reporting;
    const Survey s = Filled(40);
    bool checkedWhileShown = false;
    // The job needs the window it belongs to, which does not exist while its constructor arguments
    // are being made. The pointer is captured by reference, set after construction, and first read
    // once exec() runs the job.
    ui::PrintingWindow* shown = nullptr;
    ui::PrintingWindow window(printer, [&](PrintProgress& progress) {
        // Up, modal and centred, with its panel filling the client area, while printing.
        QVERIFY(shown != nullptr && shown->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), shown);
        QCOMPARE(shown->size(), ui::TwipsSize(4215, 2055));
        const QRect screen = shown->screen()->availableGeometry();
        QVERIFY(qAbs(shown->frameGeometry().center().x() - screen.center().x()) <= 2);
        QCOMPARE(shown->windowTitle(), QString());
        QCOMPARE(fixtures::Ctl<QLabel>(*shown, "Lbl_Printing")->text(), QString("Printing"));
        // A failed QVERIFY in a lambda returns from the lambda only. The flag is set after the
        // checks and tested once more outside, so it shows that the job ran and got past all of
        // them.
        checkedWhileShown = true;
        PrintDocument(PrintWhat::SurveyForm, s, printer, reporting.reporter, progress, "today");
    });
    shown = &window;
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCommand>(window, "Cmd_Cancel")
                 ->property(HelpContextProperty)
                 .toInt(),
             50);
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCommand>(window, "Cmd_Cancel")->face(),
             ui::ArtPath("cancel"));
    // Runs the job and returns when it is over; the window has hidden itself by then, though the
    // object and its controls can still be read.
    window.exec();
    QVERIFY(checkedWhileShown);
    QVERIFY(window.Finished());
    QVERIFY(!window.isVisible());
    QCOMPARE(fixtures::Ctl<QLabel>(window, "Lbl_Printing")->text(),
             QString("Printing the survey form."));
    // The results restarted the bar: six results of 16 each.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSPanel>(window, "Panel_Complete")->floodPercent(),
             96);
    // A printout that ran to its end closes with EndDoc, where a cancelled one closes with Abort.
    QCOMPARE(printer.Events().back().kind, Kind::EndDoc);
}

void TestPrinting::cancelMidPrintStopsCleanly() {
    RecordingPrintModel printer;
    fixtures::Reporting reporting;
    // Long enough that the 300th text drawn comes well before the last statement, so Cancel lands
    // in the middle of the form.
    const Survey s = Filled(400);
    ui::PrintingWindow* window = nullptr;
    AfterLines(printer, 300, [&window] {
        QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Cancel"),
                          Qt::LeftButton);
    });
    ui::PrintingWindow frm(printer, [&](PrintProgress& progress) {
        PrintDocument(PrintWhat::SurveyForm, s, printer, reporting.reporter, progress, "today");
    });
    window = &frm;
    frm.exec();
    QVERIFY(frm.Cancelled());
    QVERIFY(!frm.Finished());
    QVERIFY(!frm.isVisible());
    const auto& events = printer.Events();
    // Abort has to be the very last event: nothing may be drawn once the document has been given
    // up.
    QCOMPARE(events.back().kind, Kind::Abort);
    // Neither the end of the form nor the results that would follow it were reached, so the job
    // stopped instead of running on unseen.
    QVERIFY(printer.TextsEqual("Statement 400").empty());
    QVERIFY(printer.TextsEqual(ResultsTitle).empty());
    // Cancelling is the user's own wish, so no error message may follow it.
    QVERIFY(reporting.messages.asked.empty());
}

void TestPrinting::closeRequestMidPrintIsRefusedAndCancels() {
    RecordingPrintModel printer;
    fixtures::Reporting reporting;
    const Survey s = Filled(400);
    ui::PrintingWindow* window = nullptr;
    bool refused = false;
    AfterLines(printer, 200, [&] {
        // A new event starts out accepted, so finding it not accepted afterwards shows that the
        // window itself turned the request down. The event is sent directly, which runs the
        // handler before sendEvent returns.
        QCloseEvent request;
        QApplication::sendEvent(window, &request);
        refused = !request.isAccepted();
    });
    ui::PrintingWindow frm(printer, [&](PrintProgress& progress) {
        PrintDocument(PrintWhat::SurveyForm, s, printer, reporting.reporter, progress, "today");
    });
    window = &frm;
    frm.exec();
    QVERIFY(refused);
    // The refused close still counts as Cancel: the window stays until the job has wound down, and
    // the printout ends in Abort.
    QVERIFY(frm.Cancelled());
    QCOMPARE(printer.Events().back().kind, Kind::Abort);
    QVERIFY(printer.TextsEqual("Statement 400").empty());
}

void TestPrinting::cancelledPdfLeavesNoFile() {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, PrinterChoice{}, dir.filePath("out.pdf").toStdString());
    QtPrintModel model(printer);
    fixtures::Reporting reporting;
    const Survey s = Filled(400);
    int lines = 0;
    ui::PrintingWindow* window = nullptr;
    ui::PrintingWindow frm(model, [&](PrintProgress& progress) {
        // This test uses the real Qt model, which has no event hook, so the click comes from the
        // callback between lines. It is installed inside the job, when the window is already
        // showing.
        model.SetBetweenLines([&] {
            // The equality makes the click happen once, on the 100th call, far from the end of 400
            // statements.
            if (++lines == 100) {
                QTest::mouseClick(
                    fixtures::Ctl<tessaline::ui::kit::SSCommand>(*window, "Cmd_Cancel"),
                    Qt::LeftButton);
            }
            QCoreApplication::processEvents();
        });
        PrintDocument(PrintWhat::SurveyForm, s, model, reporting.reporter, progress, "today");
    });
    window = &frm;
    frm.exec();
    QVERIFY(frm.Cancelled());
    // Hidden files are listed as well, so a partly written temporary file with a leading dot would
    // also fail the check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    QVERIFY(reporting.messages.asked.empty());
}

void TestPrinting::printResultsWithoutResults() {
    fixtures::MainWindowFixture f(fixtures::Statements(20));
    ScriptedPrintDialogs dialogs;
    f.window->Printing().UseDialogs(dialogs);
    // Reachable while the items are still enabled.
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintResults")->setEnabled(true);
    // Both items are enabled by hand because trigger() does nothing on a disabled action, and the
    // command has to run to find that there are no results.
    fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->setEnabled(true);
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintResults")->trigger();
    QCOMPARE(f.reporting.messages.asked.size(), std::size_t{1});
    QCOMPARE(f.reporting.messages.asked[0].text,
             std::string("No results have been calculated yet.  You will need to select "
                         "Summary and then Results."));
    QCOMPARE(f.reporting.messages.asked[0].style,
             (MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}));
    QCOMPARE(f.reporting.messages.asked[0].title, std::string());
    // On finding no results the command also disables both items again, undoing what was set
    // above.
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintResults")->isEnabled());
    QVERIFY(!fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->isEnabled());
    // The message comes before any question about a file, so no file dialog was opened.
    QVERIFY(f.dialogs.shown.empty());
}

void TestPrinting::printSurveyWithoutPrinterSavesAPdf() {
    REQUIRE_POPPLER();
    fixtures::MainWindowFixture f(fixtures::Statements(30));
    // Its `installed` is left empty, which means no printer, so printing must fall back to asking
    // for a PDF file.
    ScriptedPrintDialogs dialogs;
    f.window->Printing().UseDialogs(dialogs);
    // An answer ticked on screen is printed, though not yet stored away by scrolling.
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCheck>(*f.window, "Chk_Dislike", 0),
                      Qt::LeftButton);
    const std::string pdf = f.Path("form.pdf");
    f.dialogs.answers = {pdf};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrint")->trigger();
    QVERIFY(f.window->Printing().Mode() == PrintWhat::SurveyForm);
    QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
    const FileDialogRequest& asked = f.dialogs.shown[0].request;
    QVERIFY(f.dialogs.shown[0].save);
    QCOMPARE(asked.Filter, std::string("PDF Files (*.pdf)|*.pdf"));
    QCOMPARE(asked.DefaultExt, std::string("pdf"));
    QCOMPARE(asked.FileName, std::string("Survey.pdf"));
    QVERIFY(asked.Flags & FileDialogFlag::OverwritePrompt);
    const QString text = PdfText(QString::fromStdString(pdf));
    QVERIFY(text.contains("Merivane"));
    QVERIFY(text.contains("Page # 1"));
    // The three boxes follow the statement in column order, and the ticked Dislike is the last.
    // Only spaces and leader dots may stand between the number and the first box, so Statement 10
    // to 19 cannot match in place of Statement 1.
    QVERIFY(text.contains(QRegularExpression(R"(Statement 1[ .]*\[ \]\s+\[ \]\s+\[X\])")));
    QVERIFY(text.contains("Statement 30"));
    QVERIFY(f.reporting.messages.asked.empty());

    // Printing again offers the file just written.
    f.dialogs.answers = {""};
    // The empty answer cancels the dialog, but the request is recorded all the same, and the
    // proposed name can be read from it.
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrint")->trigger();
    QCOMPARE(f.dialogs.shown.back().request.FileName, std::string("form.pdf"));
}

void TestPrinting::cancelledSaveDialogPrintsNothing() {
    fixtures::MainWindowFixture f(fixtures::Statements(10));
    ScriptedPrintDialogs dialogs;
    f.window->Printing().UseDialogs(dialogs);
    f.dialogs.answers = {""};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrint")->trigger();
    QCOMPARE(f.dialogs.shown.size(), std::size_t{1});
    QVERIFY(f.reporting.messages.asked.empty());
    // Only the data file set up by the fixture is in the folder, so a cancelled save left no empty
    // or partial PDF behind.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"Wendlar.DAT"});
}

void TestPrinting::printSetupChoiceStaysForTheRun() {
    REQUIRE_POPPLER();
    fixtures::MainWindowFixture f(fixtures::Statements(10));
    ScriptedPrintDialogs dialogs;
    f.window->Printing().UseDialogs(dialogs);
    PrinterChoice a4;
    a4.PdfFileName = f.Path("setup.pdf");
    a4.PaperId = QPageSize::A4;
    dialogs.setupAnswers = {a4};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintSetup")->trigger();
    QCOMPARE(dialogs.setupShown.size(), std::size_t{1});
    // Accepting the setup dialog stores the choice in the window's printing commands, where later
    // print commands find it.
    QVERIFY(f.window->Printing().Chosen().has_value());

    f.survey.EditEvaluation() = Results::Listed({{"NURSE", "nurse", "2"}, {"Baker", "baker", "1"}});
    // Tells the window about results that were set behind its back. The print command needs this:
    // a disabled action ignores trigger(), so the item must be enabled by now.
    f.survey.ResultsChanged();
    const std::string pdf = f.Path("results.pdf");
    f.dialogs.answers = {pdf};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintResults")->trigger();
    QVERIFY(f.window->Printing().Mode() == PrintWhat::Results);
    // The proposal is the bare file name from the setup choice, without its folder.
    QCOMPARE(f.dialogs.shown.back().request.FileName, std::string("setup.pdf"));
    const PdfLayout layout = PdfWords(QString::fromStdString(pdf));
    QCOMPARE(layout.pages, 1);
    // A4 is 210 by 297 mm, or about 595.3 by 841.9 points. Letter would be 612 by 792, so the
    // check tells whether the chosen paper was really used.
    QVERIFY(qAbs(layout.width - 595.3) < 1 && qAbs(layout.height - 841.9) < 1);
    const QString text = PdfText(QString::fromStdString(pdf));
    QVERIFY(text.contains("Kestrand - Interest Checklist Results"));
    QVERIFY(text.indexOf("NURSE") < text.indexOf("Baker"));
    // Merivane heads the survey form, so its absence shows that only the results were printed.
    QVERIFY(!text.contains("Merivane"));

    // Setting up again starts from the choice made.
    dialogs.setupAnswers = {std::nullopt};
    // This setup is cancelled, yet the dialog recorded what it was offered first, and that is all
    // the next check needs.
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintSetup")->trigger();
    QCOMPARE(dialogs.setupShown.back().PaperId, static_cast<int>(QPageSize::A4));
}

void TestPrinting::printSetupCancelledChangesNothing() {
    fixtures::MainWindowFixture f(fixtures::Statements(10));
    ScriptedPrintDialogs dialogs;
    PrinterChoice installed;
    installed.PrinterName = "Office";
    dialogs.installed = installed;
    f.window->Printing().UseDialogs(dialogs);
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrintSetup")->trigger();
    QCOMPARE(dialogs.setupShown.size(), std::size_t{1});
    // With nothing chosen earlier, setup starts from the default printer.
    QCOMPARE(dialogs.setupShown[0].PrinterName, std::string("Office"));
    // The empty answer queue acts as Cancel, and being shown the default printer must not count as
    // having chosen it.
    QVERIFY(!f.window->Printing().Chosen().has_value());
    QVERIFY(f.reporting.messages.asked.empty());
}

void TestPrinting::pdfLayout_data() {
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    const std::pair<const char*, QPageSize::PageSizeId> papers[] = {{"A4", QPageSize::A4},
                                                                    {"Letter", QPageSize::Letter},
                                                                    {"A5", QPageSize::A5},
                                                                    {"Legal", QPageSize::Legal}};
    // Four papers, each both ways round, make eight rows, named like "A4 portrait".
    for (const auto& [name, id] : papers) {
        QTest::addRow("%s portrait", name) << static_cast<int>(id) << false;
        QTest::addRow("%s landscape", name) << static_cast<int>(id) << true;
    }
}

// Every statement and every footer on the sheet, on every paper both ways round.
void TestPrinting::pdfLayout() {
    REQUIRE_POPPLER();
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("form.pdf");
    PrinterChoice choice;
    choice.PaperId = paper;
    choice.Landscape = landscape;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, choice, pdf.toStdString());
    QtPrintModel model(printer);
    fixtures::Reporting reporting;
    NoPrintProgress progress;
    const int count = 150;
    Survey s = Filled(count);
    // Empties the results that Filled put in, so that every page belongs to the form. The checks
    // below on footers and on statements per page depend on that.
    s.EditEvaluation() = Results{};
    PrintDocument(PrintWhat::SurveyForm, s, model, reporting.reporter, progress, "today");
    QVERIFY(reporting.messages.asked.empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"form.pdf"});

    const PdfLayout layout = PdfWords(pdf);
    QSizeF size = QPageSize(static_cast<QPageSize::PageSizeId>(paper)).size(QPageSize::Point);
    // QPageSize gives the upright size whatever the orientation, so width and height are swapped
    // for landscape.
    if (landscape) {
        size.transpose();
    }
    QVERIFY(qAbs(layout.width - size.width()) < 1 && qAbs(layout.height - size.height()) < 1);
    // The pages found in the file must agree with the model's own count, so none was started and
    // lost.
    QCOMPARE(layout.pages, model.PagesStarted());
    // At least three pages means at least two page breaks, including a page that is neither first
    // nor last.
    QVERIFY(layout.pages >= 3);
    // Twips become points through the printer's resolution: the left margin is half an inch
    // inside the quarter-inch printable edge.
    const double edge = 18;
    for (const Word& w : layout.Find("Activity")) {
        // Half an inch is 36 points, so the word starts 18 + 36 = 54 points from the edge of the
        // paper. Half a point either way is allowed for rounding.
        QVERIFY(qAbs(w.xMin - (edge + 36)) < 0.5);
    }
    // One footer a page, the last page's too; on Letter and A4 upright it stands where it
    // always has, 14112 twips below the printable top.
    const auto notices = layout.Find("Tessaline");
    // The word Tessaline stands once in each footer and nowhere else on the form, so its count is
    // the number of footers. The loops below use the list as one entry per page.
    QCOMPARE(int(notices.size()), layout.pages);
    const bool usual = !landscape && (paper == QPageSize::A4 || paper == QPageSize::Letter);
    for (int page = 1; page <= layout.pages; ++page) {
        // Words come in page order and pages count from 1, so page 1 has entry 0. The next check
        // confirms that the entry really belongs to that page.
        const Word& w = notices[static_cast<std::size_t>(page - 1)];
        QCOMPARE(w.page, page);
        QVERIFY(qAbs(w.xMin - (edge + 36)) < 0.5);
        if (usual) {
            // A point is 20 twips, so 14112 twips are 705.6 points. With the 18 point edge the
            // footer's top must lie between 723.6 and 729.6 points.
            QVERIFY(w.yMin > edge + 14112 / 20.0 && w.yMin < edge + 14112 / 20.0 + 6);
        }
    }
    // Each mark is centred under its heading.
    const Word like = layout.Find("Like").front();
    // The first mark belongs to statement 1, which Filled answers with Like. It is the mark's left
    // edge that is compared with the middle of the Like heading.
    const auto firstMarks = layout.Find("[X]");
    QVERIFY(!firstMarks.empty());
    QVERIFY(qAbs(firstMarks.front().xMin - (like.xMin + like.xMax) / 2) < 0.5);
    // Nothing runs off the printable area; every statement is there once, above its page's
    // footer, and no page holds headings alone.
    std::vector<int> statementsOnPage(static_cast<std::size_t>(layout.pages + 1), 0);
    QStringList numbers;
    for (std::size_t i = 0; i < layout.words.size(); ++i) {
        const Word& w = layout.words[i];
        QVERIFY2(w.xMin >= edge - 0.5 && w.xMax <= layout.width - edge + 0.5, qPrintable(w.text));
        QVERIFY2(w.yMin >= edge - 0.5 && w.yMax <= layout.height - edge + 0.5, qPrintable(w.text));
        // Takes the number from the word that follows. In "Statement 12....." the leader dots
        // cling to the number, and the part before the first dot is "12".
        if (w.text == "Statement" && i + 1 < layout.words.size()) {
            // The dot leaders start right after the number.
            numbers << layout.words[i + 1].text.section('.', 0, 0);
            ++statementsOnPage[static_cast<std::size_t>(w.page)];
            // The bottom of the statement's box has to be above the top of the footer on the same
            // page, so a full page cannot run into its footer.
            QVERIFY(w.yMax < notices[static_cast<std::size_t>(w.page - 1)].yMin);
        }
    }
    // The right count together with the right number at each place means that no statement is
    // missing, printed twice or out of order across page breaks.
    QCOMPARE(numbers.size(), count);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(numbers[i], QString::number(i + 1));
    }
    for (int page = 1; page <= layout.pages; ++page) {
        QVERIFY2(statementsOnPage[static_cast<std::size_t>(page)] > 0,
                 qPrintable(QString::number(page)));
    }
}

void TestPrinting::textsStayOnTheSheet_data() {
    QTest::addColumn<PersonalDetails>("info");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("latinOnly"); // drawn in the metric-compatible Arial alone
    const PersonalDetails usual{"Ann Smith\r\n1 High Street", "Year 11", "Room 4", "Mr Brown"};
    const QString plain = "Statement 1";
    // The sentence with its closing space has 64 characters; four of them make 256, cut to 200. It
    // has spaces throughout, so it can be wrapped at words.
    const QString longLine =
        QString("Counsellor notes about this person and the plans they have made ")
            .repeated(4)
            .left(200);
    QTest::newRow("ASCII") << usual << plain << true;
    QTest::newRow("accented detail")
        << PersonalDetails{"Zoë Müller-Çelik\r\nRue de l'Église 12", "Año 11 — Educación",
                           "Salle 4", "Mme Dubœuf"}
        << plain << true;
    QTest::newRow("accented statement")
        << usual << QString::fromUtf8("Répare des bicyclettes à l'atelier du quartier") << true;
    // Liberation Sans has no Chinese characters, so another font must supply them. The last column
    // is false for this row to leave out the font check.
    QTest::newRow("CJK detail") << PersonalDetails{"\u674e\u534e\r\n\u4e0a\u6d77\u5e02",
                                                   "\u9ad8\u4e8c", "Room 4", "Mr Brown"}
                                << plain << false;
    QTest::newRow("200-character address line")
        << PersonalDetails{longLine.toStdString(), "Year 11", "Room 4", "Mr Brown"} << plain
        << true;
    QTest::newRow("200-character other information")
        << PersonalDetails{"Ann Smith", longLine.toStdString(), "Room 4", "Mr Brown"} << plain
        << true;
    QTest::newRow("200-character statement") << usual << longLine << true;
}

// Whatever the text, every glyph lands inside the printable area, in the font it was measured
// in, and the marks stay centred on their columns.
void TestPrinting::textsStayOnTheSheet() {
    REQUIRE_POPPLER();
    QFETCH(PersonalDetails, info);
    QFETCH(QString, statement);
    QFETCH(bool, latinOnly);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("form.pdf");
    PrinterChoice choice;
    choice.PaperId = QPageSize::Letter;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, choice, pdf.toStdString());
    QtPrintModel model(printer);
    fixtures::Reporting reporting;
    NoPrintProgress progress;
    Survey s = Filled(3);
    DataFileContents data;
    const std::int32_t noJob[] = {0};
    for (int i = 1; i <= 3; ++i) {
        // Only the first statement carries the row's text. The plain second and third show that an
        // odd or long line above does not disturb those that follow.
        AddStatement(data, i == 1 ? statement.toStdString() : "Statement " + std::to_string(i),
                     noJob);
    }
    // Loading replaces the statements made by Filled, so the answers and the personal details are
    // given afterwards.
    s.Load(std::move(data));
    for (int i = 1; i <= 3; ++i) {
        // With every answer a Like, all the marks must fall in a single column, whatever the
        // length of the statement beside them.
        s.StoreAnswer(i, Answer::Like);
    }
    s.SetPersonalInfo(info);
    PrintDocument(PrintWhat::SurveyForm, s, model, reporting.reporter, progress, "today");
    QVERIFY(reporting.messages.asked.empty());

    const PdfLayout layout = PdfWords(pdf);
    QCOMPARE(layout.pages, 1);
    const double edge = 18;
    // Every word on the sheet is checked, not just the row's own text, since a long detail could
    // push others over the edge.
    for (const Word& w : layout.words) {
        QVERIFY2(w.xMin >= edge - 0.5 && w.xMax <= layout.width - edge + 0.5, qPrintable(w.text));
        QVERIFY2(w.yMin >= edge - 0.5 && w.yMax <= layout.height - edge + 0.5, qPrintable(w.text));
    }
    const auto centre = [](const Word& w) { return (w.xMin + w.xMax) / 2; };
    const auto marks = layout.Find("[X]");
    // Three Likes give three marks. Checking the count first keeps the loop below from passing
    // with nothing to look at.
    QCOMPARE(marks.size(), std::size_t{3});
    for (const Word& mark : marks) {
        QVERIFY(qAbs(mark.xMin - centre(layout.Find("Like").front())) < 0.5);
    }
    // The address is wrapped, not cut: every word of it is printed.
    const QString text = PdfText(pdf);
    for (const QString& word :
         QString::fromStdString(info[0]).split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        QVERIFY2(text.contains(word), qPrintable(word));
    }
    if (latinOnly) {
        QProcess fonts;
        fonts.start(Poppler("pdffonts"), {pdf});
        QVERIFY(fonts.waitForFinished(30000));
        // pdffonts prints two heading lines before its table, and mid(2) drops them. Each
        // remaining row begins with a font's name.
        const QStringList rows =
            QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
        // An empty table would let the loop pass without having looked at a single font.
        QVERIFY(!rows.isEmpty());
        for (const QString& row : rows) {
            QVERIFY2(row.startsWith("LiberationSans"), qPrintable(row));
        }
    }
}

// The program's printout and the tool's, for the same survey and date, have the same words in
// the same places.
void TestPrinting::programAndToolPrintAlike() {
    REQUIRE_POPPLER();
    std::vector<std::pair<std::string, std::vector<int>>> activities;
    for (int k = 1; k <= 70; ++k) {
        // Every seventh statement has accented letters written as single Latin-1 bytes, as the
        // data file keeps them, while the survey details below are UTF-8. Both encodings have to
        // come out the same in both programs. The job index k % 3 points into the list of three
        // jobs.
        activities.push_back({k % 7 == 0
                                  ? "Caf\xe9 work with cr\xe8me br\xfbl\xe9" + std::to_string(k)
                                  : "Statement " + std::to_string(k),
                              {k % 3}});
    }
    fixtures::MainWindowFixture f(fixtures::BuildSample(
        activities, {"Baker|baker|1", "Carpenter|carpenter|1", "Nurse|nurse|2"},
        {{1, "Trades", {0, 1}}, {2, "Health", {2}}}));
    ScriptedPrintDialogs dialogs;
    f.window->Printing().UseDialogs(dialogs);
    std::vector<std::int16_t> codes;
    for (int k = 0; k < 70; ++k) {
        // Gives the answer codes 1, 2, 3, 4 and then 1 again, so each of the four appears on the
        // form.
        codes.push_back(static_cast<std::int16_t>(1 + k % 4));
    }
    // The file name holds a letter outside ASCII (ë in UTF-8), which has to survive the open
    // dialog, the tool's command line, the proposed PDF name and the document title.
    const std::string survey = f.Path("zo\xc3\xab.ITC");
    // The literal for "Année 11" is split in two because a hex escape takes in every hex digit
    // after it: written in one piece, the letter e would become part of the escape.
    QCOMPARE(WriteSurveyFile(survey, codes,
                             {"Zo\xc3\xab M\xc3\xbcller\r\n12 Rue de l'\xc3\x89glise",
                              "Ann\xc3\xa9"
                              "e 11",
                              "Salle 4", "Mme Lef\xc3\xa8vre"}),
             Err::None);
    f.dialogs.answers = {survey};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FOpen")->trigger();
    QCOMPARE(f.survey.FileName(), survey);
    const std::string programPdf = f.Path("program.pdf");
    // Replaces the dialog's answers: the first was the survey to open, this one is the PDF to
    // save.
    f.dialogs.answers = {programPdf};
    fixtures::Ctl<QAction>(*f.window, "Mnu_FPrint")->trigger();
    QVERIFY(f.reporting.messages.asked.empty());
    // The save dialog proposed the survey's name in its folder.
    QCOMPARE(f.dialogs.shown.back().request.FileName, std::string("zo\xc3\xab.pdf"));
    QCOMPARE(f.dialogs.shown.back().request.InitialDir + "/", f.dir.path().toStdString() + "/");

    const QString toolPdf = f.dir.filePath("tool.pdf");
    QProcess tool;
    // The tool gets the same data, the same survey and today's date in the program's own form,
    // because the date is printed on the page and would otherwise differ.
    tool.start(QStringLiteral(TESSALINE_TOOL_PATH),
               {"print", "--data", QString::fromStdString(f.Path("Wendlar.DAT")), "--survey",
                QString::fromStdString(survey), "--mode", "survey", "--date",
                QString::fromStdString(ShortDateToday()), "-o", toolPdf});
    QVERIFY(tool.waitForFinished(60000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());

    const PdfLayout program = PdfWords(QString::fromStdString(programPdf));
    const PdfLayout printed = PdfWords(toolPdf);
    QVERIFY(program.pages >= 2);
    QCOMPARE(printed.pages, program.pages);
    // The loop uses one index for both lists, so equal lengths must be settled first.
    QCOMPARE(printed.words.size(), program.words.size());
    for (std::size_t i = 0; i < program.words.size(); ++i) {
        const Word& a = program.words[i];
        const Word& b = printed.words[i];
        QCOMPARE(b.text, a.text);
        QCOMPARE(b.page, a.page);
        // A hundredth of a point leaves room for rounding in the numbers and nothing more: both
        // printouts must come from the same layout.
        QVERIFY2(qAbs(a.xMin - b.xMin) < 0.01 && qAbs(a.yMin - b.yMin) < 0.01 &&
                     qAbs(a.xMax - b.xMax) < 0.01 && qAbs(a.yMax - b.yMax) < 0.01,
                 qPrintable(a.text));
    }
    // Lists the font names in the order pdffonts gives them, so comparing two lists also compares
    // that order.
    const auto fonts = [](const QString& pdf) {
        QProcess p;
        p.start(Poppler("pdffonts"), {pdf});
        p.waitForFinished(30000);
        QStringList names;
        for (const QString& row :
             QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2)) {
            names << row.section(' ', 0, 0);
        }
        return names;
    };
    QCOMPARE(fonts(toolPdf), fonts(QString::fromStdString(programPdf)));
    // Both name what they are and who made them.
    for (const QString& pdf : {toolPdf, QString::fromStdString(programPdf)}) {
        QProcess info;
        info.start(Poppler("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString meta = QString::fromUtf8(info.readAllStandardOutput());
        // The title ends in the survey's file name without its extension, here zoë, and the letter
        // must come through correctly in both files.
        QVERIFY2(meta.contains(QString::fromUtf8("Tessaline survey form \u2014 zo\u00eb")),
                 qPrintable(meta));
        QVERIFY2(meta.contains(QRegularExpression(R"(Creator:\s+Tessaline \d+\.\d+)")),
                 qPrintable(meta));
    }
}

// However long the printout, only a page's worth of shaped text is kept.
void TestPrinting::shapedTextsStayBounded() {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, PrinterChoice{}, dir.filePath("out.pdf").toStdString());
    QtPrintModel model(printer);
    fixtures::Reporting reporting;
    NoPrintProgress progress;
    // Enough for more than twenty pages, so a store of shaped text that only grew would pass the
    // limit.
    const Survey s = Filled(2000);
    std::size_t most = 0;
    // Samples the store between lines throughout the run and keeps the highest value. Looking only
    // at the end would miss a peak, as the store is empty by then.
    model.SetBetweenLines([&] { most = std::max(most, model.ShapedKept()); });
    PrintDocument(PrintWhat::SurveyForm, s, model, reporting.reporter, progress, "today");
    QVERIFY(model.PagesStarted() > 20);
    // Proves that the callback ran and that text was being kept; without it the upper limit would
    // also hold for a store that is never used.
    QVERIFY(most > 0);
    QVERIFY(most <= QtPrintModel::ShapedLimit);
    // Once the document is finished nothing shaped is held any longer.
    QCOMPARE(model.ShapedKept(), std::size_t{0});
}

void TestPrinting::printSetupAcceptsWithOk() {
    QtPrintDialogs dialogs;
    PrinterChoice choice;
    choice.PdfFileName = QDir::temp().filePath("setup.pdf").toStdString();
    QStringList accepting;
    // PrinterSetup blocks until its dialog closes, so the timer is started first and fires inside
    // the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog != nullptr);
        for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
            // button() returns null for a box without a standard Ok button, so only boxes that
            // have one add a label to the list.
            if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
                accepting << ok->text();
            }
        }
        // Closing the dialog without pressing Ok counts as Cancel, which is the answer expected
        // below.
        dialog->close();
    });
    QCOMPARE(dialogs.PrinterSetup(choice), Err::DialogCancelled);
    // Exactly one Ok button, with exactly this label: a second box, or another word on the button,
    // would make the lists differ.
    QCOMPARE(accepting, QStringList{"OK"});
}

void TestPrinting::toolPrintsTheShippedData() {
    REQUIRE_POPPLER();
    QTemporaryDir dir;
    const QString data = QStringLiteral(TESSALINE_BUILD_DIR "/Wendlar.DAT");
    QProcess dump;
    // The statements are read from the data file through the tool, so the test does not depend on
    // how many there are or how they are worded.
    dump.start(QStringLiteral(TESSALINE_TOOL_PATH), {"dump-data", data, "--json"});
    QVERIFY(dump.waitForFinished(30000));
    QCOMPARE(dump.exitCode(), 0);
    const QJsonArray statements =
        QJsonDocument::fromJson(dump.readAllStandardOutput()).object()["activities"].toArray();
    QVERIFY(!statements.isEmpty());
    QJsonArray answers;
    for (int i = 0; i < statements.size(); ++i) {
        // One answer is written for each statement in the data, so the survey fits whatever number
        // the file holds.
        answers.append(i % 3 == 0 ? 1 : 3);
    }
    const QString survey = dir.filePath("ann.ITC");
    QProcess write;
    // The survey is given as JSON on the tool's standard input, and only the output path is an
    // argument.
    write.start(QStringLiteral(TESSALINE_TOOL_PATH), {"write-survey", "-o", survey});
    write.write(QJsonDocument(QJsonObject{{"answers", answers},
                                          {"personalInfo", QJsonArray{"Ann", "", "", ""}}})
                    .toJson());
    // Marks the end of the input; a tool reading to the end would otherwise wait until the time
    // runs out.
    write.closeWriteChannel();
    QVERIFY(write.waitForFinished(30000));
    QCOMPARE(write.exitCode(), 0);

    // Runs the tool with the arguments all the cases share and returns its exit code and error
    // text. The fixed date lets the printed header be compared exactly.
    const auto print = [&](const QStringList& extra) {
        QProcess p;
        p.start(QStringLiteral(TESSALINE_TOOL_PATH),
                QStringList{"print", "--data", data, "--survey", survey, "--date", "1/2/33"} +
                    extra);
        p.waitForFinished(60000);
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    const QString form = dir.filePath("form.pdf");
    // With two lines picked the survey mode prints the results after the form, which the last
    // check of this case looks for. Both names are assigned again by std::tie for the later runs.
    auto [code, err] = print({"--mode", "survey", "--pick", "1,2", "-o", form});
    QVERIFY2(code == 0, qPrintable(err));
    const QString text = PdfText(form);
    QVERIFY(text.contains(QRegularExpression(R"(1/2/33\s+Page # 1)")));
    QVERIFY(text.contains(statements[0].toObject()["text"].toString()));
    QVERIFY(text.contains("Kestrand - Interest Checklist Results"));

    const QString results = dir.filePath("results.pdf");
    std::tie(code, err) = print({"--mode", "results", "-o", results});
    // Results cannot be printed without picks: the run fails with 1, names the option that is
    // needed and creates no file.
    QCOMPARE(code, 1);
    QVERIFY(err.contains("--pick"));
    QVERIFY(!QFile::exists(results));
    std::tie(code, err) = print({"--mode", "everything", "-o", results});
    // A mode the tool does not know gives 2, as the unknown paper does further down, which sets a
    // wrong argument apart from a run that failed with 1.
    QCOMPARE(code, 2);

    // The paper and its orientation, as Print Setup offers them.
    const QString a5 = dir.filePath("a5.pdf");
    std::tie(code, err) = print({"--mode", "survey", "--paper", "a5", "--landscape", "-o", a5});
    QVERIFY2(code == 0, qPrintable(err));
    const PdfLayout layout = PdfWords(a5);
    const QSizeF size = QPageSize(QPageSize::A5).size(QPageSize::Point);
    // The size is that of upright A5, so on its side the page must be as wide as the paper is
    // high.
    QVERIFY(qAbs(layout.width - size.height()) < 1 && qAbs(layout.height - size.width()) < 1);
    std::tie(code, err) = print({"--mode", "survey", "--paper", "b5", "-o", a5});
    QCOMPARE(code, 2);
    QVERIFY(err.contains("b5"));
}

void TestPrinting::toolPrintsAClassIntoOnePdf_data() {
    QTest::addColumn<QString>("mode");
    // An entry such as "Ann Lee 3" is taken apart at its spaces: first name, last name, and the
    // page where that survey begins.
    QTest::addColumn<QStringList>("starts"); // per survey printed: its name and first page
    // Seventy statements make each form two pages long; a results page is one.
    QTest::newRow("survey forms") << "survey" << QStringList{"Bob Ray 1", "Ann Lee 3"};
    QTest::newRow("a class set of results") << "results" << QStringList{"Bob Ray 1", "Ann Lee 2"};
}

void TestPrinting::toolPrintsAClassIntoOnePdf() {
    REQUIRE_POPPLER();
    QFETCH(QString, mode);
    QFETCH(QStringList, starts);
    QTemporaryDir dir;
    std::vector<std::pair<std::string, std::vector<int>>> activities;
    for (int k = 1; k <= 70; ++k) {
        // The remainder by 5 is an index into the five jobs below, so each job gets 70 / 5 = 14
        // statements.
        activities.push_back({"Statement " + std::to_string(k), {k % 5}});
    }
    const auto sample =
        fixtures::BuildSample(activities,
                              {"Baker|baker|1", "Nurse|nurse|1", "Carpenter|carpenter|1",
                               "Pilot|pilot|1", "Tailor|tailor|1"},
                              {{1, "All", {0, 1, 2, 3, 4}}});
    const QString data = dir.filePath("Wendlar.DAT");
    fixtures::WriteFile(data, sample.image.bytes);
    QVERIFY(QDir(dir.path()).mkdir("class"));
    // Statement k links job k % 5. The summary offers each job's statements in turn, so line 1
    // is statement 1 (Nurse) and line 15 statement 2 (Carpenter).
    const std::vector<std::int16_t> likes(70, AnswerCode::Like);
    // Writes a survey with 70 Likes into the class folder, so the surveys differ only in name and
    // their picks alone decide the results.
    const auto write = [&](const char* name, const char* who) {
        const std::string path = dir.filePath(QString("class/") + name).toStdString();
        QCOMPARE(WriteSurveyFile(path, likes, {who, "", "", ""}), Err::None);
    };
    write("ann.ITC", "Ann Lee");
    // The extension is in small letters here and in capitals for Ann, so the same run meets both
    // spellings.
    write("bob.itc", "Bob Ray");
    // The length is passed because the bytes include zeros, and a plain C string would end at the
    // first of them.
    fixtures::WriteFile(dir.filePath("class/cut.ITC"), std::string("\x46\x00\x01\x00", 4));
    fixtures::WriteFile(dir.filePath("picks.csv"), "ann.ITC,1\nbob.itc,15\n");

    // Bob first, as given, then the folder: Ann, Bob not again, and a damaged survey left out.
    const QString pdf = dir.filePath("class.pdf");
    QProcess p;
    p.start(QStringLiteral(TESSALINE_TOOL_PATH),
            {"print", "--data", data, "--picks", dir.filePath("picks.csv"), "--mode", mode,
             "--date", "1/2/33", "-o", pdf, dir.filePath("class/bob.itc"), dir.filePath("class")});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // The damaged survey fails the run, but the others are printed.
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains("cut.ITC: left out"), qPrintable(err));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());

    const PdfLayout layout = PdfWords(pdf);
    const auto onPage = [&](int page, const QString& word) {
        return std::any_of(layout.words.begin(), layout.words.end(),
                           [&](const Word& w) { return w.page == page && w.text == word; });
    };
    // The two modes have different headings, so the word that marks the first page of a survey
    // depends on the mode.
    const auto title = [&](int page) {
        return mode == "survey" ? onPage(page, "Merivane") : onPage(page, "Kestrand");
    };
    const int perSurvey = mode == "survey" ? 2 : 1;
    // Two surveys are printed, so there are 4 pages of forms or 2 of results. A second copy of
    // Bob, who is named as a file and found again in the folder, would make it more.
    QCOMPARE(layout.pages, perSurvey * 2);
    // Each survey begins a page of its own that carries its name; pages between carry none.
    for (const QString& start : starts) {
        // "Bob Ray 1" gives the name Bob and page 1. The first name alone is searched for, because
        // the layout splits text into single words.
        const QString first = start.section(' ', 0, 0);
        const int page = start.section(' ', 2).toInt();
        QVERIFY2(onPage(page, first), qPrintable(start));
        QVERIFY(title(page));
        for (int other = 1; other <= layout.pages; ++other) {
            if (other != page) {
                QVERIFY2(!onPage(other, first), qPrintable(start));
            }
        }
        // Follows the tool's own report: Ann's form gives "pages 3-4" and her results "page 2".
        const QString range = perSurvey == 1 ? QString("page %1").arg(page)
                                             : QString("pages %1-%2").arg(page).arg(page + 1);
        QVERIFY2(out.contains(first == "Bob" ? "bob.itc: " + range : "ann.ITC: " + range),
                 qPrintable(out));
    }
    if (mode == "survey") {
        // Every form numbers its own pages from 1.
        QProcess third;
        // Reads page 3 alone, where Ann's form begins. The header there must say page 1, although
        // two pages of Bob's come before it.
        third.start(Poppler("pdftotext"), {"-f", "3", "-l", "3", "-layout", pdf, "-"});
        QVERIFY(third.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(third.readAllStandardOutput())
                    .contains(QRegularExpression(R"(1/2/33\s+Page # 1)")));
    } else {
        // Each page lists the job its own picks point to.
        QVERIFY(onPage(1, "CARPENTER") && !onPage(1, "NURSE"));
        // Bob comes first in the file though Ann comes first in the picks, so picks handed out by
        // position instead of by file name would swap these two words.
        QVERIFY(onPage(2, "NURSE") && !onPage(2, "CARPENTER"));
    }
}

// Supplies main() with a QApplication, which the windows in these tests need. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
