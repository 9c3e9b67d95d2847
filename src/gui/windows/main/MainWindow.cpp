// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/main/MainWindow.h"

#include "core/data/DataFile.h"
#include "core/services/Busy.h"
#include "core/services/Help.h"
#include "core/services/Messages.h"
#include "core/services/Paths.h"
#include "core/survey/Survey.h"
#include "gui/kit/Art.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/StatementLabel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"
#include "gui/services/SingleInstance.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/main/ChecklistGrid.h"
#include "gui/windows/main/SurveyCommands.h"
#include "gui/windows/personal/PersonalInfoWindow.h"
#include "gui/windows/printing/PrintCommands.h"
#include "gui/windows/results/ResultsWindow.h"
#include "gui/windows/summary/SummaryWindow.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <utility>

namespace tessaline::ui {

namespace {

// QT_TRANSLATE_NOOP only marks the text for the translators; the lookup is the
// tr(InstructionsText) call in BuildControls. The context given here has to stay the class's full
// name, or that call finds no translation and shows the English.
constexpr const char* InstructionsText = QT_TRANSLATE_NOOP(
    "tessaline::ui::MainWindow",
    "Read each of the statements carefully. If you think you would like to do this kind of "
    "activity, check the box under the 'Like' column. If you don't like the activity, mark the "
    "'Dislike' column. If you aren't sure whether you would like the activity, mark the "
    "'Unsure' column.");

// Left, top, width and height are twips measured from the parent, which also owns the label and
// deletes it.
QLabel* MakeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, parent);
    SetTwipsGeometry(*label, left, top, width, height);
    return label;
}

// The desktop's own keys for a standard command, or the usual one where the desktop has none.
QKeySequence StandardKeys(QKeySequence::StandardKey key, const QKeySequence& usual) {
    // A desktop may bind several keys to one command; only the first becomes the shortcut.
    // Windows, for one, has no standard key for Quit, so Exit gets the usual Ctrl+Q there.
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    return keys.isEmpty() ? usual : keys.constFirst();
}

// The one local file a drag carries, or empty: several files or a remote one are refused.
QString DraggedFile(const QMimeData* data) {
    // Both the drag handlers and the drop use this test, so a drag that was welcomed is judged the
    // same way when it is let go.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// How often a survey handed over while a dialog is open looks again whether it may open.
constexpr int WaitForDialogMs = 250;

} // namespace

// The order of the steps matters. The menus and controls must exist in c_ before the grid and the
// commands, which are built on them, and the grid must exist before the commands, which take a
// reference to it. The listener and the recent list come last because they touch menu items. The
// survey is held by reference and has to outlive the window.
MainWindow::MainWindow(Survey& survey, WindowServices services, MainWindowHooks hooks)
    : survey_(survey), services_(std::move(services)), hooks_(std::move(hooks)) {
    setObjectName("Interest_Spread_Frm");
    setWindowIcon(ProgramIcon());
    setAcceptDrops(true);
    // A fixed frame with a minimise button and no maximise button: the window maximises itself.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildMenus();
    BuildControls();
    NameControls();
    grid_ = std::make_unique<ChecklistGrid>(c_, survey_, services_.reporter);
    commands_ = std::make_unique<SurveyCommands>(c_, survey_, services_, *grid_, history_);
    // The callback lets printing take in the answers now showing in the rows first, which the
    // survey may not have yet.
    printing_ = std::make_unique<PrintCommands>(survey_, services_, this,
                                                [this] { grid_->StoreVisibleAnswers(); });
    ConnectCommands();
    // The listener captures this window, so its handle is kept for the destructor to take it off
    // again.
    listener_ = survey_.Listen([this] {
        UpdateMenus();
        UpdateTitle();
    });
    // The callback covers later changes to the list; the call below it makes the first fill.
    history_.changed = [this] { FillRecentMenu(); };
    FillRecentMenu();
    UpdateTitle();
}

// The survey lives on after the window, and a listener left behind would call into a destroyed
// object.
MainWindow::~MainWindow() {
    survey_.StopListening(listener_);
}

// In pixels, unlike the layout code, which works in twips.
int MainWindow::ClientWidth() const {
    return c_.Client->width();
}

// Save needs a file name to write to, so a new survey has to go through Save As first. Run on
// every notice from the survey, and again by the commands that find no results to show or print.
void MainWindow::UpdateMenus() {
    c_.Mnu_FSave->setEnabled(!survey_.FileName().empty());
    const bool results = survey_.HasResults();
    c_.Mnu_VResults->setEnabled(results);
    c_.Mnu_FPrintResults->setEnabled(results);
}

void MainWindow::UpdateTitle() {
    const std::string& fileName = survey_.FileName();
    // [*] is where the desktop's modified mark goes while the answers are unsaved.
    if (fileName.empty()) {
        setWindowTitle(tr("Tessaline[*]"));
    } else {
        // Only the name is shown, not its folder: /surveys/anna.dat gives "Tessaline — anna.dat".
        // The same string without [*] would leave setWindowModified below with nowhere to put its
        // mark.
        setWindowTitle(tr("Tessaline \u2014 %1[*]")
                           .arg(QFileInfo(QString::fromStdString(fileName)).fileName()));
    }
    setWindowModified(survey_.Changed());
}

void MainWindow::FillRecentMenu() {
    // The submenu is rebuilt from nothing each time, so numbers, paths and index names stay in
    // step with the list.
    c_.Mnu_FRecent->clear();
    const QStringList& recent = history_.Recent();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        // The number is the access key, and an ampersand in the name is doubled so that it shows
        // instead of making another one: a third file R&D.dat becomes "&3 R&&D.dat" and reads "3
        // R&D.dat". The name is put in last, so a %1 inside it is not taken for a place to fill.
        QAction* a = c_.Mnu_FRecent->addAction(
            tr("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName().replace(u'&', "&&")));
        SetControlName(*a, "Mnu_FRecentFile", i);
        a->setToolTip(path);
        a->setStatusTip(path);
        // The path is captured by value: the list may have changed by the time the item is chosen,
        // and an index into it could then mean another file.
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    c_.Mnu_FRecent->setEnabled(!recent.isEmpty());
}

void MainWindow::OpenRecent(const QString& fileName) {
    // Checked when the item is chosen, since the menu is filled without looking at the disk.
    if (!QFileInfo::exists(fileName)) {
        const QString note =
            tr("This survey is no longer there, so it has been taken off the list of recent "
               "surveys.") +
            QStringLiteral("\n\n") + fileName;
        services_.messages.ShowMessage(
            note.toStdString(), MessageStyle{MessageButtons::Ok, MessageIcon::Information}, "");
        history_.Forget(fileName);
        return;
    }
    OpenNamedSurvey(fileName);
}

// Recent files, dropped files and files from a second copy all come through here. One name waits
// at a time, so a later request replaces an earlier one that has not been opened yet.
void MainWindow::OpenNamedSurvey(const QString& fileName) {
    if (fileName.isEmpty()) {
        return;
    }
    waitingSurvey_ = fileName;
    OpenWhenFree();
}

// Opens the waiting survey, or looks again every WaitForDialogMs until it can. Two files handed
// over during one dialog start two chains of timers: the first to find the window free opens the
// newer name, and the other finds nothing waiting and ends.
void MainWindow::OpenWhenFree() {
    if (waitingSurvey_.isEmpty()) {
        return;
    }
    // The Summary or another dialog holds the survey open; replacing it under them would pull
    // the answers away from what they show.
    QWidget* const modal = QApplication::activeModalWidget();
    // This window being modal itself is no obstacle. Once closing_ is set no survey is opened any
    // more, since the question about unsaved answers has already been settled.
    if ((modal != nullptr && modal != this) || closing_) {
        QTimer::singleShot(WaitForDialogMs, this, [this] { OpenWhenFree(); });
        return;
    }
    // Emptied before the command runs, so a timer that fires while the command is asking something
    // does not open the same file again.
    const QString fileName = std::exchange(waitingSurvey_, QString());
    // A relative name is resolved against this process's current folder.
    commands_->CmdOpenNamedSurvey(QFileInfo(fileName).absoluteFilePath().toStdString());
}

// The window comes forward even when the later copy brought no file, so starting the program twice
// just shows the running one.
void MainWindow::AcceptSecondCopies(SingleInstance& instance) {
    connect(&instance, &SingleInstance::activationRequested, this, [this](const QString& fileName) {
        ComeForward();
        if (!fileName.isEmpty()) {
            // Later, so the later copy's request has been answered before any question.
            QTimer::singleShot(0, this, [this, fileName] { OpenNamedSurvey(fileName); });
        }
    });
}

// Qt sends the move and drop events only if the enter event was accepted, so a drag that is not
// one local file is turned away here.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (!DraggedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// The name is copied out at once, because the drag's data belongs to the event and is gone when
// the timer fires.
void MainWindow::dropEvent(QDropEvent* event) {
    const QString fileName = DraggedFile(event->mimeData());
    if (fileName.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Once the drop is over: the file manager that sent it is not kept waiting on a question.
    QTimer::singleShot(0, this, [this, fileName] { OpenNamedSurvey(fileName); });
}

// Items appear in the order they are added here. Most shortcuts follow the desktop through
// StandardKeys. Nothing is connected yet; ConnectCommands does that once the commands exist.
void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [](QMenu* menu, const QString& caption, int help) {
        QAction* a = menu->addAction(caption);
        // Zero stands for no help topic.
        if (help != 0) {
            SetHelp(*a, help);
        }
        return a;
    };
    c_.Mnu_File = bar->addMenu(tr("&File"));
    SetHelp(*c_.Mnu_File->menuAction(), 600);
    c_.Mnu_FNew = item(c_.Mnu_File, tr("&New Survey"), 605);
    c_.Mnu_FOpen = item(c_.Mnu_File, tr("&Open Survey. . ."), 610);
    c_.Mnu_FSave = item(c_.Mnu_File, tr("&Save Survey"), 615);
    c_.Mnu_FSaveAs = item(c_.Mnu_File, tr("Save Survey &As. . ."), 620);
    // Made with the window as its parent because addMenu with a ready-made menu does not take
    // ownership of it.
    c_.Mnu_FRecent = new QMenu(tr("Rec&ent Surveys"), this);
    c_.Mnu_File->addMenu(c_.Mnu_FRecent);
    c_.Mnu_FLine1 = c_.Mnu_File->addSeparator();
    c_.Mnu_FPrint = item(c_.Mnu_File, tr("&Print Survey"), 625);
    c_.Mnu_FPrintResults = item(c_.Mnu_File, tr("Prin&t Results"), 630);
    c_.Mnu_FPrintSetup = item(c_.Mnu_File, tr("P&rint Setup. . ."), 635);
    c_.File_marker = c_.Mnu_File->addSeparator();
    c_.Mnu_FExit = item(c_.Mnu_File, tr("E&xit"), 640);
    c_.Mnu_FNew->setShortcut(StandardKeys(QKeySequence::New, Qt::CTRL | Qt::Key_N));
    c_.Mnu_FOpen->setShortcut(StandardKeys(QKeySequence::Open, Qt::CTRL | Qt::Key_O));
    c_.Mnu_FSave->setShortcut(StandardKeys(QKeySequence::Save, Qt::CTRL | Qt::Key_S));
    c_.Mnu_FSaveAs->setShortcut(
        StandardKeys(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    c_.Mnu_FPrint->setShortcut(StandardKeys(QKeySequence::Print, Qt::CTRL | Qt::Key_P));
    c_.Mnu_FExit->setShortcut(StandardKeys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    // These wait for the data file: Load shows the commands among them once it has been read. A
    // hidden action's shortcut does not work either, so Ctrl+O cannot open a survey before there
    // are statements to answer.
    for (QAction* hidden :
         {c_.Mnu_FOpen, c_.Mnu_FSaveAs, c_.Mnu_FRecent->menuAction(), c_.Mnu_FPrint,
          c_.Mnu_FPrintResults, c_.Mnu_FPrintSetup, c_.File_marker}) {
        hidden->setVisible(false);
    }

    c_.Mnu_View = bar->addMenu(tr("&View"));
    SetHelp(*c_.Mnu_View->menuAction(), 650);
    c_.Mnu_VPersonalInfo = item(c_.Mnu_View, tr("&Personal Information"), 655);
    // Shown by Load too.
    c_.Mnu_VPersonalInfo->setVisible(false);
    c_.Mnu_VSummary = item(c_.Mnu_View, tr("&Summary"), 665);
    c_.Mnu_VResults = item(c_.Mnu_View, tr("&Results"), 660);
    c_.Mnu_VLine1 = c_.Mnu_View->addSeparator();
    c_.Mnu_VAutoAdvance = item(c_.Mnu_View, tr("&Auto Advance "), 670);
    c_.Mnu_VAutoAdvance->setCheckable(true);
    c_.Mnu_VAutoAdvance->setChecked(true);

    c_.Mnu_Help = bar->addMenu(tr("&Help"));
    SetHelp(*c_.Mnu_Help->menuAction(), 675);
    c_.Mnu_HContents = item(c_.Mnu_Help, tr("&Contents"), 680);
    c_.mnu_HLine1 = c_.Mnu_Help->addSeparator();
    c_.Mnu_HAbout = item(c_.Mnu_Help, tr("&About Tessaline"), 690);
    OpenMenuBarOnF10(*this, *bar);
}

// The positions given here are only starting places; ArrangeControls moves most of them to fit the
// client area. Many of the widths and heights do last, because that code reads them back and
// builds on them, so changing a title's width here also moves its column.
void MainWindow::BuildControls() {
    c_.Client = new QWidget(this);
    c_.Client->setAutoFillBackground(true);
    setCentralWidget(c_.Client);

    c_.Cmd_Help = new kit::SSCommand(c_.Client);
    // No access key: Alt+H is the Help menu's, and F1 gives help anywhere.
    c_.Cmd_Help->setText(tr("Help"));
    c_.Cmd_Help->setFace(ArtPath("help"));
    SetTwipsGeometry(*c_.Cmd_Help, 5340, 3360, 1215, 615);
    SetHelp(*c_.Cmd_Help, 240);

    c_.Cmd_Summary = new kit::SSCommand(c_.Client);
    c_.Cmd_Summary->setText(tr("&Summary"));
    c_.Cmd_Summary->setFace(ArtPath("summary"));
    SetTwipsGeometry(*c_.Cmd_Summary, 4020, 3360, 1215, 615);
    SetHelp(*c_.Cmd_Summary, 270);

    c_.Pnl_Controls = new kit::SSPanel(c_.Client);
    SetTwipsGeometry(*c_.Pnl_Controls, 960, 990, 8415, 2235);
    SetHelp(*c_.Pnl_Controls, 200);

    c_.Vsc_Scroll = new QScrollBar(Qt::Vertical, c_.Pnl_Controls);
    SetTwipsGeometry(*c_.Vsc_Scroll, 8160, 0, 255, 4695);
    c_.Vsc_Scroll->setPageStep(5);
    // Not a tab stop; a click gives it the focus, which it hands straight back to the grid.
    c_.Vsc_Scroll->setFocusPolicy(Qt::ClickFocus);
    c_.Vsc_Scroll->setAccessibleName(tr("Statements"));
    SetHelp(*c_.Vsc_Scroll, 25);

    c_.Pnl_Highlight = new kit::SSPanel(c_.Pnl_Controls);
    // A navy frame round the current box, plain to see against the grey.
    c_.Pnl_Highlight->setBevelOuter(kit::SSPanel::Bevel::None);
    SetFill(*c_.Pnl_Highlight, kit::InkColour(kit::Ink::Highlight));
    SetTwipsGeometry(*c_.Pnl_Highlight, 5610, 50, 255, 255);
    SetHelp(*c_.Pnl_Highlight, 25);

    c_.Pnl_OutLine = new kit::SSPanel(c_.Pnl_Controls);
    c_.Pnl_OutLine->setBevelOuter(kit::SSPanel::Bevel::Raised);
    c_.Pnl_OutLine->setBevelInner(kit::SSPanel::Bevel::None);
    // The row's own label shows the statement; the caption names the current row for screen
    // readers and is drawn in the band's colour.
    SetFill(*c_.Pnl_OutLine, kit::InkColour(kit::Ink::Band));
    SetTextColour(*c_.Pnl_OutLine, kit::InkColour(kit::Ink::Band));
    SetTwipsGeometry(*c_.Pnl_OutLine, 120, 30, 7965, 300);
    SetHelp(*c_.Pnl_OutLine, 200);

    c_.Lbl_Header = MakeLabel(c_.Client, tr("Statements"), 990, 780, 975, 225);
    c_.Lbl_Unsure = MakeLabel(c_.Client, tr("Unsure"), 7320, 810, 615, 195);
    c_.Lbl_Dislike = MakeLabel(c_.Client, tr("Dislike"), 8250, 810, 615, 195);
    c_.Lbl_Like = MakeLabel(c_.Client, tr("Like"), 6480, 810, 495, 195);
    for (QLabel* title : {c_.Lbl_Like, c_.Lbl_Unsure, c_.Lbl_Dislike}) {
        title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    // A translated title may be wider than the form's; its column widens with it.
    for (QLabel* title : {c_.Lbl_Header, c_.Lbl_Like, c_.Lbl_Unsure, c_.Lbl_Dislike}) {
        // The extra pixel keeps the last letter from being cut. A title 50 pixels wide, at 15
        // twips a pixel, needs 51 * 15 = 765 twips, so a column of 615 grows to 765, while a title
        // needing less keeps its 615. ArrangeControls reads these widths to space the columns.
        const QRect t = TwipsGeometry(*title);
        const int text = PixelsToTwips(title->fontMetrics().horizontalAdvance(title->text()) + 1);
        SetTwipsGeometry(*title, t.x(), t.y(), std::max(t.width(), text), t.height());
    }
    c_.Lbl_Instructions = MakeLabel(c_.Client, tr(InstructionsText), 960, 120, 8415, 600);
    c_.Lbl_Instructions->setWordWrap(true);
    c_.Lbl_Instructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(*c_.Lbl_Instructions, kit::InkColour(kit::Ink::Instructions));

    // Row 0; the grid copies it for every further row.
    c_.AddRowControls();
    // Holds the place until LayOutGrid fills the captions.
    c_.Lbl_Questions[0]->setText("Label1");
    for (QWidget* w :
         std::initializer_list<QWidget*>{c_.Lbl_Questions[0], c_.Chk_Like[0], c_.Chk_Unsure[0],
                                         c_.Chk_Dislike[0], c_.Line1[0], c_.Lbl_MouseTrap[0]}) {
        w->setVisible(true);
    }
}

// An estimate in pixels for a window that has no size yet: the screen's free area less the menu
// bar. With no screen it falls back to 1024 by 768, which under a 22 pixel menu bar gives 1024 by
// 746. The window's title bar is not allowed for.
QSize MainWindow::ExpectedClientSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen != nullptr ? screen->availableGeometry().size() : QSize(1024, 768);
    return {area.width(), area.height() - menuBar()->sizeHint().height()};
}

// Works in twips and places row 0 only; the grid copies that row, so this has to run before
// CreateGridRows. Many steps read back a position set by an earlier one, so their order matters.
// The examples below take a client width of 15000 and leave out rounding to whole pixels.
void MainWindow::ArrangeControls(int clientWidth, int clientHeight) {
    const QRect instructions = TwipsGeometry(*c_.Lbl_Instructions);
    SetTwipsGeometry(*c_.Lbl_Instructions, 240, instructions.y(), clientWidth - 480,
                     instructions.height());
    // With the instructions at 120 and 600 high, the titles start at 120 + 600 + 120 = 840.
    const int titlesTop = instructions.y() + instructions.height() + 120;
    for (QLabel* title : {c_.Lbl_Header, c_.Lbl_Dislike, c_.Lbl_Unsure, c_.Lbl_Like}) {
        SetTwipsTop(*title, titlesTop);
    }
    const QRect header = TwipsGeometry(*c_.Lbl_Header);
    const int panelWidth = clientWidth - 480;
    // The height is what remains after the instructions, the titles, the Summary button and 800
    // twips of gaps. For a client 11000 high: 11000 - 600 - 225 - 615 - 800 = 8760.
    const int panelHeight = clientHeight - instructions.height() - header.height() -
                            TwipsGeometry(*c_.Cmd_Summary).height() - 800;
    SetTwipsGeometry(*c_.Pnl_Controls, 240, header.y() + header.height(), panelWidth, panelHeight);
    const QRect panel = TwipsGeometry(*c_.Pnl_Controls);

    const int scrollWidth = TwipsGeometry(*c_.Vsc_Scroll).width();
    // The bar sits inside the panel's right edge: a panel of 15000 - 480 = 14520 and a bar of 255
    // put its left at 14265. The columns are measured back from there.
    SetTwipsGeometry(*c_.Vsc_Scroll, panel.width() - scrollWidth, 0, scrollWidth, panel.height());
    const int scrollLeft = TwipsGeometry(*c_.Vsc_Scroll).x();
    SetTwipsLeft(*c_.Lbl_Header, panel.x());

    const int dislikeWidth = TwipsGeometry(*c_.Lbl_Dislike).width();
    const int unsureWidth = TwipsGeometry(*c_.Lbl_Unsure).width();
    const int likeWidth = TwipsGeometry(*c_.Lbl_Like).width();
    // The titles are set from right to left with 240 between them. They lie on the client area, so
    // the panel's own left is added: Dislike at 240 + 14520 - 255 - 615 - 240 = 13650, Unsure at
    // 12795 and Like at 12060, for titles of 615, 615 and 495.
    SetTwipsLeft(*c_.Lbl_Dislike, panel.x() + panel.width() - scrollWidth - dislikeWidth - 240);
    SetTwipsLeft(*c_.Lbl_Unsure, TwipsGeometry(*c_.Lbl_Dislike).x() - unsureWidth - 240);
    SetTwipsLeft(*c_.Lbl_Like, TwipsGeometry(*c_.Lbl_Unsure).x() - likeWidth - 240);

    SetTwipsTop(*c_.Pnl_OutLine, 20);
    const QRect outline = TwipsGeometry(*c_.Pnl_OutLine);
    const int boxWidth = TwipsGeometry(*c_.Chk_Dislike[0]).width();
    const int boxHeight = TwipsGeometry(*c_.Chk_Dislike[0]).height();
    // Centres the boxes in the outline band. For a band at 20, 300 high, and a box 195 high: 20 +
    // 105 / 2 = 72 in whole numbers.
    const int boxTop = outline.y() + (outline.height() - boxHeight) / 2;
    SetTwipsTop(*c_.Chk_Dislike[0], boxTop);
    SetTwipsTop(*c_.Chk_Unsure[0], boxTop);
    SetTwipsTop(*c_.Chk_Like[0], boxTop);
    SetTwipsTop(*c_.Lbl_Questions[0], boxTop + 10);

    // The boxes repeat the titles' sums, but measured from the panel, so without its left of 240.
    // The Dislike column starts at 14265 - 240 - 615 = 13410, which is 13650 less 240, and a box
    // 195 wide is centred 210 further in. A change to a gap has to be made both here and at the
    // titles.
    SetTwipsLeft(*c_.Chk_Dislike[0],
                 scrollLeft - 240 - dislikeWidth + (dislikeWidth - boxWidth) / 2);
    SetTwipsLeft(*c_.Chk_Unsure[0],
                 scrollLeft - dislikeWidth - 480 - unsureWidth + (unsureWidth - boxWidth) / 2);
    SetTwipsLeft(*c_.Chk_Like[0], scrollLeft - dislikeWidth - unsureWidth - 720 - likeWidth +
                                      (likeWidth - boxWidth) / 2);

    // Needs the Like box in its final place. The label starts at 120 and is the box's left less
    // 300 wide, so it ends 180 short of the box and a long statement cannot run under it.
    const QRect question = TwipsGeometry(*c_.Lbl_Questions[0]);
    SetTwipsGeometry(*c_.Lbl_Questions[0], 120, question.y(),
                     TwipsGeometry(*c_.Chk_Like[0]).x() - 300, question.height());
    // Leaves 120 free on both sides: with the scroll bar at 14265 the band is 14025 wide and ends
    // at 14145.
    SetTwipsGeometry(*c_.Pnl_OutLine, 120, outline.y(), scrollLeft - 120 - 120, outline.height());
    const QRect trap = TwipsGeometry(*c_.Lbl_MouseTrap[0]);
    // Lines up the right edges of the mouse trap and the band, so it must follow the band's new
    // width.
    SetTwipsLeft(*c_.Lbl_MouseTrap[0], TwipsGeometry(*c_.Pnl_OutLine).width() - trap.width() +
                                           TwipsGeometry(*c_.Pnl_OutLine).x());
    const QRect line = TwipsGeometry(*c_.Line1[0]);
    SetTwipsGeometry(*c_.Line1[0], 0, line.y(), scrollLeft, line.height());
}

// Reads the statements and makes the window ready for use. False means the data file could not be
// loaded; the survey is then left as it was and the items hidden by BuildMenus stay hidden.
bool MainWindow::Load() {
    // The window takes the whole screen before anything is laid out, so that a desktop without
    // a window manager to maximise it still shows it whole.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    DataFileContents loaded;
    // Folder and file name are joined with nothing between them, so the separator has to be part
    // of one of the two.
    if (!LoadDataFile(services_.reporter, services_.programFolder + std::string(DataFileName),
                      loaded)) {
        return false;
    }
    survey_.Load(std::move(loaded));

    for (QAction* shown :
         {c_.Mnu_FPrint, c_.Mnu_FPrintResults, c_.Mnu_FPrintSetup, c_.Mnu_FLine1,
          c_.Mnu_VPersonalInfo, c_.Mnu_FSaveAs, c_.Mnu_FRecent->menuAction(), c_.Mnu_FOpen}) {
        shown->setVisible(true);
    }
    // The rows are filled from this index on, so a fresh start begins at the first statement.
    grid_->View().TopIndex = 0;
    // The grid is laid out once, for the client area the window is first shown with; a window
    // never shown gets the one the screen suggests.
    if (!isVisible()) {
        // The first exposure lays the grid out instead, through eventFilter.
        return true;
    }
    LayOutGrid(c_.Client->size());
    return true;
}

// Fits everything to a client area in pixels and puts the highlight back on the first row's Like
// box. Row 0 is arranged first, then copied into further rows, then filled with statements, and
// the scroll range is set last, when the number of rows that fit is known.
void MainWindow::LayOutGrid(QSize client) {
    if (client.isEmpty()) {
        client = ExpectedClientSize();
    }
    if (laidOut_) {
        // Rows from an earlier arrangement go first, because CreateGridRows starts again at row 1.
        grid_->RemoveGridRows();
    }
    laidOut_ = true;
    // Remembered so that FitToShownClientArea can tell whether the shown size differs.
    arrangedFor_ = client;
    ArrangeControls(PixelsToTwips(client.width()), PixelsToTwips(client.height()));
    grid_->CreateGridRows();
    grid_->FillCaptions();
    grid_->SetScrollRange();
    c_.Pnl_OutLine->show();
    // Copied after FillCaptions, or it would still be the label's placeholder text.
    c_.Pnl_OutLine->setCaption(c_.Lbl_Questions[0]->text());
    // The band goes beneath its sibling controls, so that it does not cover the current row's
    // statement and boxes.
    c_.Pnl_OutLine->lower();
    c_.Chk_Like[0]->setFocus(Qt::OtherFocusReason);
    grid_->View().CurrentColumn = 0;
    grid_->MoveHighlight(0, ColumnLike);
    grid_->View().CurrentColumn = ColumnLike;
    grid_->View().CurrentRow = 0;
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The native window may not exist before the first show, so the filter cannot be installed in
    // the constructor. The flag keeps a later show from installing it again.
    if (QWindow* handle = windowHandle(); handle != nullptr && !watchingExpose_) {
        watchingExpose_ = true;
        handle->installEventFilter(this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The first exposure comes once the window manager has given the window its size, and
    // before anything is painted: the grid is laid out then, for the room it really has.
    if (event->type() == QEvent::Expose && watched == windowHandle() && !laidOut_ &&
        windowHandle()->isExposed() && survey_.ActivityCount() > 0) {
        // Without this the central widget could still have its old size, and the grid would be
        // made for the wrong room.
        if (QLayout* l = layout()) {
            l->activate();
        }
        LayOutGrid(c_.Client->size());
        // Every row shown posts a request to repaint itself later; answered now, they join the
        // paint this exposure makes instead of painting the whole grid a second time after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    return QMainWindow::eventFilter(watched, event);
}

// Does slow drawing work ahead of time, so that the first visible paint has less to do. It changes
// nothing on screen.
void MainWindow::PrepareFirstPaint() {
    if (laidOut_) {
        return; // already painted
    }
    c_.Cmd_Summary->prepareFace();
    c_.Cmd_Help->prepareFace();
    // The scroll bar's shaded groove is the first fill large enough for Qt to share among
    // threads, which it starts then; drawn once off screen, they are running before the paint.
    QImage scratch(c_.Vsc_Scroll->size(), QImage::Format_ARGB32_Premultiplied);
    c_.Vsc_Scroll->render(&scratch);
}

void MainWindow::FitToShownClientArea() {
    const QSize client = c_.Client->size();
    // A grid not yet laid out is laid out in any case. One that is laid out is redone only during
    // start-up and only for a different, real size: arranged for 1024 by 746 and shown at 1024 by
    // 720 it is redone, while after start-up the same difference changes nothing.
    if (laidOut_ && (!startingUp_ || client == arrangedFor_ || client.isEmpty())) {
        return;
    }
    LayOutGrid(client);
}

// Gives each control its member's name. The recent files are named in FillRecentMenu, since they
// come and go with the list.
void MainWindow::NameControls() {
    SetControlNames({
        {c_.Mnu_File, "Mnu_File"},
        {c_.Mnu_FNew, "Mnu_FNew"},
        {c_.Mnu_FOpen, "Mnu_FOpen"},
        {c_.Mnu_FSave, "Mnu_FSave"},
        {c_.Mnu_FSaveAs, "Mnu_FSaveAs"},
        {c_.Mnu_FRecent, "Mnu_FRecent"},
        {c_.Mnu_FLine1, "Mnu_FLine1"},
        {c_.Mnu_FPrint, "Mnu_FPrint"},
        {c_.Mnu_FPrintResults, "Mnu_FPrintResults"},
        {c_.Mnu_FPrintSetup, "Mnu_FPrintSetup"},
        {c_.File_marker, "File_marker"},
        {c_.Mnu_FExit, "Mnu_FExit"},
        {c_.Mnu_View, "Mnu_View"},
        {c_.Mnu_VPersonalInfo, "Mnu_VPersonalInfo"},
        {c_.Mnu_VSummary, "Mnu_VSummary"},
        {c_.Mnu_VResults, "Mnu_VResults"},
        {c_.Mnu_VLine1, "Mnu_VLine1"},
        {c_.Mnu_VAutoAdvance, "Mnu_VAutoAdvance"},
        {c_.Mnu_Help, "Mnu_Help"},
        {c_.Mnu_HContents, "Mnu_HContents"},
        {c_.mnu_HLine1, "mnu_HLine1"},
        {c_.Mnu_HAbout, "Mnu_HAbout"},
        {c_.Client, "Client"},
        {c_.Lbl_Instructions, "Lbl_Instructions"},
        {c_.Lbl_Header, "Lbl_Header"},
        {c_.Lbl_Like, "Lbl_Like"},
        {c_.Lbl_Unsure, "Lbl_Unsure"},
        {c_.Lbl_Dislike, "Lbl_Dislike"},
        {c_.Pnl_Controls, "Pnl_Controls"},
        {c_.Vsc_Scroll, "Vsc_Scroll"},
        {c_.Pnl_Highlight, "Pnl_Highlight"},
        {c_.Pnl_OutLine, "Pnl_OutLine"},
        {c_.Cmd_Summary, "Cmd_Summary"},
        {c_.Cmd_Help, "Cmd_Help"},
    });
}

// The lambdas look up commands_ and printing_ when an item is chosen, not now. Auto Advance has no
// connection here; it only carries its tick.
void MainWindow::ConnectCommands() {
    connect(c_.Mnu_FNew, &QAction::triggered, this, [this] { commands_->CmdNewSurvey(); });
    connect(c_.Mnu_FOpen, &QAction::triggered, this, [this] { commands_->CmdOpenSurvey(); });
    connect(c_.Mnu_FSave, &QAction::triggered, this, [this] { commands_->CmdSaveSurvey(); });
    connect(c_.Mnu_FSaveAs, &QAction::triggered, this, [this] { commands_->CmdSaveSurveyAs(); });
    connect(c_.Mnu_FPrint, &QAction::triggered, this, [this] { printing_->PrintSurvey(); });
    connect(c_.Mnu_FPrintResults, &QAction::triggered, this, [this] {
        printing_->PrintResults();
        // Reached with nothing to print only by mistake: the items follow the survey again.
        UpdateMenus();
    });
    connect(c_.Mnu_FPrintSetup, &QAction::triggered, this, [this] { printing_->PrinterSetup(); });
    // Goes through close(), so Exit asks about unsaved answers just as the title bar's button
    // does.
    connect(c_.Mnu_FExit, &QAction::triggered, this, [this] { close(); });
    connect(c_.Mnu_VPersonalInfo, &QAction::triggered, this, [this] { ShowPersonalInfo(); });
    auto summary = [this] { ShowSummary(); };
    connect(c_.Mnu_VSummary, &QAction::triggered, this, summary);
    connect(c_.Cmd_Summary, &QAbstractButton::clicked, this, summary);
    connect(c_.Mnu_VResults, &QAction::triggered, this, [this] { ShowResults(); });
    connect(c_.Mnu_HContents, &QAction::triggered, this,
            [this] { services_.help.ShowHelpContents(); });
    connect(c_.Mnu_HAbout, &QAction::triggered, this, [this] { ShowAbout(); });
    connect(c_.Cmd_Help, &QAbstractButton::clicked, this,
            [this] { services_.help.ShowHelpTopic(240); });
}

void MainWindow::ShowSummary() {
    // The rows' answers go into the survey first, so that the Summary works from what the boxes
    // show.
    grid_->StoreVisibleAnswers();
    SummaryWindow::ShowSummary(survey_, services_, hooks_.ShowJobInformation, this);
    update();
}

void MainWindow::ShowResults() {
    // Checked again although the menu item is disabled without results; if the two ever disagree,
    // the menu is brought back in line instead of opening an empty window.
    if (survey_.HasResults()) {
        ResultsWindow::ShowResults(survey_, services_, hooks_.ShowJobInformation, this);
    } else {
        UpdateMenus();
    }
}

void MainWindow::ShowPersonalInfo() {
    PersonalInfoWindow dialog(survey_, services_.help, services_.messages, this);
    dialog.exec();
    update();
}

void MainWindow::ShowAbout() {
    AboutWindow dialog(this);
    dialog.exec();
}

// Called when the window's state changes and when it becomes active. During start-up it stays out
// of the way.
void MainWindow::KeepMaximised() {
    if (startingUp_) {
        return;
    }
    const Qt::WindowStates s = windowState();
    // Restoring the window maximises it again; it is never used in a normal frame. Full screen,
    // which a window manager may offer whatever the window asks for, goes back to maximised.
    auto notMaximised = [](Qt::WindowStates states) {
        // A normal window gives true, and so does a full screen one even if it is marked maximised
        // as well. Minimised or maximised gives false, so a minimised window is left alone.
        return (states & Qt::WindowFullScreen) ||
               !(states & (Qt::WindowMinimized | Qt::WindowMaximized));
    };
    if (notMaximised(s)) {
        // Put off until the current state change has been dealt with, then tested again, because
        // the window may have been minimised or maximised in the meantime.
        QTimer::singleShot(0, this, [this, notMaximised] {
            if (notMaximised(windowState())) {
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
        // Catches a window that comes to the front in a normal frame without a state change of its
        // own.
        KeepMaximised();
        services_.busy.SetBusy(false);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The question was answered on an earlier close; a repeated one goes through without asking
    // again.
    if (closing_) {
        event->accept();
        return;
    }
    // Asked before anything is shut down, so that cancelling leaves the viewer, the help and the
    // program as they were.
    if (!commands_->ConfirmSaveChanges()) {
        event->ignore();
        return;
    }
    if (hooks_.ExitViewer) {
        hooks_.ExitViewer();
        QCoreApplication::processEvents();
    }
    services_.help.CloseHelp();
    // From here on OpenWhenFree holds back any waiting survey and a further close is accepted at
    // once.
    closing_ = true;
    event->accept();
    // The hook, where there is one, takes over ending the program; otherwise the event loop is
    // told to stop with code 0.
    if (hooks_.EndProgram) {
        hooks_.EndProgram();
    } else {
        QCoreApplication::exit(0);
    }
}

// True lets the caller go on. Unchanged answers pass straight through, and so do changed ones when
// no question may be asked, without being saved here. Otherwise the answer to the save question
// decides.
bool MainWindow::CommitData(bool mayAsk) {
    if (!survey_.Changed() || !mayAsk) {
        return true;
    }
    return commands_->ConfirmSaveChanges();
}

void MainWindow::ComeForward() {
    BringForward(*this);
}

} // namespace tessaline::ui
