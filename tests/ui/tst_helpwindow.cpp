// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures/Fixtures.h"
#include "gui/services/HelpService.h"
#include "gui/windows/help/HelpWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtTest>

using namespace tessaline;

namespace {

// Checks the help service and its window against a small help title that is written to a temporary
// directory before each test. The two builder functions make the topics, init() writes them to a
// file and gives its path to a new service, and the tests ask the service for topics and read the
// outcome from the window it returns. Messages go to a recording reporter, so that a test can
// script the answers and count the questions. The context numbers used in the tests have to match
// the topic list in init(), which all the tests share.
TitleTopicSource HelpTopic(std::string id, std::string title, std::string body,
                           std::vector<std::int32_t> contexts) {
    TitleTopicSource t;
    t.Id = std::move(id);
    // The title is moved here, so the lines below read it back from the topic and not from the
    // parameter.
    t.Title = std::move(title);
    t.Kind = TopicKind::Help;
    // The body goes in as markup, which is how a test topic carries links to other topics.
    t.Html = "<h1>" + t.Title + "</h1><p>" + body + "</p>";
    t.Text = t.Title + " " + body;
    t.Contexts = std::move(contexts);
    return t;
}

// A topic with long sections, each number opening at its own.
TitleTopicSource SectionedTopic(std::string id, std::string title, std::string body,
                                std::vector<std::pair<std::string, std::string>> sections,
                                std::vector<std::pair<std::int32_t, std::string>> contexts) {
    // The contexts start empty because each number is added below, together with the section it
    // opens.
    TitleTopicSource t = HelpTopic(std::move(id), std::move(title), std::move(body), {});
    for (const auto& [anchor, heading] : sections) {
        t.Html += "<h2><a name=\"" + anchor + "\"></a>" + heading + "</h2>";
        // Thirty paragraphs follow each heading, the last one included. Without text below it, the
        // last heading could not be scrolled to the top of the view, which is where the section
        // test expects it.
        for (int p = 0; p < 30; ++p) {
            t.Html += "<p>" + heading + " paragraph long enough to take a line.</p>";
        }
        // The same anchor string is in the markup above and in this list, so a section can be
        // matched to its place in the page.
        t.Sections.push_back({anchor, heading});
    }
    for (const auto& [number, anchor] : contexts) {
        t.Contexts.push_back(number);
        // An empty anchor means that the number opens the topic at its start. For the File menu
        // topic, 600 and 610 both enter Contexts, but only 610 gets a section, "open".
        if (!anchor.empty()) {
            t.ContextSections[number] = anchor;
        }
    }
    return t;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function and each data row, so no
// window, history or message carries over from one to the next.
class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensTheTopicOfAContextNumber();
    void unknownNumberShowsTheContentsAndSaysSo();
    void linksAndBack();
    void searchFindsAndOpensTopics();
    void printsToPdf();
    void helpKeyOnAControlAndAMenuItem();
    void helpKeyOpensTheSectionOfTheItem_data();
    void helpKeyOpensTheSectionOfTheItem();
    void usableWhileADialogIsOpen();
    void missingHelpFileIsReported();
    void closeHelpClosesTheWindow();

private:
    // Holds the help file and the printed file. cleanup() leaves it alone; the next init()
    // replaces it, which removes the old directory.
    std::unique_ptr<QTemporaryDir> tmp;
    std::string helpFile;
    // Declared before the service, so that it is destroyed after it, the same order as in
    // cleanup().
    std::unique_ptr<fixtures::Reporting> reporting;
    std::unique_ptr<HelpService> help;
};

void TestHelpWindow::init() {
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    helpFile = tmp->filePath("Wendlar.Hlp").toStdString();
    // The link to FILE-MENU is in capitals while the topic's id is in small letters, to go with
    // the test that ids are found in either case. Numbers 240 and 9999 are left out on purpose of
    // the tests: a request for either cannot reach a topic by its number.
    QCOMPARE(WriteTitle(helpFile, TitleKind::Help, "Tessaline Help",
                        {HelpTopic("contents", "Contents",
                                   "Start with <a href=\"topic:answering\">Answering</a>.", {}),
                         HelpTopic("answering", "Answering the statements",
                                   "Tick Like, Unsure or Dislike. See the "
                                   "<a href=\"topic:FILE-MENU\">File menu</a>.",
                                   {200, 25}),
                         SectionedTopic("file-menu", "The File menu",
                                        "Save your survey so you can open it again.",
                                        {{"save", "Saving"}, {"open", "Opening"}},
                                        {{600, ""}, {610, "open"}}),
                         SectionedTopic("using-help", "Using help", "Read on.",
                                        {{"contents", "The contents"},
                                         {"search", "Searching"},
                                         {"back", "Going back"},
                                         {"print", "Printing a topic"},
                                         {"links", "Links"}},
                                        {{870, ""},
                                         {871, "contents"},
                                         {872, "search"},
                                         {873, "back"},
                                         {874, "print"},
                                         {875, "links"}}),
                         HelpTopic("personal", "Personal information",
                                   "Your name and address print on the form.", {540})}),
             Err::None);
    reporting = std::make_unique<fixtures::Reporting>();
    // The service reports through this object later on, when a topic is asked for, so the reporter
    // has to exist first and stay for as long as the service does.
    help = std::make_unique<HelpService>(reporting->reporter);
    help->InitHelp(helpFile);
}

// The service goes before the reporter that it was given.
void TestHelpWindow::cleanup() {
    help.reset();
    reporting.reset();
}

void TestHelpWindow::opensTheTopicOfAContextNumber() {
    // 25 is the second number of its topic, after 200, so this also shows that a topic is found by
    // more than its first number.
    help->ShowHelpTopic(25);
    auto* w = help->Window();
    QVERIFY(w != nullptr);
    QVERIFY(w->isVisible());
    QCOMPARE(w->currentTitle(), QString("Answering the statements"));
    QVERIFY(!w->Lbl_Notice()->isVisible());
    QVERIFY(w->Browser()->toPlainText().contains("Tick Like"));
    // The number belongs to the section "Opening", yet the title shown stays that of the whole
    // topic. The window pointer from above is still used, so the service has to keep one window
    // for all requests.
    help->ShowHelpTopic(610);
    QCOMPARE(w->currentTitle(), QString("The File menu"));
    help->ShowHelpContents();
    QCOMPARE(w->currentTitle(), QString("Contents"));
    QVERIFY(reporting->messages.asked.empty());
    // The program icon is drawn from its SVG at any size.
    QVERIFY(!w->windowIcon().pixmap(256, 256).isNull());
    QCOMPARE(w->windowIcon().pixmap(256, 256).size(), QSize(256, 256));
}

void TestHelpWindow::unknownNumberShowsTheContentsAndSaysSo() {
    // No topic in the title lists 9999, so the window falls back to the contents and names the
    // number in its notice.
    help->ShowHelpTopic(9999);
    auto* w = help->Window();
    QCOMPARE(w->currentTitle(), QString("Contents"));
    QVERIFY(w->Lbl_Notice()->isVisible());
    QVERIFY(w->Lbl_Notice()->text().contains("9999"));
    // A number that is found has to take the notice away again.
    help->ShowHelpTopic(200);
    QVERIFY(!w->Lbl_Notice()->isVisible());
}

void TestHelpWindow::linksAndBack() {
    help->ShowHelpContents();
    auto* w = help->Window();
    QVERIFY(!w->Cmd_Back()->isEnabled());
    // The browser's signal is emitted directly, which tests the handling of links without looking
    // for the place of a link in the laid-out page.
    emit w->Browser()->anchorClicked(QUrl("topic:answering"));
    QCOMPARE(w->currentTitle(), QString("Answering the statements"));
    // Topic ids are found whatever their case.
    emit w->Browser()->anchorClicked(QUrl("topic:FILE-MENU"));
    QCOMPARE(w->currentTitle(), QString("The File menu"));
    // Links that leave the help are not followed.
    emit w->Browser()->anchorClicked(QUrl("https://example.org/"));
    QCOMPARE(w->currentTitle(), QString("The File menu"));
    // The topics visited are Contents, Answering and The File menu. The web link must not have
    // added a step, or the first Back would show The File menu again.
    QVERIFY(w->Cmd_Back()->isEnabled());
    QTest::mouseClick(w->Cmd_Back(), Qt::LeftButton);
    QCOMPARE(w->currentTitle(), QString("Answering the statements"));
    QTest::mouseClick(w->Cmd_Back(), Qt::LeftButton);
    QCOMPARE(w->currentTitle(), QString("Contents"));
    QVERIFY(!w->Cmd_Back()->isEnabled());
    // The same from the keyboard.
    emit w->Browser()->anchorClicked(QUrl("topic:answering"));
    // Keyboard shortcuts act in the active window, so the test waits for that before it sends
    // Alt+Left.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(w->currentTitle(), QString("Contents"));
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestHelpWindow::searchFindsAndOpensTopics() {
    help->ShowHelpContents();
    auto* w = help->Window();
    QTest::mouseClick(w->Cmd_Search(), Qt::LeftButton);
    QVERIFY(w->Txt_Search()->isVisible());
    // Both words are in the File menu topic but apart, "survey so you can open", and no other
    // topic has "survey". One result therefore shows that the words are not searched for as a
    // phrase.
    QTest::keyClicks(w->Txt_Search(), "survey open");
    QTest::keyClick(w->Txt_Search(), Qt::Key_Return);
    QCOMPARE(w->Lst_SearchResults()->count(), 1);
    auto* item = w->Lst_SearchResults()->item(0);
    QCOMPARE(item->text(), QString("The File menu"));
    QVERIFY(item->data(Qt::AccessibleTextRole).toString().contains("survey"));
    // A list view takes its mouse input through its viewport, and the item's rectangle is in the
    // viewport's coordinates.
    QTest::mouseClick(w->Lst_SearchResults()->viewport(), Qt::LeftButton, {},
                      w->Lst_SearchResults()->visualItemRect(item).center());
    QCOMPARE(w->currentTitle(), QString("The File menu"));
    // A quote left open and an OR with nothing after it must not break the search. No topic has
    // the word, so the one row left is a message, and its empty flags keep it from being chosen.
    w->Txt_Search()->setText("\"zebra OR");
    QTest::keyClick(w->Txt_Search(), Qt::Key_Return);
    QCOMPARE(w->Lst_SearchResults()->count(), 1);
    QCOMPARE(w->Lst_SearchResults()->item(0)->flags(), Qt::NoItemFlags);
    QTest::mouseClick(w->Cmd_Search(), Qt::LeftButton);
    QVERIFY(!w->Txt_Search()->isVisible());
}

void TestHelpWindow::printsToPdf() {
    help->ShowHelpTopic(540);
    auto* w = help->Window();
    const QString pdf = tmp->filePath("topic.pdf");
    // Takes the place of the printer dialog: true goes on with the printer as set here, false
    // cancels. The path is captured by reference, which holds because a chooser without captures
    // replaces this one before the function ends.
    w->SetPrinterChooser([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    QTest::mouseClick(w->Cmd_Print(), Qt::LeftButton);
    // The size of a file that does not exist is 0, so this also fails when nothing was written.
    QVERIFY(QFileInfo(pdf).size() > 500);
    QVERIFY(fixtures::ReadFile(pdf).starts_with("%PDF"));
    // Cancelling the choice prints nothing.
    QFile::remove(pdf);
    w->SetPrinterChooser([](QPrinter&) { return false; });
    QTest::mouseClick(w->Cmd_Print(), Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));
}

void TestHelpWindow::helpKeyOnAControlAndAMenuItem() {
    QMainWindow main;
    // The window and the box have different numbers. 240 is in no topic, so if F1 took the
    // window's number instead of the box's, the contents would show and the title check would
    // fail.
    main.setProperty(HelpContextProperty, 240);
    auto* box = new QLineEdit(&main);
    box->setProperty(HelpContextProperty, 540);
    main.setCentralWidget(box);
    auto* file = main.menuBar()->addMenu("&File");
    file->menuAction()->setProperty(HelpContextProperty, 600);
    auto* save = file->addAction("&Save Survey");
    // 610 opens the same topic as the menu's 600, so the title cannot tell the two apart. The
    // section itself is checked in helpKeyOpensTheSectionOfTheItem().
    save->setProperty(HelpContextProperty, 610);
    main.show();
    main.activateWindow();
    box->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(box, Qt::Key_F1);
    QVERIFY(help->Window());
    QCOMPARE(help->Window()->currentTitle(), QString("Personal information"));

    // popup() returns at once, where exec() would wait for the menu to close and the test could
    // not press a key in it.
    file->popup(main.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    // The highlighted item is the one whose help F1 should open.
    file->setActiveAction(save);
    QTest::keyClick(file, Qt::Key_F1);
    QCOMPARE(help->Window()->currentTitle(), QString("The File menu"));
    file->close();
}

void TestHelpWindow::helpKeyOpensTheSectionOfTheItem_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("heading");
    // "Save Survey" selects the menu branch of the test. The other rows hold object names that are
    // looked up in the help window.
    QTest::newRow("a menu item") << "Save Survey"
                                 << "Opening";
    QTest::newRow("the help window's Contents") << "Cmd_Contents"
                                                << "The contents";
    QTest::newRow("the help window's Print") << "Cmd_Print"
                                             << "Printing a topic";
    QTest::newRow("the help window's topic") << "Txt_Topic"
                                             << "Links";
}

void TestHelpWindow::helpKeyOpensTheSectionOfTheItem() {
    QFETCH(QString, control);
    QFETCH(QString, heading);
    QMainWindow main;
    auto* file = main.menuBar()->addMenu("&File");
    auto* save = file->addAction("&Save Survey");
    save->setProperty(HelpContextProperty, 610);
    main.setCentralWidget(new QLineEdit(&main));
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    if (control == "Save Survey") {
        file->popup(main.mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(file));
        file->setActiveAction(save);
        QTest::keyClick(file, Qt::Key_F1);
        file->close();
    } else {
        help->ShowHelpContents();
        ui::HelpWindow* w = help->Window();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The help window's controls are found by object name, so renaming one breaks its data row
        // here.
        auto* target = w->findChild<QWidget*>(control);
        QVERIFY(target != nullptr);
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_F1);
    }
    ui::HelpWindow* w = help->Window();
    QVERIFY(w != nullptr);
    // The section's heading is at the top of the view.
    QTextDocument* doc = w->Browser()->document();
    // find() gives the first match from the start of the document. The paragraphs that repeat a
    // heading come after it, so the match is the heading; no match means that the wrong topic is
    // open.
    const QTextCursor at = doc->find(heading);
    QVERIFY(!at.isNull());
    // The block's top and the scroll bar's value are both measured from the top of the document,
    // so they agree when the heading is at the top of the view. The check allows 2 for rounding
    // and retries, since the scrolling may follow the key press.
    const qreal top = doc->documentLayout()->blockBoundingRect(at.block()).top();
    QTRY_VERIFY2(std::abs(w->Browser()->verticalScrollBar()->value() - top) <= 2,
                 qPrintable(QString("at %1, the heading at %2")
                                .arg(w->Browser()->verticalScrollBar()->value())
                                .arg(top)));
}

void TestHelpWindow::usableWhileADialogIsOpen() {
    help->ShowHelpTopic(200);
    auto* w = help->Window();
    QMainWindow main;
    auto* button = new QPushButton("Summary", &main);
    main.setCentralWidget(button);
    main.show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QDialog dialog(&main);
    // A window-modal dialog blocks its parent window but not unrelated ones, so the help window
    // should go on taking input.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Clicks through the window system, which holds back input from blocked windows.
    auto clickThroughWindow = [](QWidget* target) {
        // The click goes to the top-level window's handle, so the middle of the control is
        // converted to that window's coordinates.
        QWidget* top = target->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                          target->mapTo(top, target->rect().center()));
    };
    clickThroughWindow(w->Cmd_Contents());
    QCOMPARE(w->currentTitle(), QString("Contents"));
    clickThroughWindow(button);
    QCOMPARE(clicked.count(), 0); // the dialog's own parent waits for it
    dialog.close();
    // The same click counts once the dialog is closed, which shows that the zero above came from
    // the blocking and not from a click that missed.
    clickThroughWindow(button);
    QCOMPARE(clicked.count(), 1);
}

void TestHelpWindow::missingHelpFileIsReported() {
    help->InitHelp(tmp->filePath("nothing.Hlp").toStdString());
    // Cancel gives up on the file, so that exactly one question is expected.
    reporting->messages.answers = {MessageResult::Cancel};
    help->ShowHelpTopic(200);
    QCOMPARE(reporting->messages.asked.size(), std::size_t{1});
    QCOMPARE(reporting->messages.asked[0].text, StandardDescription(Err::FileNotFound) + "\n\n" +
                                                    tmp->filePath("nothing.Hlp").toStdString());
    // Whether a window was made by then is left open; it just must not be showing.
    QVERIFY(!help->Window() || !help->Window()->isVisible());
    // Retry once the file is in place.
    QVERIFY(QFile::copy(QString::fromStdString(helpFile), tmp->filePath("nothing.Hlp")));
    // InitHelp() is not called again: the service has to try the same path anew at the next
    // request and not remember the failure.
    help->ShowHelpTopic(200);
    QVERIFY(help->Window()->isVisible());
}

void TestHelpWindow::closeHelpClosesTheWindow() {
    help->CloseHelp(); // nothing open: nothing happens
    QVERIFY(!help->Window());
    help->ShowHelpContents();
    QVERIFY(help->Window()->isVisible());
    help->CloseHelp();
    // Closing hides the window, but the service still returns it, unlike before the first topic
    // was opened.
    QVERIFY(!help->Window()->isVisible());
}

// The test class is declared in this source file, so its moc output has to be included below or
// the program would not link.
QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
