// SPDX-License-Identifier: GPL-3.0-or-later
// The survey form of the shipped data set, with results, printed into a PDF file by the
// program's printing code, against the same text runs drawn with a bare QPainter on a PDF
// printer: what the layout, the measuring and the spooling cost on top of drawing.
//
// With --peak-memory it compares the peak resident memory instead, on a form of 841 pages:
// the program's printing against the same layout drawn by a bare painter that measures with
// QFontMetricsF and draws with drawText, each in a fresh process of its own.

#include "core/data/DataFile.h"
#include "core/printing/RecordingPrintModel.h"
#include "core/printing/SurveyPrintout.h"
#include "core/scoring/Scoring.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "gui/printing/QtPrintDialogs.h"
#include "gui/printing/QtPrintModel.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

using namespace tessaline;

// Times printing one answered survey form to PDF through the program's print model and through a
// plain painter replaying recorded events, or compares the peak memory of two ways to print a long
// form. Data loads, answers and scores the shipped survey once; both timed benchmarks and the long
// survey draw on it. In memory mode PeakMemory runs this executable again through RunPeak, and
// PeakOf in that child prints one form and writes two numbers for the parent to parse. The mode is
// chosen before the benchmark library reads the arguments.
const std::string BuildDir = TESSALINE_BUILD_DIR;

// Answers a question with the escape result of its style, so a message raised while scoring or
// printing does not wait for a person.
class NoMessages final : public Messages {
public:
    MessageResult AskMessage(std::string_view, MessageStyle style, std::string_view) override {
        return LayoutOf(style).escapeResult;
    }
};

struct Shipped {
    Survey state;
    NoMessages messages;
    ExitProgramEnd end;
    // Built from messages and end, so it must stay declared below them: members are initialised in
    // declaration order.
    ErrorReporter reporter{messages, end};
    QTemporaryDir dir;
};

// The shipped statements answered in turn Like, Unsure, Dislike and none; the first five summary
// lines picked.
Shipped& Data() {
    // The initialiser runs on the first call, so callers make that call before their timed loop to
    // keep loading and scoring out of the figures.
    static Shipped* shipped = [] {
        auto* s = new Shipped;
        const std::string path = BuildDir + "/Wendlar.DAT";
        DataFileContents data;
        if (ReadDataFile(path, data) != Err::None) {
            std::fprintf(stderr, "bench_print: cannot read %s\n", path.c_str());
            std::exit(1);
        }
        // The contents are moved into the survey here; later steps must go through s->state, not
        // data.
        s->state.Load(std::move(data));
        for (int i = 1; i <= s->state.ActivityCount(); ++i) {
            const Answer answers[] = {Answer::Like, Answer::Unsure, Answer::Dislike, Answer::None};
            // Statements are numbered from 1, answers from 0: statement 1 gets Like, 4 gets None
            // and 5 gets Like again.
            s->state.StoreAnswer(i, answers[(i - 1) % 4]);
        }
        s->state.SetPersonalInfo(
            {"Ann Smith\r\n1 High Street\r\nNorthtown", "Year 11", "Room 4", "Mr Brown"});
        Results& r = s->state.EditEvaluation();
        // The tallies come first, then the offer; OfferedCount below is read once the offer has
        // been made, and the favourites are computed after the lines are ticked.
        r.TallyJobs(s->reporter, s->state.Data(), s->state.Index());
        r.OfferSummary(s->reporter, s->state.Data(), s->state.Index());
        // With fewer than five lines offered, those there are get ticked; with none, the loop does
        // nothing.
        for (int line = 0; line < std::min(5, r.OfferedCount()); ++line) {
            r.SetChecked(line, true);
        }
        r.ComputeFavourites(s->reporter, static_cast<std::size_t>(s->state.ActivityCount()));
        // Job texts are read from the data file by reference, so the file must still be at path at
        // this point.
        r.ListPending([&](std::int32_t ref) { return ReadJobText(s->reporter, path, ref); });
        return s;
    }();
    return *shipped;
}

// Shared by both timed benchmarks, so paper and output settings are the same on the two sides of
// the ratio.
void PdfPrinter(QPrinter& printer, const QString& file) {
    PrinterChoice choice;
    choice.PaperId = QPageSize::Letter;
    ConfigurePrinter(printer, choice, file.toStdString());
}

void BM_PrintSurveyPdf(benchmark::State& st) {
    Shipped& s = Data();
    const QString file = s.dir.filePath("form.pdf");
    NoPrintProgress progress;
    for (auto _ : st) {
        // Printer and model are made anew in the loop, so an iteration includes setting up the
        // printer as well as laying out and writing the form. The model uses the printer and must
        // be declared after it, to be destroyed first.
        QPrinter printer(QPrinter::HighResolution);
        PdfPrinter(printer, file);
        QtPrintModel model(printer);
        PrintDocument(PrintWhat::SurveyForm, s.state, model, s.reporter, progress, "03/05/2025");
    }
}

// The text runs and rules of the same printout, as a recording printer places them.
const std::vector<PrintEvent>& Runs() {
    // Recorded once and kept, so the floor's iterations pay for no layout. The arguments match
    // those of the timed printout, date text included; change them together.
    static const std::vector<PrintEvent> runs = [] {
        Shipped& s = Data();
        RecordingPrintModel recording;
        NoPrintProgress progress;
        PrintDocument(PrintWhat::SurveyForm, s.state, recording, s.reporter, progress,
                      "03/05/2025");
        return recording.Events();
    }();
    return runs;
}

void BM_PdfFloor(benchmark::State& st) {
    Shipped& s = Data();
    const QString file = s.dir.filePath("floor.pdf");
    const std::vector<PrintEvent>& runs = Runs();
    int texts = 0;
    for (const PrintEvent& e : runs) {
        texts += e.kind == PrintEvent::Kind::Text ? 1 : 0;
    }
    st.counters["text_runs"] = texts;
    for (auto _ : st) {
        QPrinter printer(QPrinter::HighResolution);
        PdfPrinter(printer, file);
        // Event positions are in 1440ths of an inch. At 1200 dots per inch the scale is 0.833, and
        // x = 1440 lands on dot 1200.
        const double scale = printer.logicalDpiX() / 1440.0;
        QPainter painter(&printer);
        PrintFont current;
        double ascent = 0;
        // A default PrintFont could equal the first event's font, so this flag forces the first
        // setFont and the ascent that goes with it.
        bool first = true;
        for (const PrintEvent& e : runs) {
            switch (e.kind) {
            case PrintEvent::Kind::NewPage:
                printer.newPage();
                break;
            case PrintEvent::Kind::Text:
                if (first || !(e.font == current)) {
                    first = false;
                    current = e.font;
                    painter.setFont(QtPrintModel::QtFont(current));
                    // Measured against the printer, so the ascent is already in device dots and is
                    // not scaled below.
                    ascent = QFontMetricsF(painter.font(), &printer).ascent();
                }
                // drawText wants the baseline while e.y is the top of the text. With scale 0.5, y
                // = 1440 and an ascent of 100, the baseline is 720 + 100 = 820.
                painter.drawText(QPointF(e.x * scale, e.y * scale + ascent),
                                 QString::fromStdString(e.text));
                break;
            case PrintEvent::Kind::Line:
                painter.setPen(QPen(Qt::black, e.penWidth));
                painter.drawLine(QPointF(e.x * scale, e.y * scale),
                                 QPointF(e.x2 * scale, e.y2 * scale));
                break;
            default:
                break;
            }
        }
        // Ending the painter completes the PDF, and doing it here keeps that work inside the timed
        // iteration.
        painter.end();
    }
}

// The bare painter: the same layout code, on a device that measures with the font's metrics and
// draws each text with the painter as it comes, keeping nothing.
class BarePainterModel final : public PrintModel {
public:
    explicit BarePainterModel(QPrinter& printer) : printer_(printer) {
        scale_ = printer_.logicalDpiX() / 1440.0;
    }
    int PageWidth() const override {
        // Sizes go to the layout in 1440ths of an inch, cut to whole units: Letter, 8.5 inches
        // wide, gives 12240. The full sheet is measured here, the area inside the margins in the
        // two methods below.
        return static_cast<int>(printer_.pageLayout().fullRect(QPageLayout::Inch).width() * 1440);
    }
    int PrintableWidth() const override {
        return static_cast<int>(printer_.pageLayout().paintRect(QPageLayout::Inch).width() * 1440);
    }
    int PrintableHeight() const override {
        return static_cast<int>(printer_.pageLayout().paintRect(QPageLayout::Inch).height() * 1440);
    }

protected:
    // Turns the advance in device dots back into layout units: 100 dots at 1200 per inch become
    // 120.
    int MeasureText(const PrintFont& font, std::string_view text) override {
        return static_cast<int>(Metrics(font).horizontalAdvance(
                                    QString::fromUtf8(text.data(), qsizetype(text.size()))) /
                                scale_);
    }
    int LineHeight(const PrintFont& font) override {
        return static_cast<int>(Metrics(font).height() / scale_);
    }
    ErrorCode DeviceBeginDoc() override {
        return painter_.begin(&printer_) ? Err::None : Err::PrinterError;
    }
    ErrorCode DeviceNewPage() override {
        return printer_.newPage() ? Err::None : Err::PrinterError;
    }
    ErrorCode DeviceText(int x, int y, const PrintFont& font, std::string_view text) override {
        // Sets the painter's font when it changes; first_ covers a first font that equals the
        // default one.
        if (!(font == current_) || first_) {
            first_ = false;
            current_ = font;
            painter_.setFont(QtPrintModel::QtFont(font));
        }
        painter_.drawText(QPointF(x * scale_, y * scale_ + Metrics(font).ascent()),
                          QString::fromUtf8(text.data(), qsizetype(text.size())));
        return Err::None;
    }
    ErrorCode DeviceLine(int x1, int y1, int x2, int y2, int penWidth) override {
        painter_.setPen(QPen(Qt::black, penWidth));
        painter_.drawLine(QPointF(x1 * scale_, y1 * scale_), QPointF(x2 * scale_, y2 * scale_));
        return Err::None;
    }
    ErrorCode DeviceEndDoc() override { return painter_.end() ? Err::None : Err::PrinterError; }
    int DeviceAbort() override { return 0; }

private:
    // Looks the font up in a short list and measures it on the printer when it is new. The metrics
    // sit behind unique_ptr, so a returned reference stays valid when the list grows.
    const QFontMetricsF& Metrics(const PrintFont& font) {
        for (const auto& [known, metrics] : metrics_) {
            if (known == font) {
                return *metrics;
            }
        }
        metrics_.emplace_back(
            font, std::make_unique<QFontMetricsF>(QtPrintModel::QtFont(font), &printer_));
        return *metrics_.back().second;
    }

    // Held by reference: the printer must outlive the model, whose painter draws on it.
    QPrinter& printer_;
    QPainter painter_;
    double scale_ = 1;
    PrintFont current_;
    bool first_ = true;
    std::vector<std::pair<PrintFont, std::unique_ptr<QFontMetricsF>>> metrics_;
};

constexpr int PeakPages = 841;

// The shipped statements over and over, each made distinct by its number, as many as asked.
Survey LongSurvey(int count) {
    Shipped& shipped = Data();
    DataFileContents data;
    const int kinds = shipped.state.ActivityCount();
    const std::int32_t noJob[] = {0};
    for (int i = 1; i <= count; ++i) {
        // Cycles through the shipped texts and appends the running number. With 3 shipped texts,
        // statement 4 is the first text followed by " 4". The single job reference is 0
        // throughout.
        AddStatement(data,
                     std::string(shipped.state.Text((i - 1) % kinds + 1)) + " " + std::to_string(i),
                     noJob);
    }
    Survey s;
    s.Load(std::move(data));
    const Answer answers[] = {Answer::Like, Answer::Unsure, Answer::Dislike, Answer::None};
    for (int i = 1; i <= count; ++i) {
        s.StoreAnswer(i, answers[(i - 1) % 4]);
    }
    s.SetPersonalInfo(shipped.state.PersonalInfo());
    return s;
}

// Reads the high-water mark of resident memory from the kernel's status file, or gives -1 when the
// line is not found. atol starts after the six characters of the label, skips the blanks and stops
// before the unit.
long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

// One printout in this process: "program" or "floor"; prints the pages and the peak.
int PeakOf(const std::string& who, int statements) {
    // Building the survey also loads Data, so the reporter used below adds no loading after the
    // peak is reset.
    const Survey s = LongSurvey(statements);
    // Declared before the printer, so the directory is removed after the printer is gone.
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    PrinterChoice choice;
    choice.PaperId = QPageSize::Letter;
    choice.Landscape = true;
    ConfigurePrinter(printer, choice, dir.filePath("long.pdf").toStdString());
    // From here on the peak counts what printing adds to the survey in memory.
    std::ofstream("/proc/self/clear_refs") << "5";
    NoPrintProgress progress;
    int pages = 0;
    if (who == "program") {
        QtPrintModel model(printer);
        PrintDocument(PrintWhat::SurveyForm, s, model, Data().reporter, progress, "03/05/2025");
        pages = model.PagesStarted();
    } else {
        BarePainterModel model(printer);
        PrintDocument(PrintWhat::SurveyForm, s, model, Data().reporter, progress, "03/05/2025");
        pages = model.PagesStarted();
    }
    // The model is already destroyed here, but a high-water mark does not fall when memory is
    // given back. RunPeak expects these two numbers in this order.
    std::printf("%d %ld\n", pages, PeakKilobytes());
    return 0;
}

struct Peak {
    int pages = 0;
    long kilobytes = 0;
};

// Runs one printout in a child process, so one side's memory does not count towards the other's
// peak. If the child cannot start or does not print both numbers, the result is all zeros, which
// the caller tests for.
Peak RunPeak(const char* self, const char* who, int statements) {
    const std::string command =
        std::string("'") + self + "' --peak-of=" + who + " " + std::to_string(statements);
    Peak peak;
    if (FILE* child = popen(command.c_str(), "r")) {
        if (std::fscanf(child, "%d %ld", &peak.pages, &peak.kilobytes) != 2) {
            peak = {};
        }
        pclose(child);
    }
    return peak;
}

// Finds the number of statements that makes the program's form 841 pages long, then measures
// both printouts of it.
int PeakMemory(const char* self) {
    int statements = 26000;
    Peak program;
    for (int attempt = 0; attempt < 8; ++attempt) {
        program = RunPeak(self, "program", statements);
        if (program.pages <= 0) {
            std::fprintf(stderr, "bench_print: the program's printout failed\n");
            return 1;
        }
        // Leaves before the count is changed, so the floor below prints the same number of
        // statements.
        if (program.pages == PeakPages) {
            break;
        }
        // Scales by the density just seen: 26000 statements on 800 pages are 32.5 a page, and 41
        // pages short gives 26000 + 1332.5, cut to 27332. The cap is the format's limit.
        const double perPage = static_cast<double>(statements) / program.pages;
        statements =
            std::min(32767, static_cast<int>(statements + (PeakPages - program.pages) * perPage));
    }
    const Peak floor = RunPeak(self, "floor", statements);
    std::printf("peak memory, %d statements: program %d pages %.1f MB, bare painter %d pages "
                "%.1f MB\n",
                statements, program.pages, program.kilobytes / 1024.0, floor.pages,
                floor.kilobytes / 1024.0);
    // Without a positive floor figure there is no ratio to print, and this also avoids dividing by
    // zero.
    if (floor.kilobytes > 0) {
        std::printf("peak memory program / bare painter = %.2f (goal: at most 1.5)\n",
                    static_cast<double>(program.kilobytes) / floor.kilobytes);
    }
    return 0;
}

// The reporter in main finds its times by these function names, so renaming a benchmark means
// changing the name there too.
BENCHMARK(BM_PrintSurveyPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(BuildDir + "/Wendlar.DAT")) {
        std::fprintf(stderr, "bench_print: no Wendlar.DAT in %s; build the data first\n",
                     BuildDir.c_str());
        return 1;
    }
    // Must precede the QApplication, which picks its platform when made. A platform set by the
    // user is kept, and child processes inherit the choice.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--peak-memory") {
        // The link is resolved here because the command runs through a shell, where /proc/self/exe
        // would name the shell.
        return PeakMemory(std::filesystem::read_symlink("/proc/self/exe").c_str());
    }
    if (mode.rfind("--peak-of=", 0) == 0 && argc > 2) {
        // Qt sees the program name alone. It keeps a reference to this count, so the variable must
        // live as long as the application.
        int qtArgc = 1;
        QApplication app(qtArgc, argv);
        // Ten is the length of "--peak-of=", so "--peak-of=floor" leaves "floor".
        return PeakOf(mode.substr(10), std::atoi(argv[2]));
    }
    // Takes the benchmark flags out of the arguments before Qt reads what is left.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    bench::RatioReporter reporter({
        {"BM_PrintSurveyPdf", "BM_PdfFloor", "goal: at most 1.5"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
