// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/windows/help/HelpWindow.h"

#include "gui/kit/Art.h"
#include "gui/kit/Controls.h"
#include "gui/kit/TitleView.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace tessaline::ui {

// Shows one topic of a help title at a time in a text browser, with a contents page, a search
// pane, Back and printing. Buttons, shortcuts, search hits and topic links come down to ShowTopic,
// which alone changes the current topic number and adds to the history Back uses. The constructor
// builds the widgets before it connects them, and leaves Back disabled because there is nothing to
// return to. A title has to be given through SetTitle before a topic can be shown.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowTitle(tr("Tessaline Help"));
    setWindowIcon(ProgramIcon());
    resize(720, 560);

    contents_ = new QPushButton(tr("&Contents"), this);
    search_ = new QPushButton(tr("&Search"), this);
    search_->setCheckable(true);
    back_ = new QPushButton(tr("&Back"), this);
    print_ = new QPushButton(tr("&Print"), this);
    for (auto* b : {contents_, search_, back_, print_}) {
        b->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(search_);
    buttons->addWidget(back_);
    buttons->addWidget(print_);
    buttons->addStretch(1);

    notice_ = MakeTopicNote(this);
    // The callback reads searchPane_ and browser_ when it runs, not when it is made. Both are
    // still null here, so it must not run before the lines below have set them.
    const SearchPane search = MakeSearchPane(this, [this] {
        if (searchPane_->isVisible()) {
            ToggleSearch();
        }
        browser_->setFocus(Qt::OtherFocusReason);
    });
    searchPane_ = search.pane;
    searchText_ = search.text;
    results_ = search.results;

    browser_ = new QTextBrowser(this);
    PrepareTopicBrowser(*browser_, tr("Help topic"));

    splitter_ = new QSplitter(this);
    splitter_->addWidget(searchPane_);
    splitter_->addWidget(browser_);
    // Index 1 is the browser, so a wider window gives its extra room to the page. The starting
    // sizes, 240 and 480, add up to the window's width of 720.
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({240, 480});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(notice_);
    layout->addWidget(splitter_, 1);

    // The keys people know from browsers and other help windows.
    auto shortcut = [this](QKeySequence keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &HelpWindow::GoBack);
    shortcut(QKeySequence::Find, &HelpWindow::ToggleSearch);
    shortcut(QKeySequence::Print, &HelpWindow::PrintTopic);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Home), &HelpWindow::ShowContents);
    shortcut(QKeySequence(Qt::Key_Escape), &QWidget::close);

    connect(contents_, &QPushButton::clicked, this, &HelpWindow::ShowContents);
    connect(search_, &QPushButton::clicked, this, &HelpWindow::ToggleSearch);
    connect(back_, &QPushButton::clicked, this, &HelpWindow::GoBack);
    connect(print_, &QPushButton::clicked, this, &HelpWindow::PrintTopic);
    connect(searchText_, &QLineEdit::returnPressed, this, &HelpWindow::RunSearch);
    // One click can raise both itemActivated and itemClicked where the platform activates on a
    // single click. The second call then names the topic already shown, and ShowTopic adds no
    // history entry for it.
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt(), true); });
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt(), true); });
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    back_->setEnabled(false);

    // F1 here opens the section of "Using Help" on what has the focus.
    SetControlNames({{contents_, "Cmd_Contents"},
                     {search_, "Cmd_Search"},
                     {back_, "Cmd_Back"},
                     {print_, "Cmd_Print"},
                     {searchPane_, "Pnl_Search"},
                     {browser_, "Txt_Topic"}});
    SetHelp(*this, 870);
    SetHelp(*contents_, 871);
    SetHelp(*search_, 872);
    SetHelp(*searchPane_, 872);
    SetHelp(*back_, 873);
    SetHelp(*print_, 874);
    SetHelp(*browser_, 875);
    EnterPressesButtons(*this);
}

// The history and current number belong to the old title, so they are dropped with it. No page is
// loaded here; the browser keeps its text until a topic is shown. With current_ at 0, the first
// topic shown leaves no history entry.
void HelpWindow::SetTitle(TitleEngine title) {
    title_ = std::move(title);
    history_.clear();
    current_ = 0;
    back_->setEnabled(false);
}

QString HelpWindow::currentTitle() const {
    if (const auto t = title_.TopicByNumber(current_)) {
        return QString::fromStdString(t->Title);
    }
    return {};
}

bool HelpWindow::ShowContext(std::int32_t contextNumber) {
    if (const auto t = title_.TopicByContext(contextNumber)) {
        notice_->setVisible(false);
        ShowTopic(t->Number, true);
        const QString section = QString::fromStdString(title_.ContextSection(contextNumber));
        if (!section.isEmpty()) {
            browser_->scrollToAnchor(section);
            // Again once the window is on screen and laid out at its size.
            QTimer::singleShot(0, browser_,
                               [b = browser_, section] { b->scrollToAnchor(section); });
        }
        return true;
    }
    // ShowContents hides the notice, so the notice has to be filled and shown after it.
    ShowContents();
    notice_->setText(tr("There is no help topic for this item (help number %1) yet. "
                        "Here are the contents instead.")
                         .arg(contextNumber));
    notice_->setVisible(true);
    return false;
}

void HelpWindow::ShowContents() {
    notice_->setVisible(false);
    ShowTopic(title_.ContentsTopic(), true);
}

bool HelpWindow::ShowTopicById(const QString& id) {
    if (const auto t = title_.TopicById(id.toStdString())) {
        ShowTopic(t->Number, true);
        return true;
    }
    return false;
}

// With remember set, the topic being left goes on the history, unless there is none or it is the
// same topic. Going from 5 to 9 stores 5; Back then takes 5 off and passes false, so 9 is not
// stored. An unknown number changes nothing.
void HelpWindow::ShowTopic(int number, bool remember) {
    const auto t = title_.TopicByNumber(number);
    if (!t) {
        return;
    }
    if (remember && current_ != 0 && current_ != number) {
        history_.push_back(current_);
    }
    current_ = number;
    browser_->setHtml(QString::fromStdString(t->Html));
    setWindowTitle(tr("Tessaline Help - %1").arg(QString::fromStdString(t->Title)));
    back_->setEnabled(!history_.empty());
}

void HelpWindow::GoBack() {
    if (history_.empty()) {
        return;
    }
    const int previous = history_.back();
    // Taken off before ShowTopic runs, because ShowTopic enables or disables Back by whether the
    // history is empty.
    history_.pop_back();
    notice_->setVisible(false);
    ShowTopic(previous, false);
}

void HelpWindow::ToggleSearch() {
    const bool show = !searchPane_->isVisible();
    ShowSearchPane(*splitter_, *searchPane_, show);
    // A click has already toggled the button, but the shortcut and the search pane's callback have
    // not. Setting it here keeps it in step on each path, and setChecked raises no clicked signal
    // that would call back.
    search_->setChecked(show);
    if (show) {
        searchText_->setFocus();
        searchText_->selectAll();
    }
}

void HelpWindow::RunSearch() {
    FillSearchHits(*results_, title_.Search(searchText_->text().toStdString()));
}

void HelpWindow::FollowLink(const QUrl& url) {
    // In a link such as "topic:printing" the scheme is "topic" and the path "printing" is the
    // topic's id. A bare "#part" has a fragment and no path, and scrolls within the page without
    // touching the history.
    if (url.scheme() == "topic") {
        notice_->setVisible(false);
        ShowTopicById(url.path());
    } else if (url.hasFragment() && url.path().isEmpty()) {
        browser_->scrollToAnchor(url.fragment());
    }
    // Other links lead outside the help and are not followed.
}

void HelpWindow::PrintTopic() {
    QPrinter printer(QPrinter::HighResolution);
    // An empty choosePrinter_ tests false, so the default chooser is used unless another was set.
    // Either one sets up the printer passed by reference.
    const bool chosen = choosePrinter_
                            ? choosePrinter_(printer)
                            : DefaultPrinterChooser(this, printer, tr("Save Help Topic as PDF"));
    if (!chosen) {
        return;
    }
    browser_->document()->print(&printer);
}

} // namespace tessaline::ui
