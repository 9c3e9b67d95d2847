// SPDX-License-Identifier: GPL-3.0-or-later
// print: a survey printed into a PDF file by the program's own printing code, as the survey form
// (with the results when lines are picked) or the results alone.

#include "Args.h"
#include "Commands.h"
#include "core/data/DataFile.h"
#include "core/data/SurveyFile.h"
#include "core/printing/SurveyPrintout.h"
#include "core/scoring/Scoring.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "gui/printing/QtPrintDialogs.h"
#include "gui/printing/QtPrintModel.h"
#include "gui/windows/printing/PrintCommands.h"
#include "ScoredSurvey.h"

#include <charconv>
#include <iostream>
#include <QApplication>
#include <QPageSize>
#include <QPrinter>
#include <set>
#include <string_view>

namespace tessaline::tool {
namespace {

constexpr const char* PrintUsage =
    "tessaline-tool print --data FILE --survey FILE [--pick N,...] --mode survey|results "
    "[--paper a4|letter] [--date TEXT] -o OUT.pdf";

// A Qt application for the fonts and the printer, on the offscreen platform without a display.
std::unique_ptr<QApplication> StartQt() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "tessaline-tool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int Print(const Args& args) {
    const auto p =
        ParseArgs(args, {"--data", "--survey", "--pick", "--mode", "--paper", "--date", "-o"}, {},
                  0, PrintUsage);
    if (!p) {
        return ExitUsage;
    }
    for (const char* required : {"--data", "--survey", "--mode", "-o"}) {
        if (!p->values.contains(required)) {
            return Fail(ExitUsage, std::string("usage: ") + PrintUsage);
        }
    }
    const std::string& mode = p->values.at("--mode");
    if (mode != "survey" && mode != "results") {
        return Fail(ExitUsage, "--mode: \"" + mode + "\" is neither survey nor results");
    }
    PrinterChoice choice;
    if (p->values.contains("--paper")) {
        const std::string& paper = p->values.at("--paper");
        if (paper == "a4" || paper == "A4") {
            choice.PaperId = QPageSize::A4;
        } else if (paper == "letter" || paper == "Letter") {
            choice.PaperId = QPageSize::Letter;
        } else {
            return Fail(ExitUsage, "--paper: \"" + paper + "\" is neither a4 nor letter");
        }
    }
    const auto picked = PicksOption(*p);
    if (!picked) {
        return ExitUsage;
    }
    const std::vector<int>& picks = *picked;

    Survey s;
    if (const int code =
            LoadScoredSurvey(p->values.at("--data"), p->values.at("--survey"), picks, false, s)) {
        return code;
    }
    if (mode == "results" && !s.HasResults()) {
        return Fail(ExitInput, picks.empty() ? "no results to print: pick summary lines with "
                                               "--pick N,..."
                                             : "no job titles of the lines picked rated high "
                                               "enough to be listed");
    }

    const auto app = StartQt();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, choice, p->values.at("-o"));
    QtPrintModel model(printer);
    StderrMessages messages;
    ExitProgramEnd end;
    ErrorReporter reporter(messages, end);
    NoPrintProgress progress;
    const std::string date =
        p->values.contains("--date") ? p->values.at("--date") : ShortDateToday();
    PrintDocument(mode == "results" ? PrintWhat::Results : PrintWhat::SurveyForm, s, model,
                  reporter, progress, date);
    if (messages.count > 0) {
        return Fail(ExitInput, p->values.at("-o") + ": the printout could not be written");
    }
    std::cout << p->values.at("-o") << ": " << model.PagesStarted() << " page"
              << (model.PagesStarted() == 1 ? "" : "s") << '\n';
    return ExitOk;
}

} // namespace tessaline::tool
