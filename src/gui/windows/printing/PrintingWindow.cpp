// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/printing/PrintingWindow.h"

#include "core/printing/PrintModel.h"
#include "core/services/Help.h"
#include "gui/kit/Art.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/services/Placement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace tessaline::ui {

// Runs a printout on the thread of the window that reports on it. The first show queues Activate,
// which passes the window to the printout as its progress and has the model process events between
// lines. Cancel, Escape and a close request arrive during those pauses and lead to CancelPrinting,
// which marks the job as cancelled, aborts it and hides the window. Control then returns through
// the printout to Activate, so the window must stay alive until the printout has returned.
PrintingWindow::PrintingWindow(PrintModel& printer, Printout printout, QWidget* parent)
    : QDialog(parent), printer_(printer), printout_(std::move(printout)) {
    SetUpFormDialog(*this, "Printing_Frm", QString());

    c_.Panel3D1 = new kit::SSPanel(this);
    SetTwipsGeometry(*c_.Panel3D1, 0, 0, 4215, 2055);

    c_.Lbl_Printing = new QLabel(tr("Printing"), c_.Panel3D1);
    SetTwipsGeometry(*c_.Lbl_Printing, 240, 240, 3705, 375);
    c_.Lbl_Printing->setAlignment(Qt::AlignCenter);

    c_.Panel_Complete = new kit::SSPanel(c_.Panel3D1);
    SetTwipsGeometry(*c_.Panel_Complete, 240, 735, 3750, 240);
    c_.Panel_Complete->setBevelOuter(kit::SSPanel::Bevel::Inset);
    c_.Panel_Complete->setBevelWidth(2);
    c_.Panel_Complete->setFloodShowPercent(true);
    c_.Panel_Complete->setFloodPercent(0);
    c_.Panel_Complete->setAccessibleName(tr("Printed so far"));

    c_.Cmd_Cancel = new kit::SSCommand(c_.Panel3D1);
    c_.Cmd_Cancel->setText(tr("Cancel"));
    c_.Cmd_Cancel->setFace(ArtPath("cancel"));
    SetTwipsGeometry(*c_.Cmd_Cancel, 1440, 1185, 1215, 615);
    SetHelp(*c_.Cmd_Cancel, 50);
    connect(c_.Cmd_Cancel, &QAbstractButton::clicked, this, [this] { CancelPrinting(); });

    FitFormToControl(*this, *c_.Panel3D1);
    CenterForm(*this);
    c_.Cmd_Cancel->setFocus();
    NameControls();
}

PrintingWindow::~PrintingWindow() {
    // The model can outlive the window. Activate clears the hook on its normal way out; this also
    // covers a printout left by an exception.
    printer_.SetBetweenLines({});
}

void PrintingWindow::SetCaption(std::string_view caption) {
    // A string_view need not end in a null, so its length is passed along.
    c_.Lbl_Printing->setText(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

void PrintingWindow::SetPercent(int percent) {
    c_.Panel_Complete->setFloodPercent(percent);
}

void PrintingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, but the printout must run once. The zero timer lets
    // the show finish before the long call begins.
    if (!started_) {
        started_ = true;
        QTimer::singleShot(0, this, [this] { Activate(); });
    }
}

void PrintingWindow::Activate() {
    // This paints at once; a queued update would wait until the printout first lets events
    // through.
    repaint();
    running_ = true;
    // The window takes its input between the lines: Cancel, the close request and painting.
    printer_.SetBetweenLines([] { QCoreApplication::processEvents(); });
    printout_(*this);
    printer_.SetBetweenLines({});
    running_ = false;
    // Read after the printout returns, because Cancel may have been pressed while it ran.
    finished_ = !cancelled_;
    hide();
}

void PrintingWindow::CancelPrinting() {
    // A second Cancel does not abort the job twice, and a finished job is not aborted at all.
    if (!cancelled_ && !finished_) {
        cancelled_ = true;
        AbortPrintJob(printer_);
    }
    hide();
}

// The base reject is not called; hiding the dialog is what ends exec.
void PrintingWindow::reject() {
    CancelPrinting();
}

void PrintingWindow::closeEvent(QCloseEvent* event) {
    // The person's close request discards the job; the window goes when the printout returns.
    CancelPrinting();
    event->ignore();
}

void PrintingWindow::NameControls() {
    SetControlNames({
        {c_.Panel3D1, "Panel3D1"},
        {c_.Lbl_Printing, "Lbl_Printing"},
        {c_.Panel_Complete, "Panel_Complete"},
        {c_.Cmd_Cancel, "Cmd_Cancel"},
    });
}

} // namespace tessaline::ui
