#include "gui/windows/main/SurveyCommands.h"

#include "core/survey/AppState.h"
#include "core/data/SurveyFile.h"
#include "core/services/FileDialogs.h"
#include "core/services/Messages.h"
#include "core/services/Paths.h"
#include "core/survey/Answers.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/windows/main/MainWindow.h"
#include "gui/kit/SSCheck.h"

#include <QAction>
#include <QScrollBar>

namespace tessaline {

namespace {

constexpr const char* DamagedFileText =
    "This file is damaged or the wrong format.  Creating a new data file.";
constexpr const char* SaveChangesText = "Current data has changed.  Do you wish to save it?";

FileDialogRequest SurveyRequest(const std::string& fileName, bool save) {
    FileDialogRequest request;
    request.Filter = SurveyFilter;
    request.FilterIndex = 1;
    std::string directory;
    std::string name;
    if (!fileName.empty()) {
        SplitPath(fileName, directory, name);
    }
    request.InitialDir = directory;
    if (save) {
        request.Title = "Tessaline Save As";
        request.DefaultExt = "ITC";
        request.FileName = name;
        request.Flags = FileDialogFlag::HideReadOnly | FileDialogFlag::OverwritePrompt |
                        FileDialogFlag::PathMustExist | FileDialogFlag::NoChangeDir;
    } else {
        request.Title = "Tessaline Open";
        request.DefaultExt = "*.ITC";
        request.Flags = FileDialogFlag::HideReadOnly | FileDialogFlag::FileMustExist |
                        FileDialogFlag::PathMustExist | FileDialogFlag::NoChangeDir;
    }
    return request;
}

} // namespace

FileDialogRequest OpenSurveyRequest(const std::string& fileName) {
    return SurveyRequest(fileName, false);
}

FileDialogRequest SaveSurveyRequest(const std::string& fileName) {
    return SurveyRequest(fileName, true);
}

SurveyCommands::SurveyCommands(ui::MainWindow& window, AppState& state,
                               WindowServices& services, ChecklistGrid& grid)
    : w_(window), state_(state), services_(services), grid_(grid) {}

void SurveyCommands::ForgetResults() {
    state_.ResultCount = 0;
    w_.Mnu_FPrintResults->setEnabled(false);
    w_.Mnu_VResults->setEnabled(false);
}

bool SurveyCommands::ConfirmSaveChanges() {
    if (!state_.DataChanged) {
        return true;
    }
    const MessageResult answer = services_.messages.AskMessage(
        SaveChangesText, MessageStyle{MessageButtons::YesNoCancel, MessageIcon::Question}, "");
    if (answer == MessageResult::Yes) {
        if (!state_.SurveyFileName.empty()) {
            return SaveSurvey(state_.SurveyFileName);
        }
        std::string fileName;
        return AskSaveFileName(fileName) && SaveSurvey(fileName);
    }
    return answer == MessageResult::No;
}

bool SurveyCommands::NewSurvey() {
    w_.Vsc_Scroll->setValue(w_.Vsc_Scroll->minimum());
    ClearAnswers(state_.Activities());
    for (int r = 0; r < state_.VisibleRows; ++r) {
        for (int column : {ColumnDislike, ColumnUnsure, ColumnLike}) {
            w_.Box(r, column)->setChecked(false);
        }
    }
    w_.Box(0, ColumnLike)->setFocus(Qt::OtherFocusReason);
    grid_.MoveHighlight(0, ColumnLike);
    state_.DataChanged = false;
    state_.SurveyFileName.clear();
    w_.Mnu_FSave->setEnabled(false);
    state_.CurrentRow = 0;
    state_.TopIndex = 0;
    ForgetResults();
    return true;
}

bool SurveyCommands::OpenSurvey(std::string fileName) {
    w_.Vsc_Scroll->setValue(w_.Vsc_Scroll->minimum());
    if (!AskOpenFileName(fileName)) {
        return false;
    }
    SurveyContents contents;
    if (!RunWithRetry(services_.reporter, [&] { return ReadSurveyFile(fileName, contents); })) {
        return false;
    }
    // A file cut short cannot be trusted any more than one of another length.
    const bool fits = contents.AnswerCount == state_.ActivityCount() && !contents.EndedEarly &&
                      !contents.NegativeLength;
    if (fits) {
        ApplyAnswerCodes(state_.Activities(), contents.Codes);
        state_.PersonalInfo = contents.PersonalInfo;
        state_.GridBusy = true;
        for (int r = 0; r < state_.VisibleRows && r < state_.ActivityCount(); ++r) {
            grid_.ShowAnswer(r, AnswerOf(state_.Activity(r + 1)));
        }
        grid_.FocusAnsweredBox(0);
    } else {
        services_.messages.ShowMessage(
            DamagedFileText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
        grid_.MoveHighlight(0, ColumnLike);
        NewSurvey();
    }
    state_.DataChanged = false;
    state_.SurveyFileName = fileName;
    state_.CurrentRow = 0;
    state_.TopIndex = 0;
    ForgetResults();
    state_.GridBusy = false;
    if (!fileName.empty()) {
        w_.Mnu_FSave->setEnabled(true);
    }
    return true;
}

bool SurveyCommands::SaveSurvey(const std::string& fileName) {
    grid_.StoreVisibleAnswers();
    const std::vector<std::int16_t> codes = AnswerCodes(state_.Activities());
    if (!RunWithRetry(services_.reporter,
                      [&] { return WriteSurveyFile(fileName, codes, state_.PersonalInfo); })) {
        return false;
    }
    state_.DataChanged = false;
    state_.SurveyFileName = fileName;
    return true;
}

bool SurveyCommands::AskOpenFileName(std::string& fileName) {
    return AskFileName(false, fileName);
}

bool SurveyCommands::AskSaveFileName(std::string& fileName) {
    return AskFileName(true, fileName);
}

bool SurveyCommands::AskFileName(bool save, std::string& fileName) {
    const FileDialogRequest request =
        save ? SaveSurveyRequest(fileName) : OpenSurveyRequest(fileName);
    std::string chosen;
    const bool answered = RunWithRetry(
        services_.reporter,
        [&] {
            return save ? services_.fileDialogs.ShowSave(request, chosen)
                        : services_.fileDialogs.ShowOpen(request, chosen);
        },
        true);
    if (!answered) {
        return false;
    }
    fileName = chosen;
    w_.update();
    return !fileName.empty();
}

void SurveyCommands::CmdNewSurvey() {
    if (ConfirmSaveChanges()) {
        NewSurvey();
    }
}

void SurveyCommands::CmdOpenSurvey() {
    if (ConfirmSaveChanges()) {
        OpenSurvey({});
    }
}

void SurveyCommands::CmdSaveSurvey() {
    if (!state_.SurveyFileName.empty()) {
        SaveSurvey(state_.SurveyFileName);
    } else {
        CmdSaveSurveyAs();
    }
}

void SurveyCommands::CmdSaveSurveyAs() {
    std::string fileName;
    if (AskSaveFileName(fileName) && SaveSurvey(fileName)) {
        w_.Mnu_FSave->setEnabled(true);
    }
}

} // namespace tessaline
