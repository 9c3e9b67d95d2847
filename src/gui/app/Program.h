// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running program: its survey, its services and its main window, started in the order the
// program starts in. Main runs one; the start-up benchmark and tests build their own.

#include "core/services/ErrorCodes.h"
#include "core/survey/Survey.h"
#include "gui/printing/QtPrintDialogs.h"
#include "gui/services/BusyPointer.h"
#include "gui/services/HelpService.h"
#include "gui/services/MessageBoxes.h"
#include "gui/services/QtFileDialogs.h"
#include "gui/services/WindowServices.h"
#include "gui/viewer/ViewerRuntime.h"
#include "gui/windows/jobinfo/JobInformationWindow.h"

#include <memory>

namespace tessaline {

namespace ui {
class MainWindow;
}

class Program {
public:
    explicit Program(std::string appDirectory = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    enum class Started { Running, DataFileFailed, WindowFailed };
    // Loads the main window, registers help and shows the window maximised.
    Started Start();

    Survey& CurrentSurvey() { return survey_; }
    ui::MainWindow& Window() { return *window_; }

private:
    WindowServices Services();

    Survey survey_;
    std::string programFolder_;
    MessageBoxes messages_;
    ExitProgramEnd end_;
    ErrorReporter reporter_{messages_, end_};
    QtFileDialogs fileDialogs_;
    QtPrintDialogs printDialogs_;
    BusyPointer busy_;
    HelpService help_{reporter_};
    ViewerRuntime viewer_;
    ViewerLink viewerLink_;
    std::unique_ptr<ui::MainWindow> window_;
};

// The program's entry: one copy at a time, then the main window until it closes.
int Main(int argc, char** argv);

} // namespace tessaline
