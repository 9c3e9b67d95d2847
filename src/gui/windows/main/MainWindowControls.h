// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's controls under their form names. The window owns the one instance and
// shares it only with its grid and its survey commands, which live beside it.

#include <QSize>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;
class QWidget;

namespace tessaline::ui {

namespace kit {
class SSCheck;
class SSCommand;
class SSPanel;
} // namespace kit

struct MainWindowControls {
    // Menus and their items.
    QMenu* Mnu_File = nullptr;
    QAction* Mnu_FNew = nullptr;
    QAction* Mnu_FOpen = nullptr;
    QAction* Mnu_FSave = nullptr;
    QAction* Mnu_FSaveAs = nullptr;
    QMenu* Mnu_FRecent = nullptr; // Recent Surveys: the last surveys opened or saved
    QAction* Mnu_FLine1 = nullptr;
    QAction* Mnu_FPrint = nullptr;
    QAction* Mnu_FPrintResults = nullptr;
    QAction* Mnu_FPrintSetup = nullptr;
    QAction* File_marker = nullptr;
    QAction* Mnu_FExit = nullptr;
    QMenu* Mnu_View = nullptr;
    QAction* Mnu_VPersonalInfo = nullptr;
    QAction* Mnu_VSummary = nullptr;
    QAction* Mnu_VResults = nullptr;
    QAction* Mnu_VLine1 = nullptr;
    QAction* Mnu_VAutoAdvance = nullptr;
    QMenu* Mnu_Help = nullptr;
    QAction* Mnu_HContents = nullptr;
    QAction* mnu_HLine1 = nullptr;
    QAction* Mnu_HAbout = nullptr;

    // The client area and its controls.
    QWidget* Client = nullptr;
    QLabel* Lbl_Instructions = nullptr;
    QLabel* Lbl_Header = nullptr;
    QLabel* Lbl_Like = nullptr;
    QLabel* Lbl_Unsure = nullptr;
    QLabel* Lbl_Dislike = nullptr;
    kit::SSPanel* Pnl_Controls = nullptr;
    QScrollBar* Vsc_Scroll = nullptr;
    kit::SSPanel* Pnl_Highlight = nullptr;
    kit::SSPanel* Pnl_OutLine = nullptr;
    kit::SSCommand* Cmd_Summary = nullptr;
    kit::SSCommand* Cmd_Help = nullptr;

    // The grid rows; element 0 is built with the window, the others by the grid.
    std::vector<kit::SSCheck*> Chk_Like;
    std::vector<kit::SSCheck*> Chk_Unsure;
    std::vector<kit::SSCheck*> Chk_Dislike;
    std::vector<QLabel*> Lbl_Questions;
    std::vector<QLabel*> Lbl_MouseTrap;
    std::vector<QFrame*> Line1;

    // The check box of a row and column (ColumnLike..ColumnDislike).
    kit::SSCheck* Box(int row, int column) const;

    // A new row of controls as copies of row 0, hidden; removing all but row 0; the buttons
    // placed under the panel.
    void AddRowControls();
    void RemoveRowControls();
    void ArrangeButtons();
};

} // namespace tessaline::ui
