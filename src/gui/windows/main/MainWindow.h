// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window (form Interest_Spread_Frm): the instruction text, the column titles, the
// checklist grid with its scroll bar, the Summary and Help buttons, and the File, View and Help
// menus. The grid and the File commands are its parts, beside it in this folder.

#include "gui/services/WindowServices.h"
#include "gui/windows/main/MainWindowControls.h"
#include "gui/windows/main/SurveyHistory.h"

#include <functional>
#include <memory>
#include <QMainWindow>

namespace tessaline {

class ChecklistGrid;
class PrintCommands;
class SingleInstance;
class Survey;
class SurveyCommands;

// The commands other windows provide (the viewer, the program's end); an empty one does
// nothing.
struct MainWindowHooks {
    std::function<void()> ExitViewer;
    // Opens the job information for the result with that item number.
    std::function<void(QWidget* parent, int itemNumber)> ShowJobInformation;
    // Ends the program once the window has agreed to close; the default leaves the event loop.
    std::function<void()> EndProgram;
};

namespace ui {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(Survey& survey, WindowServices services, MainWindowHooks hooks = {});
    ~MainWindow() override;

    // The window's load: reads the data file. False when it could not be read (already
    // reported): the program ends. The controls are arranged and the grid rows created once,
    // when the window is first exposed with the client area it really gets, before its first
    // paint (or at once when the window is already shown).
    bool Load();

    // Does what the first paint needs and the window's size does not change (the button faces,
    // Qt's painting threads), while the window manager is still mapping the window.
    void PrepareFirstPaint();

    // While starting up the window lays itself out again for the room it really gets.
    void SetStartingUp(bool startingUp) { startingUp_ = startingUp; }
    // Lays the grid out if it is not yet, or again for the client area the window got once shown
    // if that changed after the first exposure. Only while starting up: nothing is scrolled yet.
    void FitToShownClientArea();

    // Another copy of the program was started: come forward, restored and focused.
    void ComeForward();
    // Opens a survey named from outside the File menu (the command line, a drop, a later copy),
    // through File > Open's own routine, after the save question. While a dialog is open above
    // the window, the survey waits until it closes.
    void OpenNamedSurvey(const QString& fileName);
    // Later copies of the program come here: each brings the window forward and may name a
    // survey to open.
    void AcceptSecondCopies(SingleInstance& instance);

    // The desktop session is about to end: with unsaved answers and leave to ask, the save
    // question. False when the session should not end (Cancel, or the save failed).
    bool CommitData(bool mayAsk);

    // Where Recent Surveys and the dialogs' folder are kept between runs; without one they last
    // for this run only.
    void UseSettingsFile(const QString& settingsFile) { history_.UseSettingsFile(settingsFile); }
    SurveyHistory& History() { return history_; }

    ChecklistGrid& Grid() { return *grid_; }
    SurveyCommands& Commands() { return *commands_; }
    PrintCommands& Printing() { return *printing_; }
    int ClientWidth() const;

    // The client area a window not yet shown is laid out for: the screen's, less the menu bar.
    QSize ExpectedClientSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    void NameControls();
    void ConnectCommands();
    void ArrangeControls(int clientWidth, int clientHeight);
    // Arranges the controls for a client area and fills the grid's rows, once while starting up.
    void LayOutGrid(QSize client);
    // Save, Results and Print Results, from the survey.
    void UpdateMenus();
    // "Tessaline — <file>" with the modified mark, from the survey.
    void UpdateTitle();
    void FillRecentMenu();
    void OpenRecent(const QString& fileName);
    void OpenWhenFree();
    void KeepMaximised();
    void ShowSummary();
    void ShowResults();
    void ShowPersonalInfo();
    void ShowAbout();

    Survey& survey_;
    WindowServices services_;
    MainWindowHooks hooks_;
    MainWindowControls c_;
    SurveyHistory history_;
    QString waitingSurvey_;
    std::unique_ptr<ChecklistGrid> grid_;
    std::unique_ptr<SurveyCommands> commands_;
    std::unique_ptr<PrintCommands> printing_;
    int listener_ = 0;
    QSize arrangedFor_;
    bool startingUp_ = false;
    bool laidOut_ = false;
    bool watchingExpose_ = false;
    bool closing_ = false;
};

} // namespace ui
} // namespace tessaline
