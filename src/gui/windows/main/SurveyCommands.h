#pragma once
// New, Open, Save and Save As, and the question asked before unsaved answers would be lost.

#include <string>

namespace tessaline {

struct AppState;
struct WindowServices;
class ChecklistGrid;
struct FileDialogRequest;

namespace ui {
class MainWindow;
}

inline constexpr const char* SurveyFilter = "Tessaline (.ITC)|*.ITC";

FileDialogRequest OpenSurveyRequest(const std::string& fileName);
FileDialogRequest SaveSurveyRequest(const std::string& fileName);

class SurveyCommands {
public:
    SurveyCommands(ui::MainWindow& window, AppState& state, WindowServices& services,
                   ChecklistGrid& grid);

    bool NewSurvey();
    bool OpenSurvey(std::string fileName);
    bool SaveSurvey(const std::string& fileName);
    bool AskOpenFileName(std::string& fileName);
    bool AskSaveFileName(std::string& fileName);
    // True when the caller may go on and drop the current answers.
    bool ConfirmSaveChanges();

    // The File menu's commands.
    void CmdNewSurvey();
    void CmdOpenSurvey();
    void CmdSaveSurvey();
    void CmdSaveSurveyAs();

private:
    void ForgetResults();
    bool AskFileName(bool save, std::string& fileName);

    ui::MainWindow& w_;
    AppState& state_;
    WindowServices& services_;
    ChecklistGrid& grid_;
};

} // namespace tessaline
