// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/viewer/ViewerWidget.h"

#include "gui/kit/Controls.h"
#include "gui/kit/TitleView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaline {

// Builds the viewer's widget tree, with the button bar on top, the note line below it, and a
// splitter holding the search pane and the topic browser. Of the controls, only the search pane
// gets a callback here, which hides the pane and returns the focus to the topic. ShowSearch
// changes pane and button together so that they agree. PageSetWhileHidden raises topOnShow_, and
// the event filter installed on the browser uses it up at the next show event to scroll to the
// top.
ViewerWidget::ViewerWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("Viewer");
    setAutoFillBackground(true);

    buttonBar_ = new QWidget(this);
    buttonBar_->setObjectName("ViewerButtonBar");
    contents_ = new QPushButton(tr("Con&tents"), buttonBar_);
    back_ = new QPushButton(tr("&Back"), buttonBar_);
    history_ = new QPushButton(tr("H&istory"), buttonBar_);
    // No access key: in the job-information window Alt+S is its own Search button's.
    search_ = new QPushButton(tr("Search"), buttonBar_);
    search_->setCheckable(true);
    bookmarks_ = new QToolButton(buttonBar_);
    bookmarks_->setText(tr("Boo&kmarks"));
    bookmarks_->setPopupMode(QToolButton::InstantPopup);
    bookmarkMenu_ = new QMenu(bookmarks_);
    bookmarks_->setMenu(bookmarkMenu_);
    prev_ = new QPushButton(tr("<<"), buttonBar_);
    prev_->setAccessibleName(tr("Previous topic"));
    next_ = new QPushButton(tr(">>"), buttonBar_);
    next_->setAccessibleName(tr("Next topic"));
    auto* bar = new QHBoxLayout(buttonBar_);
    bar->setContentsMargins(4, 3, 4, 3);
    for (QPushButton* b : {contents_, back_, history_, search_}) {
        // In a dialog, push buttons are auto-default and would answer Enter pressed elsewhere.
        // With TabFocus a mouse click leaves the focus where it was.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(b);
    }
    // Added between the two loops to keep its place after Search; being a QToolButton, it cannot
    // join their QPushButton lists.
    bar->addWidget(bookmarks_);
    for (QPushButton* b : {prev_, next_}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    ui::EnterPressesButtons(*buttonBar_);

    note_ = ui::MakeTopicNote(this);
    note_->setObjectName("ViewerNote");
    const ui::SearchPane search = ui::MakeSearchPane(this, [this] {
        ShowSearch(false);
        browser_->setFocus(Qt::OtherFocusReason);
    });
    searchPane_ = search.pane;
    searchText_ = search.text;
    results_ = search.results;

    browser_ = new QTextBrowser(this);
    ui::PrepareTopicBrowser(*browser_, tr("Job information"));

    splitter_ = new QSplitter(this);
    splitter_->addWidget(searchPane_);
    splitter_->addWidget(browser_);
    // Index 1 is the browser, so it takes the extra width when the window grows.
    splitter_->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttonBar_);
    layout->addWidget(note_);
    layout->addWidget(splitter_, 1);
    resize(720, 540);
    browser_->installEventFilter(this);
}

void ViewerWidget::ShowOwnNavigation(bool show) {
    for (QPushButton* b : {back_, history_, search_}) {
        b->setVisible(show);
    }
}

void ViewerWidget::ShowSearch(bool show) {
    ui::ShowSearchPane(*splitter_, *searchPane_, show);
    // A click has already toggled the checkable button, while other callers have not, so the state
    // is set outright.
    search_->setChecked(show);
    if (show) {
        searchText_->setFocus();
        searchText_->selectAll();
    }
}

bool ViewerWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == browser_ && event->type() == QEvent::Show && topOnShow_) {
        topOnShow_ = false;
        // The filter runs before the browser handles its show event, so the scroll waits for the
        // event loop. With browser_ as context, the call is dropped if the browser is destroyed
        // first.
        QTimer::singleShot(0, browser_, [b = browser_] { b->verticalScrollBar()->setValue(0); });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tessaline
