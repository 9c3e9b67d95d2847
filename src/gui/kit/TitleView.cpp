// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/kit/TitleView.h"

#include <algorithm>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tessaline::ui {
namespace {

// Sets up the widgets that show topics and search hits, and picks where a topic is printed.
// FillSearchHits stores each hit's excerpt under ExcerptRole, and SearchHitDelegate reads it back
// to size and draw the row; UseSearchHitLook puts that delegate on a list, as MakeSearchPane does
// for its own. The pane starts hidden, and ShowSearchPane reveals it and finds it room in the
// splitter. The role has to differ from Qt::UserRole, which holds the topic number.
constexpr int ExcerptRole = Qt::UserRole + 1;

// A found topic as its title in bold over a grey excerpt of the matching text.
class SearchHitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the row's background and selection with the text taken out, then title and
    // excerpt are painted over it. A row without an excerpt, such as the line that says nothing
    // was found, is drawn the usual way.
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
        opt.text.clear();
        QStyle* style = opt.widget != nullptr ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        // The 6 pixels on each side are the 12 that sizeHint takes off the width before it wraps
        // the excerpt; change them together, or the text wraps to more lines than the row has room
        // for.
        const QRect r = opt.rect.adjusted(6, 3, -6, -3);
        const bool selected = (opt.state & QStyle::State_Selected) != 0;
        painter->save();
        QFont bold = opt.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const int titleHeight = QFontMetrics(bold).height();
        // Cuts the rectangle down to the title's line: in a rectangle 40 high with a title 16
        // high, the bottom moves up by 24.
        painter->drawText(r.adjusted(0, 0, 0, -(r.height() - titleHeight)),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(bold).elidedText(title, Qt::ElideRight, r.width()));
        painter->setFont(opt.font);
        // Dark enough to read easily, light enough to set the title apart.
        painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText)
                                 : QColor(0x50, 0x50, 0x50));
        painter->drawText(r.adjusted(0, titleHeight + 1, 0, 0), Qt::TextWordWrap, excerpt);
        painter->restore();
    }

    // The height is one line for the title, a pixel between, the wrapped excerpt and 8 pixels to
    // spare, of which paint uses 6 as its margins above and below.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString excerpt = index.data(ExcerptRole).toString();
        if (excerpt.isEmpty()) {
            return QStyledItemDelegate::sizeHint(option, index);
        }
        const QFontMetrics fm(option.font);
        // A row 300 wide wraps at 288, one 100 wide at 120, the least allowed, and one whose width
        // is not known yet at 220.
        const int width = std::max(120, option.rect.width() > 0 ? option.rect.width() - 12 : 220);
        const QRect text = fm.boundingRect(QRect(0, 0, width, 2000), Qt::TextWordWrap, excerpt);
        return {width, fm.height() + 1 + text.height() + 8};
    }
};

} // namespace

// With no printer installed the printer is switched to PDF output: "topic" is saved as
// "topic.pdf", while "topic.PDF" keeps its name. Cancelling the file dialog returns before the
// printer is changed.
bool DefaultPrinterChooser(QWidget* parent, QPrinter& printer, const QString& pdfCaption) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        const QString file =
            QFileDialog::getSaveFileName(parent, pdfCaption, QString(), QObject::tr("PDF (*.pdf)"));
        if (file.isEmpty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file.endsWith(".pdf", Qt::CaseInsensitive) ? file
                                                                             : file + ".pdf");
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    // Set before exec, which would otherwise make the dialog block the whole application instead
    // of the window it belongs to.
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec() == QDialog::Accepted;
}

void PrepareTopicBrowser(QTextBrowser& browser, const QString& accessibleName) {
    browser.setOpenLinks(false);
    browser.setAccessibleName(accessibleName);
    browser.document()->setDocumentMargin(14);
    // The style sheet applies only to HTML set after this, so the browser has to be prepared
    // before its first topic is loaded.
    browser.document()->setDefaultStyleSheet(
        "h1 { color: #000080; font-size: x-large; } h2 { color: #000080; font-size: large; } "
        "a { color: #0000C0; } li { margin-bottom: 3px; }");
}

void ShowSearchPane(QSplitter& splitter, QWidget& pane, bool show) {
    pane.setVisible(show);
    const int at = splitter.indexOf(&pane);
    QList<int> sizes = splitter.sizes();
    // A pane that already has a width keeps it, so a size the person dragged is not reset. The sum
    // below also relies on exactly two panes, where 1 - at is the other one.
    if (!show || at < 0 || sizes.size() != 2 || sizes[at] > 0) {
        return;
    }
    const int total = sizes[0] + sizes[1];
    // Of 1200 pixels the pane gets 300 and the other 900; of 600 it gets 200 and the other 400.
    const int width = std::min(300, total / 3);
    sizes[at] = width;
    sizes[1 - at] = total - width;
    splitter.setSizes(sizes);
}

QLabel* MakeTopicNote(QWidget* parent) {
    auto* note = new QLabel(parent);
    note->setWordWrap(true);
    // Plain text, so that a file name or title with markup characters is shown as written.
    note->setTextFormat(Qt::PlainText);
    note->setVisible(false);
    note->setStyleSheet("QLabel { background: #FFFFE0; border: 1px solid #A0A080; "
                        "padding: 4px; }");
    return note;
}

namespace {

class SearchEscape final : public QObject {
public:
    // The edit is made the parent, so the filter is deleted with it and text_ does not outlive the
    // widget it refers to.
    SearchEscape(QLineEdit& text, std::function<void()> leave)
        : QObject(&text), text_(text), leave_(std::move(leave)) {}

protected:
    // Qt sends ShortcutOverride before KeyPress. Accepting the first makes the key arrive as an
    // ordinary press, and only the press acts, so one Escape does not both clear the words and
    // leave.
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) {
            return false;
        }
        // Claimed before any window shortcut or dialog sees it.
        event->accept();
        if (type == QEvent::KeyPress) {
            if (!text_.text().isEmpty()) {
                text_.clear();
            } else if (leave_) {
                leave_();
            }
        }
        return true;
    }

private:
    QLineEdit& text_;
    std::function<void()> leave_;
};

} // namespace

SearchPane MakeSearchPane(QWidget* parent, std::function<void()> leave) {
    SearchPane p;
    p.pane = new QWidget(parent);
    p.text = new QLineEdit(p.pane);
    p.text->installEventFilter(new SearchEscape(*p.text, std::move(leave)));
    p.text->setPlaceholderText(QApplication::translate("TitleView", "Words to find"));
    p.text->setAccessibleName(QApplication::translate("TitleView", "Search words"));
    p.results = new QListWidget(p.pane);
    p.results->setAccessibleName(QApplication::translate("TitleView", "Topics found"));
    UseSearchHitLook(*p.results);
    auto* layout = new QVBoxLayout(p.pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.text);
    // The stretch of 1 gives the list all the height the words box does not need.
    layout->addWidget(p.results, 1);
    p.pane->setVisible(false);
    return p;
}

void UseSearchHitLook(QListWidget& list) {
    list.setWordWrap(true);
    // The view does not take ownership of a delegate, so the list is made its parent to delete it.
    list.setItemDelegate(new SearchHitDelegate(&list));
    list.setSpacing(1);
}

void FillSearchHits(QListWidget& list, const std::vector<SearchHit>& hits) {
    list.clear();
    if (hits.empty()) {
        auto* none = new QListWidgetItem(QObject::tr("No topic holds all of these words."), &list);
        // Without flags the line can be neither selected nor activated, and it carries no topic
        // number or excerpt.
        none->setFlags(Qt::NoItemFlags);
        return;
    }
    for (const auto& hit : hits) {
        auto* item = new QListWidgetItem(QString::fromStdString(hit.Title), &list);
        item->setData(Qt::UserRole, hit.Number);
        item->setData(ExcerptRole, QString::fromStdString(hit.Excerpt));
        item->setToolTip(QString::fromStdString(hit.Excerpt));
        // What a screen reader says for the item: the title, then the excerpt.
        item->setData(Qt::AccessibleTextRole,
                      QString::fromStdString(hit.Title + ": " + hit.Excerpt));
    }
    // Done last, when every item has its data, so a handler of the row change can read the topic
    // number.
    list.setCurrentRow(0);
}

} // namespace tessaline::ui
