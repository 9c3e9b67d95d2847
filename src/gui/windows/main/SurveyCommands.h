// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// New, Open, Save and Save As, and the question asked before unsaved answers would be lost.

#include "core/data/SurveyFile.h"

#include <QtGlobal>
#include <string>

namespace tessaline {

class Survey;
struct WindowServices;
class ChecklistGrid;
class SurveyHistory;
struct FileDialogRequest;

namespace ui {
struct MainWindowControls;
}

inline constexpr const char* SurveyFilter =
    QT_TRANSLATE_NOOP("FileDialogs", "Tessaline (.ITC)|*.ITC");

FileDialogRequest OpenSurveyRequest(const std::string& fileName);
FileDialogRequest SaveSurveyRequest(const std::string& fileName);

class SurveyCommands {
public:
    SurveyCommands(ui::MainWindowControls& window, Survey& survey, WindowServices& services,
                   ChecklistGrid& grid, SurveyHistory& history);

    bool NewSurvey();
    // Asks for the file (the dialog starts from fileName's folder), then reads it.
    bool OpenSurvey(std::string fileName);
    // Reads the survey in fileName into the grid; the one routine every way of opening a survey
    // ends in, so each gets the same messages. A read error goes through the error table and
    // leaves the survey and its name as they were; only a file read whole that does not fit is
    // damaged. source: where the open file's bytes come from (a test's failing one).
    bool OpenSurveyFile(const std::string& fileName, const SurveySourceMaker& source = {});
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
    // A survey named from outside the File menu (the command line, a drop on the window, a
    // later copy of the program, Recent Surveys): the save question, then that file.
    void CmdOpenNamedSurvey(const std::string& fileName);

private:
    bool AskFileName(bool save, std::string& fileName);
    // Save As for a survey opened from a file that may only be read, after saying so.
    bool SaveReadOnlyElsewhere();

    ui::MainWindowControls& w_;
    Survey& survey_;
    WindowServices& services_;
    ChecklistGrid& grid_;
    SurveyHistory& history_;
};

} // namespace tessaline
