// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help window: a non-modal window over the help title, with Contents, Search, Back and
// Print. Dialogs are window-modal, so this window stays usable while one is open.

#include "core/title/TitleEngine.h"

#include <functional>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTextBrowser;
class QPrinter;

namespace tessaline::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Takes the opened title over.
    void SetTitle(TitleEngine title);
    bool hasTitle() const { return title_.isOpen(); }

    // False (showing the contents with a note) when no topic answers the number.
    bool ShowContext(std::int32_t contextNumber);
    void ShowContents();
    bool ShowTopicById(const QString& id);

    int currentTopic() const { return current_; }
    QString currentTitle() const;

    // How Print finds its printer: the default asks with the standard print dialog, or for a
    // PDF file when no printer is installed. Returns false when the person cancels.
    using PrinterChooser = std::function<bool(QPrinter&)>;
    void SetPrinterChooser(PrinterChooser chooser) { choosePrinter_ = std::move(chooser); }

    QTextBrowser* Browser() const { return browser_; }
    QPushButton* Cmd_Contents() const { return contents_; }
    QPushButton* Cmd_Search() const { return search_; }
    QPushButton* Cmd_Back() const { return back_; }
    QPushButton* Cmd_Print() const { return print_; }
    QLineEdit* Txt_Search() const { return searchText_; }
    QListWidget* Lst_SearchResults() const { return results_; }
    QLabel* Lbl_Notice() const { return notice_; }

public slots:
    void GoBack();
    void ToggleSearch();
    void PrintTopic();

private:
    void ShowTopic(int number, bool remember);
    void RunSearch();
    void FollowLink(const QUrl& url);

    TitleEngine title_;
    int current_ = 0;
    std::vector<int> history_;
    PrinterChooser choosePrinter_;

    QPushButton* contents_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* print_ = nullptr;
    QLabel* notice_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* searchPane_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QListWidget* results_ = nullptr;
    QTextBrowser* browser_ = nullptr;
};

} // namespace tessaline::ui
