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

#include <algorithm>
#include <charconv>
#include <iostream>
#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaline::tool {
namespace {

constexpr const char* PrintUsage =
    "tessaline-tool print --data FILE --survey FILE [--pick N,...] --mode survey|results "
    "[--paper a4|letter|a5|legal] [--landscape] [--date TEXT] -o OUT.pdf";

// The runtime folder Qt accepts: a folder of this user's that nobody else may enter.
bool RuntimeFolderUsable() {
    const QByteArray folder = qgetenv("XDG_RUNTIME_DIR");
    struct stat info {};
    return !folder.isEmpty() && ::stat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
}

// A Qt application for the fonts and the printer, on the offscreen platform without a display.
std::unique_ptr<QApplication> StartQt() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Run from cron or sudo there is often no runtime folder, and Qt warns about it while it
    // starts. Printing keeps nothing there, so a private folder for this run will do.
    if (!RuntimeFolderUsable()) {
        static QTemporaryDir runtime;
        if (runtime.isValid()) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        }
    }
    static int argc = 1;
    static char name[] = "tessaline-tool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

int Print(const Args& args) {
    const auto p =
        ParseArgs(args, {"--data", "--survey", "--pick", "--mode", "--paper", "--date", "-o"},
                  {"--landscape"}, 0, PrintUsage);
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
        // The papers Print Setup offers most often, by the names people type.
        const std::string& paper = p->values.at("--paper");
        const std::pair<const char*, QPageSize::PageSizeId> papers[] = {
            {"a4", QPageSize::A4},
            {"letter", QPageSize::Letter},
            {"a5", QPageSize::A5},
            {"legal", QPageSize::Legal}};
        const auto named = std::find_if(std::begin(papers), std::end(papers), [&](const auto& n) {
            return QString::fromStdString(paper).compare(n.first, Qt::CaseInsensitive) == 0;
        });
        if (named == std::end(papers)) {
            return Fail(ExitUsage, "--paper: \"" + paper + "\" is none of a4, letter, a5, legal");
        }
        choice.PaperId = named->second;
    }
    choice.Landscape = p->flags.contains("--landscape");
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

    // The printout's title names the survey as the program's does.
    s.SetFileName(p->values.at("--survey"));
    const auto app = StartQt();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, choice, p->values.at("-o"));
    QtPrintModel model(printer);
    const PrintWhat what = mode == "results" ? PrintWhat::Results : PrintWhat::SurveyForm;
    model.SetTitle(PrintoutTitle(what, s));
    StderrMessages messages;
    ExitProgramEnd end;
    ErrorReporter reporter(messages, end);
    NoPrintProgress progress;
    const std::string date =
        p->values.contains("--date") ? p->values.at("--date") : ShortDateToday();
    PrintDocument(what, s, model, reporter, progress, date);
    if (messages.count > 0) {
        return Fail(ExitInput, p->values.at("-o") + ": the printout could not be written");
    }
    std::cout << p->values.at("-o") << ": " << model.PagesStarted() << " page"
              << (model.PagesStarted() == 1 ? "" : "s") << '\n';
    return ExitOk;
}

} // namespace tessaline::tool
