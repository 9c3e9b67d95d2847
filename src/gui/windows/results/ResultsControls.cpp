// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/results/ResultsControls.h"

#include "core/services/Help.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Style.h"
#include "gui/kit/Twips.h"
#include "gui/services/Placement.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>

namespace tessaline::ui {

namespace {

// Creates the controls of the results dialog and lays them out in one call to Build. The buttons
// are first made at provisional places, then moved to sit under the list; the panel's height
// follows from them and the window's size from the panel, so these steps depend on their order.
// Close is connected here, while the list and the Help button are left for the window to connect.
// The list starts empty.
constexpr const char* IntroText = QT_TRANSLATE_NOOP(
    "ResultsWindow",
    "Based on the activities that you have indicated that you would like to do, here is a list "
    "of jobs that would likely be of interest to you. Job titles in capital letters indicate "
    "jobs of particularly high interest.");

} // namespace

// Meant to run once for a window: a second call would make a second set of controls and overwrite
// the pointers to the first. The window owns the controls through their Qt parents.
void ResultsControls::Build(QDialog& window) {
    SetUpFormDialog(window, "Results_Frm", tr("Results"));

    Panel3D1 = new kit::SSPanel(&window);
    SetTwipsGeometry(*Panel3D1, 0, 0, 9135, 4695);

    // IntroText is marked for translation under the context "ResultsWindow", the one this struct's
    // tr looks in.
    Label1 = new QLabel(tr(IntroText), Panel3D1);
    SetTwipsGeometry(*Label1, 240, 240, 8655, 495);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetTextColour(*Label1, kit::InkColour(kit::Ink::Instructions));

    Lst_Results = new QListWidget(Panel3D1);
    SetTwipsGeometry(*Lst_Results, 240, 720, 8655, 2955);
    // Two columns: the titles run down the first and on into the second, then sideways.
    Lst_Results->setFlow(QListView::TopToBottom);
    Lst_Results->setWrapping(true);
    Lst_Results->setResizeMode(QListView::Adjust);
    // The list may measure one entry and use that size for the others, which holds because each is
    // a single title.
    Lst_Results->setUniformItemSizes(true);
    Lst_Results->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Lst_Results->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetHelp(*Lst_Results, 400);
    Lst_Results->setAccessibleName(tr("Job titles"));

    Cmd_Close = MakeFaceButton(Panel3D1, tr("&Close"), "close", 3060, 3840, 420);
    Cmd_Instructions = MakeFaceButton(Panel3D1, tr("&Help"), "help", 4500, 3840, 440);
    Cmd_Print = MakeFaceButton(Panel3D1, tr("&Print"), "print", 1200, 5040, 30);
    Cmd_Print->setVisible(false);
    Cmd_Print->setEnabled(false);
    QObject::connect(Cmd_Close, &QAbstractButton::clicked, &window, &QDialog::reject);

    // The buttons sit under the list and the panel ends under them.
    const QRect list = TwipsGeometry(*Lst_Results);
    // From the numbers above this is 720 + 2955 + 240 = 3915, before any rounding to pixels, and
    // it replaces the tops given to the buttons when they were made.
    const int buttonsTop = list.y() + list.height() + 240;
    for (QWidget* b : std::initializer_list<QWidget*>{Cmd_Close, Cmd_Instructions, Cmd_Print}) {
        SetTwipsTop(*b, buttonsTop);
    }
    // The panel must have its final height before the window is fitted to it.
    SetTwipsHeight(*Panel3D1, buttonsTop + TwipsGeometry(*Cmd_Close).height() + 240);
    FitFormToControl(window, *Panel3D1);
    CenterForm(window);
    // The print button stays out of the tab order, as it is hidden and disabled.
    QWidget::setTabOrder(Lst_Results, Cmd_Close);
    QWidget::setTabOrder(Cmd_Close, Cmd_Instructions);
    Lst_Results->setFocus();

    SetControlNames({
        {Panel3D1, "Panel3D1"},
        {Label1, "Label1"},
        {Lst_Results, "Lst_Results"},
        {Cmd_Close, "Cmd_Close"},
        {Cmd_Instructions, "Cmd_Instructions"},
        {Cmd_Print, "Cmd_Print"},
    });
}

} // namespace tessaline::ui
