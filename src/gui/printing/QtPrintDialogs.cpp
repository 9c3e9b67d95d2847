// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/printing/QtPrintDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace tessaline {

namespace {

// PDF output draws as finely as a laser printer, so a pen width in printer pixels means what
// it means on paper.
constexpr int PdfResolution = 300;
// What a printer cannot print at the edges of the sheet; for PDF output, the same.
constexpr double PdfMarginInches = 0.25;

// Only PDF output with no paper chosen comes here; a real printer without a chosen paper keeps its
// own.
QPageSize::PageSizeId LocalePaper() {
    switch (QLocale::system().territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::Philippines:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

} // namespace

// Falls back to the first installed printer when the system names no default, and gives nothing
// when there is none at all. Only the name is filled in; the rest of the choice keeps its initial
// values.
std::optional<PrinterChoice> QtPrintDialogs::DefaultPrinter() {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
        if (installed.isEmpty()) {
            return std::nullopt;
        }
        info = installed.front();
    }
    PrinterChoice choice;
    choice.PrinterName = info.printerName().toStdString();
    return choice;
}

// The QPrinter only carries settings: the choice is written into it, the dialog changes it, and
// ChoiceOf reads it back. The caller's choice is replaced only on acceptance, so cancelling leaves
// it as it was.
ErrorCode QtPrintDialogs::PrinterSetup(PrinterChoice& choice) {
    QPrinter printer(QPrinter::HighResolution);
    ConfigurePrinter(printer, choice, choice.PdfFileName);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QCoreApplication::translate("QtPrintDialogs", "Print Setup"));
    // Setting up chooses the printer and paper; the pages are always the whole printout.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // If the dialog leaves the printer in PDF format, ChoiceOf takes the file name in place of a
    // printer's name.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // Setting up prints nothing, so the button that accepts the choice does not say Print.
    for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>()) {
        // A button box without an Ok button gives null here and is passed over.
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) {
            accept->setText(QCoreApplication::translate("QtPrintDialogs", "OK"));
        }
    }
    if (dialog.exec() != QDialog::Accepted) {
        return Err::DialogCancelled;
    }
    choice = ChoiceOf(printer);
    return Err::None;
}

// The file written is pdfFile, not the name inside the choice, so a caller can send the output
// elsewhere. For a named printer pdfFile is not used.
void ConfigurePrinter(QPrinter& printer, const PrinterChoice& choice, const std::string& pdfFile) {
    if (choice.ToPdf()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(PdfResolution);
        printer.setOutputFileName(QString::fromStdString(pdfFile));
        const QPageSize paper(choice.PaperId >= 0
                                  ? static_cast<QPageSize::PageSizeId>(choice.PaperId)
                                  : LocalePaper());
        const double margin = PdfMarginInches;
        // Size, orientation and margins are set in one step. Letter upright, 8.5 inches wide,
        // keeps 8 inches to print on, and each margin is 75 pixels at 300 dpi.
        printer.setPageLayout(
            QPageLayout(paper, choice.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(margin, margin, margin, margin), QPageLayout::Inch));
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    // The printer is named before paper and orientation, so that these are applied to the printer
    // that will be used.
    printer.setPrinterName(QString::fromStdString(choice.PrinterName));
    // Zero is a valid paper id; only a negative one means that no paper was chosen.
    if (choice.PaperId >= 0) {
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(choice.PaperId)));
    }
    printer.setPageOrientation(choice.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

// Fills in either the file name or the printer name, never both, by the printer's output format.
PrinterChoice ChoiceOf(const QPrinter& printer) {
    PrinterChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        choice.PdfFileName = printer.outputFileName().toStdString();
    } else {
        choice.PrinterName = printer.printerName().toStdString();
    }
    const QPageSize::PageSizeId paper = printer.pageLayout().pageSize().id();
    // A custom size has no id that could rebuild it, so it is stored as -1, which ConfigurePrinter
    // takes as no paper chosen.
    choice.PaperId = paper == QPageSize::Custom ? -1 : static_cast<int>(paper);
    choice.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    return choice;
}

} // namespace tessaline
