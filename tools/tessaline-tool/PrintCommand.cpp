// SPDX-License-Identifier: GPL-3.0-or-later
// print: surveys printed into one PDF file by the program's own printing code, as the survey form
// (with the results when lines are picked) or the results alone; each survey starts a page.

#include "Args.h"
#include "ClassFiles.h"
#include "Commands.h"
#include "core/data/DataFile.h"
#include "core/data/SurveyFile.h"
#include "core/printing/SurveyPrintout.h"
#include "core/scoring/Scoring.h"
#include "core/services/Messages.h"
#include "core/services/Paths.h"
#include "core/survey/Survey.h"
#include "gui/printing/QtPrintDialogs.h"
#include "gui/printing/QtPrintModel.h"
#include "gui/windows/printing/PrintCommands.h"
#include "ScoredSurvey.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <map>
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
    "tessaline-tool print --data FILE (--survey FILE | SURVEY|FOLDER...) "
    "[--pick N,... | --picks FILE] --mode survey|results [--paper a4|letter|a5|legal] "
    "[--landscape] [--date TEXT] -o OUT.pdf";

// A survey to print, scored for the lines picked for it.
struct Printable {
    std::string file;
    Survey survey;
};

std::string PageRange(int first, int last) {
    return first == last ? "page " + std::to_string(first)
                         : "pages " + std::to_string(first) + "-" + std::to_string(last);
}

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
    const auto p = ParseArgs(
        args, {"--data", "--survey", "--pick", "--picks", "--mode", "--paper", "--date", "-o"},
        {"--landscape"}, AnyCount, PrintUsage);
    if (!p) {
        return ExitUsage;
    }
    for (const char* required : {"--data", "--mode", "-o"}) {
        if (!p->values.contains(required)) {
            return Fail(ExitUsage, std::string("usage: ") + PrintUsage);
        }
    }
    std::vector<std::string> names = p->positional;
    if (p->values.contains("--survey")) {
        names.insert(names.begin(), p->values.at("--survey"));
    }
    if (names.empty()) {
        return Fail(ExitUsage, std::string("no survey given\nusage: ") + PrintUsage);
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
    if (p->values.contains("--pick") && p->values.contains("--picks")) {
        return Fail(ExitUsage, "--pick gives the same lines for every survey and --picks a file "
                               "of lines per survey; use one of them");
    }
    const auto picked = PicksOption(*p);
    if (!picked) {
        return ExitUsage;
    }
    std::map<std::string, std::vector<int>> picksFile;
    if (p->values.contains("--picks") && !ReadPicks(p->values.at("--picks"), picksFile)) {
        return ExitInput;
    }
    std::vector<std::string> files;
    if (!CollectSurveys(names, files)) {
        return ExitInput;
    }
    if (files.empty()) {
        return Fail(ExitInput, "no survey files to print");
    }

    // Read once for all the surveys; each survey holds its answers in its own copy.
    const std::string& dataPath = p->values.at("--data");
    DataFileContents data;
    if (const auto e = ReadDataFile(dataPath, data); e != Err::None) {
        return Fail(ExitInput, dataPath + ": " + StandardDescription(e));
    }

    // One survey alone fails as a whole; of many, each that cannot be printed is left out with
    // its reason and the others are printed.
    const bool one = files.size() == 1;
    std::vector<Printable> surveys;
    std::set<std::string> usedPicks;
    int failed = 0;
    for (const std::string& file : files) {
        std::vector<int> picks = *picked;
        if (p->values.contains("--picks")) {
            const std::vector<int>* own = PicksFor(picksFile, file, usedPicks);
            picks = own != nullptr ? *own : std::vector<int>{};
        }
        Printable& entry = surveys.emplace_back();
        entry.file = file;
        int code = LoadScoredSurvey(data, dataPath, file, picks, false, entry.survey);
        if (code == ExitOk && mode == "results" && !entry.survey.HasResults()) {
            code = Fail(ExitInput, file + ": " +
                                       (picks.empty() ? "no results to print: pick summary lines "
                                                        "with --pick N,... or --picks FILE"
                                                      : "no job titles of the lines picked rated "
                                                        "high enough to be listed"));
        }
        if (code != ExitOk) {
            surveys.pop_back();
            if (one) {
                return code;
            }
            ++failed;
            std::cerr << "tessaline-tool: " << file << ": left out of " << p->values.at("-o")
                      << '\n';
            continue;
        }
        // The printout's title names the survey as the program's does.
        entry.survey.SetFileName(file);
    }
    if (surveys.empty()) {
        return Fail(ExitInput, "none of the surveys could be printed; " + p->values.at("-o") +
                                   " is not written");
    }

    const auto app = StartQt();
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, choice, p->values.at("-o"));
    QtPrintModel model(printer);
    const PrintWhat what = mode == "results" ? PrintWhat::Results : PrintWhat::SurveyForm;
    model.SetTitle(one ? PrintoutTitle(what, surveys.front().survey)
                       : PrintoutTitle(what, Survey{}) + " \u2014 " +
                             std::to_string(surveys.size()) + " surveys");
    StderrMessages messages;
    ExitProgramEnd end;
    ErrorReporter reporter(messages, end);
    NoPrintProgress progress;
    const std::string date =
        p->values.contains("--date") ? p->values.at("--date") : ShortDateToday();
    if (one) {
        PrintDocument(what, surveys.front().survey, model, reporter, progress, date);
    } else {
        std::vector<std::pair<int, int>> pages;
        for (const Printable& entry : surveys) {
            if (!pages.empty()) {
                (void)model.NewPage();
            }
            const int before = model.PagesStarted();
            SurveyPrintout printout(model, reporter, progress, date);
            if (what == PrintWhat::Results) {
                // A class set of results pages: whose page it is, above the results.
                Tokenizer lines;
                const std::string name = lines.NextToken(entry.survey.PersonalInfo()[0], "\r\n");
                if (!name.empty()) {
                    model.SetFont({"Arial", 12, true, false});
                    (void)model.Print(name);
                    (void)model.EndLine();
                }
                printout.PrintResults(entry.survey);
            } else {
                printout.PrintSurveyForm(entry.survey);
            }
            pages.emplace_back(pages.empty() ? 1 : before + 1, model.PagesStarted());
        }
        (void)RunWithRetry(reporter, [&model] { return model.EndDoc(); });
        if (messages.count == 0) {
            for (std::size_t i = 0; i < surveys.size(); ++i) {
                std::cout << surveys[i].file << ": " << PageRange(pages[i].first, pages[i].second)
                          << '\n';
            }
        }
    }
    if (messages.count > 0) {
        return Fail(ExitInput, p->values.at("-o") + ": the printout could not be written");
    }
    for (const auto& [file, lines] : picksFile) {
        if (!usedPicks.contains(file)) {
            std::cerr << "tessaline-tool: " << p->values.at("--picks") << ": " << file
                      << " is not among the surveys printed\n";
        }
    }
    std::cout << p->values.at("-o") << ": " << model.PagesStarted() << " page"
              << (model.PagesStarted() == 1 ? "" : "s") << '\n';
    return failed > 0 ? ExitInput : ExitOk;
}

} // namespace tessaline::tool
