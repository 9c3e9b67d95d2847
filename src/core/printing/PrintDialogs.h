// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Choosing the printer goes through this interface: the window layer asks the system and shows
// the standard print dialog; tests script the choice.

#include "core/services/ErrorCodes.h"

#include <optional>
#include <string>

namespace tessaline {

// Where printouts go and on what paper.
struct PrinterChoice {
    std::string PrinterName; // empty: into a PDF file
    std::string PdfFileName; // the file last chosen for PDF output, offered again
    int PaperId = -1;        // a QPageSize::PageSizeId; -1 for the printer's or the locale's own
    bool Landscape = false;

    bool ToPdf() const { return PrinterName.empty(); }
};

class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The system's default printer (or, without a default, the first one installed); nothing
    // when no printer is installed.
    virtual std::optional<PrinterChoice> DefaultPrinter() = 0;
    // The standard printer set-up dialog, starting from `choice`, which takes the person's
    // choice. Err::DialogCancelled when the person cancels.
    virtual ErrorCode PrinterSetup(PrinterChoice& choice) = 0;
};

} // namespace tessaline
