// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/jobinfo/JobInformationWindow.h"

#include "core/data/DataFile.h"
#include "core/services/Help.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "core/title/JobSections.h"
#include "core/title/TitleEngine.h"
#include "core/title/ViewerCommand.h"
#include "gui/kit/Controls.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/services/WindowServices.h"
#include "gui/viewer/ViewerRuntime.h"
#include "gui/viewer/ViewerWidget.h"
#include "gui/windows/about/AboutWindow.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

namespace tessaline {

namespace {

// Runs the job-information window: two lists choose a job, and a viewer taken into the client area
// shows its page. Control flows both ways. A choice in the lists becomes a jump command to the
// viewer, and a page change in the viewer moves the lists to match; loading_ and
// ViewerSyncInProgress stop the second from setting off the first. The shared ViewerLink holds the
// viewer and title handles and the group and job records, which the lists reach through 1-based
// item numbers. Load has to run before the window is shown, and done() shuts the viewer down once.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}

// Clears the flag however the load sequence ends.
class LoadingFlag {
public:
    // Holds a reference, so the flag must outlive this object. Load returns early in one place,
    // and the destructor covers that path too.
    explicit LoadingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~LoadingFlag() { flag_ = false; }
    // A copy would clear the flag when it was destroyed, while the first object was still meant to
    // hold it.
    LoadingFlag(const LoadingFlag&) = delete;
    LoadingFlag& operator=(const LoadingFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

// The survey, services, runtime and link are kept by reference and must outlive the window. The
// lists are still empty when their signals are connected, so no handler runs until Load fills
// them.
JobInformationWindow::JobInformationWindow(const Survey& survey, WindowServices& services,
                                           ViewerRuntime& runtime, ViewerLink& link,
                                           QWidget* parent)
    : QDialog(parent), Beep([] { QApplication::beep(); }), survey_(survey), services_(services),
      runtime_(runtime), link_(link) {
    c_.Build(*this);
    ui::JobInformationControls& w = c_;
    QObject::connect(w.Lst_JobGroups, &QComboBox::currentIndexChanged, this,
                     [this](int) { JobGroupChanged(); });
    QObject::connect(w.Lst_RelatedJobs, &QComboBox::currentIndexChanged, this,
                     [this](int) { RelatedJobChanged(); });
    // The lambda keeps just the pointer, which is sound for the string literals passed here
    // because they last as long as the program. The viewer handle is read at the click, so a
    // handle replaced since then is picked up.
    auto send = [this](const char* text) { return [this, text] { Send(text, 0); }; };
    QObject::connect(w.Cmd_GoBack, &QAbstractButton::clicked, this, send("Back()"));
    QObject::connect(w.Cmd_History, &QAbstractButton::clicked, this, send("History()"));
    QObject::connect(w.Cmd_Search, &QAbstractButton::clicked, this,
                     send("SearchDialog(ViewerHandle,ViewerTitle,1)"));
    // Like send, but a result of 0 is answered with a beep, as when there is no page further on in
    // that direction.
    auto browse = [this](const char* text) {
        return [this, text] {
            if (Send(text, 0) == 0) {
                Beep();
            }
        };
    };
    QObject::connect(w.Cmd_Previous, &QAbstractButton::clicked, this, browse("Prev()"));
    QObject::connect(w.Cmd_Next, &QAbstractButton::clicked, this, browse("Next()"));
    QObject::connect(w.Cmd_Close, &QAbstractButton::clicked, this, [this] {
        close();
        if (QWidget* active = QApplication::activeWindow()) {
            active->update();
        }
    });
    QObject::connect(w.Mnu_FOpen, &QAction::triggered, this, [this] { OpenTitleCopy(); });
    QObject::connect(w.Mnu_FPrint, &QAction::triggered, this, send("Print()"));
    QObject::connect(w.Mnu_FPrintSetup, &QAction::triggered, this, send("PrinterSetup()"));
    QObject::connect(w.Mnu_FExit, &QAction::triggered, this, [this] { close(); });
    QObject::connect(w.Mnu_ECopy, &QAction::triggered, this, send("CopyTopic()"));
    QObject::connect(w.Mnu_EAnnotate, &QAction::triggered, this, send("Annotate()"));
    QObject::connect(w.Mnu_OBookmark, &QAction::triggered, this, send("BookmarkDefine()"));
    QObject::connect(w.Mnu_Options, &QMenu::aboutToShow, this, [this] { FillBookmarkMenus(); });
    QObject::connect(w.Mnu_OClearNotes, &QAction::triggered, this, [this] { ClearNotes(); });
    // The action ticks and unticks itself before this runs.
    QObject::connect(w.Mnu_OToolBar, &QAction::triggered, this, [this] { PositionViewer(); });
    QObject::connect(w.Mnu_HContents, &QAction::triggered, this,
                     [this] { services_.help.ShowHelpContents(); });
    QObject::connect(w.Mnu_HAbout, &QAction::triggered, this, [this] {
        ui::AboutWindow about(this);
        about.exec();
    });
    const auto buttons = w.SectionButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QObject::connect(buttons[i], &QAbstractButton::clicked, this,
                         [this, i] { ShowSection(i); });
    }
    // Queued, so the lists are moved from the event loop and not in the middle of a viewer
    // command. By then SendAndKeep has stored the handle that command returned, and the comparison
    // below uses the current one.
    QObject::connect(
        &runtime_, &ViewerRuntime::topicChanged, this,
        [this](std::int16_t viewer) {
            if (viewer == link_.ViewerHandle) {
                FollowViewer();
            }
        },
        Qt::QueuedConnection);
}

// While loading_ is set, RelatedJobChanged sends no jump, so the lists can be moved freely and the
// page opens once, through OpenJobInformation. JobGroupChanged does not test the flag, because the
// job list must still be filled when the group changes.
void JobInformationWindow::Load(int itemNumber, int mainClientWidth) {
    const LoadingFlag loading(loading_);
    ui::JobInformationControls& w = c_;
    // The heights of the four rows of controls plus 480 twips for the gaps. With the sizes set in
    // Build that is 615 + 228 + 288 + 312 + 480 = 1923, give or take the rounding to pixels.
    const int barHeight = ui::TwipsGeometry(*w.Cmd_History).height() +
                          ui::TwipsGeometry(*w.Label1).height() +
                          ui::TwipsGeometry(*w.Lst_JobGroups).height() +
                          ui::TwipsGeometry(*w.Cmd_Nature).height() + 480;
    ui::SetTwipsGeometry(*w.Pnl_Controls, 0, 0, ui::PixelsToTwips(mainClientWidth), barHeight);
    // Restored, the window still shows the whole button bar and a page that can be read.
    QSize least(ui::TwipsToPixels(JobInformationBarWidth), w.Pnl_Controls->height() + 300);
    // Keeps the minimum within what the screen can show, less the menu bar, so that a small screen
    // does not get a window larger than itself.
    if (const QScreen* s = screen()) {
        least = least.boundedTo(s->availableSize() - QSize(0, w.MenuBar->sizeHint().height()));
    }
    w.Client->setMinimumSize(least);
    if (!LoadJobGroups()) {
        return;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    JobTextFields result;
    const auto rows = survey_.Evaluation().Rows();
    // Item numbers count from 1, so item 3 is rows[2]. A number outside the rows leaves the fields
    // empty, and loading goes on without a job.
    if (itemNumber >= 1 && static_cast<std::size_t>(itemNumber) <= rows.size()) {
        result = rows[static_cast<std::size_t>(itemNumber - 1)];
    }
    loadTopic_ = result.Topic;
    const int group = LeadingNumber(result.Group);
    OpenJobInformation(result.Topic);
    // Set after the viewer is opened. PositionViewer and FollowViewer do nothing while it is
    // false, and Closing clears it again.
    link_.ViewerActive = true;
    // Selecting the group fills the job list before the call returns, so the topic can be looked
    // for straight after. An unknown group leaves the list as loaded and takes its first job; a
    // known group without the topic falls back to the first group.
    if (!SelectJobGroup(group)) {
        if (w.Lst_RelatedJobs->count() > 0) {
            w.Lst_RelatedJobs->setCurrentIndex(0);
        }
    } else if (!SelectRelatedJobByTopic(result.Topic) && w.Lst_JobGroups->count() > 0) {
        w.Lst_JobGroups->setCurrentIndex(0);
    }
}

// Looks for a viewer already on the title and starts one with handle 0 if there is none. Either
// way the jump is then sent to that viewer and the handle it returns is kept. If no viewer starts,
// the message is shown and the handle stays 0.
void JobInformationWindow::OpenJobInformation(const std::string& topicId) {
    link_.TitlePath = services_.programFolder + std::string(JobTitleFileName);
    link_.TitleHandle = runtime_.TitleOpen(link_.TitlePath);
    link_.ViewerHandle = runtime_.VwrFromMVB(link_.TitlePath);
    const std::string command = JumpIdCommand(JobTitleFileName, topicId);
    if (link_.ViewerHandle == 0) {
        link_.ViewerHandle = runtime_.VwrCommand(0, link_.TitlePath, command, 1);
        if (link_.ViewerHandle == 0) {
            CantLoadTitle();
            return;
        }
    }
    link_.ViewerHandle = runtime_.VwrCommand(link_.ViewerHandle, link_.TitlePath, command, 1);
    TakeViewerIn();
}

void JobInformationWindow::TakeViewerIn() {
    QWidget* viewer = runtime_.HwndFromVwr(link_.ViewerHandle);
    if (viewer == nullptr) {
        return;
    }
    link_.ViewerWindow = viewer;
    // Ends a loop as well as saving work: PositionViewer sends through SendAndKeep, which calls
    // this method again. The viewer must therefore have its new parent before PositionViewer is
    // called below.
    if (viewer->parentWidget() == c_.Client) {
        return;
    }
    // As a child of the client area the viewer has no caption or frame of its own.
    viewer->setParent(c_.Client, Qt::Widget);
    if (ViewerWidget* own = runtime_.Viewer(link_.ViewerHandle)) {
        own->ShowOwnNavigation(false);
        // F1 on the page and its toolbar, and in the search beside it.
        ui::SetHelp(*own, JobInformationPageHelp);
        ui::SetHelp(*own->SearchPane(), JobInformationSearchHelp);
    }
    if (link_.ViewerActive) {
        PositionViewer();
    }
}

// Returns true with no groups at all, since that is not a failure. On a failed read it returns
// false with both lists empty and link_.JobGroups unchanged.
bool JobInformationWindow::LoadJobGroups() {
    if (survey_.Data().JobGroupCount == 0) {
        return true;
    }
    ui::JobInformationControls& w = c_;
    {
        // Emptying the lists changes their current index. Blocked, that does not run the handlers
        // against records about to be replaced.
        const QSignalBlocker blockGroups(w.Lst_JobGroups);
        const QSignalBlocker blockJobs(w.Lst_RelatedJobs);
        w.Lst_JobGroups->clear();
        w.Lst_RelatedJobs->clear();
    }
    std::vector<JobGroupEntry> groups;
    const std::string path = services_.programFolder + std::string(DataFileName);
    // The namespace has to be spelled out, because the member function of the same name hides the
    // free one.
    if (!tessaline::LoadJobGroups(services_.reporter, path, survey_.Data().JobGroupTablePos,
                                  survey_.Data().JobGroupCount, groups)) {
        return false;
    }
    link_.JobGroups = std::move(groups);
    {
        // The first insertion would make itself current and start loading jobs from a list still
        // being filled. Going back to -1 under the same block makes the later selection of 0 a
        // real change, which the handler hears.
        const QSignalBlocker block(w.Lst_JobGroups);
        for (std::size_t i = 0; i < link_.JobGroups.size(); ++i) {
            ui::AddSortedItem(*w.Lst_JobGroups, QString::fromStdString(link_.JobGroups[i].Name),
                              static_cast<int>(i) + 1);
        }
        w.Lst_JobGroups->setCurrentIndex(-1);
    }
    if (w.Lst_JobGroups->count() > 0) {
        w.Lst_JobGroups->setCurrentIndex(0);
    }
    // Selecting the first group has already filled the jobs and chosen the first one. This refill
    // leaves the list with no job chosen, so the choice is left to Load.
    LoadRelatedJobs(0);
    return true;
}

// The position is turned into an item number before the records are touched. If the third group in
// the table sorts first, position 0 carries item 3 and JobGroups[2] is read. On an early return
// link_.RelatedJobs keeps the former group's jobs, but the list is empty and no item number leads
// to them.
void JobInformationWindow::LoadRelatedJobs(int position) {
    if (survey_.Data().JobGroupCount == 0) {
        return;
    }
    ui::JobInformationControls& w = c_;
    const QSignalBlocker block(w.Lst_RelatedJobs);
    w.Lst_RelatedJobs->clear();
    const int item = ui::ItemNumberAt(*w.Lst_JobGroups, position);
    if (item < 1 || static_cast<std::size_t>(item) > link_.JobGroups.size()) {
        return;
    }
    std::vector<RelatedJob> jobs;
    const std::string path = services_.programFolder + std::string(DataFileName);
    if (!LoadGroupJobs(services_.reporter, path,
                       link_.JobGroups[static_cast<std::size_t>(item - 1)].PosAfterName, jobs)) {
        return;
    }
    if (jobs.empty()) {
        return;
    }
    link_.RelatedJobs.clear();
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        link_.RelatedJobs.push_back(jobs[k].Fields);
        ui::AddSortedItem(*w.Lst_RelatedJobs, QString::fromStdString(jobs[k].Fields.Title),
                          static_cast<int>(k) + 1);
    }
    w.Lst_RelatedJobs->setCurrentIndex(-1);
}

bool JobInformationWindow::SelectJobGroup(int groupId) {
    if (groupId <= 0) {
        return false;
    }
    QComboBox& list = *c_.Lst_JobGroups;
    for (int i = 0; i < list.count(); ++i) {
        const int item = ui::ItemNumberAt(list, i);
        if (item >= 1 && static_cast<std::size_t>(item) <= link_.JobGroups.size() &&
            link_.JobGroups[static_cast<std::size_t>(item - 1)].Number == groupId) {
            // Unless this entry is already current, the change runs JobGroupChanged at once, so
            // link_.RelatedJobs and the job list belong to this group when the call returns.
            list.setCurrentIndex(i);
            link_.CurrentGroupId = groupId;
            return true;
        }
    }
    return false;
}

// Searches just the jobs of the group now loaded, so the group has to be selected first. The case
// of the topic id is ignored.
bool JobInformationWindow::SelectRelatedJobByTopic(std::string_view topicId) {
    QComboBox& list = *c_.Lst_RelatedJobs;
    for (int i = 0; i < list.count(); ++i) {
        const int item = ui::ItemNumberAt(list, i);
        if (item >= 1 && static_cast<std::size_t>(item) <= link_.RelatedJobs.size() &&
            SameIgnoringCase(link_.RelatedJobs[static_cast<std::size_t>(item - 1)].Topic,
                             topicId)) {
            list.setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Compares titles exactly, case included, unlike the search by topic. Of equal titles the first in
// the list is taken.
bool JobInformationWindow::SelectRelatedJobByName(std::string_view name) {
    QComboBox& list = *c_.Lst_RelatedJobs;
    for (int i = 0; i < list.count(); ++i) {
        const int item = ui::ItemNumberAt(list, i);
        if (item >= 1 && static_cast<std::size_t>(item) <= link_.RelatedJobs.size() &&
            link_.RelatedJobs[static_cast<std::size_t>(item - 1)].Title == name) {
            list.setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void JobInformationWindow::JobGroupChanged() {
    QComboBox& groups = *c_.Lst_JobGroups;
    if (groups.currentIndex() < 0) {
        return;
    }
    LoadRelatedJobs(groups.currentIndex());
    // LoadRelatedJobs leaves no job chosen, so choosing the first is a change and runs
    // RelatedJobChanged. That jumps to the job's page when the person picked the group, and does
    // nothing during loading or while the lists follow the viewer.
    if (c_.Lst_RelatedJobs->count() > 0) {
        c_.Lst_RelatedJobs->setCurrentIndex(0);
    }
}

void JobInformationWindow::RelatedJobChanged() {
    QComboBox& jobs = *c_.Lst_RelatedJobs;
    if (jobs.currentIndex() < 0 || loading_ || link_.ViewerSyncInProgress) {
        return;
    }
    const int item = ui::ItemNumberAt(jobs, jobs.currentIndex());
    if (item < 1 || static_cast<std::size_t>(item) > link_.RelatedJobs.size()) {
        return;
    }
    const std::string topic = link_.RelatedJobs[static_cast<std::size_t>(item - 1)].Topic;
    if (SendAndKeep(JumpIdCommand(JobTitleFileName, topic)) == 0) {
        CantLoadTitle();
    }
}

// The group comes from the number LeadingNumber reads in the viewer's window title. If the list
// already shows that group it is left alone; otherwise it is moved, and that reloads the jobs.
void JobInformationWindow::FollowViewer() {
    if (!link_.ViewerActive || runtime_.Viewer(link_.ViewerHandle) == nullptr) {
        return;
    }
    // The lists are moved to name the page shown; none of their changes is a choice to jump.
    link_.ViewerSyncInProgress = true;
    int group = 0;
    if (link_.ViewerWindow) {
        group = LeadingNumber(link_.ViewerWindow->windowTitle().toStdString());
    }
    QComboBox& groups = *c_.Lst_JobGroups;
    const int shown = ui::ItemNumberAt(groups, groups.currentIndex());
    const bool groupShown = shown >= 1 &&
                            static_cast<std::size_t>(shown) <= link_.JobGroups.size() &&
                            link_.JobGroups[static_cast<std::size_t>(shown - 1)].Number == group;
    if (!groupShown && !SelectJobGroup(group)) {
        // A page of no group the data file knows, such as the contents.
        const QSignalBlocker blockGroups(groups);
        const QSignalBlocker blockJobs(c_.Lst_RelatedJobs);
        groups.setCurrentIndex(-1);
        c_.Lst_RelatedJobs->clear();
    }
    link_.CurrentGroupId = group;
    // Comes after the group is settled, because it searches the jobs loaded for that group. It
    // also replaces the first job that JobGroupChanged may have chosen on the way.
    SyncRelatedJobFromViewer();
    // Only while the program moves the lists; the person's next choice is heard again.
    link_.ViewerSyncInProgress = false;
}

// Asks the viewer for its main pane, then for the topic number in that pane, and looks up the
// topic's title and id through the title handle. That handle must belong to the title the viewer
// shows, or the number would name another topic.
void JobInformationWindow::SyncRelatedJobFromViewer() {
    const std::int32_t place = runtime_.VwrGetInfo(link_.ViewerHandle, ViewerQueryMainPane, 0, 0);
    const auto topic = static_cast<std::int16_t>(
        runtime_.VwrGetInfo(link_.ViewerHandle, ViewerQueryTopicNumber, place, 0));
    std::string title;
    std::string id;
    runtime_.TitleGetInfo(link_.TitleHandle, TitleQueryTopicTitle, topic, title, 128);
    runtime_.TitleGetInfo(link_.TitleHandle, TitleQueryTopicId, topic, id, 128);
    link_.LastTopicTitle = title;
    // A page of no job in the list (a group page, say) leaves no job chosen.
    if (id.empty() || !SelectRelatedJobByTopic(id)) {
        const QSignalBlocker block(c_.Lst_RelatedJobs);
        c_.Lst_RelatedJobs->setCurrentIndex(-1);
    }
}

// Gives the viewer what is left below the button bar. With a client area of 800 by 600 and a bar
// 128 high, it goes to 0, 128 at 800 by 472. Until ViewerActive is set nothing is sent, so early
// resize events are harmless.
void JobInformationWindow::PositionViewer() {
    if (!link_.ViewerActive) {
        return;
    }
    const ui::JobInformationControls& w = c_;
    const int bar = w.Pnl_Controls->height();
    const int width = w.Client->width();
    // A resize keeps the viewer's bar as the tick says, too.
    const bool hide = w.Mnu_OToolBar->isChecked();
    SendAndKeep(PositionTopicCommand(0, bar, width, w.Client->height() - bar, hide));
}

void JobInformationWindow::ShowSection(std::size_t section) {
    if (section >= JobSections.size()) {
        return;
    }
    const std::string_view anchor = JobSections[section].anchor;
    if (runtime_.ShowSection(link_.ViewerHandle, anchor)) {
        return;
    }
    // The viewer shows a page without that section (a group page, say): go to the page of the
    // job chosen, or of the first job listed.
    std::string topic = loadTopic_;
    QComboBox& jobs = *c_.Lst_RelatedJobs;
    // With nothing chosen, position 0 is tried. An empty list gives item 0, and the topic stays
    // the one the window was loaded with.
    const int item = ui::ItemNumberAt(jobs, jobs.currentIndex() >= 0 ? jobs.currentIndex() : 0);
    if (item >= 1 && static_cast<std::size_t>(item) <= link_.RelatedJobs.size()) {
        topic = link_.RelatedJobs[static_cast<std::size_t>(item - 1)].Topic;
    }
    // The order matters: SendAndKeep may replace the viewer handle, and the second try has to use
    // the new one. If the jump returns 0, the section is not tried again.
    if (SendAndKeep(JumpIdCommand(JobTitleFileName, topic)) == 0 ||
        !runtime_.ShowSection(link_.ViewerHandle, anchor)) {
        Beep();
    }
}

// Rebuilt each time the Options menu opens, so bookmarks added or deleted since then show up.
// Clearing a menu deletes the actions it owns, so pointers to them must not be kept.
void JobInformationWindow::FillBookmarkMenus() {
    ui::JobInformationControls& w = c_;
    w.Mnu_OGoBookmark->clear();
    w.Mnu_ODeleteBookmark->clear();
    const ViewerNotes* notes = runtime_.Notes(link_.ViewerHandle);
    const bool any = notes != nullptr && !notes->Bookmarks().empty();
    w.Mnu_OGoBookmark->setEnabled(any);
    w.Mnu_ODeleteBookmark->setEnabled(any);
    w.Mnu_OClearNotes->setEnabled(notes != nullptr && !notes->empty());
    if (!any) {
        return;
    }
    for (const auto& b : notes->Bookmarks()) {
        // Copied so that each action holds its own name. The bookmark it came from may be gone by
        // the time the action is chosen.
        const std::string name = b.Name;
        // Names are the person's own text: an ampersand in one is no access key.
        QString caption = QString::fromStdString(name);
        // A bookmark called "Q&A" becomes "Q&&A", which the menu shows as "Q&A". The actions keep
        // the name without the doubling, since the runtime is asked for it by that name.
        caption.replace('&', "&&");
        QAction* go = w.Mnu_OGoBookmark->addAction(
            caption, this, [this, name] { runtime_.GoToBookmark(link_.ViewerHandle, name); });
        ui::SetHelp(*go, 842);
        QAction* drop = w.Mnu_ODeleteBookmark->addAction(
            caption, this, [this, name] { runtime_.DeleteBookmark(link_.ViewerHandle, name); });
        ui::SetHelp(*drop, 844);
    }
}

void JobInformationWindow::ClearNotes() {
    // English through the message interface; the message box translates it.
    static const char* const question =
        QT_TRANSLATE_NOOP("Messages", "Remove all your bookmarks and notes on the job "
                                      "information?  They cannot be brought back.");
    // The second button, No, is the default, so pressing Enter out of habit keeps the notes.
    if (services_.messages.AskMessage(
            question,
            MessageStyle{MessageButtons::YesNo, MessageIcon::Question, DefaultButton::Second},
            "") == MessageResult::Yes) {
        runtime_.ClearNotes(link_.ViewerHandle);
    }
}

void JobInformationWindow::OpenTitleCopy() {
    if (Send("FileOpen()", 0) == 0) {
        return;
    }
    // Another copy of the title: every later command and query goes to the one shown.
    const std::string path = runtime_.TitlePathOf(link_.ViewerHandle);
    if (path.empty() || path == link_.TitlePath) {
        return;
    }
    // The old handle is closed before it is overwritten. FollowViewer then runs last, because its
    // topic queries need the handle of the copy now shown.
    runtime_.TitleClose(link_.TitleHandle);
    link_.TitlePath = path;
    link_.TitleHandle = runtime_.TitleOpen(path);
    FollowViewer();
}

// Uses Send and not SendAndKeep, which would try to take a viewer into the window being closed.
// Pending events are processed while ViewerActive is still true, and from then on the positioning
// and following methods do nothing.
void JobInformationWindow::Closing() {
    runtime_.TitleClose(link_.TitleHandle);
    Send("Exit()", 1);
    QCoreApplication::processEvents();
    link_.ViewerActive = false;
    if (QWidget* opener = parentWidget()) {
        opener->update();
    }
}

std::int16_t JobInformationWindow::Send(std::string_view command, int flag) {
    return runtime_.VwrCommand(link_.ViewerHandle, link_.TitlePath, command, flag);
}

// With flag 1 the result is stored as the viewer handle, so a 0 replaces the old handle as well.
// Callers compare the result with 0 to detect failure. Commands sent with flag 0 go through Send,
// whose result must not be stored this way.
std::int16_t JobInformationWindow::SendAndKeep(std::string_view command) {
    link_.ViewerHandle = Send(command, 1);
    // A command sent without a viewer starts a new one; it belongs in this window too.
    TakeViewerIn();
    return link_.ViewerHandle;
}

void JobInformationWindow::CantLoadTitle() {
    services_.messages.ShowMessage(QCoreApplication::translate("Messages", CantLoadTitleText)
                                       .arg(QString::fromStdString(link_.TitlePath))
                                       .toStdString(),
                                   MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}, "");
}

void JobInformationWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PositionViewer();
}

void JobInformationWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Coming back to the window brings the lists into line with whatever page the viewer shows by
    // then.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FollowViewer();
    }
}

void JobInformationWindow::closeEvent(QCloseEvent* event) {
    // The close is never refused.
    event->accept();
    QDialog::closeEvent(event);
}

void JobInformationWindow::done(int result) {
    // close(), Escape and the Close button arrive here through QDialog's reject(). The flag is set
    // before Closing because that processes events, and a second close arriving then must not shut
    // the viewer down twice.
    if (!closed_) {
        closed_ = true;
        Closing();
    }
    QDialog::done(result);
}

// Blocks until the window is closed. Load runs before exec(), so the lists are filled and the page
// is requested by the time the window appears.
void ShowJobInformation(const Survey& survey, WindowServices& services, ViewerRuntime& runtime,
                        ViewerLink& link, int itemNumber, int mainClientWidth, QWidget* parent) {
    JobInformationWindow window(survey, services, runtime, link, parent);
    window.Load(itemNumber, mainClientWidth);
    window.exec();
}

// Ends the viewer without a window, straight through the runtime. The link is const, so its handle
// still holds the old number afterwards.
void ExitViewer(ViewerRuntime& runtime, const ViewerLink& link) {
    runtime.VwrCommand(link.ViewerHandle, link.TitlePath, "Exit()", 1);
}

} // namespace tessaline
