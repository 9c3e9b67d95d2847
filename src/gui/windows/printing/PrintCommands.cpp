#include "gui/windows/printing/PrintCommands.h"

#include "core/survey/AppState.h"
#include "gui/printing/QtPrintDialogs.h"
#include "gui/printing/QtPrintModel.h"
#include "core/printing/SurveyPrintout.h"
#include "core/services/FileDialogs.h"
#include "core/services/Messages.h"
#include "core/services/Paths.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/windows/main/MainWindow.h"
#include "gui/windows/printing/PrintingWindow.h"

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QPrinter>

namespace tessaline {

std::string ShortDateToday() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

PrintCommands::PrintCommands(ui::MainWindow& main, AppState& state,
                             WindowServices& services)
    : main_(main), state_(state), services_(services),
      systemDialogs_(std::make_unique<QtPrintDialogs>()), dialogs_(systemDialogs_.get()) {}

PrintCommands::~PrintCommands() = default;

void PrintCommands::PrintSurvey() {
    // What the grid shows is what gets printed.
    main_.Grid().StoreVisibleAnswers();
    Print(PrintWhat::SurveyForm);
}

void PrintCommands::PrintResults() {
    if (state_.ResultCount == 0) {
        services_.messages.ShowMessage(
            NoResultsToPrintText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
        main_.Mnu_VResults->setEnabled(false);
        main_.Mnu_FPrintResults->setEnabled(false);
        return;
    }
    Print(PrintWhat::Results);
}

void PrintCommands::PrinterSetup() {
    PrinterChoice choice;
    if (chosen_) {
        choice = *chosen_;
    } else if (auto fallback = dialogs_->DefaultPrinter()) {
        choice = *fallback;
    }
    if (choice.ToPdf() && choice.PdfFileName.empty()) {
        choice.PdfFileName = lastPdf_;
    }
    const bool chose = RunWithRetry(
        services_.reporter, [&] { return dialogs_->PrinterSetup(choice); }, true);
    if (chose) {
        chosen_ = choice;
    }
}

bool PrintCommands::PreparePrinter(QPrinter& printer, int mode) {
    PrinterChoice choice;
    if (chosen_) {
        choice = *chosen_;
    } else if (auto fallback = dialogs_->DefaultPrinter()) {
        choice = *fallback;
    }
    if (!choice.ToPdf()) {
        ConfigurePrinter(printer, choice, {});
        return true;
    }

    // No printer: the printout becomes a PDF file the person names.
    FileDialogRequest request;
    request.Title = "Save Printout As PDF";
    request.Filter = "PDF Files (*.pdf)|*.pdf";
    request.FilterIndex = 1;
    request.DefaultExt = "pdf";
    request.Flags = FileDialogFlag::OverwritePrompt | FileDialogFlag::HideReadOnly |
                    FileDialogFlag::PathMustExist;
    const std::string previous = !lastPdf_.empty() ? lastPdf_ : choice.PdfFileName;
    if (!previous.empty()) {
        std::string directory;
        std::string name;
        SplitPath(previous, directory, name);
        request.InitialDir = directory;
        request.FileName = name;
    } else {
        request.FileName = mode == PrintWhat::Results ? "Results.pdf" : "Survey.pdf";
    }
    std::string path;
    if (!RunWithRetry(
            services_.reporter, [&] { return services_.fileDialogs.ShowSave(request, path); },
            true)) {
        return false;
    }
    lastPdf_ = path;
    ConfigurePrinter(printer, choice, path);
    return true;
}

void PrintCommands::Print(int mode) {
    state_.PrintMode = mode;
    QPrinter printer(QPrinter::HighResolution);
    if (!PreparePrinter(printer, mode)) {
        return;
    }
    QtPrintModel model(printer);
    const std::string date = ShortDateToday();
    ui::PrintingWindow window(
        model,
        [this, &model, date](PrintProgress& progress) {
            PrintDocument(state_.PrintMode, state_, model, services_.reporter, progress, date);
        },
        &main_);
    if (OnPrintingWindow) {
        OnPrintingWindow(window);
    }
    window.exec();
}

} // namespace tessaline
