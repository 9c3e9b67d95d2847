// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's printers and the standard print dialog, and the QPrinter a choice stands for.

#include "core/printing/PrintDialogs.h"

class QPrinter;
class QWidget;

namespace tessaline {

class QtPrintDialogs final : public PrintDialogs {
public:
    std::optional<PrinterChoice> DefaultPrinter() override;
    ErrorCode PrinterSetup(PrinterChoice& choice) override;
};

// Sets a printer up for a choice: the printer named, or PDF output to `pdfFile`, on the paper
// chosen, else the printer's own, else the paper of the system's locale.
void ConfigurePrinter(QPrinter& printer, const PrinterChoice& choice, const std::string& pdfFile);

// What a printer set up in a dialog stands for.
PrinterChoice ChoiceOf(const QPrinter& printer);

} // namespace tessaline
