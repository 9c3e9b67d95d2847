// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/jobinfo/JobInformationControls.h"

#include "core/services/Help.h"
#include "gui/kit/Art.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaline::ui {

namespace {

// Builds the job-information window's menus, button bar, lists and section buttons, and keeps the
// item numbers of its sorted lists. Build creates the controls in one pass, places those on the
// bar in twips, sets the tab order and ends by naming them; the control pointers are null until it
// has run. The two list functions work as a pair: AddSortedItem stores a record's number beside
// its text, and ItemNumberAt reads it back, because a sorted position says nothing about where the
// record stands in its own table.
constexpr int ItemNumberRole = Qt::UserRole + 1;

// The bar's upper buttons share one size and top edge, so just the left edge varies. Build spaces
// them 1200 twips apart while each is 1215 wide, so neighbours overlap by 15 twips. A null face
// leaves the button with text alone.
kit::SSCommand* MakeButton(QWidget* parent, const QString& text, const char* face, int left,
                           int help) {
    auto* button = new kit::SSCommand(parent);
    button->setText(text);
    if (face != nullptr) {
        button->setFace(ArtPath(face));
    }
    SetTwipsGeometry(*button, left, 120, 1215, 615);
    SetHelp(*button, help);
    return button;
}

} // namespace

// Walks past each entry that sorts before the new text or equals it. With "Baker" and "cook"
// listed, "Cook" passes both and goes in at 2, after its equal. The list must already be in this
// order. Adding to an empty combo box makes the new entry current and raises currentIndexChanged,
// so a caller that does not want that blocks the signals.
void AddSortedItem(QComboBox& list, const QString& text, int itemNumber) {
    int at = 0;
    while (at < list.count() && list.itemText(at).compare(text, Qt::CaseInsensitive) <= 0) {
        ++at;
    }
    list.insertItem(at, text, itemNumber);
    // insertItem puts its third argument under Qt::UserRole, while ItemNumberAt reads
    // ItemNumberRole, so lookups depend on this second store.
    list.setItemData(at, itemNumber, ItemNumberRole);
}

// Position -1, a combo box's index when nothing is chosen, gives 0 like any other position outside
// the list. As 0 means no entry, item numbers have to start at 1.
int ItemNumberAt(const QComboBox& list, int position) {
    if (position < 0 || position >= list.count()) {
        return 0;
    }
    return list.itemData(position, ItemNumberRole).toInt();
}

// Meant to run once, on a window without a layout. The controls get the window or one of its
// children as their parent, so Qt deletes them with it and the pointers here own nothing.
void JobInformationControls::Build(QDialog& window) {
    window.setObjectName("RemoteCtrl_FRM");
    window.setWindowTitle(tr("Tessaline Job Information Data Base"));
    window.setWindowIcon(ProgramIcon());
    // A sizable frame with a maximise button and no minimise button.
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint);
    // exec() would otherwise make the dialog application-modal. Window-modal, it blocks its parent
    // chain and leaves other windows, such as the help window, usable.
    window.setWindowModality(Qt::WindowModal);
    window.setSizeGripEnabled(false);
    window.resize(TwipsSize(10275, 2325));

    MenuBar = new QMenuBar(&window);
    auto item = [](QMenu* menu, const QString& caption, int help) {
        QAction* a = menu->addAction(caption);
        if (help != 0) {
            SetHelp(*a, help);
        }
        return a;
    };
    Mnu_File = MenuBar->addMenu(tr("&File"));
    SetHelp(*Mnu_File->menuAction(), 800);
    Mnu_FOpen = item(Mnu_File, tr("&Open. . . "), 805);
    Line1 = Mnu_File->addSeparator();
    Mnu_FPrint = item(Mnu_File, tr("&Print"), 810);
    Mnu_FPrintSetup = item(Mnu_File, tr("P&rint Setup. . ."), 815);
    Line2 = Mnu_File->addSeparator();
    Mnu_FExit = item(Mnu_File, tr("Exit"), 820);
    Mnu_Edit = MenuBar->addMenu(tr("&Edit"));
    SetHelp(*Mnu_Edit->menuAction(), 825);
    Mnu_ECopy = item(Mnu_Edit, tr("&Copy"), 830);
    Mnu_ECopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    Line3 = Mnu_Edit->addSeparator();
    Mnu_EAnnotate = item(Mnu_Edit, tr("&Annotate. . . "), 835);
    Mnu_Options = MenuBar->addMenu(tr("Options"));
    SetHelp(*Mnu_Options->menuAction(), 838);
    Mnu_OBookmark = item(Mnu_Options, tr("&Define Bookmark. . ."), 840);
    Mnu_OGoBookmark = Mnu_Options->addMenu(tr("&Go to Bookmark"));
    SetHelp(*Mnu_OGoBookmark->menuAction(), 842);
    Mnu_ODeleteBookmark = Mnu_Options->addMenu(tr("De&lete Bookmark"));
    SetHelp(*Mnu_ODeleteBookmark->menuAction(), 844);
    Mnu_OClearNotes = Mnu_Options->addAction(tr("&Clear All Bookmarks and Notes. . ."));
    SetHelp(*Mnu_OClearNotes, 846);
    Line4 = Mnu_Options->addSeparator();
    Mnu_OToolBar = item(Mnu_Options, tr("&Hide ToolBar"), 848);
    Mnu_OToolBar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // A tick means the viewer's toolbar is hidden, so unticked is the state with the bar showing.
    // The window reads this tick whenever it places the viewer.
    Mnu_OToolBar->setCheckable(true);
    Mnu_OToolBar->setChecked(false);
    Mnu_Help = MenuBar->addMenu(tr("&Help"));
    SetHelp(*Mnu_Help->menuAction(), 850);
    Mnu_HContents = item(Mnu_Help, tr("&Contents"), 855);
    Line5 = Mnu_Help->addSeparator();
    Mnu_HAbout = item(Mnu_Help, tr("&About"), 865);
    OpenMenuBarOnF10(window, *MenuBar);
    for (QAction* a : {Mnu_ECopy, Mnu_OToolBar}) {
        // The shortcuts work wherever the focus is in this window, the viewer included.
        a->setShortcutContext(Qt::WindowShortcut);
        window.addAction(a);
    }

    // The layout stretches this area over the window below the menu bar. Inside it nothing is laid
    // out automatically: the button bar is placed by hand, and the viewer is later placed under
    // it.
    Client = new QWidget(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MenuBar);
    layout->addWidget(Client, 1);

    Pnl_Controls = new kit::SSPanel(Client);
    SetTwipsGeometry(*Pnl_Controls, 0, 0, 10032, 1932);
    Cmd_GoBack = MakeButton(Pnl_Controls, tr("Go Back"), nullptr, 240, 710);
    Cmd_History = MakeButton(Pnl_Controls, tr("History"), nullptr, 1440, 720);
    Cmd_Search = MakeButton(Pnl_Controls, tr("&Search..."), "search", 2640, 730);
    Cmd_Previous = MakeButton(Pnl_Controls, tr("&Previous"), "previous", 3840, 740);
    Cmd_Next = MakeButton(Pnl_Controls, tr("&Next"), "next", 5040, 750);
    Cmd_Close = MakeButton(Pnl_Controls, tr("&Close"), "close", 6240, 20);

    Label1 = new QLabel(tr("Position Groups"), Pnl_Controls);
    SetTwipsGeometry(*Label1, 240, 816, 1392, 228);
    Label2 = new QLabel(tr("Related Jobs"), Pnl_Controls);
    SetTwipsGeometry(*Label2, 5220, 816, 1572, 228);
    Lst_JobGroups = new QComboBox(Pnl_Controls);
    SetTwipsGeometry(*Lst_JobGroups, 240, 1020, 4872, 288);
    SetHelp(*Lst_JobGroups, 760);
    Lst_JobGroups->setAccessibleName(tr("Position Groups"));
    Lst_RelatedJobs = new QComboBox(Pnl_Controls);
    SetTwipsGeometry(*Lst_RelatedJobs, 5220, 1020, 3972, 288);
    SetHelp(*Lst_RelatedJobs, 770);
    Lst_RelatedJobs->setAccessibleName(tr("Related Jobs"));
    for (QComboBox* list : {Lst_JobGroups, Lst_RelatedJobs}) {
        list->setEditable(false);
        list->setMaxVisibleItems(20);
        IgnoreAccessKeys(*list);
    }
    Label1->setBuddy(Lst_JobGroups);
    Label2->setBuddy(Lst_RelatedJobs);

    // QT_TR_NOOP marks the captions for translation, and tr() looks them up when the buttons are
    // made. The order matters: a button's position in the row is the section index the window asks
    // the viewer for.
    const std::array<const char*, 7> captions = {QT_TR_NOOP("Nature"),     QT_TR_NOOP("Conditions"),
                                                 QT_TR_NOOP("Employment"), QT_TR_NOOP("Training"),
                                                 QT_TR_NOOP("Outlook"),    QT_TR_NOOP("Earnings"),
                                                 QT_TR_NOOP("Get More")};
    std::array<QPushButton*, 7> row{};
    for (std::size_t i = 0; i < row.size(); ++i) {
        row[i] = new QPushButton(tr(captions[i]), Pnl_Controls);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter pressed in
        // another control could then set one off.
        row[i]->setAutoDefault(false);
        // Left edges run from 540 in steps of 1200. The seventh button starts at 540 + 6 * 1200 =
        // 7740 and ends at 8952, inside the panel's 10032.
        SetTwipsGeometry(*row[i], 540 + static_cast<int>(i) * 1200, 1440, 1212, 312);
        SetHelp(*row[i], 780);
    }
    Cmd_Nature = row[0];
    // The numbered names run against the row: Command8 is the second button, "Conditions", and
    // Command3 the last, "Get More". Tab therefore goes from "Nature" to "Get More" and then
    // leftwards to "Conditions".
    Command8 = row[1];
    Command7 = row[2];
    Command6 = row[3];
    Command5 = row[4];
    Command4 = row[5];
    Command3 = row[6];

    // Tab order as defined: the group list first, the section buttons last.
    const std::array<QWidget*, 15> order = {Lst_JobGroups, Cmd_Search, Cmd_History,     Cmd_GoBack,
                                            Cmd_Previous,  Cmd_Next,   Lst_RelatedJobs, Cmd_Close,
                                            Cmd_Nature,    Command3,   Command4,        Command5,
                                            Command6,      Command7,   Command8};
    // Links each control to the next one, 14 pairs for 15 controls. The chain holds only if the
    // pairs are set from first to last.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
    EnterPressesButtons(*Pnl_Controls);
    NameControls();
}

// Runs at the end of Build, when the pointers are set. A control added to the struct needs its own
// entry here to get a name.
void JobInformationControls::NameControls() {
    SetControlNames({
        {MenuBar, "MenuBar"},
        {Mnu_File, "Mnu_File"},
        {Mnu_FOpen, "Mnu_FOpen"},
        {Line1, "Line1"},
        {Mnu_FPrint, "Mnu_FPrint"},
        {Mnu_FPrintSetup, "Mnu_FPrintSetup"},
        {Line2, "Line2"},
        {Mnu_FExit, "Mnu_FExit"},
        {Mnu_Edit, "Mnu_Edit"},
        {Mnu_ECopy, "Mnu_ECopy"},
        {Line3, "Line3"},
        {Mnu_EAnnotate, "Mnu_EAnnotate"},
        {Mnu_Options, "Mnu_Options"},
        {Mnu_OBookmark, "Mnu_OBookmark"},
        {Mnu_OGoBookmark, "Mnu_OGoBookmark"},
        {Mnu_ODeleteBookmark, "Mnu_ODeleteBookmark"},
        {Mnu_OClearNotes, "Mnu_OClearNotes"},
        {Line4, "Line4"},
        {Mnu_OToolBar, "Mnu_OToolBar"},
        {Mnu_Help, "Mnu_Help"},
        {Mnu_HContents, "Mnu_HContents"},
        {Line5, "Line5"},
        {Mnu_HAbout, "Mnu_HAbout"},
        {Client, "Client"},
        {Pnl_Controls, "Pnl_Controls"},
        {Cmd_GoBack, "Cmd_GoBack"},
        {Cmd_History, "Cmd_History"},
        {Cmd_Search, "Cmd_Search"},
        {Cmd_Previous, "Cmd_Previous"},
        {Cmd_Next, "Cmd_Next"},
        {Cmd_Close, "Cmd_Close"},
        {Label1, "Label1"},
        {Label2, "Label2"},
        {Lst_JobGroups, "Lst_JobGroups"},
        {Lst_RelatedJobs, "Lst_RelatedJobs"},
        {Cmd_Nature, "Cmd_Nature"},
        {Command8, "Command8"},
        {Command7, "Command7"},
        {Command6, "Command6"},
        {Command5, "Command5"},
        {Command4, "Command4"},
        {Command3, "Command3"},
    });
}

} // namespace tessaline::ui
