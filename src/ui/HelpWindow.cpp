/*
 * Shows the topics of a help title in a browser pane, with a contents page, a word search, a way
 * back and printing. Buttons, shortcuts, search hits and links all end in ShowTopic, which alone
 * changes the current topic and adds to the history. Topics are handled by number, with 0 in
 * current_ meaning that none is shown yet. A title must be set with SetTitle before there are
 * topics to show. The notice line appears only when a help number has no topic, and the next
 * navigation hides it.
 */
#include "ui/HelpWindow.h"

#include "ui/Art.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tessaline::ui {
namespace {

// Qt::UserRole holds a hit's topic number, so the excerpt takes the next role.
constexpr int ExcerptRole = Qt::UserRole + 1;

// A found topic as its title in bold over a grey excerpt of the matching text.
class SearchHitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw the item without its text, then writes title and excerpt itself. Items
    // without an excerpt, such as the line saying nothing was found, are drawn the usual way.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString excerpt = index.data(ExcerptRole).toString();
        if (excerpt.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString title = opt.text;
        // With the text cleared, the style draws only background, selection and focus; otherwise
        // the title would appear twice.
        opt.text.clear();
        QStyle* style = opt.widget != nullptr ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // These margins, 6 at each side and 3 above and below, must agree with the sums in
        // sizeHint.
        const QRect r = opt.rect.adjusted(6, 3, -6, -3);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        painter->save();
        QFont bold = opt.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const int titleHeight = QFontMetrics(bold).height();
        // Moves the bottom edge up until the rectangle is one title line high: with a height of 50
        // and a title of 16 it rises by 34.
        painter->drawText(r.adjusted(0, 0, 0, -(r.height() - titleHeight)),
                          Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->setFont(opt.font);
        // Dark enough to read easily, light enough to set the title apart.
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText)
                                 : QColor(0x50, 0x50, 0x50));
        painter->drawText(r.adjusted(0, titleHeight + 1, 0, 0), Qt::TextWordWrap, excerpt);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString excerpt = index.data(ExcerptRole).toString();
        if (excerpt.isEmpty()) {
            return QStyledItemDelegate::sizeHint(option, index);
        }
        const QFontMetrics fm(option.font);
        // The 12 taken off are the two side margins of paint(), so the excerpt wraps here as it
        // will when drawn. Without a known width 220 is assumed, and the width never falls below
        // 120.
        const int width = std::max(120, option.rect.width() > 0 ? option.rect.width() - 12 : 220);
        const QRect text = fm.boundingRect(QRect(0, 0, width, 2000), Qt::TextWordWrap, excerpt);
        // Title line, a gap of 1, the wrapped excerpt, and 8 that cover the margins of 3 above and
        // below with 2 to spare. A line height of 16 and an excerpt of 48 give 73.
        return {width, fm.height() + 1 + text.height() + 8};
    }
};

// Prepares the printer for PrintTopic and returns false when the user cancels. Where no printer is
// installed it asks for a PDF file instead of showing a print dialog with nothing to choose.
bool DefaultPrinterChooser(QWidget* parent, QPrinter& printer) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString file = QFileDialog::getSaveFileName(
            parent, QObject::tr("Save Help Topic as PDF"), QString(), QObject::tr("PDF (*.pdf)"));
        if (file.isEmpty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The ending is added only if it is absent in either case: "notes" becomes "notes.pdf",
        // while "Notes.PDF" stays.
        printer.setOutputFileName(file.endsWith(".pdf", Qt::CaseInsensitive) ? file
                                                                             : file + ".pdf");
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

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

    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->setVisible(false);
    notice_->setStyleSheet("QLabel { background: #FFFFE0; border: 1px solid #A0A080; "
                           "padding: 4px; }");

    searchPane_ = new QWidget(this);
    searchText_ = new QLineEdit(searchPane_);
    searchText_->setPlaceholderText(tr("Words to find"));
    searchText_->setAccessibleName(tr("Search words"));
    results_ = new QListWidget(searchPane_);
    results_->setAccessibleName(tr("Topics found"));
    results_->setWordWrap(true);
    // The view does not take ownership of a delegate, so the list is made its parent and deletes
    // it.
    results_->setItemDelegate(new SearchHitDelegate(results_));
    results_->setSpacing(1);
    auto* paneLayout = new QVBoxLayout(searchPane_);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->addWidget(searchText_);
    paneLayout->addWidget(results_, 1);
    searchPane_->setVisible(false);

    browser_ = new QTextBrowser(this);
    // Keeps the browser from loading links itself; its topics come from setHtml, and anchorClicked
    // hands each link to FollowLink.
    browser_->setOpenLinks(false);
    browser_->setAccessibleName(tr("Help topic"));
    browser_->document()->setDocumentMargin(14);
    browser_->document()->setDefaultStyleSheet(
        "h1 { color: #000080; font-size: x-large; } h2 { color: #000080; font-size: large; } "
        "a { color: #0000C0; } li { margin-bottom: 3px; }");

    auto* splitter = new QSplitter(this);
    splitter->addWidget(searchPane_);
    splitter->addWidget(browser_);
    // Only the browser pane grows with the window; the search pane keeps its width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 480});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(notice_);
    layout->addWidget(splitter, 1);

    // The keys people know from browsers and other help windows.
    auto shortcut = [this](QKeySequence keys, auto slot) {
        // The action must be added to the window, as no menu or button holds it and its key would
        // otherwise do nothing. The window-wide context makes it work whichever child has the
        // focus.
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
    connect(results_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt(), true); });
    // Where a single click also activates an item, both signals arrive for it. The second call
    // finds the topic already current and adds nothing to the history.
    connect(results_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowTopic(item->data(Qt::UserRole).toInt(), true); });
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::FollowLink);
    back_->setEnabled(false);
}

// Topic numbers belong to one title, so the history and the current number are dropped with the
// old one. Back would otherwise open unrelated topics.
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

// Opens the topic for a help number and returns true; for an unknown number it shows the contents
// with a notice and returns false.
bool HelpWindow::ShowContext(std::int32_t contextNumber) {
    if (const auto t = title_.TopicByContext(contextNumber)) {
        notice_->setVisible(false);
        ShowTopic(t->Number, true);
        return true;
    }
    // Has to come before the notice is set, because ShowContents hides it.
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

// Returns false and leaves the page as it is when the title has no such topic.
bool HelpWindow::ShowTopicById(const QString& id) {
    if (const auto t = title_.TopicById(id.toStdString())) {
        ShowTopic(t->Number, true);
        return true;
    }
    return false;
}

// An unknown number changes nothing, neither page nor history. With remember set, the topic being
// left goes onto the history, unless there is none yet or the same topic is shown again.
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
    // Comes after the history has changed, so the button follows what GoBack can really do.
    back_->setEnabled(!history_.empty());
}

// The topic is shown without being remembered; otherwise Back would swing between two topics.
// After topics 1, 2 and 3 the history is 1, 2; going back shows 2 and leaves 1.
void HelpWindow::GoBack() {
    if (history_.empty()) {
        return;
    }
    const int previous = history_.back();
    history_.pop_back();
    notice_->setVisible(false);
    ShowTopic(previous, false);
}

void HelpWindow::ToggleSearch() {
    const bool show = !searchPane_->isVisible();
    searchPane_->setVisible(show);
    // A click has already flipped the checkable button, but the shortcut has not, so its state is
    // set from the pane in both cases.
    search_->setChecked(show);
    if (show) {
        searchText_->setFocus();
        searchText_->selectAll();
    }
}

void HelpWindow::RunSearch() {
    results_->clear();
    const auto hits = title_.Search(searchText_->text().toStdString());
    if (hits.empty()) {
        auto* none = new QListWidgetItem(tr("No topic holds all of these words."), results_);
        // Without flags the message can be neither selected nor activated like a hit.
        none->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const auto& hit : hits) {
        auto* item = new QListWidgetItem(QString::fromStdString(hit.Title), results_);
        item->setData(Qt::UserRole, hit.Number);
        item->setData(ExcerptRole, QString::fromStdString(hit.Excerpt));
        item->setToolTip(QString::fromStdString(hit.Excerpt));
        // What a screen reader says for the item: the title, then the excerpt.
        item->setData(Qt::AccessibleTextRole,
                      QString::fromStdString(hit.Title + ": " + hit.Excerpt));
    }
    // Marks the first hit as current without opening it; a topic opens only on a click or
    // activation.
    results_->setCurrentRow(0);
}

// A link such as topic:abc opens the topic with the id abc, and one with only a fragment scrolls
// within the current page.
void HelpWindow::FollowLink(const QUrl& url) {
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
    // A chooser set in choosePrinter_ takes the place of the dialogs, so printing can run without
    // them.
    const bool chosen =
        choosePrinter_ ? choosePrinter_(printer) : DefaultPrinterChooser(this, printer);
    if (!chosen) {
        return;
    }
    browser_->document()->print(&printer);
}

} // namespace tessaline::ui
