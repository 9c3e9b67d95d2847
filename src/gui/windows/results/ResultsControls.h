// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Results window's controls under the names of its form, Results_Frm, and their layout.

#include <QCoreApplication>
#include <Qt>

class QDialog;
class QLabel;
class QListWidget;

namespace tessaline::ui {

namespace kit {
class SSCommand;
class SSPanel;
} // namespace kit

// The item number of a listed title (1-based, into the result rows).
inline constexpr int ResultItemRole = Qt::UserRole + 1;

struct ResultsControls {
    // Captions are translated in the window's context.
    Q_DECLARE_TR_FUNCTIONS(ResultsWindow)
public:
    // The form's controls on the window, sized and centred.
    void Build(QDialog& window);

    kit::SSPanel* Panel3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* Lst_Results = nullptr;
    kit::SSCommand* Cmd_Close = nullptr;
    kit::SSCommand* Cmd_Instructions = nullptr;
    kit::SSCommand* Cmd_Print = nullptr;
};

} // namespace tessaline::ui
