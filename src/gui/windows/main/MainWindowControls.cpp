// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/main/MainWindowControls.h"

#include "core/data/Answer.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/StatementLabel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace tessaline::ui {

namespace {

// Builds the checklist grid's rows and places the buttons below them, working in twips. Six
// vectors run in parallel, one entry per row, and AddRowControls extends them together while
// RemoveRowControls cuts each back to row 0. Pnl_Controls must exist before the first row is
// added, and must have its final size before ArrangeButtons reads it. Without a primary screen the
// width counts as 1024 pixels.
int ScreenWidthTwips() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return PixelsToTwips(screen != nullptr ? screen->geometry().width() : 1024);
}

} // namespace

void MainWindowControls::AddRowControls() {
    const bool first = Chk_Like.empty();
    // Row 0 has its own place; the others copy it.
    auto like = [&](const QWidget* model, QWidget& w, int left, int top, int width, int height) {
        if (model == nullptr) {
            SetTwipsGeometry(w, left, top, width, height);
            w.setVisible(false);
        } else {
            PlaceLike(*model, w);
        }
    };

    // Taken before the push_back calls below, so it is the index the new controls get in all six
    // vectors.
    const int row = static_cast<int>(Chk_Like.size());
    auto* question = new kit::StatementLabel(Pnl_Controls);
    SetControlName(*question, "Lbl_Questions", row);
    like(first ? nullptr : Lbl_Questions[0], *question, 180, 60, 5295, 195);
    Lbl_Questions.push_back(question);

    auto box = [&](std::vector<kit::SSCheck*>& column, const char* name, int left) {
        auto* check = new kit::SSCheck(Pnl_Controls);
        SetControlName(*check, name, row);
        like(first ? nullptr : column[0], *check, left, 80, 200, 195);
        SetHelp(*check, 200);
        column.push_back(check);
    };
    box(Chk_Like, "Chk_Like", 5640);
    box(Chk_Unsure, "Chk_Unsure", 6600);
    box(Chk_Dislike, "Chk_Dislike", 7560);

    auto* line = new QFrame(Pnl_Controls);
    SetControlName(*line, "Line1", row);
    // A plain child widget does not paint its Window colour by itself; without this the grey would
    // not show.
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, kit::InkColour(kit::Ink::Rule));
    line->setPalette(grey);
    like(first ? nullptr : Line1[0], *line, 0, 345, 8160, 15);
    Line1.push_back(line);

    // Created last, so it stacks above the row's check boxes. It runs from 5400 to 8055, past both
    // ends of the boxes (5640 to 7760).
    auto* trap = new QLabel(Pnl_Controls);
    SetControlName(*trap, "Lbl_MouseTrap", row);
    like(first ? nullptr : Lbl_MouseTrap[0], *trap, 5400, 30, 2655, 295);
    Lbl_MouseTrap.push_back(trap);
}

// Row 0 stays because later rows copy their placement from it. Pointers held to other rows are
// dangling afterwards.
void MainWindowControls::RemoveRowControls() {
    auto trim = [](auto& controls) {
        while (controls.size() > 1) {
            delete controls.back();
            controls.pop_back();
        }
    };
    trim(Lbl_Questions);
    trim(Chk_Like);
    trim(Chk_Unsure);
    trim(Chk_Dislike);
    trim(Line1);
    trim(Lbl_MouseTrap);
}

// A column other than Unsure or Dislike gives the Like box. A row out of range throws from at(), a
// negative one too, since the cast makes it huge.
kit::SSCheck* MainWindowControls::Box(int row, int column) const {
    const std::size_t r = static_cast<std::size_t>(row);
    switch (column) {
    case ColumnUnsure:
        return Chk_Unsure.at(r);
    case ColumnDislike:
        return Chk_Dislike.at(r);
    default:
        return Chk_Like.at(r);
    }
}

void MainWindowControls::ArrangeButtons() {
    const QRect panel = TwipsGeometry(*Pnl_Controls);
    const int top = panel.y() + panel.height() + 120;
    SetTwipsTop(*Cmd_Summary, top);
    SetTwipsTop(*Cmd_Help, top);
    const int summaryWidth = TwipsGeometry(*Cmd_Summary).width();
    // Summary ends at the middle of the screen and Help starts 240 twips after it: with the middle
    // at 7680 and a width of 1200, they start at 6480 and 7920. Help reads Summary's new position,
    // so Summary moves first.
    SetTwipsLeft(*Cmd_Summary, ScreenWidthTwips() / 2 - summaryWidth);
    SetTwipsLeft(*Cmd_Help, TwipsGeometry(*Cmd_Summary).x() + summaryWidth + 240);
}

} // namespace tessaline::ui
