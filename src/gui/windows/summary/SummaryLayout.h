#pragma once
// The Summary window: the activities behind well-scored jobs, one row each, a tick box a row
// for the five favourites, scrolled through a fixed set of rows by an external scroll bar.

#include <QDialog>
#include <vector>

class QFrame;
class QLabel;
class QScrollBar;

namespace tessaline::ui {

namespace kit {
class SSCheck;
class SSCommand;
class SSPanel;
} // namespace kit

class LikeBest_Frm : public QDialog {
    Q_OBJECT
public:
    explicit LikeBest_Frm(QWidget* parent = nullptr);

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
