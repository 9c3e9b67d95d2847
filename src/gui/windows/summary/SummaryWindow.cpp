#include "gui/windows/summary/SummaryWindow.h"

#include "core/survey/AppState.h"
#include "gui/windows/results/ResultsWindow.h"
#include "core/scoring/Scoring.h"
#include "core/services/Busy.h"
#include "core/services/Help.h"
#include "core/services/Messages.h"
#include "gui/services/Placement.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/kit/Controls.h"
#include "gui/windows/main/MainWindow.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/windows/summary/SummaryLayout.h"
#include "gui/kit/Twips.h"

#include <cstdlib>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

namespace tessaline {

using ui::SetTwipsGeometry;
using ui::SetTwipsHeight;
using ui::SetTwipsTop;
using ui::TwipsGeometry;

namespace {

constexpr const char* RowProperty = "summaryRow";

QString TextOf(const ActivityRecord& a) {
    return QString::fromUtf8(a.Text.data(), static_cast<qsizetype>(a.Text.size()));
}

} // namespace

SummaryWindow::SummaryWindow(ui::MainWindow& main, AppState& state,
                             WindowServices& services)
    : main_(main), state_(state), services_(services) {}

SummaryWindow::~SummaryWindow() = default;

void SummaryWindow::ShowSummary() {
    services_.busy.SetBusy(true);
    main_.Grid().StoreVisibleAnswers();
    if (!BuildJobTallies(services_.reporter, state_)) {
        services_.busy.SetBusy(false);
        return;
    }
    Load();
    BuildSummaryRows();
    if (BuildSummary()) {
        QScrollBar& scroll = *window_->Vsc_Scroll;
        scroll.setRange(0, std::max(0, state_.MarkedCount - rowCount_));
        scroll.setPageStep(std::max(1, rowCount_));
        services_.busy.SetBusy(false);
        window_->Chk_Like[0]->setFocus(Qt::OtherFocusReason);
        window_->exec();
    }
    window_.reset();
    state_.SummaryOpen = false;
    main_.update();
    services_.busy.SetBusy(false);
}

void SummaryWindow::Load() {
    window_ = std::make_unique<ui::LikeBest_Frm>(&main_);
    state_.ResultCount = 0;
    lastRow_ = 0;
    lastScrollValue_ = 0;
    top_ = 0;
    main_.Mnu_FPrintResults->setEnabled(false);
    main_.Mnu_VResults->setEnabled(false);
    state_.SummaryOpen = true;

    ui::LikeBest_Frm& w = *window_;
    w.installEventFilter(this);
    w.Pnl_Highlight->installEventFilter(this);
    connect(w.Vsc_Scroll, &QScrollBar::valueChanged, this, [this] { ScrollSummary(); });
    connect(w.Cmd_Results, &QAbstractButton::clicked, this, [this] { PressResults(); });
    connect(w.Cmd_close, &QAbstractButton::clicked, this, [this] { Close(); });
    connect(w.Cmd_Help, &QAbstractButton::clicked, this,
            [this] { services_.help.ShowHelpTopic(340); });
    // Key preview: Page Up and Page Down reach the list from any control.
    for (QWidget* b : std::initializer_list<QWidget*>{w.Cmd_Results, w.Cmd_close, w.Cmd_Help}) {
        b->installEventFilter(this);
    }
}

void SummaryWindow::BuildSummaryRows() {
    ui::LikeBest_Frm& w = *window_;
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
    FitFormToControl(w, *w.Pnl_Main);
    CenterForm(w);

    // The row frames lie behind the rows; the highlight under the boxes, over the strips.
    for (ui::kit::SSPanel* frame : w.Pnl_OutLine) {
        frame->lower();
    }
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

bool SummaryWindow::BuildSummary() {
    ui::LikeBest_Frm& w = *window_;
    const SummaryOutcome outcome = BuildSummaryContent(services_.reporter, state_);
    if (outcome == SummaryOutcome::NothingQualifies) {
        services_.messages.ShowMessage(
            NothingQualifiesText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
        return false;
    }
    if (state_.MarkedCount == 0) {
        return false; // given up before any line was offered: the error has been shown
    }
    int r = 0;
    for (int line = 1; line <= state_.MarkedCount && r < rowCount_; ++line, ++r) {
        const int activity = state_.SummarySelection[static_cast<std::size_t>(line - 1)].Activity;
        const ActivityRecord& a = state_.SummaryActivities[static_cast<std::size_t>(activity - 1)];
        w.Pnl_Questions[static_cast<std::size_t>(r)]->setCaption(TextOf(a));
        w.Chk_Like[static_cast<std::size_t>(r)]->setAccessibleName(TextOf(a));
    }
    if (state_.MarkedCount <= rowCount_) {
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
            w.Lbl_MouseTrap[e]->setEnabled(false);
        }
    }
    top_ = 0;
    return true;
}

void SummaryWindow::SaveSummaryChecks() {
    for (int k = 0; k < rowCount_; ++k) {
        const std::size_t line = static_cast<std::size_t>(top_ + k);
        if (line >= state_.SummarySelection.size() ||
            static_cast<int>(line) >= state_.MarkedCount) {
            break;
        }
        state_.SummarySelection[line].Checked =
            window_->Chk_Like[static_cast<std::size_t>(k)]->isChecked() ? -1 : 0;
    }
}

int SummaryWindow::CountChecked() const {
    int count = 0;
    for (int line = 0; line < state_.MarkedCount; ++line) {
        count += state_.SummarySelection[static_cast<std::size_t>(line)].Checked != 0 ? 1 : 0;
    }
    return count;
}

void SummaryWindow::ScrollSummary() {
    if (busy_) {
        return;
    }
    busy_ = true;
    QScrollBar& scroll = *window_->Vsc_Scroll;
    if (rowCount_ >= state_.MarkedCount) {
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
    SaveSummaryChecks();
    if (value > lastScrollValue_) {
        top_ += delta;
        if (top_ + rowCount_ > state_.MarkedCount || value == scroll.maximum()) {
            top_ = state_.MarkedCount - rowCount_;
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
        const SummarySelectionRow& row =
            state_.SummarySelection[static_cast<std::size_t>(top_ + k)];
        const ActivityRecord& a =
            state_.SummaryActivities[static_cast<std::size_t>(row.Activity - 1)];
        const std::size_t e = static_cast<std::size_t>(k);
        window_->Pnl_Questions[e]->setCaption(TextOf(a));
        window_->Chk_Like[e]->setAccessibleName(TextOf(a));
        window_->Chk_Like[e]->setChecked(row.Checked != 0);
    }
    lastScrollValue_ = scroll.value();
    busy_ = false;
}

void SummaryWindow::OnCheck(int row, bool checked) {
    if (!checked || busy_) {
        return;
    }
    SaveSummaryChecks();
    if (CountChecked() == 6) {
        window_->Chk_Like[static_cast<std::size_t>(row)]->setChecked(false);
        SaveSummaryChecks();
        services_.messages.ShowMessage(
            FiveAlreadyText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
    }
}

void SummaryWindow::FocusRow(int row, bool moveOutline) {
    ui::LikeBest_Frm& w = *window_;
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
    return ui::PageScrollBar(*window_->Vsc_Scroll, key);
}

void SummaryWindow::PressResults() {
    services_.busy.SetBusy(true);
    SaveSummaryChecks();
    if (CountChecked() <= 0) {
        services_.messages.ShowMessage(
            NothingSelectedText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
    } else if (ComputeResults(services_.reporter, state_)) {
        state_.ResultsPending = true;
        state_.ResultCount = 0;
        ShowResultsWindow(main_, state_, services_, window_.get());
        window_->update();
    }
    services_.busy.SetBusy(false);
}

void SummaryWindow::Close() {
    window_->reject();
}

bool SummaryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!window_) {
        return false;
    }
    const QEvent::Type type = event->type();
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
    if (type == QEvent::MouseButtonPress && lastRow_ != row &&
        static_cast<QWidget*>(watched)->isEnabled()) {
        FocusRow(row, true);
    }
    if (type == QEvent::MouseButtonRelease &&
        watched == window_->Pnl_Questions[static_cast<std::size_t>(row)]) {
        ui::kit::SSCheck* box = window_->Chk_Like[static_cast<std::size_t>(row)];
        if (box->isEnabled()) {
            box->setChecked(!box->isChecked());
        }
    }
    return false;
}

} // namespace tessaline
