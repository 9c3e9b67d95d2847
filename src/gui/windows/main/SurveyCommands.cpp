// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/main/SurveyCommands.h"

#include "core/data/SurveyFile.h"
#include "core/services/FileDialogs.h"
#include "core/services/Messages.h"
#include "core/services/Paths.h"
#include "core/survey/Survey.h"
#include "gui/kit/SSCheck.h"
#include "gui/services/WindowServices.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/windows/main/MainWindowControls.h"
#include "gui/windows/main/SurveyHistory.h"

#include <QAction>
#include <QScrollBar>

namespace tessaline {

namespace {

// Moves a survey's answers between its file, the Survey object and the grid's check boxes, and
// guards unsaved answers. The menu commands for New and Open, and the opening of a named survey,
// first call ConfirmSaveChanges and stop when it returns false. Opening then ends in
// OpenSurveyFile and saving in SaveSurvey. Both do their file work through RunWithRetry, and only
// after it succeeds do they mark the survey unchanged, set its name and add it to the history.
constexpr const char* DamagedFileText = QT_TRANSLATE_NOOP(
    "Messages", "This file is damaged or the wrong format.  Creating a new data file.");
constexpr const char* SaveChangesText =
    QT_TRANSLATE_NOOP("Messages", "Current data has changed.  Do you wish to save it?");
constexpr const char* ReadOnlyText =
    QT_TRANSLATE_NOOP("Messages", "This survey was opened from a file that cannot be written.  "
                                  "Choose a new name to save it under.");

// An empty fileName leaves the folder empty too, which AskFileName then fills from the history.
// Only a save request proposes the name itself; an open request uses just the folder.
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
        request.Title = QT_TRANSLATE_NOOP("FileDialogs", "Tessaline Save As");
        request.DefaultExt = "ITC";
        request.FileName = name;
        request.Flags = FileDialogFlag::HideReadOnly | FileDialogFlag::OverwritePrompt |
                        FileDialogFlag::PathMustExist | FileDialogFlag::NoChangeDir;
    } else {
        request.Title = QT_TRANSLATE_NOOP("FileDialogs", "Tessaline Open");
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

SurveyCommands::SurveyCommands(ui::MainWindowControls& window, Survey& survey,
                               WindowServices& services, ChecklistGrid& grid,
                               SurveyHistory& history)
    : w_(window), survey_(survey), services_(services), grid_(grid), history_(history) {}

// Yes counts as leave to go on only once the save has succeeded: a cancelled name dialog or a
// failed write returns false, so the caller keeps the answers. No returns true without saving, and
// Cancel returns false.
bool SurveyCommands::ConfirmSaveChanges() {
    if (!survey_.Changed()) {
        return true;
    }
    const MessageResult answer = services_.messages.AskMessage(
        SaveChangesText, MessageStyle{MessageButtons::YesNoCancel, MessageIcon::Question}, "");
    if (answer == MessageResult::Yes) {
        // Checked before the name, because a survey opened from a read-only file has a name as
        // well and would otherwise be written back to that file.
        if (survey_.FileReadOnly()) {
            return SaveReadOnlyElsewhere();
        }
        if (!survey_.FileName().empty()) {
            return SaveSurvey(survey_.FileName());
        }
        std::string fileName;
        return AskSaveFileName(fileName) && SaveSurvey(fileName);
    }
    return answer == MessageResult::No;
}

// Drops the current answers without asking, so callers settle the save question first.
bool SurveyCommands::NewSurvey() {
    w_.Vsc_Scroll->setValue(w_.Vsc_Scroll->minimum());
    survey_.ClearAnswers();
    GridView& view = grid_.View();
    for (int r = 0; r < view.VisibleRows; ++r) {
        for (int column : {ColumnDislike, ColumnUnsure, ColumnLike}) {
            w_.Box(r, column)->setChecked(false);
        }
    }
    w_.Box(0, ColumnLike)->setFocus(Qt::OtherFocusReason);
    grid_.MoveHighlight(0, ColumnLike);
    // Comes after the boxes are cleared, so that a change flagged by the clearing does not count
    // as unsaved work.
    survey_.MarkUnchanged();
    survey_.SetFileName({});
    view.CurrentRow = 0;
    view.TopIndex = 0;
    survey_.ForgetResults();
    return true;
}

// fileName only tells the dialog where to start; the user's choice then replaces it. The save
// question is left to the caller.
bool SurveyCommands::OpenSurvey(std::string fileName) {
    w_.Vsc_Scroll->setValue(w_.Vsc_Scroll->minimum());
    if (!AskOpenFileName(fileName)) {
        return false;
    }
    return OpenSurveyFile(fileName);
}

bool SurveyCommands::OpenSurveyFile(const std::string& fileName, const SurveySourceMaker& source) {
    w_.Vsc_Scroll->setValue(w_.Vsc_Scroll->minimum());
    // The file is read into this local first, so a failed read returns before any answer, name or
    // personal information is replaced.
    SurveyContents contents;
    if (!RunWithRetry(
            services_.reporter, [&] { return ReadSurveyFile(fileName, contents, source); }, false,
            fileName)) {
        return false;
    }
    // A file cut short cannot be trusted any more than one of another length.
    const bool fits = contents.AnswerCount == survey_.ActivityCount() && !contents.EndedEarly &&
                      !contents.NegativeLength;
    GridView& view = grid_.View();
    if (fits) {
        survey_.ApplyAnswerCodes(contents.Codes);
        survey_.SetPersonalInfo(contents.PersonalInfo);
        // Stays set until the rows, the current row and the top index all agree with the new
        // survey; it is cleared near the end.
        view.GridBusy = true;
        // Rows count from 0 and activities from 1, so with the grid at the top row 0 shows
        // activity 1. The second limit matters for short lists: with 10 visible rows and 6
        // activities, only rows 0 to 5 are filled.
        for (int r = 0; r < view.VisibleRows && r < survey_.ActivityCount(); ++r) {
            grid_.ShowAnswer(r, survey_.AnswerOf(r + 1));
        }
        grid_.FocusAnsweredBox(0);
    } else {
        services_.messages.ShowMessage(
            DamagedFileText, MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
        grid_.MoveHighlight(0, ColumnLike);
        NewSurvey();
    }
    survey_.MarkUnchanged();
    // NewSurvey has emptied the name when the file did not fit. Setting it here gives the blank
    // survey that file's name, as for one that was read properly.
    survey_.SetFileName(fileName, contents.ReadOnly);
    view.CurrentRow = 0;
    view.TopIndex = 0;
    survey_.ForgetResults();
    view.GridBusy = false;
    history_.Remember(fileName);
    return true;
}

bool SurveyCommands::SaveSurvey(const std::string& fileName) {
    // The codes written come from the survey, not from the check boxes, so what the visible rows
    // show must be stored in it first.
    grid_.StoreVisibleAnswers();
    const std::vector<std::int16_t> codes = survey_.AnswerCodes();
    if (!RunWithRetry(
            services_.reporter,
            [&] { return WriteSurveyFile(fileName, codes, survey_.PersonalInfo()); }, false,
            fileName)) {
        // The changed mark and the old name survive a failed write, so the save question will
        // still be asked later.
        return false;
    }
    survey_.MarkUnchanged();
    survey_.SetFileName(fileName);
    history_.Remember(fileName);
    return true;
}

bool SurveyCommands::AskOpenFileName(std::string& fileName) {
    return AskFileName(false, fileName);
}

bool SurveyCommands::AskSaveFileName(std::string& fileName) {
    return AskFileName(true, fileName);
}

// True only when a non-empty name was chosen. If RunWithRetry gives up, the caller's fileName is
// left as it was.
bool SurveyCommands::AskFileName(bool save, std::string& fileName) {
    FileDialogRequest request = save ? SaveSurveyRequest(fileName) : OpenSurveyRequest(fileName);
    // Applies when fileName brought no folder, as for a survey not yet named.
    if (request.InitialDir.empty()) {
        request.InitialDir = history_.LastFolder();
    }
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
    w_.Client->update();
    return !fileName.empty();
}

void SurveyCommands::CmdNewSurvey() {
    if (ConfirmSaveChanges()) {
        NewSurvey();
    }
}

void SurveyCommands::CmdOpenSurvey() {
    if (ConfirmSaveChanges()) {
        // The empty name makes the dialog start in the folder of the survey opened or saved last.
        OpenSurvey({});
    }
}

bool SurveyCommands::SaveReadOnlyElsewhere() {
    services_.messages.ShowMessage(ReadOnlyText,
                                   MessageStyle{MessageButtons::Ok, MessageIcon::Information}, "");
    // Starts empty, so unlike Save As the dialog proposes neither the read-only file's name nor
    // its folder.
    std::string fileName;
    return AskSaveFileName(fileName) && SaveSurvey(fileName);
}

void SurveyCommands::CmdSaveSurvey() {
    if (survey_.FileReadOnly()) {
        SaveReadOnlyElsewhere();
    } else if (!survey_.FileName().empty()) {
        SaveSurvey(survey_.FileName());
    } else {
        CmdSaveSurveyAs();
    }
}

void SurveyCommands::CmdSaveSurveyAs() {
    // The dialog proposes the survey's own name in its own folder.
    std::string fileName = survey_.FileName();
    if (AskSaveFileName(fileName)) {
        SaveSurvey(fileName);
    }
}

void SurveyCommands::CmdOpenNamedSurvey(const std::string& fileName) {
    // Cancel or a failed save ends here, with the current survey still in place.
    if (!ConfirmSaveChanges()) {
        return;
    }
    w_.Vsc_Scroll->setValue(w_.Vsc_Scroll->minimum());
    OpenSurveyFile(fileName);
}

} // namespace tessaline
