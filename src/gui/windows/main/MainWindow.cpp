#include "gui/windows/main/MainWindow.h"

#include "core/survey/AppState.h"
#include "core/data/DataFile.h"
#include "gui/windows/results/ResultsWindow.h"
#include "gui/windows/summary/SummaryWindow.h"
#include "gui/windows/printing/PrintCommands.h"
#include "core/services/Busy.h"
#include "core/services/Help.h"
#include "gui/services/SingleInstance.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/windows/main/SurveyCommands.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/kit/Art.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/StatementLabel.h"
#include "gui/windows/personal/PersonalInfoWindow.h"
#include "gui/kit/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

namespace tessaline::ui {

namespace {

constexpr const char* InstructionsText =
    "Read each of the statements carefully. If you think you would like to do this kind of "
    "activity, check the box under the 'Like' column. If you don't like the activity, mark the "
    "'Dislike' column. If you aren't sure whether you would like the activity, mark the "
    "'Unsure' column.";

void SetHelp(QObject* o, int context) {
    o->setProperty(HelpContextProperty, context);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    SetTwipsGeometry(*label, left, top, width, height);
    return label;
}

} // namespace

MainWindow::MainWindow(AppState& state, WindowServices services,
                                         MainWindowHooks hooks)
    : state_(state), services_(services), hooks_(std::move(hooks)) {
    setObjectName("Interest_Spread_Frm");
    setWindowTitle(QString::fromUtf8(ProductName.data(), ProductName.size()));
    setWindowIcon(ProgramIcon());
    // A fixed frame with a minimise button and no maximise button: the window maximises itself.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildMenus();
    BuildControls();
    grid_ = std::make_unique<ChecklistGrid>(*this, state_, services_.reporter);
    survey_ = std::make_unique<SurveyCommands>(*this, state_, services_, *grid_);
    summary_ = std::make_unique<SummaryWindow>(*this, state_, services_);
    ConnectCommands();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const char* caption, int help) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        if (help != 0) {
            SetHelp(a, help);
        }
        return a;
    };
    Mnu_File = bar->addMenu("&File");
    SetHelp(Mnu_File->menuAction(), 600);
    Mnu_FNew = item(Mnu_File, "&New Survey", 605);
    Mnu_FOpen = item(Mnu_File, "&Open Survey. . .", 610);
    Mnu_FSave = item(Mnu_File, "&Save Survey", 615);
    Mnu_FSaveAs = item(Mnu_File, "Save Survey &As. . .", 620);
    Mnu_FLine1 = Mnu_File->addSeparator();
    Mnu_FPrint = item(Mnu_File, "&Print Survey", 625);
    Mnu_FPrintResults = item(Mnu_File, "Prin&t Results", 630);
    Mnu_FPrintSetup = item(Mnu_File, "P&rint Setup. . .", 635);
    File_marker = Mnu_File->addSeparator();
    Mnu_FExit = item(Mnu_File, "E&xit", 640);
    for (QAction* hidden :
         {Mnu_FOpen, Mnu_FSaveAs, Mnu_FPrint, Mnu_FPrintResults, Mnu_FPrintSetup, File_marker}) {
        hidden->setVisible(false);
    }

    Mnu_View = bar->addMenu("&View");
    SetHelp(Mnu_View->menuAction(), 650);
    Mnu_VPersonalInfo = item(Mnu_View, "&Personal Information", 655);
    Mnu_VPersonalInfo->setVisible(false);
    Mnu_VSummary = item(Mnu_View, "&Summary", 665);
    Mnu_VResults = item(Mnu_View, "&Results", 660);
    Mnu_VLine1 = Mnu_View->addSeparator();
    Mnu_VAutoAdvance = item(Mnu_View, "&Auto Advance ", 670);
    Mnu_VAutoAdvance->setCheckable(true);
    Mnu_VAutoAdvance->setChecked(true);

    Mnu_Help = bar->addMenu("&Help");
    SetHelp(Mnu_Help->menuAction(), 675);
    Mnu_HContents = item(Mnu_Help, "&Contents", 680);
    mnu_HLine1 = Mnu_Help->addSeparator();
    Mnu_HAbout = item(Mnu_Help, "&About Tessaline", 690);
}

void MainWindow::BuildControls() {
    Client = new QWidget(this);
    Client->setObjectName("Client");
    Client->setAutoFillBackground(true);
    setCentralWidget(Client);

    Cmd_Help = new kit::SSCommand(Client);
    Cmd_Help->setText("&Help");
    Cmd_Help->setFace(ArtPath("help"));
    SetTwipsGeometry(*Cmd_Help, 5340, 3360, 1215, 615);
    SetHelp(Cmd_Help, 240);

    Cmd_Summary = new kit::SSCommand(Client);
    Cmd_Summary->setText("&Summary");
    Cmd_Summary->setFace(ArtPath("summary"));
    SetTwipsGeometry(*Cmd_Summary, 4020, 3360, 1215, 615);
    SetHelp(Cmd_Summary, 270);

    Pnl_Controls = new kit::SSPanel(Client);
    Pnl_Controls->setObjectName("Pnl_Controls");
    SetTwipsGeometry(*Pnl_Controls, 960, 990, 8415, 2235);
    SetHelp(Pnl_Controls, 200);

    Vsc_Scroll = new QScrollBar(Qt::Vertical, Pnl_Controls);
    SetTwipsGeometry(*Vsc_Scroll, 8160, 0, 255, 4695);
    Vsc_Scroll->setPageStep(5);
    // Not a tab stop; a click gives it the focus, which it hands straight back to the grid.
    Vsc_Scroll->setFocusPolicy(Qt::ClickFocus);
    Vsc_Scroll->setAccessibleName("Statements");
    SetHelp(Vsc_Scroll, 25);

    Pnl_Highlight = new kit::SSPanel(Pnl_Controls);
    // A navy frame round the current box, plain to see against the grey.
    Pnl_Highlight->setBevelOuter(kit::SSPanel::Bevel::None);
    SetFill(*Pnl_Highlight, QColor(0, 0, 128));
    SetTwipsGeometry(*Pnl_Highlight, 5610, 50, 255, 255);
    SetHelp(Pnl_Highlight, 25);

    Pnl_OutLine = new kit::SSPanel(Pnl_Controls);
    Pnl_OutLine->setBevelOuter(kit::SSPanel::Bevel::Raised);
    Pnl_OutLine->setBevelInner(kit::SSPanel::Bevel::None);
    // The row's own label shows the statement; the caption names the current row for screen
    // readers and is drawn in the band's colour.
    SetFill(*Pnl_OutLine, QColor(232, 232, 232));
    SetTextColour(*Pnl_OutLine, QColor(232, 232, 232));
    SetTwipsGeometry(*Pnl_OutLine, 120, 30, 7965, 300);
    SetHelp(Pnl_OutLine, 200);

    Lbl_Header = MakeLabel(Client, "Statements", 990, 780, 975, 225);
    Lbl_Unsure = MakeLabel(Client, "Unsure", 7320, 810, 615, 195);
    Lbl_Dislike = MakeLabel(Client, "Dislike", 8250, 810, 615, 195);
    Lbl_Like = MakeLabel(Client, "Like", 6480, 810, 495, 195);
    for (QLabel* title : {Lbl_Like, Lbl_Unsure, Lbl_Dislike}) {
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    Lbl_Instructions = MakeLabel(Client, InstructionsText, 960, 120, 8415, 600);
    Lbl_Instructions->setWordWrap(true);
    Lbl_Instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(*Lbl_Instructions, QColor(0, 0, 255));

    // Row 0; the grid copies it for every further row.
    AddRowControls();
    Lbl_Questions[0]->setText("Label1");
    for (QWidget* w : std::initializer_list<QWidget*>{Lbl_Questions[0], Chk_Like[0], Chk_Unsure[0],
                                                      Chk_Dislike[0], Line1[0], Lbl_MouseTrap[0]}) {
        w->setVisible(true);
    }
}

void MainWindow::AddRowControls() {
    const bool first = Chk_Like.empty();
    // Row 0 has its own place; the others copy it.
    auto like = [&](const QWidget* first, QWidget& w, int left, int top, int width, int height) {
        if (first == nullptr) {
            SetTwipsGeometry(w, left, top, width, height);
            w.setVisible(false);
        } else {
            PlaceLike(*first, w);
        }
    };

    auto* question = new kit::StatementLabel(Pnl_Controls);
    like(first ? nullptr : Lbl_Questions[0], *question, 180, 60, 5295, 195);
    Lbl_Questions.push_back(question);

    auto box = [&](std::vector<kit::SSCheck*>& column, int left) {
        auto* check = new kit::SSCheck(Pnl_Controls);
        like(first ? nullptr : column[0], *check, left, 80, 200, 195);
        SetHelp(check, 200);
        column.push_back(check);
    };
    box(Chk_Like, 5640);
    box(Chk_Unsure, 6600);
    box(Chk_Dislike, 7560);

    auto* line = new QFrame(Pnl_Controls);
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    line->setPalette(grey);
    like(first ? nullptr : Line1[0], *line, 0, 345, 8160, 15);
    Line1.push_back(line);

    auto* trap = new QLabel(Pnl_Controls);
    like(first ? nullptr : Lbl_MouseTrap[0], *trap, 5400, 30, 2655, 295);
    Lbl_MouseTrap.push_back(trap);
}

void MainWindow::RemoveRowControls() {
    auto trim = [](auto& controls) {
        while (controls.size() > 1) {
            delete controls.back();
            controls.pop_back();
        }
    };
    trim(Lbl_Questions);
    trim(Chk_Like);
    trim(Chk_Unsure);
    trim(Chk_Dislike);
    trim(Line1);
    trim(Lbl_MouseTrap);
}

kit::SSCheck* MainWindow::Box(int row, int column) const {
    const std::size_t r = static_cast<std::size_t>(row);
    switch (column) {
    case ColumnUnsure:
        return Chk_Unsure.at(r);
    case ColumnDislike:
        return Chk_Dislike.at(r);
    default:
        return Chk_Like.at(r);
    }
}

QSize MainWindow::ExpectedClientSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    return {area.width(), area.height() - menuBar()->sizeHint().height()};
}

int MainWindow::ScreenWidthTwips() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return PixelsToTwips(screen != nullptr ? screen->geometry().width() : 1024);
}

void MainWindow::ArrangeControls(int clientWidth, int clientHeight) {
    const QRect instructions = TwipsGeometry(*Lbl_Instructions);
    SetTwipsGeometry(*Lbl_Instructions, 240, instructions.y(), clientWidth - 480,
                     instructions.height());
    const int titlesTop = instructions.y() + instructions.height() + 120;
    for (QLabel* title : {Lbl_Header, Lbl_Dislike, Lbl_Unsure, Lbl_Like}) {
        SetTwipsTop(*title, titlesTop);
    }
    const QRect header = TwipsGeometry(*Lbl_Header);
    const int panelWidth = clientWidth - 480;
    const int panelHeight = clientHeight - instructions.height() - header.height() -
                            TwipsGeometry(*Cmd_Summary).height() - 800;
    SetTwipsGeometry(*Pnl_Controls, 240, header.y() + header.height(), panelWidth, panelHeight);
    const QRect panel = TwipsGeometry(*Pnl_Controls);

    const int scrollWidth = TwipsGeometry(*Vsc_Scroll).width();
    SetTwipsGeometry(*Vsc_Scroll, panel.width() - scrollWidth, 0, scrollWidth, panel.height());
    const int scrollLeft = TwipsGeometry(*Vsc_Scroll).x();
    SetTwipsLeft(*Lbl_Header, panel.x());

    const int dislikeWidth = TwipsGeometry(*Lbl_Dislike).width();
    const int unsureWidth = TwipsGeometry(*Lbl_Unsure).width();
    const int likeWidth = TwipsGeometry(*Lbl_Like).width();
    SetTwipsLeft(*Lbl_Dislike, panel.x() + panel.width() - scrollWidth - dislikeWidth - 240);
    SetTwipsLeft(*Lbl_Unsure, TwipsGeometry(*Lbl_Dislike).x() - unsureWidth - 240);
    SetTwipsLeft(*Lbl_Like, TwipsGeometry(*Lbl_Unsure).x() - likeWidth - 240);

    SetTwipsTop(*Pnl_OutLine, 20);
    const QRect outline = TwipsGeometry(*Pnl_OutLine);
    const int boxWidth = TwipsGeometry(*Chk_Dislike[0]).width();
    const int boxHeight = TwipsGeometry(*Chk_Dislike[0]).height();
    const int boxTop = outline.y() + (outline.height() - boxHeight) / 2;
    SetTwipsTop(*Chk_Dislike[0], boxTop);
    SetTwipsTop(*Chk_Unsure[0], boxTop);
    SetTwipsTop(*Chk_Like[0], boxTop);
    SetTwipsTop(*Lbl_Questions[0], boxTop + 10);

    SetTwipsLeft(*Chk_Dislike[0], scrollLeft - 240 - dislikeWidth + (dislikeWidth - boxWidth) / 2);
    SetTwipsLeft(*Chk_Unsure[0],
                 scrollLeft - dislikeWidth - 480 - unsureWidth + (unsureWidth - boxWidth) / 2);
    SetTwipsLeft(*Chk_Like[0], scrollLeft - dislikeWidth - unsureWidth - 720 - likeWidth +
                                   (likeWidth - boxWidth) / 2);

    const QRect question = TwipsGeometry(*Lbl_Questions[0]);
    SetTwipsGeometry(*Lbl_Questions[0], 120, question.y(), TwipsGeometry(*Chk_Like[0]).x() - 300,
                     question.height());
    SetTwipsGeometry(*Pnl_OutLine, 120, outline.y(), scrollLeft - 120 - 120, outline.height());
    const QRect trap = TwipsGeometry(*Lbl_MouseTrap[0]);
    SetTwipsLeft(*Lbl_MouseTrap[0], TwipsGeometry(*Pnl_OutLine).width() - trap.width() +
                                        TwipsGeometry(*Pnl_OutLine).x());
    const QRect line = TwipsGeometry(*Line1[0]);
    SetTwipsGeometry(*Line1[0], 0, line.y(), scrollLeft, line.height());
}

void MainWindow::ArrangeButtons() {
    const QRect panel = TwipsGeometry(*Pnl_Controls);
    const int top = panel.y() + panel.height() + 120;
    SetTwipsTop(*Cmd_Summary, top);
    SetTwipsTop(*Cmd_Help, top);
    const int summaryWidth = TwipsGeometry(*Cmd_Summary).width();
    SetTwipsLeft(*Cmd_Summary, ScreenWidthTwips() / 2 - summaryWidth);
    SetTwipsLeft(*Cmd_Help, TwipsGeometry(*Cmd_Summary).x() + summaryWidth + 240);
}

bool MainWindow::Load() {
    // The window takes the whole screen before anything is laid out, so that a desktop without
    // a window manager to maximise it still shows it whole.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    const QSize client = ExpectedClientSize();
    arrangedFor_ = client;
    ArrangeControls(PixelsToTwips(client.width()), PixelsToTwips(client.height()));
    grid_->CreateGridRows();

    const std::string dataPath = state_.AppDirectoryPath + std::string(DataFileName);
    if (!LoadDataFile(services_.reporter, dataPath, state_.Data)) {
        return false;
    }
    grid_->FillCaptions();
    grid_->SetScrollRange();

    for (QAction* shown : {Mnu_FPrint, Mnu_FPrintResults, Mnu_FPrintSetup, Mnu_FLine1,
                           Mnu_VPersonalInfo, Mnu_FSaveAs, Mnu_FOpen}) {
        shown->setVisible(true);
    }
    Mnu_FSave->setEnabled(false);
    Pnl_OutLine->show();
    Mnu_FPrintResults->setEnabled(false);
    Mnu_VResults->setEnabled(false);
    Pnl_OutLine->setCaption(Lbl_Questions[0]->text());
    Pnl_OutLine->lower();
    Chk_Like[0]->setFocus(Qt::OtherFocusReason);
    grid_->MoveHighlight(0, ColumnLike);
    state_.CurrentColumn = ColumnLike;
    state_.CurrentRow = 0;
    state_.TopIndex = 0;
    return true;
}

void MainWindow::FitToShownClientArea() {
    const QSize client = Client->size();
    if (!state_.StartingUp || client == arrangedFor_ || client.isEmpty()) {
        return;
    }
    arrangedFor_ = client;
    grid_->RemoveGridRows();
    ArrangeControls(PixelsToTwips(client.width()), PixelsToTwips(client.height()));
    grid_->CreateGridRows();
    grid_->FillCaptions();
    grid_->SetScrollRange();
    state_.CurrentColumn = 0;
    Chk_Like[0]->setFocus(Qt::OtherFocusReason);
    grid_->MoveHighlight(0, ColumnLike);
}

void MainWindow::ConnectCommands() {
    connect(Mnu_FNew, &QAction::triggered, this, [this] { survey_->CmdNewSurvey(); });
    connect(Mnu_FOpen, &QAction::triggered, this, [this] { survey_->CmdOpenSurvey(); });
    connect(Mnu_FSave, &QAction::triggered, this, [this] { survey_->CmdSaveSurvey(); });
    connect(Mnu_FSaveAs, &QAction::triggered, this, [this] { survey_->CmdSaveSurveyAs(); });
    printing_ = std::make_unique<PrintCommands>(*this, state_, services_);
    connect(Mnu_FPrint, &QAction::triggered, this, [this] { printing_->PrintSurvey(); });
    connect(Mnu_FPrintResults, &QAction::triggered, this, [this] { printing_->PrintResults(); });
    connect(Mnu_FPrintSetup, &QAction::triggered, this, [this] { printing_->PrinterSetup(); });
    connect(Mnu_FExit, &QAction::triggered, this, [this] { close(); });
    connect(Mnu_VPersonalInfo, &QAction::triggered, this, [this] { ShowPersonalInfo(); });
    auto summary = [this] { summary_->ShowSummary(); };
    connect(Mnu_VSummary, &QAction::triggered, this, summary);
    connect(Cmd_Summary, &QAbstractButton::clicked, this, summary);
    connect(Mnu_VResults, &QAction::triggered, this, [this] {
        if (state_.ResultCount > 0) {
            ShowResultsWindow(*this, state_, services_, this);
        } else {
            Mnu_FPrintResults->setEnabled(false);
            Mnu_VResults->setEnabled(false);
        }
    });
    connect(Mnu_HContents, &QAction::triggered, this,
            [this] { services_.help.ShowHelpContents(); });
    connect(Mnu_HAbout, &QAction::triggered, this, [this] { ShowAbout(); });
    connect(Cmd_Help, &QAbstractButton::clicked, this,
            [this] { services_.help.ShowHelpTopic(240); });
}

void MainWindow::ShowPersonalInfo() {
    PersonalInfoWindow dialog(state_, services_.help, this);
    dialog.exec();
    update();
}

void MainWindow::ShowAbout() {
    AboutWindow dialog(this);
    dialog.exec();
}

void MainWindow::KeepMaximised() {
    if (state_.StartingUp) {
        return;
    }
    const Qt::WindowStates s = windowState();
    if (!(s & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Restoring the window maximises it again; it is never used in a normal frame.
        QTimer::singleShot(0, this, [this] {
            if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
                move(0, 0);
                showMaximized();
            }
        });
    }
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        KeepMaximised();
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        KeepMaximised();
        services_.busy.SetBusy(false);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    if (!survey_->ConfirmSaveChanges()) {
        event->ignore();
        return;
    }
    if (hooks_.ExitViewer) {
        hooks_.ExitViewer();
        QCoreApplication::processEvents();
    }
    services_.help.CloseHelp();
    closing_ = true;
    event->accept();
    if (hooks_.EndProgram) {
        hooks_.EndProgram();
    } else {
        QCoreApplication::exit(0);
    }
}

void MainWindow::ComeForward() {
    BringForward(*this);
}

} // namespace tessaline::ui
