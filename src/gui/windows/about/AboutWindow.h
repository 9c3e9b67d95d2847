// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About window: the program's name and icon, and the running system's version, available
// memory and resources, read afresh each time it opens.

#include <QDialog>

class QLabel;
class QFrame;

namespace tessaline {
struct SystemInfo;
}

namespace tessaline::ui {

namespace kit {
class SSCommand;
class SSPanel;
} // namespace kit

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
    // With given figures in place of the running system's (tests).
    AboutWindow(const SystemInfo& info, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The form's controls, under their names.
    struct Controls {
        kit::SSPanel* Panel_About = nullptr;
        QLabel* Image1 = nullptr;
        QLabel* Label4 = nullptr;
        kit::SSCommand* Cmd_Ok = nullptr;
        QFrame* Line1 = nullptr;
        QLabel* Label5 = nullptr;
        QLabel* Label2 = nullptr;
        QLabel* Label3 = nullptr;
        QLabel* Lbl_Mode = nullptr;
        QLabel* Lbl_Memory = nullptr;
        QLabel* Lbl_Resources = nullptr;
    };
    void NameControls();
    Controls c_;

    void Build();
    void ShowSystemInfo(const SystemInfo& info);
};

} // namespace tessaline::ui
