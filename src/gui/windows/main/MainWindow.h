#pragma once
// The main window: the instruction text, the column titles, the checklist grid with its scroll
// bar, the Summary and Help buttons, and the File, View and Help menus. Its controls carry their
// system names; the grid and the menu commands live in survey/ and work on them.

#include <functional>
#include <memory>
#include <QMainWindow>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;

namespace tessaline {

struct AppState;
class Busy;
class ErrorReporter;
class FileDialogs;
class Help;
class Messages;
class ChecklistGrid;
class SurveyCommands;
class SummaryWindow;
class PrintCommands;

// The services the main window and the windows it opens use.
struct WindowServices {
    ErrorReporter& reporter;
    Messages& messages;
    FileDialogs& fileDialogs;
    Help& help;
    Busy& busy;
};

// The commands other windows provide (the printing window, the viewer);
// an empty one does nothing yet.
struct MainWindowHooks {
    std::function<void()> PrintSurvey;
    std::function<void()> PrintResults;
    std::function<void()> PrinterSetup;
    std::function<void()> ExitViewer;
    // Opens the job information for the result in that column of the result rows.
    std::function<void(QWidget* parent, int itemNumber)> ShowJobInformation;
    // Ends the program once the window has agreed to close; the default leaves the event loop.
    std::function<void()> EndProgram;
};

namespace ui {

namespace kit {
class SSCheck;
class SSCommand;
class SSPanel;
} // namespace kit

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState& state, WindowServices services, MainWindowHooks hooks = {});
    ~MainWindow() override;

    // The window's load: arranges the controls to the screen, creates the grid rows and reads
    // the data file. False when the data file could not be read (already reported): the
    // program ends.
    bool Load();

    // Lays the controls out again for the client area the window really got once shown, if it
    // differs from the one the load assumed. Only while starting up: nothing is scrolled yet.
    void FitToShownClientArea();

    // Another copy of the program was started: come forward, restored and focused.
    void ComeForward();

    const MainWindowHooks& Hooks() const { return hooks_; }

    ChecklistGrid& Grid() { return *grid_; }
    SurveyCommands& Survey() { return *survey_; }
    PrintCommands& Printing() { return *printing_; }
    AppState& State() { return state_; }

    // Menus and their items.
    QMenu* Mnu_File = nullptr;
    QAction* Mnu_FNew = nullptr;
    QAction* Mnu_FOpen = nullptr;
    QAction* Mnu_FSave = nullptr;
    QAction* Mnu_FSaveAs = nullptr;
    QAction* Mnu_FLine1 = nullptr;
    QAction* Mnu_FPrint = nullptr;
    QAction* Mnu_FPrintResults = nullptr;
    QAction* Mnu_FPrintSetup = nullptr;
    QAction* File_marker = nullptr;
    QAction* Mnu_FExit = nullptr;
    QMenu* Mnu_View = nullptr;
    QAction* Mnu_VPersonalInfo = nullptr;
    QAction* Mnu_VSummary = nullptr;
    QAction* Mnu_VResults = nullptr;
    QAction* Mnu_VLine1 = nullptr;
    QAction* Mnu_VAutoAdvance = nullptr;
    QMenu* Mnu_Help = nullptr;
    QAction* Mnu_HContents = nullptr;
    QAction* mnu_HLine1 = nullptr;
    QAction* Mnu_HAbout = nullptr;

    // The client area and its controls.
    QWidget* Client = nullptr;
    QLabel* Lbl_Instructions = nullptr;
    QLabel* Lbl_Header = nullptr;
    QLabel* Lbl_Like = nullptr;
    QLabel* Lbl_Unsure = nullptr;
    QLabel* Lbl_Dislike = nullptr;
    kit::SSPanel* Pnl_Controls = nullptr;
    QScrollBar* Vsc_Scroll = nullptr;
    kit::SSPanel* Pnl_Highlight = nullptr;
    kit::SSPanel* Pnl_OutLine = nullptr;
    kit::SSCommand* Cmd_Summary = nullptr;
    kit::SSCommand* Cmd_Help = nullptr;

    // The grid rows; element 0 is built with the window, the others by the grid.
    std::vector<kit::SSCheck*> Chk_Like;
    std::vector<kit::SSCheck*> Chk_Unsure;
    std::vector<kit::SSCheck*> Chk_Dislike;
    std::vector<QLabel*> Lbl_Questions;
    std::vector<QLabel*> Lbl_MouseTrap;
    std::vector<QFrame*> Line1;

    // The check box of a row and column (ColumnLike..ColumnDislike).
    kit::SSCheck* Box(int row, int column) const;

    // For the grid: a new row of controls as copies of row 0, hidden; removing all but row 0;
    // the buttons placed under the panel.
    void AddRowControls();
    void RemoveRowControls();
    void ArrangeButtons();

    // The client area the window's load assumes: the screen's, less the menu bar.
    QSize ExpectedClientSize() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildControls();
    void ConnectCommands();
    void ArrangeControls(int clientWidth, int clientHeight);
    int ScreenWidthTwips() const;
    void KeepMaximised();
    void ShowPersonalInfo();
    void ShowAbout();

    AppState& state_;
    WindowServices services_;
    MainWindowHooks hooks_;
    std::unique_ptr<ChecklistGrid> grid_;
    std::unique_ptr<SurveyCommands> survey_;
    std::unique_ptr<SummaryWindow> summary_;
    std::unique_ptr<PrintCommands> printing_;
    QSize arrangedFor_;
    bool closing_ = false;
};

} // namespace ui
} // namespace tessaline
