// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/summary/SummaryWindow.h"

#include "core/scoring/Scoring.h"
#include "core/services/Busy.h"
#include "core/services/Help.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/services/Placement.h"
#include "gui/windows/results/ResultsWindow.h"

#include <algorithm>
#include <cstdlib>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QWheelEvent>

namespace tessaline {

using ui::SetTwipsGeometry;
using ui::SetTwipsHeight;
using ui::SetTwipsTop;
using ui::TwipsGeometry;

namespace {

// Runs the Summary window: it shows the offered lines through a fixed set of row widgets and keeps
// the ticks in the survey's Results. Row k shows line top_ + k, so ticks are copied out with
// SaveSummaryChecks before top_ changes. ShowSummary scores the jobs, builds the rows, fills them
// and then runs the dialog; the filling needs the row count from the building. Keys, wheel and row
// clicks arrive through eventFilter, and every scroll ends in ScrollSummary by way of the scroll
// bar's value. PressResults computes the favourites and opens the Results window.
constexpr const char* RowProperty = "summaryRow";

// Passes the length along, so the text is read by its size and not up to a terminating zero.
QString TextOf(const ActivityRecord& a) {
    return QString::fromUtf8(a.Text.data(), static_cast<qsizetype>(a.Text.size()));
}

} // namespace

SummaryWindow::SummaryWindow(Survey& survey, WindowServices& services,
                             const JobInformationOpener& openJob, QWidget* parent)
    : QDialog(parent), survey_(survey), services_(services), openJob_(openJob) {
    // Comes first because the lines below connect and filter these widgets. Only row 0 exists
    // until BuildSummaryRows runs.
    c_.Build(*this);
    // Opening the window drops the results found before.
    survey_.ForgetResults();

    installEventFilter(this);
    c_.Pnl_Highlight->installEventFilter(this);
    // A wheel turned over the list area or a row scrolls the lines.
    c_.Pnl_Controls->installEventFilter(this);
    connect(c_.Vsc_Scroll, &QScrollBar::valueChanged, this, [this] { ScrollSummary(); });
    connect(c_.Cmd_Results, &QAbstractButton::clicked, this, [this] { PressResults(); });
    connect(c_.Cmd_close, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(c_.Cmd_Help, &QAbstractButton::clicked, this,
            [this] { services_.help.ShowHelpTopic(340); });
    // Key preview: Page Up and Page Down reach the list from any control.
    for (QWidget* b : std::initializer_list<QWidget*>{c_.Cmd_Results, c_.Cmd_close, c_.Cmd_Help}) {
        b->installEventFilter(this);
    }
}

// The window is built under the busy state, which is lifted just before exec so that the person
// can work in it. The last SetBusy(false) also covers the path where BuildSummary returns false
// and no window is shown.
void SummaryWindow::ShowSummary(Survey& survey, WindowServices& services,
                                const JobInformationOpener& openJob, QWidget* parent) {
    services.busy.SetBusy(true);
    if (!survey.EditEvaluation().TallyJobs(services.reporter, survey.Data(), survey.Index())) {
        services.busy.SetBusy(false);
        return;
    }
    {
        SummaryWindow window(survey, services, openJob, parent);
        window.BuildSummaryRows();
        if (window.BuildSummary()) {
            QScrollBar& scroll = *window.c_.Vsc_Scroll;
            scroll.setRange(0, std::max(0, survey.Evaluation().OfferedCount() - window.rowCount_));
            scroll.setPageStep(std::max(1, window.rowCount_));
            services.busy.SetBusy(false);
            window.c_.Chk_Like[0]->setFocus(Qt::OtherFocusReason);
            window.exec();
        }
    }
    services.busy.SetBusy(false);
}

void SummaryWindow::BuildSummaryRows() {
    ui::SummaryControls& w = c_;
    // The row number stored as a property is how eventFilter and PreviewKey get from a widget to
    // its row. A row that is not wired ignores clicks and arrow keys.
    auto wire = [&](int row) {
        const std::size_t r = static_cast<std::size_t>(row);
        for (QWidget* c : std::initializer_list<QWidget*>{w.Chk_Like[r], w.Pnl_Questions[r],
                                                          w.Lbl_MouseTrap[r]}) {
            c->setProperty(RowProperty, row);
            c->installEventFilter(this);
        }
        connect(w.Chk_Like[r], &QAbstractButton::toggled, this,
                [this, row](bool checked) { OnCheck(row, checked); });
    };
    wire(0);
    const int panelHeight = TwipsGeometry(*w.Pnl_Controls).height();
    int i = 0;
    // Adds rows until another would not fit. With the layout's numbers and no rounding, row 1 has
    // its frame at 345 + 20 = 365, its box at 365 + (295 - 195) / 2 = 415 and its line at 680, so
    // rows are 335 apart. The text of row 8 is at 2760, and 2760 + 450 + 240 = 3450 is within
    // 3615; row 9 gives 3785 and ends the loop with 10 rows.
    for (;;) {
        ++i;
        w.AddRowControls();
        wire(i);
        const std::size_t k = static_cast<std::size_t>(i);
        const int outlineTop = TwipsGeometry(*w.Line1[k - 1]).y() + 20;
        const QRect outline = TwipsGeometry(*w.Pnl_OutLine[k]);
        const int boxTop =
            outlineTop + (outline.height() - TwipsGeometry(*w.Chk_Like[k]).height()) / 2;
        SetTwipsTop(*w.Pnl_OutLine[k], outlineTop);
        SetTwipsTop(*w.Chk_Like[k], boxTop);
        SetTwipsTop(*w.Pnl_Questions[k], boxTop);
        SetTwipsTop(*w.Line1[k], outlineTop + outline.height() + 20);
        SetTwipsTop(*w.Lbl_MouseTrap[k], outlineTop);
        // Pnl_OutLine is left out on purpose of the showing: FocusRow shows the frame of one row
        // at a time.
        for (QWidget* c : std::initializer_list<QWidget*>{w.Pnl_Questions[k], w.Chk_Like[k],
                                                          w.Line1[k], w.Lbl_MouseTrap[k]}) {
            c->setVisible(true);
        }
        const QRect question = TwipsGeometry(*w.Pnl_Questions[k]);
        if (question.y() + 2 * question.height() + 240 > panelHeight) {
            break;
        }
    }
    rowCount_ = i + 1;
    const int height = TwipsGeometry(*w.Line1[static_cast<std::size_t>(i)]).y() + 20;
    SetTwipsHeight(*w.Pnl_Controls, height);
    SetTwipsHeight(*w.Vsc_Scroll, height);
    const QRect controls = TwipsGeometry(*w.Pnl_Controls);
    const int buttonsTop = controls.y() + controls.height() + 120;
    for (QWidget* b : std::initializer_list<QWidget*>{w.Cmd_close, w.Cmd_Results, w.Cmd_Help}) {
        SetTwipsTop(*b, buttonsTop);
    }
    const QRect help = TwipsGeometry(*w.Cmd_Help);
    SetTwipsGeometry(*w.Pnl_Main, 0, 0, controls.x() + controls.width() + 360,
                     help.y() + help.height() + 360);
    FitFormToControl(*this, *w.Pnl_Main);
    CenterForm(*this);

    // The row frames lie behind the rows; the highlight under the boxes, over the strips.
    for (ui::kit::SSPanel* frame : w.Pnl_OutLine) {
        frame->lower();
    }
    // The highlight goes up before the boxes; the other way round it would cover the box it
    // surrounds.
    w.Pnl_Highlight->raise();
    for (ui::kit::SSCheck* box : w.Chk_Like) {
        box->raise();
    }
    QWidget* previous = nullptr;
    for (ui::kit::SSCheck* box : w.Chk_Like) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, box);
        }
        previous = box;
    }
    QWidget::setTabOrder(previous, w.Cmd_Results);
    QWidget::setTabOrder(w.Cmd_Results, w.Cmd_close);
    QWidget::setTabOrder(w.Cmd_close, w.Cmd_Help);
}

// Returns false when there is nothing to show, and ShowSummary then skips the dialog. Needs
// rowCount_ from BuildSummaryRows.
bool SummaryWindow::BuildSummary() {
    ui::SummaryControls& w = c_;
    const Results& results = survey_.Evaluation();
    const SummaryOutcome outcome =
        survey_.EditEvaluation().OfferSummary(services_.reporter, survey_.Data(), survey_.Index());
    if (outcome == SummaryOutcome::NothingQualifies) {
        services_.messages.ShowMessage(
            NothingQualifiesText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
        return false;
    }
    if (results.OfferedCount() == 0) {
        return false; // given up before any line was offered: the error has been shown
    }
    int r = 0;
    for (; r < results.OfferedCount() && r < rowCount_; ++r) {
        const ActivityRecord& a = results.OfferedActivity(r);
        w.Pnl_Questions[static_cast<std::size_t>(r)]->setCaption(TextOf(a));
        w.Chk_Like[static_cast<std::size_t>(r)]->setAccessibleName(TextOf(a));
    }
    if (results.OfferedCount() <= rowCount_) {
        // Everything fits: no scroll bar, and the empty rows neither show nor answer.
        const QRect controls = TwipsGeometry(*w.Pnl_Controls);
        SetTwipsGeometry(*w.Pnl_Controls, controls.x(), controls.y(),
                         controls.width() - TwipsGeometry(*w.Vsc_Scroll).width(),
                         controls.height());
        w.Vsc_Scroll->hide();
        for (int k = r; k < rowCount_; ++k) {
            const std::size_t e = static_cast<std::size_t>(k);
            for (QWidget* c : std::initializer_list<QWidget*>{w.Pnl_OutLine[e], w.Chk_Like[e],
                                                              w.Pnl_Questions[e]}) {
                c->setVisible(false);
                c->setEnabled(false);
            }
            w.Line1[e]->setVisible(false);
            // The strip is only disabled, not hidden, which is why eventFilter tests isEnabled: a
            // filter sees a mouse press before Qt drops it for a disabled widget.
            w.Lbl_MouseTrap[e]->setEnabled(false);
        }
    }
    top_ = 0;
    return true;
}

// Copies the boxes on screen to the lines they stand for. It relies on top_ still matching what
// the boxes show, and the second bound skips empty rows when there are fewer lines than rows.
void SummaryWindow::SaveSummaryChecks() {
    Results& results = survey_.EditEvaluation();
    for (int k = 0; k < rowCount_ && top_ + k < results.OfferedCount(); ++k) {
        results.SetChecked(top_ + k, c_.Chk_Like[static_cast<std::size_t>(k)]->isChecked());
    }
}

void SummaryWindow::ScrollSummary() {
    if (busy_) {
        return;
    }
    busy_ = true;
    QScrollBar& scroll = *c_.Vsc_Scroll;
    const int offered = survey_.Evaluation().OfferedCount();
    if (rowCount_ >= offered) {
        scroll.setValue(scroll.minimum());
        busy_ = false;
        return;
    }
    const int value = scroll.value();
    const int delta = std::abs(value - lastScrollValue_);
    if (delta == 0) {
        busy_ = false;
        return;
    }
    // Must precede the change of top_, or the ticks would be stored against the wrong lines.
    SaveSummaryChecks();
    if (value > lastScrollValue_) {
        top_ += delta;
        if (top_ + rowCount_ > offered || value == scroll.maximum()) {
            top_ = offered - rowCount_;
            scroll.setValue(scroll.maximum());
        }
    } else {
        top_ -= delta;
        if (top_ < 0 || value == scroll.minimum()) {
            top_ = 0;
            scroll.setValue(scroll.minimum());
        }
    }
    for (int k = 0; k < rowCount_; ++k) {
        ShowLine(k, top_ + k);
    }
    lastScrollValue_ = scroll.value();
    busy_ = false;
}

void SummaryWindow::ShowLine(int row, int line) {
    const Results& results = survey_.Evaluation();
    const ActivityRecord& a = results.OfferedActivity(line);
    const std::size_t e = static_cast<std::size_t>(row);
    c_.Pnl_Questions[e]->setCaption(TextOf(a));
    c_.Chk_Like[e]->setAccessibleName(TextOf(a));
    c_.Chk_Like[e]->setChecked(results.IsChecked(line));
}

// Enforces the limit of five by storing the new tick, counting, and taking it back if it is the
// sixth. Counting in Results includes ticked lines that are scrolled out of view. An untick
// returns at once and is stored by the next save, so unticking one of five and ticking another
// counts five, not six.
void SummaryWindow::OnCheck(int row, bool checked) {
    if (!checked || busy_) {
        return;
    }
    SaveSummaryChecks();
    if (survey_.Evaluation().CheckedCount() == 6) {
        c_.Chk_Like[static_cast<std::size_t>(row)]->setChecked(false);
        // Stores the removal before the message opens; setChecked(false) re-entered OnCheck, which
        // returned without saving.
        SaveSummaryChecks();
        services_.messages.ShowMessage(
            FiveAlreadyText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
    }
}

// Puts the highlight around the row's box and, with moveOutline, moves the frame too. lastRow_ is
// the row whose frame is showing; it starts at 0, the row whose frame Build shows, and changes
// only together with the frame.
void SummaryWindow::FocusRow(int row, bool moveOutline) {
    ui::SummaryControls& w = c_;
    ui::kit::SSCheck* box = w.Chk_Like[static_cast<std::size_t>(row)];
    const QRect b = TwipsGeometry(*box);
    const QRect h = TwipsGeometry(*w.Pnl_Highlight);
    w.Pnl_Highlight->hide();
    SetTwipsGeometry(*w.Pnl_Highlight, b.x() - 30, b.y() - 30, h.width(), h.height());
    w.Pnl_Highlight->show();
    box->raise();
    if (moveOutline && lastRow_ != row) {
        w.Pnl_OutLine[static_cast<std::size_t>(lastRow_)]->hide();
        w.Pnl_OutLine[static_cast<std::size_t>(row)]->show();
        lastRow_ = row;
    }
}

bool SummaryWindow::PreviewKey(const QKeyEvent& key) {
    if (ui::PageScrollBar(*c_.Vsc_Scroll, key)) {
        return true;
    }
    const int step = ui::RowStep(key);
    if (step == 0) {
        return false;
    }
    const QWidget* focus = QApplication::focusWidget();
    // The cast gives null for a null focus widget as well, so the property is not read without a
    // widget.
    if (qobject_cast<const ui::kit::SSCheck*>(focus) == nullptr ||
        !focus->property(RowProperty).isValid()) {
        return false;
    }
    MoveRow(focus->property(RowProperty).toInt(), step);
    return true;
}

void SummaryWindow::MoveRow(int row, int step) {
    const int line = top_ + row + step;
    if (line < 0 || line >= survey_.Evaluation().OfferedCount()) {
        return;
    }
    if (row + step < 0 || row + step >= rowCount_) {
        // Past the first or last row the list pages, as Page Up and Page Down do.
        QScrollBar& scroll = *c_.Vsc_Scroll;
        const int page = scroll.pageStep();
        if (step > 0) {
            scroll.setValue(scroll.value() + page < scroll.maximum() ? scroll.value() + page
                                                                     : scroll.maximum());
        } else {
            scroll.setValue(scroll.value() > page ? scroll.value() - page : 0);
        }
    }
    const int shownAt = std::clamp(line - top_, 0, rowCount_ - 1);
    c_.Chk_Like[static_cast<std::size_t>(shownAt)]->setFocus(Qt::OtherFocusReason);
    FocusRow(shownAt, true);
}

// Collects small turns until they make a notch of 120. Three turns of 50 give 150: one notch, with
// 30 kept for the next turn. Division truncates toward zero, so backward turns keep a negative
// rest in the same way. A positive turn lowers the scroll value and so moves toward the first
// line.
void SummaryWindow::WheelRows(QWheelEvent& wheel) {
    wheelRest_ += wheel.angleDelta().y();
    const int notches = wheelRest_ / 120;
    wheelRest_ -= notches * 120;
    if (notches != 0 && c_.Vsc_Scroll->isVisible()) {
        QScrollBar& scroll = *c_.Vsc_Scroll;
        scroll.setValue(scroll.value() - notches * QApplication::wheelScrollLines());
    }
    wheel.accept();
}

void SummaryWindow::PressResults() {
    services_.busy.SetBusy(true);
    // Ticks and unticks made since the last save are still only in the boxes, and both the count
    // and the computation read Results.
    SaveSummaryChecks();
    if (survey_.Evaluation().CheckedCount() <= 0) {
        services_.messages.ShowMessage(
            NothingSelectedText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
    } else if (survey_.EditEvaluation().ComputeFavourites(
                   services_.reporter, static_cast<std::size_t>(survey_.ActivityCount()))) {
        survey_.ResultsChanged();
        ResultsWindow::ShowResults(survey_, services_, openJob_, this);
        update();
    }
    services_.busy.SetBusy(false);
}

// Returning true ends an event here, as for the wheel and handled keys; row clicks return false so
// that the widget still gets them. A box toggles itself, so for boxes only the highlight and frame
// follow.
bool SummaryWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel &&
        (watched == c_.Pnl_Controls || watched->property(RowProperty).isValid())) {
        WheelRows(*static_cast<QWheelEvent*>(event));
        return true;
    }
    if (type == QEvent::KeyPress && PreviewKey(*static_cast<QKeyEvent*>(event))) {
        return true;
    }
    const QVariant rowValue = watched->property(RowProperty);
    if (!rowValue.isValid()) {
        return false;
    }
    const int row = rowValue.toInt();
    const bool isBox = qobject_cast<ui::kit::SSCheck*>(watched) != nullptr;
    if (isBox) {
        if (type == QEvent::FocusIn) {
            FocusRow(row, true);
        } else if (type == QEvent::MouseButtonPress) {
            FocusRow(row, false);
        }
        return false;
    }
    if (type == QEvent::MouseButtonPress && static_cast<QWidget*>(watched)->isEnabled()) {
        // The keyboard focus goes with the row frame, so the next Space ticks this line.
        ui::kit::SSCheck* box = c_.Chk_Like[static_cast<std::size_t>(row)];
        if (box->isEnabled()) {
            box->setFocus(Qt::MouseFocusReason);
        }
        // If the box took the focus, its FocusIn has already moved the frame and lastRow_ equals
        // row.
        if (lastRow_ != row) {
            FocusRow(row, true);
        }
    }
    // Only the text toggles the box; a click on the Lbl_MouseTrap strip just selects the row.
    // setChecked signals toggled, so the limit in OnCheck holds here too.
    if (type == QEvent::MouseButtonRelease &&
        watched == c_.Pnl_Questions[static_cast<std::size_t>(row)]) {
        ui::kit::SSCheck* box = c_.Chk_Like[static_cast<std::size_t>(row)];
        if (box->isEnabled()) {
            box->setChecked(!box->isChecked());
        }
    }
    return false;
}

} // namespace tessaline
