// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/summary/SummaryControls.h"

#include "core/services/Help.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>

namespace tessaline::ui {

namespace {

// Creates the widgets of the Summary window and gives them their first geometry, in twips. Build
// makes the fixed controls, then calls AddRowControls for row 0. Each later AddRowControls call
// appends one widget to each of the five row vectors, so one index names the same row in all of
// them. New rows start on top of row 0, and SummaryWindow moves them down and shows them. The Qt
// parents own the widgets; the struct holds plain pointers.
constexpr const char* IntroText = QT_TRANSLATE_NOOP(
    "SummaryWindow",
    "Here is a list of items that you have indicated that you would like to do. Please select "
    "the five items that you would like to do the most.");

} // namespace

void SummaryControls::Build(QDialog& window) {
    SetUpFormDialog(window, "LikeBest_Frm", tr("Summary"));

    Pnl_Main = new kit::SSPanel(&window);
    SetTwipsGeometry(*Pnl_Main, 0, 0, 7695, 5775);

    // The top of 4800 is provisional: BuildSummaryRows moves the three buttons below the list once
    // it has worked out the list's height.
    Cmd_Help = MakeFaceButton(Pnl_Main, tr("&Help"), "help", 4560, 4800, 340);
    Cmd_close = MakeFaceButton(Pnl_Main, tr("&Close"), "close", 3120, 4800, 320);
    Cmd_Results = MakeFaceButton(Pnl_Main, tr("&Results"), "results", 1800, 4800, 360);

    Pnl_Controls = new kit::SSPanel(Pnl_Main);
    SetTwipsGeometry(*Pnl_Controls, 360, 930, 6855, 3615);
    SetHelp(*Pnl_Controls, 300);

    Pnl_Highlight = new kit::SSPanel(Pnl_Controls);
    Pnl_Highlight->setBevelOuter(kit::SSPanel::Bevel::None);
    SetFill(*Pnl_Highlight, kit::InkColour(kit::Ink::Highlight));
    // Lies 30 twips left of and above the box of row 0, which is at 6000, 80. FocusRow keeps the
    // same offset of 30 for the other rows.
    SetTwipsGeometry(*Pnl_Highlight, 5970, 50, 255, 255);
    SetHelp(*Pnl_Highlight, 300);

    Vsc_Scroll = new QScrollBar(Qt::Vertical, Pnl_Controls);
    SetTwipsGeometry(*Vsc_Scroll, 6600, 0, 255, 3615);
    Vsc_Scroll->setPageStep(5);
    Vsc_Scroll->setFocusPolicy(Qt::NoFocus);
    Vsc_Scroll->setAccessibleName(tr("Summary lines"));
    SetHelp(*Vsc_Scroll, 300);

    Label1 = new QLabel(tr(IntroText), Pnl_Main);
    SetTwipsGeometry(*Label1, 360, 360, 6675, 510);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(*Label1, kit::InkColour(kit::Ink::Instructions));

    // Needs Pnl_Controls, the parent of every row widget, and empty row vectors, since only the
    // first call takes explicit geometry.
    AddRowControls();
    for (QWidget* w : std::initializer_list<QWidget*>{Pnl_OutLine[0], Pnl_Questions[0], Chk_Like[0],
                                                      Line1[0], Lbl_MouseTrap[0]}) {
        w->setVisible(true);
    }
    SetControlNames({
        {Pnl_Main, "Pnl_Main"},
        {Label1, "Label1"},
        {Pnl_Controls, "Pnl_Controls"},
        {Pnl_Highlight, "Pnl_Highlight"},
        {Vsc_Scroll, "Vsc_Scroll"},
        {Cmd_Results, "Cmd_Results"},
        {Cmd_close, "Cmd_close"},
        {Cmd_Help, "Cmd_Help"},
    });
}

void SummaryControls::AddRowControls() {
    // Both values are taken before the first push_back. Chk_Like grows halfway through, so reading
    // its size later would give the widgets of one row different numbers.
    const bool first = Chk_Like.empty();
    const int row = static_cast<int>(Chk_Like.size());
    // Row 0 has its own place; the others copy it.
    auto place = [&](const QWidget* model, QWidget& w, int left, int top, int width, int height) {
        if (model == nullptr) {
            SetTwipsGeometry(w, left, top, width, height);
            w.setVisible(false);
        } else {
            PlaceLike(*model, w);
        }
    };

    auto* outline = new kit::SSPanel(Pnl_Controls);
    SetControlName(*outline, "Pnl_OutLine", row);
    SetHelp(*outline, 300);
    SetFill(*outline, kit::InkColour(kit::Ink::Band));
    place(first ? nullptr : Pnl_OutLine[0], *outline, 120, 30, 6375, 295);
    Pnl_OutLine.push_back(outline);

    auto* question = new kit::SSPanel(Pnl_Controls);
    SetControlName(*question, "Pnl_Questions", row);
    question->setBevelOuter(kit::SSPanel::Bevel::None);
    // The row's frame shows through behind the text.
    SetFill(*question, Qt::transparent);
    question->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetHelp(*question, 300);
    place(first ? nullptr : Pnl_Questions[0], *question, 240, 90, 5655, 225);
    Pnl_Questions.push_back(question);

    auto* check = new kit::SSCheck(Pnl_Controls);
    SetControlName(*check, "Chk_Like", row);
    SetHelp(*check, 300);
    place(first ? nullptr : Chk_Like[0], *check, 6000, 80, 200, 195);
    Chk_Like.push_back(check);

    auto* line = new QFrame(Pnl_Controls);
    SetControlName(*line, "Line1", row);
    line->setAutoFillBackground(true);
    SetFill(*line, kit::InkColour(kit::Ink::Rule));
    place(first ? nullptr : Line1[0], *line, 0, 345, 6720, 15);
    Line1.push_back(line);

    auto* trap = new QLabel(Pnl_Controls);
    SetControlName(*trap, "Lbl_MouseTrap", row);
    // Reaches from 5490 to 6495, the right end of the frame, and so covers the box at 6000.
    // BuildSummaryRows raises the boxes above it afterwards.
    place(first ? nullptr : Lbl_MouseTrap[0], *trap, 5490, 30, 1005, 295);
    Lbl_MouseTrap.push_back(trap);
}

} // namespace tessaline::ui
