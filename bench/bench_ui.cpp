// SPDX-License-Identifier: GPL-3.0-or-later
// The main window against a bare Qt window: start-up to the first painted frame against a
// maximised QMainWindow with the same menus, and one page of the grid refilled against setting
// the same captions and boxes with their signals blocked. Each comes with and without the paint
// that follows. Resident memory of a process holding each window is measured in child processes
// before the benchmarks run, so the figures do not mix.
// Run: bench_ui [--memory] [benchmark flags]; --memory prints the memory figures only.

#include "BareWindow.h"
#include "core/data/SurveyFile.h"
#include "core/survey/Survey.h"
#include "fixtures/Controls.h"
#include "gui/app/Program.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/Style.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/windows/main/MainWindow.h"
#include "gui/windows/summary/SummaryWindow.h"
#include "OffscreenQt.h"
#include "RatioReporter.h"
#include "SyntheticData.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <optional>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTimer>
#include <QtTest/QTest>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const std::string BuildDir = TESSALINE_BUILD_DIR;

// Deleted widgets and pending paints of one iteration are not the next one's work.
void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Paint(QWidget& window) {
    benchmark::DoNotOptimize(window.grab());
}

void BM_Startup(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<tessaline::Program> program(std::in_place, BuildDir);
        if (program->Start() != tessaline::Program::Started::Running) {
            state.SkipWithError("the program did not start");
            break;
        }
        Paint(program->Window());
        state.PauseTiming();
        program.reset();
        Settle();
        state.ResumeTiming();
    }
}

void BM_BareWindow(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<BareWindow> window(std::in_place);
        window->move(0, 0);
        window->showMaximized();
        if (!QTest::qWaitForWindowExposed(&*window)) {
            state.SkipWithError("the bare window was never exposed");
            break;
        }
        QCoreApplication::processEvents();
        Paint(*window);
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
}

// A mix of answers, so that paging changes boxes as well as captions.
void AnswerSome(tessaline::Survey& survey) {
    using tessaline::Answer;
    constexpr std::array<Answer, 4> answers{Answer::Like, Answer::None, Answer::Dislike,
                                            Answer::Unsure};
    for (int i = 1; i <= survey.ActivityCount(); ++i) {
        survey.StoreAnswer(i, answers[static_cast<std::size_t>(i) % answers.size()]);
    }
}

// The running program with answers in place, its first page on screen.
struct RunningProgram {
    tessaline::Program program{BuildDir};
    bool started = false;

    RunningProgram() {
        started = program.Start() == tessaline::Program::Started::Running;
        if (started) {
            AnswerSome(program.CurrentSurvey());
            program.Window().Grid().FillCaptions();
            Settle();
        }
    }
};

// Page Down, then Page Up, so the grid never stops at the end.
void PageDown(benchmark::State& state, bool paint) {
    RunningProgram running;
    if (!running.started) {
        state.SkipWithError("the program did not start");
        return;
    }
    tessaline::ui::MainWindow& window = running.program.Window();
    const tessaline::GridView& app = window.Grid().View();
    QWidget* focus = fixtures::Ctl<tessaline::ui::kit::SSCheck>(window, "Chk_Like", 0);
    QTest::keyClick(focus, Qt::Key_PageDown);
    if (app.TopIndex != app.VisibleRows) {
        state.SkipWithError("Page Down did not move the grid one page on");
        return;
    }
    QTest::keyClick(focus, Qt::Key_PageUp);
    Settle();
    bool down = true;
    for (auto _ : state) {
        QTest::keyClick(focus, down ? Qt::Key_PageDown : Qt::Key_PageUp);
        down = !down;
        if (paint) {
            QCoreApplication::processEvents();
        } else {
            state.PauseTiming();
            Settle();
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = app.VisibleRows;
}

// The same two pages set straight onto the same widgets: captions and boxes, nothing else.
// The floor's work: two pages of statements and answers read once, then written straight onto
// the grid's widgets, as the program's paging writes them.
class FloorPages {
public:
    FloorPages(tessaline::ui::MainWindow& window, const tessaline::Survey& survey, int rows)
        : labels_(fixtures::Ctls<QLabel>(window, "Lbl_Questions")),
          columns_{fixtures::Ctls<SSCheck>(window, "Chk_Like"),
                   fixtures::Ctls<SSCheck>(window, "Chk_Unsure"),
                   fixtures::Ctls<SSCheck>(window, "Chk_Dislike")} {
        for (int page = 0; page < 2; ++page) {
            for (int r = 0; r < rows; ++r) {
                const int number = page * rows + r + 1;
                const std::string_view text = survey.Text(number);
                const int column = tessaline::ColumnOf(survey.AnswerOf(number));
                pages_[static_cast<std::size_t>(page)].push_back(
                    {QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                     {column == tessaline::ColumnLike, column == tessaline::ColumnUnsure,
                      column == tessaline::ColumnDislike}});
            }
        }
    }

    void Show(std::size_t page) const {
        const std::vector<Row>& shown = pages_[page];
        for (std::size_t r = 0; r < shown.size(); ++r) {
            labels_[r]->setText(shown[r].text);
            for (std::size_t c = 0; c < 3; ++c) {
                SSCheck* box = columns_[c][r];
                const QSignalBlocker quiet(box);
                box->setChecked(shown[r].checked[c]);
            }
        }
    }

private:
    using SSCheck = tessaline::ui::kit::SSCheck;
    struct Row {
        QString text;
        std::array<bool, 3> checked;
    };
    // The widgets are found once: the program holds them, so finding them is no part of paging.
    std::vector<QLabel*> labels_;
    std::array<std::vector<SSCheck*>, 3> columns_;
    std::array<std::vector<Row>, 2> pages_;
};

void RowFloor(benchmark::State& state, bool paint) {
    RunningProgram running;
    if (!running.started) {
        state.SkipWithError("the program did not start");
        return;
    }
    tessaline::ui::MainWindow& window = running.program.Window();
    const tessaline::Survey& survey = running.program.CurrentSurvey();
    const int rows = window.Grid().View().VisibleRows;
    const FloorPages pages(window, survey, rows);
    std::size_t page = 1;
    for (auto _ : state) {
        pages.Show(page);
        page = 1 - page;
        if (paint) {
            QCoreApplication::processEvents();
        } else {
            state.PauseTiming();
            Settle();
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = rows;
}

void BM_PageDown(benchmark::State& state) {
    PageDown(state, false);
}
void BM_RowFloor(benchmark::State& state) {
    RowFloor(state, false);
}
void BM_PageDownPainted(benchmark::State& state) {
    PageDown(state, true);
}
void BM_RowFloorPainted(benchmark::State& state) {
    RowFloor(state, true);
}

// Page Down and its floor taken in turn on one running program, so that both meet the same
// machine at the same moment: each iteration writes the next page straight onto the widgets and
// back (the floor, halved), then pages the grid with the key. The iteration time is the
// program's; the counter "ratio" is the program's time over the floor's for the whole run.
void BM_PageDownInterleaved(benchmark::State& state) {
    RunningProgram running;
    if (!running.started) {
        state.SkipWithError("the program did not start");
        return;
    }
    tessaline::ui::MainWindow& window = running.program.Window();
    const tessaline::Survey& survey = running.program.CurrentSurvey();
    const tessaline::GridView& app = window.Grid().View();
    const int rows = app.VisibleRows;
    const FloorPages pages(window, survey, rows);
    QWidget* focus = fixtures::Ctl<tessaline::ui::kit::SSCheck>(window, "Chk_Like", 0);
    using Clock = std::chrono::steady_clock;
    double floorTotal = 0;
    double programTotal = 0;
    std::size_t shown = 0; // the page the grid shows
    for (auto _ : state) {
        // The floor leaves the grid as it found it, so the program's store of the visible
        // answers keeps the survey as it is.
        const auto floorStart = Clock::now();
        pages.Show(1 - shown);
        pages.Show(shown);
        const double floor = std::chrono::duration<double>(Clock::now() - floorStart).count() / 2;
        Settle();
        const auto programStart = Clock::now();
        QTest::keyClick(focus, shown == 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
        const double program = std::chrono::duration<double>(Clock::now() - programStart).count();
        Settle();
        shown = 1 - shown;
        if (app.TopIndex != static_cast<int>(shown) * rows) {
            state.SkipWithError("Page Down did not move the grid one page");
            return;
        }
        floorTotal += floor;
        programTotal += program;
        state.SetIterationTime(program);
    }
    state.counters["rows"] = rows;
    state.counters["floor_us"] =
        benchmark::Counter(floorTotal * 1e6 / static_cast<double>(state.iterations()));
    state.counters["ratio"] = floorTotal > 0 ? programTotal / floorTotal : 0;
}

BENCHMARK(BM_BareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowFloorPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDownPainted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDownInterleaved)->Unit(benchmark::kMicrosecond)->UseManualTime();

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

void ConfigureApplication(QApplication& app) {
    QApplication::setApplicationName("Tessaline");
    tessaline::ui::kit::ApplyProgramStyle(app);
}

// In a child of its own: an application holding one shown, painted window; its resident set.
template <typename Hold> long MeasureInChild(int argc, char** argv, Hold hold) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return -1;
    }
    if (child == 0) {
        close(pipeFds[0]);
        long kb = -1;
        {
            QApplication app(argc, argv);
            ConfigureApplication(app);
            if (hold()) {
                kb = ResidentKb();
            }
        }
        const ssize_t written = write(pipeFds[1], &kb, sizeof kb);
        _exit(written == static_cast<ssize_t>(sizeof kb) ? 0 : 1);
    }
    close(pipeFds[1]);
    long kb = -1;
    if (read(pipeFds[0], &kb, sizeof kb) != static_cast<ssize_t>(sizeof kb)) {
        kb = -1;
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return kb;
}

// The program on a data file at the format's limit, every statement answered: its resident set
// once started, and with its first Summary open. The two come from one child, one after the other.
void ReportLimitMemory(int argc, char** argv) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tessaline-bench-memory-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::error_code ignored;
    for (const char* file : {"Wendlar.Hlp", "Varnelo.mvb"}) {
        std::filesystem::create_symlink(BuildDir + "/" + file, dir / file, ignored);
    }
    long started = -1;
    long summary = -1;
    long lines = -1;
    if (bench::WriteLimitData(dir.string())) {
        int pipeFds[2];
        if (pipe(pipeFds) == 0) {
            const pid_t child = fork();
            if (child == 0) {
                close(pipeFds[0]);
                std::array<long, 3> kb{-1, -1, -1};
                {
                    QApplication app(argc, argv);
                    ConfigureApplication(app);
                    tessaline::Program running(dir.string());
                    tessaline::SurveyContents answers;
                    if (running.Start() == tessaline::Program::Started::Running &&
                        tessaline::ReadSurveyFile((dir / "survey.ITC").string(), answers) ==
                            tessaline::Err::None) {
                        Paint(running.Window());
                        QCoreApplication::processEvents();
                        kb[0] = ResidentKb();
                        running.CurrentSurvey().ApplyAnswerCodes(answers.Codes);
                        QTimer::singleShot(0, [&kb, &running] {
                            auto* window = qobject_cast<tessaline::SummaryWindow*>(
                                QApplication::activeModalWidget());
                            if (window != nullptr) {
                                Paint(*window);
                                kb[1] = ResidentKb();
                                kb[2] = running.CurrentSurvey().Evaluation().OfferedCount();
                                window->reject();
                            }
                        });
                        QTest::mouseClick(fixtures::Ctl<QWidget>(running.Window(), "Cmd_Summary"),
                                          Qt::LeftButton);
                    }
                }
                const ssize_t written = write(pipeFds[1], kb.data(), sizeof kb);
                _exit(written == static_cast<ssize_t>(sizeof kb) ? 0 : 1);
            }
            close(pipeFds[1]);
            std::array<long, 3> kb{-1, -1, -1};
            if (child > 0 &&
                read(pipeFds[0], kb.data(), sizeof kb) == static_cast<ssize_t>(sizeof kb)) {
                started = kb[0];
                summary = kb[1];
                lines = kb[2];
            }
            close(pipeFds[0]);
            int status = 0;
            if (child > 0) {
                waitpid(child, &status, 0);
            }
        }
    }
    std::filesystem::remove_all(dir, ignored);
    std::printf("resident memory at 32,767 statements: started %ld KB, first Summary open %ld KB "
                "(%ld lines offered)\n",
                started, summary, lines);
}

// Forks before any thread or application exists in this process.
void ReportMemory(int argc, char** argv) {
    const long program = MeasureInChild(argc, argv, [] {
        tessaline::Program running(BuildDir);
        if (running.Start() != tessaline::Program::Started::Running) {
            return false;
        }
        Paint(running.Window());
        QCoreApplication::processEvents();
        return true;
    });
    const long bare = MeasureInChild(argc, argv, [] {
        BareWindow window;
        window.showMaximized();
        if (!QTest::qWaitForWindowExposed(&window)) {
            return false;
        }
        Paint(window);
        QCoreApplication::processEvents();
        return true;
    });
    if (program < 0 || bare < 0) {
        std::printf("resident memory: not measured (program %ld KB, bare window %ld KB)\n", program,
                    bare);
    } else {
        std::printf("resident memory: program %ld KB, bare window %ld KB, program / bare = %.2f\n",
                    program, bare, static_cast<double>(program) / static_cast<double>(bare));
    }
    std::fflush(stdout);
    ReportLimitMemory(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    // A missing data file would stop the start-up at a message box nobody answers.
    if (!std::filesystem::exists(BuildDir + "/Wendlar.DAT")) {
        std::fprintf(stderr, "bench_ui: no Wendlar.DAT in %s; build the data first\n",
                     BuildDir.c_str());
        return 1;
    }
    bench::UseOffscreenScreen(TESSALINE_SCREEN_CONFIG);
    bool memoryOnly = false;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--memory") == 0) {
            memoryOnly = true;
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    ReportMemory(count, args.data());
    if (memoryOnly) {
        return 0;
    }
#ifdef __GLIBC__
    // Every iteration frees and takes again a backing store and a grabbed image of some MB. Left
    // to itself, the allocator hands them out as fresh pages in some runs and as reused heap in
    // others, and the floor's time doubles or halves with it; keep them on the heap.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
#endif
    benchmark::Initialize(&count, args.data());
    QApplication app(count, args.data());
    ConfigureApplication(app);
    bench::RatioReporter reporter({
        {"BM_Startup", "BM_BareWindow", "goal: at most 1.5"},
        {"BM_PageDown", "BM_RowFloor", "goal: at most 2.0"},
        {"BM_PageDownPainted", "BM_RowFloorPainted", "with the paint; no goal"},
    });
    reporter.ReportCounter("BM_PageDownInterleaved", "ratio",
                           "Page Down / its floor, taken in turn; goal: at most 2.0");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
