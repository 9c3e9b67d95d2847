// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's Print Survey, Print Results and Print Setup commands, and the printer they
// print on: the one Print Setup chose, else the system's default, else a PDF file the person
// names in the save dialog.

#include "core/printing/PrintDialogs.h"
#include "core/printing/SurveyPrintout.h"

#include <functional>
#include <memory>
#include <optional>
#include <QtGlobal>
#include <string>

class QPrinter;
class QWidget;

namespace tessaline {

class Survey;
struct WindowServices;

namespace ui {
class PrintingWindow;
} // namespace ui

inline constexpr const char* NoResultsToPrintText = QT_TRANSLATE_NOOP(
    "Messages",
    "No results have been calculated yet.  You will need to select Summary and then Results.");

class PrintCommands {
public:
    // storeVisibleAnswers brings what the grid shows into the survey before it prints.
    PrintCommands(Survey& survey, WindowServices& services, QWidget* parent,
                  std::function<void()> storeVisibleAnswers = {});
    ~PrintCommands();
    PrintCommands(const PrintCommands&) = delete;
    PrintCommands& operator=(const PrintCommands&) = delete;

    // The dialogs the commands use; by default the system's own.
    void UseDialogs(PrintDialogs& dialogs) { dialogs_ = &dialogs; }

    void PrintSurvey();
    void PrintResults();
    void PrinterSetup();

    // What the last print command printed.
    PrintWhat Mode() const { return mode_; }
    // The printer Print Setup chose, for the rest of the run.
    const std::optional<PrinterChoice>& Chosen() const { return chosen_; }

    // Called with each printing window once it is built, before it shows (tests watch it).
    std::function<void(ui::PrintingWindow&)> OnPrintingWindow;

private:
    void Print(PrintWhat what);
    // The printer to print on, set up; false when the person declined to name a PDF file.
    bool PreparePrinter(QPrinter& printer, PrintWhat what);

    Survey& survey_;
    WindowServices& services_;
    QWidget* parent_;
    std::function<void()> storeVisibleAnswers_;
    PrintWhat mode_ = PrintWhat::SurveyForm;
    std::unique_ptr<PrintDialogs> systemDialogs_;
    PrintDialogs* dialogs_ = nullptr;
    std::optional<PrinterChoice> chosen_;
    std::string lastPdf_;
};

// Today's date as the system writes it in short form, for the page headings.
std::string ShortDateToday();

} // namespace tessaline
