// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The job-information viewer runtime: titles opened by handle for queries, and viewer windows
// by handle that carry out the command texts. A viewer tells when it shows another topic
// (topicChanged) so that nobody needs to poll it.
//
// Queries: TitleGetInfo 102 = the title of topic number p1 (at most bufferSize - 1 bytes), 103 =
// its id;
// VwrGetInfo 11 = the place shown in the main pane, 7 = the topic number of the place p1.
// Handle 0 in VwrCommand finds the viewer showing the title or starts one, except for Exit,
// which then does nothing.

#include "core/viewer/ViewerNavigation.h"
#include "core/viewer/ViewerNotes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <QObject>
#include <QPointer>
#include <string>
#include <string_view>

class QPrinter;
class QWidget;

namespace tessaline {

class TitleEngine;
class ViewerPrompts;
class ViewerWidget;
struct Topic;
struct ViewerRequest;

inline constexpr int TitleQueryTopicTitle = 102;
inline constexpr int TitleQueryTopicId = 103;
inline constexpr int ViewerQueryMainPane = 11;
inline constexpr int ViewerQueryTopicNumber = 7;

class ViewerRuntime : public QObject {
    Q_OBJECT
public:
    // Without prompts the Qt dialogs ask the person. Notes and bookmarks are kept in
    // notesFolder, by default the program's application data folder.
    explicit ViewerRuntime(ViewerPrompts* prompts = nullptr, QString notesFolder = {},
                           QObject* parent = nullptr);
    ~ViewerRuntime() override;

    std::int32_t TitleOpen(const std::string& path);
    int TitleGetInfo(std::int32_t title, int query, std::int32_t param, std::string& buffer,
                     int bufferSize = 128) const;
    void TitleClose(std::int32_t title);

    std::int16_t VwrFromMVB(const std::string& path) const;
    // The viewer's handle on success, 0 on failure; a text that cannot be parsed changes nothing.
    std::int16_t VwrCommand(std::int16_t viewer, const std::string& path, std::string_view command,
                            int flag);
    QWidget* HwndFromVwr(std::int16_t viewer) const;
    std::int32_t VwrGetInfo(std::int16_t viewer, int query, std::int32_t p1, std::int32_t p2) const;

    // Scrolls the topic shown to one of its sections; false when it has no such section.
    bool ShowSection(std::int16_t viewer, std::string_view anchor);

    // The bookmarks a viewer offers: going to one, removing one, and removing every bookmark and
    // note kept for its title. False when there is no such viewer or bookmark.
    bool GoToBookmark(std::int16_t viewer, const std::string& name);
    bool DeleteBookmark(std::int16_t viewer, const std::string& name);
    bool ClearNotes(std::int16_t viewer);
    // The title a viewer shows, as it was named when opened; empty for no viewer.
    std::string TitlePathOf(std::int16_t viewer) const;

    ViewerWidget* Viewer(std::int16_t viewer) const;
    int ViewerCount() const { return static_cast<int>(viewers_.size()); }
    const ViewerNotes* Notes(std::int16_t viewer) const;
    QString NotesFile(const std::string& titlePath) const;

signals:
    void topicChanged(std::int16_t viewer);

private:
    struct Instance;

    Instance* Find(std::int16_t viewer) const;
    Instance* Start(const std::string& path);
    std::int16_t Carry(Instance& v, const ViewerRequest& request);
    bool ShowTopic(Instance& v, const Topic& topic, bool remember);
    bool ShowNumber(Instance& v, int number, bool remember);
    void FollowLink(std::int16_t handle, const QUrl& url);
    void RunSearch(Instance& v);
    void FillBookmarkMenu(Instance& v);
    void ShowAnnotation(Instance& v);
    void LoadNotes(Instance& v);
    void SaveNotes(Instance& v);
    bool OpenOtherTitle(Instance& v);
    void Close(std::int16_t handle);
    std::int16_t NewHandle() const;

    ViewerPrompts* prompts_;
    std::unique_ptr<ViewerPrompts> ownPrompts_;
    QString notesFolder_;
    std::unique_ptr<QPrinter> printer_;
    std::map<std::int32_t, std::unique_ptr<TitleEngine>> titles_;
    std::int32_t nextTitle_ = 1;
    std::map<std::int16_t, std::unique_ptr<Instance>> viewers_;
};

} // namespace tessaline
