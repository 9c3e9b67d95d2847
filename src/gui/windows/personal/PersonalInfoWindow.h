#pragma once
// The Personal Information window: name and address over several lines and three lines of
// other information, copied back to the survey by Close.

#include <array>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace tessaline {
struct AppState;
class Help;
} // namespace tessaline

namespace tessaline::ui {

namespace kit {
class SSCommand;
class SSPanel;
} // namespace kit

inline constexpr int OtherInformationLimit = 50;

class PersonalInfoWindow : public QDialog {
    Q_OBJECT
public:
    PersonalInfoWindow(AppState& state, Help& help, QWidget* parent = nullptr);

    kit::SSPanel* Panel3D1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* Txt_NameAndAddress = nullptr;     // element 0
    std::array<QLineEdit*, 3> Txt_OtherInformation{}; // elements 1 to 3
    kit::SSCommand* Cmd_Close = nullptr;
    kit::SSCommand* Cmd_Instructions = nullptr;

    // Element i of the text boxes, 0 to 3.
    QWidget* Txt_PersonalInfo(int i) const;
    QString TextOf(int i) const;

private:
    void Build();
    void CloseAndKeep();

    AppState& state_;
    Help& help_;
    // The texts as the boxes showed them on opening.
    std::array<QString, 4> shown_;
};

} // namespace tessaline::ui
