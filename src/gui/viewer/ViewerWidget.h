// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A viewer's window: its own button bar, a note line, the search pane and the topic. The
// runtime fills it and reacts to its buttons; the caption names the topic shown.

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QToolButton;

namespace tessaline {

class ViewerWidget : public QWidget {
    Q_OBJECT
public:
    explicit ViewerWidget(QWidget* parent = nullptr);

    QWidget* ButtonBar() const { return buttonBar_; }
    // Taken into a window that has Back, History and Search of its own, the bar keeps only what
    // that window lacks.
    void ShowOwnNavigation(bool show);
    QPushButton* Cmd_Contents() const { return contents_; }
    QPushButton* Cmd_Back() const { return back_; }
    QPushButton* Cmd_History() const { return history_; }
    QPushButton* Cmd_Search() const { return search_; }
    QToolButton* Cmd_Bookmarks() const { return bookmarks_; }
    QMenu* BookmarkMenu() const { return bookmarkMenu_; }
    QPushButton* Cmd_Prev() const { return prev_; }
    QPushButton* Cmd_Next() const { return next_; }
    QLabel* Lbl_Annotation() const { return note_; }
    QWidget* SearchPane() const { return searchPane_; }
    void ShowSearch(bool show);
    QLineEdit* Txt_Search() const { return searchText_; }
    QListWidget* Lst_SearchResults() const { return results_; }
    QTextBrowser* Browser() const { return browser_; }

    // A page set before the viewer came on screen is shown from its top, although the browser
    // keeps its cursor in view for the tiny size it had while hidden.
    void PageSetWhileHidden(bool hidden) { topOnShow_ = hidden; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool topOnShow_ = false;
    QWidget* buttonBar_ = nullptr;
    QPushButton* contents_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* history_ = nullptr;
    QPushButton* search_ = nullptr;
    QToolButton* bookmarks_ = nullptr;
    QMenu* bookmarkMenu_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* next_ = nullptr;
    QLabel* note_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* searchPane_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QListWidget* results_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};

} // namespace tessaline
