// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The job-information window (form RemoteCtrl_FRM): the link to the viewer runtime (start or
// find the viewer, jump to the job, take the viewer's window in) and the two lists, Position
// Groups and Related Jobs, which choose the job shown and follow the viewer when the person moves
// inside it. The viewer tells when its topic changes; each notice does what one pass of watching
// the viewer would.

#include "core/data/DataModel.h"
#include "gui/windows/jobinfo/JobInformationControls.h"

#include <cstdint>
#include <functional>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline {

class Survey;
struct WindowServices;
class ViewerRuntime;

// The link's state, kept for the whole run.
struct ViewerLink {
    std::string TitlePath;
    std::int32_t TitleHandle = 0;
    std::int16_t ViewerHandle = 0;
    QPointer<QWidget> ViewerWindow;
    bool ViewerActive = false;
    int CurrentGroupId = 0;
    bool ViewerSyncInProgress = false;
    std::string LastTopicTitle;
    std::vector<JobGroupEntry> JobGroups;
    std::vector<JobTextFields> RelatedJobs;
};

// %1 is the title file.
inline constexpr const char* CantLoadTitleText =
    QT_TRANSLATE_NOOP("Messages", "%1 can't load title");
// The width of the form's button bar, in twips: the narrowest the window's client area goes.
inline constexpr int JobInformationBarWidth = 10032;
// The help numbers of the viewer taken in: its page and toolbar, its search.
inline constexpr int JobInformationPageHelp = 790;
inline constexpr int JobInformationSearchHelp = 730;

class JobInformationWindow : public QDialog {
    Q_OBJECT
public:
    JobInformationWindow(const Survey& survey, WindowServices& services, ViewerRuntime& runtime,
                         ViewerLink& link, QWidget* parent = nullptr);

    // The load sequence for the result in column itemNumber of the result rows, with the
    // button bar as wide as mainClientWidth (pixels).
    void Load(int itemNumber, int mainClientWidth);
    bool RemoteLoading() const { return loading_; }

    void OpenJobInformation(const std::string& topicId);
    bool LoadJobGroups();
    void LoadRelatedJobs(int position);
    bool SelectJobGroup(int groupId);
    bool SelectRelatedJobByTopic(std::string_view topicId);
    bool SelectRelatedJobByName(std::string_view name);
    // What the viewer's notice of a new topic sets off.
    void FollowViewer();
    void SyncRelatedJobFromViewer();
    void PositionViewer();
    void ShowSection(std::size_t section);
    void Closing();

    // Replaced in tests, which cannot hear the beep.
    std::function<void()> Beep;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    std::int16_t Send(std::string_view command, int flag);
    std::int16_t SendAndKeep(std::string_view command);
    void TakeViewerIn();
    void JobGroupChanged();
    void RelatedJobChanged();
    void CantLoadTitle();
    void FillBookmarkMenus();
    void ClearNotes();
    void OpenTitleCopy();

    ui::JobInformationControls c_;
    const Survey& survey_;
    WindowServices& services_;
    ViewerRuntime& runtime_;
    ViewerLink& link_;
    bool loading_ = false;
    bool closed_ = false;
    std::string loadTopic_;
};

// Opens the job-information window for a result, modally over parent, until it is closed.
void ShowJobInformation(const Survey& survey, WindowServices& services, ViewerRuntime& runtime,
                        ViewerLink& link, int itemNumber, int mainClientWidth, QWidget* parent);

// The main window's close: the viewer is told to exit, whether or not one was ever opened.
void ExitViewer(ViewerRuntime& runtime, const ViewerLink& link);

} // namespace tessaline
