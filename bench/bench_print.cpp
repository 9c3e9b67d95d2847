// SPDX-License-Identifier: GPL-3.0-or-later
// The survey form of the shipped data set, with results, printed into a PDF file by the
// program's printing code, against the same text runs drawn with a bare QPainter on a PDF
// printer: what the layout, the measuring and the spooling cost on top of drawing.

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
#include <filesystem>
#include <map>
#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <string>

namespace {

using namespace tessaline;

const std::string BuildDir = TESSALINE_BUILD_DIR;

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
    ErrorReporter reporter{messages, end};
    QTemporaryDir dir;
};

// The shipped statements answered in turn Like, Unsure, Dislike and none; the first five summary
// lines picked.
Shipped& Data() {
    static Shipped* shipped = [] {
        auto* s = new Shipped;
        const std::string path = BuildDir + "/Wendlar.DAT";
        DataFileContents data;
        if (ReadDataFile(path, data) != Err::None) {
            std::fprintf(stderr, "bench_print: cannot read %s\n", path.c_str());
            std::exit(1);
        }
        s->state.Load(std::move(data));
        for (int i = 1; i <= s->state.ActivityCount(); ++i) {
            const Answer answers[] = {Answer::Like, Answer::Unsure, Answer::Dislike, Answer::None};
            s->state.StoreAnswer(i, answers[(i - 1) % 4]);
        }
        s->state.SetPersonalInfo(
            {"Ann Smith\r\n1 High Street\r\nNorthtown", "Year 11", "Room 4", "Mr Brown"});
        Results& r = s->state.EditEvaluation();
        r.TallyJobs(s->reporter, s->state.Activities(), s->state.Index());
        r.OfferSummary(s->reporter, s->state.Activities(), s->state.Index());
        for (int line = 0; line < std::min(5, r.OfferedCount()); ++line) {
            r.SetChecked(line, true);
        }
        r.ComputeFavourites(s->reporter, static_cast<std::size_t>(s->state.ActivityCount()));
        r.ListPending([&](std::int32_t ref) { return ReadJobText(s->reporter, path, ref); });
        return s;
    }();
    return *shipped;
}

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
        QPrinter printer(QPrinter::HighResolution);
        PdfPrinter(printer, file);
        QtPrintModel model(printer);
        PrintDocument(PrintWhat::SurveyForm, s.state, model, s.reporter, progress, "03/05/2025");
    }
}

// The text runs and rules of the same printout, as a recording printer places them.
const std::vector<PrintEvent>& Runs() {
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
        const double scale = printer.logicalDpiX() / 1440.0;
        QPainter painter(&printer);
        PrintFont current;
        double ascent = 0;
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
                    ascent = QFontMetricsF(painter.font(), &printer).ascent();
                }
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
        painter.end();
    }
}

BENCHMARK(BM_PrintSurveyPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfFloor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::filesystem::exists(BuildDir + "/Wendlar.DAT")) {
        std::fprintf(stderr, "bench_print: no Wendlar.DAT in %s; build the data first\n",
                     BuildDir.c_str());
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    bench::RatioReporter reporter({
        {"BM_PrintSurveyPdf", "BM_PdfFloor", "goal: at most 1.5"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
