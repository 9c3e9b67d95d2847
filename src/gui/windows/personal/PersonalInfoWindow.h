// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Personal Information window (form PersonalInfo_Frm): name and address over several lines
// and three lines of other information, copied back to the survey by Close.

#include <array>
#include <QDialog>
#include <QString>
#include <QtGlobal>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tessaline {
class Survey;
class Help;
class Messages;
} // namespace tessaline

namespace tessaline::ui {

namespace kit {
class SSCommand;
class SSPanel;
} // namespace kit

inline constexpr int OtherInformationLimit = 50;

inline constexpr const char* KeepPersonalChangesText = QT_TRANSLATE_NOOP(
    "Messages", "You have changed the personal information.  Do you want to keep the changes?");

class PersonalInfoWindow : public QDialog {
    Q_OBJECT
public:
    PersonalInfoWindow(Survey& survey, Help& help, Messages& messages, QWidget* parent = nullptr);

    // The text of element i of the text boxes (Txt_PersonalInfo), 0 to 3.
    QString TextOf(int i) const;

private:
    struct Controls {
        kit::SSPanel* Panel3D1 = nullptr;
        QLabel* Label1 = nullptr;
        QLabel* Label2 = nullptr;
        QPlainTextEdit* Txt_NameAndAddress = nullptr;     // element 0
        std::array<QLineEdit*, 3> Txt_OtherInformation{}; // elements 1 to 3
        kit::SSCommand* Cmd_Close = nullptr;
        kit::SSCommand* Cmd_Instructions = nullptr;
    };

    void Build();
    void CloseAndKeep();
    bool Edited() const;
    // Escape: leaves at once when nothing was edited, otherwise asks whether to keep the edits.
    void Leave();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Controls c_;
    Survey& survey_;
    Help& help_;
    Messages& messages_;
    // The texts as the boxes showed them on opening.
    std::array<QString, 4> shown_;
};

} // namespace tessaline::ui
