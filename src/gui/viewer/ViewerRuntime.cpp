// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/viewer/ViewerRuntime.h"

#include "core/data/AtomicFile.h"
#include "core/title/TitleEngine.h"
#include "core/viewer/ViewerRequest.h"
#include "gui/kit/TitleView.h"
#include "gui/viewer/ViewerPrompts.h"
#include "gui/viewer/ViewerWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace tessaline {

// Runs the title viewer windows behind small integer handles, where 0 means none or failure. A
// command arrives as text in VwrCommand, is parsed, finds its viewer or starts one, and is carried
// out by Carry; topics reach the window through ShowTopic, which also brings the buttons and the
// annotation up to date. Signal handlers keep the handle rather than a pointer and look the viewer
// up again with Find, since the window may have gone by then. Notes are read when a title is
// opened and written back after a change. Titles opened without a window live in a table of their
// own.
struct ViewerRuntime::Instance {
    std::int16_t Handle = 0;
    std::string Path; // as the caller named the title
    TitleEngine Engine;
    ViewerNavigation Navigation;
    ViewerNotes Notes;
    // The id of the topic on screen; ShowAnnotation looks the note up by it.
    std::string TopicId;
    // The sections of the topic on screen, replaced with each topic; ShowSection accepts only
    // their anchors.
    std::vector<TopicSection> Sections;
    // Turns null by itself when the window is destroyed, which Find takes as the viewer being
    // gone.
    QPointer<ViewerWidget> Widget;
    const QObject* Raw = nullptr; // tells this viewer's window from a later one's
    // A damaged notes file that could not be moved aside; nothing is written over it.
    bool NotesStuck = false;
};

namespace {

// A relative path is resolved against the current directory. Symbolic links are not followed, so
// two names for one file stay different.
QString Absolute(const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).absoluteFilePath();
}

// A topic titled "Maps" in group 3 reads "3 Maps"; with group 0 it reads just "Maps".
QString Caption(const Topic& t) {
    const QString title = QString::fromStdString(t.Title);
    return t.Group > 0 ? QString::number(t.Group) + " " + title : title;
}

} // namespace

ViewerRuntime::ViewerRuntime(ViewerPrompts* prompts, QString notesFolder, QObject* parent)
    : QObject(parent), prompts_(prompts), notesFolder_(std::move(notesFolder)) {
    // Prompts passed in stay the caller's and must outlive this object; only the default ones are
    // owned here.
    if (prompts_ == nullptr) {
        ownPrompts_ = std::make_unique<QtViewerPrompts>();
        prompts_ = ownPrompts_.get();
    }
    if (notesFolder_.isEmpty()) {
        notesFolder_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
}

ViewerRuntime::~ViewerRuntime() {
    // Deleting a window fires its destroyed handler, which erases from viewers_. With the table
    // moved out and emptied first, that handler finds nothing and cannot disturb the loop below.
    auto viewers = std::move(viewers_);
    viewers_.clear();
    for (auto& [handle, v] : viewers) {
        delete v->Widget.data();
    }
}

std::int32_t ViewerRuntime::TitleOpen(const std::string& path) {
    auto engine = std::make_unique<TitleEngine>();
    if (engine->Open(path) != Err::None) {
        return 0;
    }
    // Handles count upwards and are not given out again after TitleClose, so an old one does not
    // come to mean another title.
    const std::int32_t handle = nextTitle_++;
    titles_[handle] = std::move(engine);
    return handle;
}

// Gives the title or id of topic number param and returns its length in bytes. An unknown title,
// query or topic, or a buffer without room for one byte and a terminator, leaves the buffer empty
// and returns 0.
int ViewerRuntime::TitleGetInfo(std::int32_t title, int query, std::int32_t param,
                                std::string& buffer, int bufferSize) const {
    buffer.clear();
    const auto it = titles_.find(title);
    if (it == titles_.end() || (query != TitleQueryTopicTitle && query != TitleQueryTopicId) ||
        bufferSize <= 1) {
        return 0;
    }
    const auto topic = it->second->TopicByNumber(param);
    if (!topic) {
        return 0;
    }
    std::string text = query == TitleQueryTopicId ? topic->Id : topic->Title;
    if (text.size() > static_cast<std::size_t>(bufferSize - 1)) {
        // One byte is reserved for the terminator. With bufferSize 5 and "abcé", which is 5 bytes
        // in UTF-8, cut starts at 4, on the second byte of é, and steps back to 3, leaving "abc".
        std::size_t cut = static_cast<std::size_t>(bufferSize - 1);
        // Never half a character.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
    }
    buffer = std::move(text);
    return static_cast<int>(buffer.size());
}

void ViewerRuntime::TitleClose(std::int32_t title) {
    titles_.erase(title);
}

// Finds the open viewer that shows this file, comparing absolute paths as text, so a relative and
// a full name of one file match.
std::int16_t ViewerRuntime::VwrFromMVB(const std::string& path) const {
    if (path.empty()) {
        return 0;
    }
    const QString wanted = Absolute(path);
    for (const auto& [handle, v] : viewers_) {
        if (v->Widget && Absolute(v->Path) == wanted) {
            return handle;
        }
    }
    return 0;
}

QWidget* ViewerRuntime::HwndFromVwr(std::int16_t viewer) const {
    const Instance* v = Find(viewer);
    return v != nullptr ? v->Widget.data() : nullptr;
}

ViewerWidget* ViewerRuntime::Viewer(std::int16_t viewer) const {
    const Instance* v = Find(viewer);
    return v != nullptr ? v->Widget.data() : nullptr;
}

bool ViewerRuntime::GoToBookmark(std::int16_t viewer, const std::string& name) {
    Instance* v = Find(viewer);
    if (v == nullptr) {
        return false;
    }
    for (const auto& b : v->Notes.Bookmarks()) {
        if (b.Name == name) {
            const auto topic = v->Engine.TopicById(b.TopicId);
            // A bookmark may name a topic the title does not have; then the page stays as it is
            // and the answer is false.
            return topic && ShowTopic(*v, *topic, true);
        }
    }
    return false;
}

bool ViewerRuntime::DeleteBookmark(std::int16_t viewer, const std::string& name) {
    Instance* v = Find(viewer);
    if (v == nullptr || !v->Notes.RemoveBookmark(name)) {
        return false;
    }
    SaveNotes(*v);
    FillBookmarkMenu(*v);
    return true;
}

bool ViewerRuntime::ClearNotes(std::int16_t viewer) {
    Instance* v = Find(viewer);
    if (v == nullptr) {
        return false;
    }
    // NotesStuck belongs to the viewer and not to the notes, so clearing them does not lift the
    // ban on writing over a damaged file.
    v->Notes = ViewerNotes();
    SaveNotes(*v);
    FillBookmarkMenu(*v);
    ShowAnnotation(*v);
    return true;
}

std::string ViewerRuntime::TitlePathOf(std::int16_t viewer) const {
    const Instance* v = Find(viewer);
    return v != nullptr ? v->Path : std::string();
}

// The pointer leads into the viewer's own record, so it must not be kept beyond the life of that
// viewer.
const ViewerNotes* ViewerRuntime::Notes(std::int16_t viewer) const {
    const Instance* v = Find(viewer);
    return v != nullptr ? &v->Notes : nullptr;
}

std::int32_t ViewerRuntime::VwrGetInfo(std::int16_t viewer, int query, std::int32_t p1,
                                       std::int32_t) const {
    const Instance* v = Find(viewer);
    if (v == nullptr) {
        return 0;
    }
    if (query == ViewerQueryMainPane) {
        return v->Navigation.Current();
    }
    if (query == ViewerQueryTopicNumber) {
        // Checks a topic number instead of looking one up: in a title of 12 topics, 12 gives 12,
        // while 0 and 13 give 0.
        return p1 >= 1 && p1 <= v->Engine.TopicCount() ? p1 : 0;
    }
    return 0;
}

// A record whose window has already been destroyed counts as absent, so callers may use Widget
// without testing it at that point.
ViewerRuntime::Instance* ViewerRuntime::Find(std::int16_t viewer) const {
    const auto it = viewers_.find(viewer);
    if (it == viewers_.end() || !it->second->Widget) {
        return nullptr;
    }
    return it->second.get();
}

// Takes the lowest free handle: with 1 and 3 in use it gives 2. The search stops at 32767, the
// largest 16-bit value, before h could overflow, and gives 0 when that one is taken too. A closed
// viewer's handle can therefore soon belong to another.
std::int16_t ViewerRuntime::NewHandle() const {
    std::int16_t h = 1;
    while (viewers_.count(h) != 0 && h < 32767) {
        ++h;
    }
    return viewers_.count(h) != 0 ? 0 : h;
}

// Returns the viewer's handle when the command was carried out and 0 otherwise. Viewer 0 means the
// one already showing path, or a new one when there is none; with another handle, path is not
// looked at.
std::int16_t ViewerRuntime::VwrCommand(std::int16_t viewer, const std::string& path,
                                       std::string_view command, int) {
    const auto request = ParseViewerRequest(command);
    if (!request) {
        return 0;
    }
    // Handled before a viewer is looked for or started, so Exit with handle 0 does not open a
    // window just to close it.
    if (request->Verb == ViewerVerb::Exit) {
        if (Find(viewer) == nullptr) {
            return 0;
        }
        Close(viewer);
        return viewer;
    }
    Instance* v = nullptr;
    bool started = false;
    if (viewer == 0) {
        const std::int16_t running = VwrFromMVB(path);
        started = running == 0;
        v = started ? Start(path) : Find(running);
    } else {
        v = Find(viewer);
    }
    if (v == nullptr) {
        return 0;
    }
    // A new viewer has no current topic, which Next, Print or Annotate would start from, so it
    // gets the contents first. JumpId brings its own topic, and showing the contents before it
    // would leave an extra step in the history.
    if (v->Navigation.Current() == 0 && request->Verb != ViewerVerb::JumpId) {
        ShowNumber(*v, v->Engine.ContentsTopic(), true);
    }
    // Copied beforehand, so the clean-up below needs nothing from the record once Carry has
    // returned.
    const std::int16_t handle = v->Handle;
    const std::int16_t result = Carry(*v, *request);
    if (started && result == 0) {
        // A viewer started for a command it could not carry out would show nothing useful.
        Close(handle);
    }
    return result;
}

// Opens the title and picks a handle before making the window, so a failure up to there leaves
// nothing to undo. The window starts hidden and without a topic; VwrCommand sees to the first one.
ViewerRuntime::Instance* ViewerRuntime::Start(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto v = std::make_unique<Instance>();
    if (v->Engine.Open(path) != Err::None) {
        return nullptr;
    }
    v->Handle = NewHandle();
    if (v->Handle == 0) {
        return nullptr;
    }
    v->Path = path;
    auto* w = new ViewerWidget;
    // Closing the window destroys it, and the destroyed handler below then removes the record.
    w->setAttribute(Qt::WA_DeleteOnClose);
    v->Widget = w;
    v->Raw = w;
    const std::int16_t handle = v->Handle;
    connect(w->Browser(), &QTextBrowser::anchorClicked, this,
            [this, handle](const QUrl& url) { FollowLink(handle, url); });
    // Makes a handler that sends the text through VwrCommand, so a button acts just like the same
    // command from a caller. Only the pointer is captured, so the text must be a literal.
    auto command = [this, handle](const char* text) {
        return [this, handle, text] {
            if (Instance* i = Find(handle)) {
                VwrCommand(handle, i->Path, text, 0);
            }
        };
    };
    connect(w->Cmd_Back(), &QPushButton::clicked, this, command("Back()"));
    connect(w->Cmd_History(), &QPushButton::clicked, this, command("History()"));
    connect(w->Cmd_Search(), &QPushButton::clicked, this, [this, handle] {
        if (Instance* i = Find(handle)) {
            i->Widget->ShowSearch(!i->Widget->SearchPane()->isVisible());
        }
    });
    connect(w->Cmd_Prev(), &QPushButton::clicked, this, command("Prev()"));
    connect(w->Cmd_Next(), &QPushButton::clicked, this, command("Next()"));
    connect(w->Cmd_Contents(), &QPushButton::clicked, this, [this, handle] {
        if (Instance* i = Find(handle)) {
            ShowNumber(*i, i->Engine.ContentsTopic(), true);
        }
    });
    connect(w->Txt_Search(), &QLineEdit::returnPressed, this, [this, handle] {
        if (Instance* i = Find(handle)) {
            RunSearch(*i);
        }
    });
    auto openHit = [this, handle](QListWidgetItem* item) {
        Instance* i = Find(handle);
        // Rows without a topic number give 0 here and are ignored.
        const int number = item->data(Qt::UserRole).toInt();
        if (i != nullptr && number > 0) {
            ShowNumber(*i, number, true);
        }
    };
    connect(w->Lst_SearchResults(), &QListWidget::itemActivated, this, openHit);
    connect(w->Lst_SearchResults(), &QListWidget::itemClicked, this, openHit);
    // A viewer closed by the person goes from the table.
    connect(w, &QObject::destroyed, this, [this, handle](QObject* gone) {
        const auto it = viewers_.find(handle);
        // The handle alone is not enough. Close only schedules the deletion, so a new viewer may
        // already have the same handle when the old window goes, and its record must stay. Widget
        // is already null by now, hence the raw address, which is compared but not followed.
        if (it != viewers_.end() && it->second->Raw == gone) {
            viewers_.erase(it);
        }
    });
    // A viewer nobody takes in comes on screen by itself once the caller is done with it.
    QTimer::singleShot(0, w, [w] {
        if (w->parentWidget() == nullptr) {
            w->show();
        }
    });
    // The record stays where it is on the heap when its owner moves into the table, so this
    // pointer remains good.
    Instance* raw = v.get();
    viewers_[handle] = std::move(v);
    LoadNotes(*raw);
    FillBookmarkMenu(*raw);
    return raw;
}

void ViewerRuntime::Close(std::int16_t handle) {
    const auto it = viewers_.find(handle);
    if (it == viewers_.end()) {
        return;
    }
    // Leaves the table first, so Find fails for this handle from here on and handlers still
    // connected do nothing.
    std::unique_ptr<Instance> v = std::move(it->second);
    viewers_.erase(it);
    if (v->Widget) {
        // Hidden at once because deleteLater waits for the event loop, which also lets a handler
        // of this window that is still running finish.
        v->Widget->hide();
        v->Widget->deleteLater();
    }
}

// Puts a topic on screen. With remember false the history is left alone, as Back needs, having
// already moved in it. It returns true so that callers can join it to their test for a missing
// topic.
bool ViewerRuntime::ShowTopic(Instance& v, const Topic& topic, bool remember) {
    if (remember) {
        // Comes before the buttons are set below, since CanGoBack must already count this visit.
        v.Navigation.Visit(topic.Number);
    }
    v.TopicId = topic.Id;
    v.Sections = topic.Sections;
    ViewerWidget& w = *v.Widget;
    w.Browser()->setHtml(QString::fromStdString(topic.Html));
    w.PageSetWhileHidden(!w.isVisible());
    w.setWindowTitle(Caption(topic));
    w.Cmd_Back()->setEnabled(v.Navigation.CanGoBack());
    w.Cmd_Prev()->setEnabled(v.Engine.Prev(topic.Number) != 0);
    w.Cmd_Next()->setEnabled(v.Engine.Next(topic.Number) != 0);
    ShowAnnotation(v);
    // Sent last, so a listener that asks about the viewer finds the new topic everywhere.
    emit topicChanged(v.Handle);
    return true;
}

bool ViewerRuntime::ShowNumber(Instance& v, int number, bool remember) {
    const auto topic = v.Engine.TopicByNumber(number);
    return topic && ShowTopic(v, *topic, remember);
}

void ViewerRuntime::FollowLink(std::int16_t handle, const QUrl& url) {
    Instance* v = Find(handle);
    if (v == nullptr) {
        return;
    }
    // A link such as "topic:intro" carries the topic id as its path; an id the title does not have
    // leaves the page unchanged.
    if (url.scheme() == "topic") {
        if (const auto topic = v->Engine.TopicById(url.path().toStdString())) {
            ShowTopic(*v, *topic, true);
        }
    } else if (url.hasFragment() && url.path().isEmpty()) {
        // A bare "#name" link scrolls within the current page and adds nothing to the history.
        v->Widget->Browser()->scrollToAnchor(url.fragment());
    }
    // Links that lead outside the title are not followed.
}

bool ViewerRuntime::ShowSection(std::int16_t viewer, std::string_view anchor) {
    Instance* v = Find(viewer);
    if (v == nullptr) {
        return false;
    }
    for (const auto& s : v->Sections) {
        if (s.Anchor == anchor) {
            v->Widget->Browser()->scrollToAnchor(QString::fromStdString(s.Anchor));
            return true;
        }
    }
    return false;
}

void ViewerRuntime::RunSearch(Instance& v) {
    ui::FillSearchHits(*v.Widget->Lst_SearchResults(),
                       v.Engine.Search(v.Widget->Txt_Search()->text().toStdString()));
}

// Carries out one parsed command, giving the handle for done and 0 for not done. Cancelling the
// history, note or bookmark dialog still counts as done, while cancelling the title or printer
// choice gives 0.
std::int16_t ViewerRuntime::Carry(Instance& v, const ViewerRequest& r) {
    ViewerWidget* w = v.Widget.data();
    switch (r.Verb) {
    case ViewerVerb::JumpId: {
        const QString file = QFileInfo(QString::fromStdString(v.Path)).fileName();
        // Only the bare file name counts, in any case: "GUIDE.MVB" fits a viewer showing
        // /books/guide.mvb. A command for another title is refused rather than shown here.
        if (QString::fromStdString(r.TitleFile).compare(file, Qt::CaseInsensitive) != 0) {
            return 0;
        }
        const auto topic = v.Engine.TopicById(r.TopicId); // case ignored
        if (!topic) {
            return 0;
        }
        ShowTopic(v, *topic, true);
        return v.Handle;
    }
    case ViewerVerb::PositionTopic:
        w->ButtonBar()->setVisible(!r.HideButtonBar);
        w->setGeometry(r.X, r.Y, r.Width, r.Height);
        w->show();
        return v.Handle;
    case ViewerVerb::Back: {
        const int back = v.Navigation.Back();
        if (back != 0) {
            // Back has already moved the position; recording the topic as a new visit would undo
            // that.
            ShowNumber(v, back, false);
        }
        return v.Handle;
    }
    case ViewerVerb::History: {
        QStringList titles;
        // Taken once and kept through the dialog, because the answer is a position in this very
        // list: with topics 5, 2 and 9, answer 1 means topic 2.
        const std::vector<int> recent = v.Navigation.Recent();
        for (const int n : recent) {
            const auto t = v.Engine.TopicByNumber(n);
            // A topic that cannot be found is listed by its number, not skipped, so both lists
            // keep the same positions.
            titles << (t ? QString::fromStdString(t->Title) : QString::number(n));
        }
        const int chosen = prompts_->PickRecentTopic(w, titles);
        if (chosen >= 0 && chosen < static_cast<int>(recent.size())) {
            ShowNumber(v, recent[static_cast<std::size_t>(chosen)], true);
        }
        return v.Handle;
    }
    case ViewerVerb::SearchDialog:
        w->ShowSearch(true);
        return v.Handle;
    case ViewerVerb::Prev:
    case ViewerVerb::Next: {
        const int current = v.Navigation.Current();
        const int to = r.Verb == ViewerVerb::Prev ? v.Engine.Prev(current) : v.Engine.Next(current);
        // At either end of the title the neighbour is 0, and the command reports 0 without
        // changing the page.
        return to != 0 && ShowNumber(v, to, true) ? v.Handle : 0;
    }
    case ViewerVerb::FileOpen:
        return OpenOtherTitle(v) ? v.Handle : 0;
    case ViewerVerb::Print:
    case ViewerVerb::PrinterSetup: {
        const bool setup = r.Verb == ViewerVerb::PrinterSetup;
        // Made on first use: a printer loads the print plugin and asks the print server.
        if (!printer_) {
            printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        }
        // The printer is shared by all viewers and kept between commands, so what was set up
        // earlier still holds for a later print.
        if (!prompts_->ChoosePrinter(w, *printer_, setup)) {
            return 0;
        }
        if (!setup) {
            w->Browser()->document()->print(printer_.get());
        }
        return v.Handle;
    }
    case ViewerVerb::CopyTopic: {
        auto* data = new QMimeData;
        const QTextCursor selected = w->Browser()->textCursor();
        // Copies the selection when there is one, otherwise the whole topic, as both HTML and
        // plain text so that the receiving program can take either.
        if (selected.hasSelection()) {
            const QTextDocumentFragment part = selected.selection();
            data->setHtml(part.toHtml());
            data->setText(part.toPlainText());
        } else {
            const QTextDocument* doc = w->Browser()->document();
            data->setHtml(doc->toHtml());
            data->setText(doc->toPlainText());
        }
        // The clipboard takes ownership of data, so it is not deleted here.
        QApplication::clipboard()->setMimeData(data);
        return v.Handle;
    }
    case ViewerVerb::Annotate: {
        const auto topic = v.Engine.TopicByNumber(v.Navigation.Current());
        if (!topic) {
            return 0;
        }
        const auto text =
            prompts_->EditAnnotation(w, QString::fromStdString(topic->Title),
                                     QString::fromStdString(v.Notes.Annotation(topic->Id)));
        if (!text) {
            return v.Handle;
        }
        // Trimming makes a note of blanks alone empty, and an empty note is how one is removed.
        v.Notes.SetAnnotation(topic->Id, text->trimmed().toStdString());
        SaveNotes(v);
        ShowAnnotation(v);
        return v.Handle;
    }
    case ViewerVerb::BookmarkDefine: {
        const auto topic = v.Engine.TopicByNumber(v.Navigation.Current());
        if (!topic) {
            return 0;
        }
        const auto name = prompts_->NameBookmark(w, QString::fromStdString(topic->Title));
        if (!name || name->isEmpty()) {
            return v.Handle;
        }
        v.Notes.DefineBookmark(name->toStdString(), topic->Id);
        SaveNotes(v);
        FillBookmarkMenu(v);
        return v.Handle;
    }
    // VwrCommand deals with Exit before it calls here.
    case ViewerVerb::Exit:
        break;
    }
    return 0;
}

// Replaces the title in the same window, keeping the handle. Both checks come before the viewer is
// touched, so a wrong choice leaves the shown title, its history and its notes as they were.
bool ViewerRuntime::OpenOtherTitle(Instance& v) {
    const QString folder = QFileInfo(QString::fromStdString(v.Path)).absolutePath();
    const QString file = prompts_->ChooseTitleFile(v.Widget, folder);
    if (file.isEmpty()) {
        return false;
    }
    // Commands name the title by its file name, so a title of another name could never be
    // reached by them again.
    const QString name = QFileInfo(QString::fromStdString(v.Path)).fileName();
    if (QFileInfo(file).fileName().compare(name, Qt::CaseInsensitive) != 0) {
        prompts_->Tell(v.Widget, tr("%1 is not a copy of %2, the title this window "
                                    "shows.  The title shown stays open.")
                                     .arg(QDir::toNativeSeparators(file), name));
        return false;
    }
    // Opened in an engine of its own, so that a failed open cannot damage the one in use.
    TitleEngine other;
    if (other.Open(file.toStdString()) != Err::None) {
        prompts_->Tell(v.Widget, tr("%1 is not a title this viewer can show.  The "
                                    "title shown stays open.")
                                     .arg(QDir::toNativeSeparators(file)));
        return false;
    }
    v.Engine = std::move(other);
    v.Path = file.toStdString();
    // The history holds topic numbers of the former title, which may mean other topics in this
    // one.
    v.Navigation.Reset();
    // Emptied first because LoadNotes leaves the notes as they are when there is no file to read.
    v.Notes = ViewerNotes();
    LoadNotes(v);
    FillBookmarkMenu(v);
    return ShowNumber(v, v.Engine.ContentsTopic(), true);
}

// Rebuilds the whole menu from the notes, so it must be called after each change to the bookmarks.
void ViewerRuntime::FillBookmarkMenu(Instance& v) {
    QMenu* menu = v.Widget->BookmarkMenu();
    menu->clear();
    const std::int16_t handle = v.Handle;
    menu->addAction(tr("&Define Bookmark..."), this, [this, handle] {
        if (Instance* i = Find(handle)) {
            VwrCommand(handle, i->Path, "BookmarkDefine()", 0);
        }
    });
    if (!v.Notes.Bookmarks().empty()) {
        menu->addSeparator();
    }
    for (const auto& b : v.Notes.Bookmarks()) {
        // The handler keeps its own copy of the id, since the bookmark list can change while the
        // menu entry exists.
        const std::string id = b.TopicId;
        QAction* a = menu->addAction(QString::fromStdString(b.Name));
        connect(a, &QAction::triggered, this, [this, handle, id] {
            Instance* i = Find(handle);
            if (i == nullptr) {
                return;
            }
            if (const auto topic = i->Engine.TopicById(id)) {
                ShowTopic(*i, *topic, true);
            }
        });
    }
}

void ViewerRuntime::ShowAnnotation(Instance& v) {
    const std::string note = v.Notes.Annotation(v.TopicId);
    v.Widget->Lbl_Annotation()->setText(QString::fromStdString(note));
    // Without a note the label is hidden, so it takes no room beside the page.
    v.Widget->Lbl_Annotation()->setVisible(!note.empty());
}

// Named after the title's file name alone, in lower case: /a/Guide.mvb and /b/guide.mvb both use
// guide.mvb.notes. Copies of a title in different folders thus share their notes.
QString ViewerRuntime::NotesFile(const std::string& titlePath) const {
    return QDir(notesFolder_)
        .filePath(QFileInfo(QString::fromStdString(titlePath)).fileName().toLower() + ".notes");
}

void ViewerRuntime::LoadNotes(Instance& v) {
    QFile file(NotesFile(v.Path));
    if (!file.exists()) {
        // No file simply means that nothing has been noted yet, so nothing is reported.
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        prompts_->Tell(v.Widget,
                       tr("Your notes and bookmarks in %1 could not be read: %2.")
                           .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (auto notes = DecodeNotes(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        v.Notes = std::move(*notes);
        return;
    }
    // Kept aside rather than overwritten, so nothing the person wrote is lost.
    // Each damaged file under a name of its own, so an older copy is never replaced.
    const auto kept = KeepNotesAside(QFile::encodeName(file.fileName()).toStdString());
    if (!kept) {
        // From here on SaveNotes refuses to write for this viewer; notes can still be made, but
        // last only as long as it does.
        v.NotesStuck = true;
        prompts_->Tell(v.Widget, tr("The notes and bookmarks file %1 is damaged and could not be "
                                    "moved aside.  It stays as it is, and new notes are not "
                                    "saved over it.")
                                     .arg(QDir::toNativeSeparators(file.fileName())));
        return;
    }
    prompts_->Tell(v.Widget, tr("The notes and bookmarks file was damaged and has been kept as "
                                "%1.  New notes start afresh.")
                                 .arg(QDir::toNativeSeparators(
                                     QFile::decodeName(QByteArray::fromStdString(*kept)))));
}

// Each hindrance is tested in turn and the first becomes the message. The notes in memory are kept
// whatever happens, so a later change tries to save them all again.
void ViewerRuntime::SaveNotes(Instance& v) {
    const QString path = NotesFile(v.Path);
    QString problem;
    const QFileInfo existing(path);
    if (v.NotesStuck) {
        problem = tr("a damaged notes file is there");
    } else if (!QDir().mkpath(existing.absolutePath())) {
        problem = tr("the folder could not be made");
    } else if (existing.exists() && !existing.isWritable()) {
        // A notes file the person made read-only stays as it is.
        problem =
            QString::fromStdString(std::make_error_code(std::errc::permission_denied).message());
    } else {
        std::error_code cause;
        if (const auto e = WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                               EncodeNotes(v.Notes), {}, &cause);
            e != Err::None) {
            // The system's own reason is preferred when there is one, otherwise the general
            // description of the error code.
            problem = QString::fromStdString(cause ? cause.message() : StandardDescription(e));
        }
    }
    if (!problem.isEmpty()) {
        prompts_->Tell(v.Widget, tr("Your notes and bookmarks could not be kept in %1: %2.  "
                                    "They stay until the viewer closes.")
                                     .arg(QDir::toNativeSeparators(path), problem));
    }
}

} // namespace tessaline
