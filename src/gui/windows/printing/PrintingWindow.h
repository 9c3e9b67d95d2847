// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printing window (form Printing_Frm): a label, a progress bar and Cancel. It shows itself
// modally and runs the printout when it first comes on screen, taking input between the lines of
// the printout so that Cancel works while pages are produced; it hides itself when the printout is
// over.

#include "core/printing/SurveyPrintout.h"

#include <functional>
#include <QDialog>

class QLabel;

namespace tessaline {
class PrintModel;
}

namespace tessaline::ui {

namespace kit {
class SSCommand;
class SSPanel;
} // namespace kit

class PrintingWindow : public QDialog, public PrintProgress {
    Q_OBJECT
public:
    using Printout = std::function<void(PrintProgress& progress)>;

    // The window's load: sized to its panel and centred. `printout` draws on `printer` and ends
    // its document.
    PrintingWindow(PrintModel& printer, Printout printout, QWidget* parent = nullptr);
    ~PrintingWindow() override;

    void SetCaption(std::string_view caption) override;
    void SetPercent(int percent) override;

    // Whether the printout has run to its end (false while it runs and after Cancel).
    bool Finished() const { return finished_; }
    bool Cancelled() const { return cancelled_; }

public slots:
    // Escape and Cancel alike: the job is discarded and the window goes.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The form's controls, under their names.
    struct Controls {
        kit::SSPanel* Panel3D1 = nullptr;
        QLabel* Lbl_Printing = nullptr;
        kit::SSPanel* Panel_Complete = nullptr;
        kit::SSCommand* Cmd_Cancel = nullptr;
    };
    void NameControls();
    Controls c_;

    void Activate();
    void CancelPrinting();

    PrintModel& printer_;
    Printout printout_;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
};

} // namespace tessaline::ui
