// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The job-information window's controls under the names of its form, RemoteCtrl_FRM: a button
// bar with the navigation buttons, the Position Groups and Related Jobs lists and the section
// buttons, and the client area the viewer fills.

#include <array>
#include <QCoreApplication>

class QDialog;
class QObject;
class QAction;
class QComboBox;
class QString;
class QWidget;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;

namespace tessaline::ui {

namespace kit {
class SSCommand;
class SSPanel;
} // namespace kit

struct JobInformationControls {
    // Captions are translated in the window's context.
    Q_DECLARE_TR_FUNCTIONS(JobInformationWindow)
public:
    // The form's controls on the window.
    void Build(QDialog& window);

    QMenuBar* MenuBar = nullptr;
    QMenu* Mnu_File = nullptr;
    QAction* Mnu_FOpen = nullptr;
    QAction* Line1 = nullptr;
    QAction* Mnu_FPrint = nullptr;
    QAction* Mnu_FPrintSetup = nullptr;
    QAction* Line2 = nullptr;
    QAction* Mnu_FExit = nullptr;
    QMenu* Mnu_Edit = nullptr;
    QAction* Mnu_ECopy = nullptr;
    QAction* Line3 = nullptr;
    QAction* Mnu_EAnnotate = nullptr;
    QMenu* Mnu_Options = nullptr;
    QAction* Mnu_OBookmark = nullptr;
    // Filled with the bookmarks whenever the Options menu opens.
    QMenu* Mnu_OGoBookmark = nullptr;
    QMenu* Mnu_ODeleteBookmark = nullptr;
    QAction* Mnu_OClearNotes = nullptr;
    QAction* Line4 = nullptr;
    QAction* Mnu_OToolBar = nullptr;
    QMenu* Mnu_Help = nullptr;
    QAction* Mnu_HContents = nullptr;
    QAction* Line5 = nullptr;
    QAction* Mnu_HAbout = nullptr;

    // The client area under the menu bar; the viewer is taken in here.
    QWidget* Client = nullptr;
    kit::SSPanel* Pnl_Controls = nullptr;
    kit::SSCommand* Cmd_GoBack = nullptr;
    kit::SSCommand* Cmd_History = nullptr;
    kit::SSCommand* Cmd_Search = nullptr;
    kit::SSCommand* Cmd_Previous = nullptr;
    kit::SSCommand* Cmd_Next = nullptr;
    kit::SSCommand* Cmd_Close = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Lst_JobGroups = nullptr;
    QComboBox* Lst_RelatedJobs = nullptr;
    QPushButton* Cmd_Nature = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command3 = nullptr;

    // The section buttons in the order of the job page's sections.
    std::array<QPushButton*, 7> SectionButtons() const {
        return {Cmd_Nature, Command8, Command7, Command6, Command5, Command4, Command3};
    }

private:
    void NameControls();
};

// Adds an entry to a sorted list (case ignored, equal texts in the order added), carrying its
// item number.
void AddSortedItem(QComboBox& list, const QString& text, int itemNumber);
// The item number of a list position; 0 for none.
int ItemNumberAt(const QComboBox& list, int position);

} // namespace tessaline::ui
