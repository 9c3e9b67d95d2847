// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/printing/PrintCommands.h"

#include "core/printing/SurveyPrintout.h"
#include "core/services/FileDialogs.h"
#include "core/services/Messages.h"
#include "core/services/Paths.h"
#include "core/survey/Survey.h"
#include "gui/printing/QtPrintDialogs.h"
#include "gui/printing/QtPrintModel.h"
#include "gui/services/WindowServices.h"
#include "gui/windows/printing/PrintingWindow.h"

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QPrinter>

namespace tessaline {

// Carries the print commands from the request to the finished printout. Both print commands end in
// Print, which has PreparePrinter set up a printer, lays a print model over it and gives a modal
// printing window the function that draws the document. PrinterSetup prints nothing: it stores its
// choice in chosen_, which later prints read before falling back to the default printer. The last
// PDF path is shared in the same way, offered again by the save dialog and by the setup dialog.
// The short system date is taken once for each printout.
std::string ShortDateToday() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

// dialogs_ does not own its target: it starts at the object held by systemDialogs_, which is
// declared earlier and so already exists, and UseDialogs may point it elsewhere.
PrintCommands::PrintCommands(Survey& survey, WindowServices& services, QWidget* parent,
                             std::function<void()> storeVisibleAnswers)
    : survey_(survey), services_(services), parent_(parent),
      storeVisibleAnswers_(std::move(storeVisibleAnswers)),
      systemDialogs_(std::make_unique<QtPrintDialogs>()), dialogs_(systemDialogs_.get()) {}

PrintCommands::~PrintCommands() = default;

void PrintCommands::PrintSurvey() {
    // What the grid shows is what gets printed.
    if (storeVisibleAnswers_) {
        storeVisibleAnswers_();
    }
    Print(PrintWhat::SurveyForm);
}

void PrintCommands::PrintResults() {
    // The check comes before Print, so a refused command leaves the mode as it was.
    if (!survey_.HasResults()) {
        services_.messages.ShowMessage(
            NoResultsToPrintText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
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
    // A PDF choice without a name starts from the last path used, which is empty until a save
    // dialog has been confirmed.
    if (choice.ToPdf() && choice.PdfFileName.empty()) {
        choice.PdfFileName = lastPdf_;
    }
    const bool chose = RunWithRetry(
        services_.reporter, [&] { return dialogs_->PrinterSetup(choice); }, true);
    // The dialog works on a local choice, so when it is declined the earlier one stays in force.
    if (chose) {
        chosen_ = choice;
    }
}

bool PrintCommands::PreparePrinter(QPrinter& printer, PrintWhat what) {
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
    request.Title = QT_TRANSLATE_NOOP("FileDialogs", "Save Printout As PDF");
    request.Filter = QT_TRANSLATE_NOOP("FileDialogs", "PDF Files (*.pdf)|*.pdf");
    request.FilterIndex = 1;
    request.DefaultExt = "pdf";
    request.Flags = FileDialogFlag::OverwritePrompt | FileDialogFlag::HideReadOnly |
                    FileDialogFlag::PathMustExist;
    // A saved survey's printout goes beside it, under its name; otherwise the file last
    // written is offered again.
    std::string surveyFolder;
    std::string surveyName;
    SplitPath(survey_.FileName(), surveyFolder, surveyName);
    // Just the last extension goes: "town.dat" gives "town.pdf" and "a.b.dat" gives "a.b.pdf". A
    // name whose only dot comes first, such as ".town", is kept whole, as cutting it would leave
    // nothing.
    if (const std::size_t dot = surveyName.rfind('.'); dot != std::string::npos && dot > 0) {
        surveyName.resize(dot);
    }
    const std::string previous = !lastPdf_.empty() ? lastPdf_ : choice.PdfFileName;
    if (!surveyName.empty()) {
        request.InitialDir = surveyFolder;
        request.FileName = surveyName + ".pdf";
    } else if (!previous.empty()) {
        std::string directory;
        std::string name;
        SplitPath(previous, directory, name);
        request.InitialDir = directory;
        request.FileName = name;
    } else {
        request.FileName = what == PrintWhat::Results ? "Results.pdf" : "Survey.pdf";
    }
    std::string path;
    if (!RunWithRetry(
            services_.reporter, [&] { return services_.fileDialogs.ShowSave(request, path); },
            true)) {
        return false;
    }
    // The path is remembered before printing starts, so it is offered again even if the printout
    // is then cancelled.
    lastPdf_ = path;
    ConfigurePrinter(printer, choice, path);
    return true;
}

void PrintCommands::Print(PrintWhat what) {
    // The mode is set before the printer is prepared, so it names this command even when the
    // person declines the save dialog.
    mode_ = what;
    QPrinter printer(QPrinter::HighResolution);
    if (!PreparePrinter(printer, what)) {
        return;
    }
    QtPrintModel model(printer);
    model.SetTitle(PrintoutTitle(what, survey_));
    const std::string date = ShortDateToday();
    // The window is declared after the printer and the model and so is destroyed before them; its
    // destructor still calls the model. The reference captured to the model holds because the
    // printout runs inside exec below.
    ui::PrintingWindow window(
        model,
        [this, &model, date](PrintProgress& progress) {
            PrintDocument(mode_, survey_, model, services_.reporter, progress, date);
        },
        parent_);
    if (OnPrintingWindow) {
        OnPrintingWindow(window);
    }
    window.exec();
}

} // namespace tessaline
