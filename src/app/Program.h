#pragma once
// The running program: its state, its services and its main window, started in the order the
// program starts in. Main runs one; the start-up benchmark and tests build their own.

#include "app/AppState.h"
#include "printing/QtPrintDialogs.h"
#include "services/BusyPointer.h"
#include "services/ErrorCodes.h"
#include "services/HelpService.h"
#include "services/MessageBoxes.h"
#include "services/QtFileDialogs.h"
#include "viewer/RemoteControl.h"
#include "viewer/runtime/ViewerRuntime.h"

#include <memory>

namespace tessaline {

namespace ui {
class Interest_Spread_Frm;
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

    AppState& State() { return state_; }
    ui::Interest_Spread_Frm& Window() { return *window_; }

private:
    AppState state_;
    MessageBoxes messages_;
    ExitProgramEnd end_;
    ErrorReporter reporter_{messages_, end_};
    QtFileDialogs fileDialogs_;
    QtPrintDialogs printDialogs_;
    BusyPointer busy_;
    HelpService help_{reporter_};
    ViewerRuntime viewer_;
    ViewerLink viewerLink_;
    std::unique_ptr<ui::Interest_Spread_Frm> window_;
};

// The program's entry: one copy at a time, then the main window until it closes.
int Main(int argc, char** argv);

} // namespace tessaline
