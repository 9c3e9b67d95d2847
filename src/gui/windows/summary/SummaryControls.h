// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Summary window's controls under the names of its form, LikeBest_Frm, and their layout.

#include <QCoreApplication>
#include <vector>

class QDialog;
class QFrame;
class QObject;
class QLabel;
class QScrollBar;

namespace tessaline::ui {

namespace kit {
class SSCheck;
class SSCommand;
class SSPanel;
} // namespace kit

struct SummaryControls {
    // Captions are translated in the window's context.
    Q_DECLARE_TR_FUNCTIONS(SummaryWindow)
public:
    // The form's controls and row 0, on the window.
    void Build(QDialog& window);
    // A new row of controls as copies of row 0, hidden.
    void AddRowControls();

    kit::SSPanel* Pnl_Main = nullptr;
    QLabel* Label1 = nullptr;
    kit::SSPanel* Pnl_Controls = nullptr;
    kit::SSPanel* Pnl_Highlight = nullptr;
    QScrollBar* Vsc_Scroll = nullptr;
    kit::SSCommand* Cmd_Results = nullptr;
    kit::SSCommand* Cmd_close = nullptr;
    kit::SSCommand* Cmd_Help = nullptr;

    std::vector<kit::SSPanel*> Pnl_OutLine;
    std::vector<kit::SSPanel*> Pnl_Questions;
    std::vector<kit::SSCheck*> Chk_Like;
    std::vector<QFrame*> Line1;
    std::vector<QLabel*> Lbl_MouseTrap;
};

} // namespace tessaline::ui
