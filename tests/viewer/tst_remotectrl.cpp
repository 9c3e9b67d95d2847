// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/data/DataFile.h"
#include "core/title/JobSections.h"
#include "core/title/ViewerCommand.h"
#include "fixtures/Controls.h"
#include "fixtures/ViewerFixtures.h"
#include "fixtures/Windows.h"
#include "gui/kit/SSCheck.h"
#include "gui/kit/SSCommand.h"
#include "gui/kit/SSPanel.h"
#include "gui/kit/Twips.h"
#include "gui/services/HelpService.h"
#include "gui/viewer/ViewerRuntime.h"
#include "gui/viewer/ViewerWidget.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/jobinfo/JobInformationWindow.h"
#include "gui/windows/personal/PersonalInfoWindow.h"
#include "gui/windows/results/ResultsWindow.h"
#include "gui/windows/summary/SummaryWindow.h"

#include <memory>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

using namespace tessaline;
using fixtures::When;

namespace {

// Baker and Chef in group 1 (Chef first in the file), Nurse in 2, Welder in 9 (no such
// group), Orphan in 1 but not among the group's jobs, and a text without any bar.
const std::vector<std::string> JobTexts = {"Baker|baker|1",   "Chef|chef|1",     "Nurse|nurse|2",
                                           "Welder|welder|9", "Orphan|orphan|1", "Loner"};

// The job lists of the groups are zero-based indexes into JobTexts: {1, 0} lists Chef before
// Baker, {2} is Nurse and {5} is Loner. Welder (3) and Orphan (4) are in no list. Statement n
// carries the value (n - 1) % 5, so the values 0 to 4 repeat over the 40 statements and statement
// 7 carries 1.
fixtures::SampleFile Data() {
    std::vector<std::pair<std::string, std::vector<int>>> activities;
    for (int k = 0; k < 40; ++k) {
        activities.push_back({"Statement " + std::to_string(k + 1), {k % 5}});
    }
    return fixtures::BuildSample(
        activities, JobTexts,
        {{1, "Trades and Food", {1, 0}}, {2, "Health", {2}}, {3, "Odd Jobs", {5}}});
}

// The job-information window over a data file and title of its own, on screen.
struct Remote {
    // Puts the data file and, if asked, the title into the temporary folder, loads the survey from
    // that file, and lists every job text as a result. Only Open creates the window, so a test can
    // set up spies and scripted answers before it.
    explicit Remote(bool brokenGroupTable = false, bool withTitle = true) {
        fixtures::WriteFile(dir.filePath("Wendlar.DAT"), Data().image.bytes);
        if (withTitle) {
            QVERIFY(fixtures::WriteJobTitle(dir.filePath("Varnelo.mvb").toStdString()));
        }
        DataFileContents data;
        QVERIFY(ReadDataFile(services.programFolder + "Wendlar.DAT", data) == Err::None);
        // The survey is loaded from the whole file. With brokenGroupTable the file is cut only
        // afterwards, so the memory copy is complete and a later read of the group table from disk
        // is what fails.
        survey.Load(std::move(data));
        if (brokenGroupTable) {
            // Cut short on disk since the program started: the group table is half there.
            const auto whole = Data();
            // The view points into whole without copying, so whole has to live until the write is
            // done.
            fixtures::WriteFile(dir.filePath("Wendlar.DAT"),
                                std::string_view(whole.image.bytes)
                                    .substr(0, static_cast<std::size_t>(whole.groupTablePos) + 4));
        }
        std::vector<JobTextFields> rows;
        for (const auto& t : JobTexts) {
            rows.push_back(SplitJobText(t));
        }
        // A seventh row that names Chef in capitals, as the results write a job of particularly
        // high interest. Its topic is in capitals too, so opening it tests that case is ignored.
        rows.push_back(SplitJobText("CHEF|CHEF|1"));
        survey.EditEvaluation() = Results::Listed(std::move(rows));
    }
    // Closes a window the test left open, so its closing work runs while the runtime, the link and
    // the reporting it refers to still exist. Events posted by the closing are then delivered
    // before the members go.
    ~Remote() {
        if (window && window->isVisible()) {
            window->close();
        }
        window.reset();
        QCoreApplication::processEvents();
    }
    // itemNumber: 1 Baker, 2 Chef, 3 Nurse, 4 Welder, 5 Orphan, 6 Loner, 7 CHEF.
    void Open(int itemNumber, int mainClientWidth = 1000) {
        // The window is handed the survey, services, runtime and link of this fixture, so tests
        // can look at the link and the runtime to see what the window did.
        window = std::make_unique<JobInformationWindow>(survey, services, runtime, link);
        // Replaces the sound by a counter, before Load so that a beep during loading would be
        // counted too.
        window->Beep = [this] { ++beeps; };
        // The width of the main window's client area decides how wide the button bar becomes;
        // loadWithItsGroup checks that 1000 arrives there unchanged.
        window->Load(itemNumber, mainClientWidth);
        window->show();

        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Lets work queued by loading and showing run before the test looks at the result.
        QCoreApplication::processEvents();
    }
    // Looked up through the link at every call: a jump that fails sets ViewerHandle to 0, and the
    // next choice brings a viewer in again. A pointer kept across such a jump may no longer be the
    // viewer in use.
    ViewerWidget* Viewer() const { return runtime.Viewer(link.ViewerHandle); }
    // Empty without a viewer. Otherwise the title of the page shown: group number, a space and the
    // job, such as "1 Chef".
    QString Caption() const { return Viewer() != nullptr ? Viewer()->windowTitle() : QString(); }
    // A list with no current entry has the index -1 and gives an empty text, so an empty result
    // here and in Job means that nothing is chosen.
    QString Group() const {
        return fixtures::Ctl<QComboBox>(*window, "Lst_JobGroups")->currentText();
    }
    QString Job() const {
        return fixtures::Ctl<QComboBox>(*window, "Lst_RelatedJobs")->currentText();
    }
    // The viewer takes the client area below the button bar. With a bar of 128 pixels in a client
    // of 1000 by 700 that is (0, 128, 1000, 572). Computed from the live controls, so it holds
    // after a resize as well.
    QRect ExpectedViewerPlace() const {
        const int bar =
            fixtures::Ctl<tessaline::ui::kit::SSPanel>(*window, "Pnl_Controls")->height();
        return {0, bar, fixtures::Ctl<QWidget>(*window, "Client")->width(),
                fixtures::Ctl<QWidget>(*window, "Client")->height() - bar};
    }

    // Declared first and so destroyed last: the data file, the title and the notes all live in
    // this folder.
    QTemporaryDir dir;
    fixtures::Reporting reporting;
    fixtures::ScriptedFileDialogs dialogs;
    fixtures::RecordingHelp help;
    fixtures::CountingBusy busy;
    Survey survey;
    // Refers to the members above, which must therefore be declared before it. The folder ends in
    // a slash because file names are simply appended to it.
    WindowServices services{reporting.reporter,
                            reporting.messages,
                            dialogs,
                            help,
                            busy,
                            dir.path().toStdString() + "/"};
    fixtures::ScriptedViewerPrompts prompts;
    // Notes and bookmarks are written to a folder of this fixture, so no test finds those of
    // another, while a second runtime on the same folder can read them back.
    ViewerRuntime runtime{&prompts, dir.filePath("notes")};
    // Shared state between window and tests: the handles of the viewer and the title, the path of
    // the title in use, and whether the connection is active.
    ViewerLink link;
    std::unique_ptr<JobInformationWindow> window;
    int beeps = 0;
};

// The section buttons in the order of the job page's sections.
std::vector<QPushButton*> SectionButtons(const QWidget& window) {
    // The names do not follow the captions, so the order here is what ties a button to its
    // section: index 0 is Nature, Command8 is Conditions, and Command4 at index 5 is Earnings.
    // sectionButtons relies on the same index into JobSections.
    std::vector<QPushButton*> buttons;
    for (const char* name :
         {"Cmd_Nature", "Command8", "Command7", "Command6", "Command5", "Command4", "Command3"}) {
        buttons.push_back(fixtures::Ctl<QPushButton>(window, name));
    }
    return buttons;
}

// Opens the list and clicks the entry, as a person picks from a drop-down list.
void Choose(QComboBox* list, const QString& text) {
    const int target = list->findText(text);
    QVERIFY(target >= 0);
    // A real popup and click make the list report a choice by the user. Setting the index from
    // code would not emit QComboBox's activated signal.
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    // visualRect is relative to the viewport of the list view, so the click has to go to the
    // viewport too.
    const QRect r = view->visualRect(list->model()->index(target, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    // The popup closes before the entry is compared, so a following Choose starts from a closed
    // list.
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentIndex(), target);
}

// Keeps the order of the list, so comparing with it also checks the sorting.
QStringList Entries(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) {
        out << list->itemText(i);
    }
    return out;
}

// The heading of a section is at the top of the view, or the view is scrolled as far as it goes.
bool SectionAtTop(QTextBrowser& browser, const QString& heading) {
    QTextDocument* doc = browser.document();
    // Finds the first occurrence in the page; a heading that is not there gives a null cursor and
    // counts as a failure.
    const QTextCursor at = doc->find(heading);
    if (at.isNull()) {
        return false;
    }
    const qreal top = doc->documentLayout()->blockBoundingRect(at.block()).top();
    const QScrollBar* bar = browser.verticalScrollBar();
    // Two pixels are allowed for rounding. Sections near the end of a page cannot reach the top:
    // with a heading at 900 and a scroll range that ends at 700, the bar stands at 700 and that is
    // accepted.
    return std::abs(bar->value() - top) <= 2 || (bar->value() == bar->maximum() && top > 0);
}

} // namespace

// Drives the job-information window and its viewer as a person would, by clicks, keys and menu
// entries, and reads the outcome from three places: the caption of the page, the two lists and the
// link. Most tests build a Remote of their own; the last ones go through the main window fixture
// instead. Where topicChanged is counted, the count shows that lists which follow a page do not
// send another jump back to the viewer.
class TestRemoteCtrl : public QObject {
    Q_OBJECT
private slots:
    void loadWithItsGroup_data();
    void loadWithItsGroup();
    void loadWithAnUnknownGroup();
    void loadWithATopicNotInItsGroup();
    void choosingAGroupAndAJob();
    void listsNameThePageShown_data();
    void listsNameThePageShown();
    void hideToolBarAndResize();
    void viewerFillsTheWindow_data();
    void viewerFillsTheWindow();
    void sectionButtons();
    void bookmarksAndNotesFromTheOptionsMenu();
    void copyTheSelectionOrThePage_data();
    void copyTheSelectionOrThePage();
    void fileOpenOfAnotherCopy();
    void buttonsAndMenus();
    void menuCaptionsShortcutsAndHelp();
    void loadGivenUpLeavesTheListsWorking();
    void missingTitleIsSaid();
    void openedFromTheResults_data();
    void openedFromTheResults();
    void mainWindowCloseWithoutViewer();
    void helpContextsOfEveryWindow();
};

void TestRemoteCtrl::loadWithItsGroup_data() {
    QTest::addColumn<int>("item");
    QTest::newRow("as listed") << 2;
    QTest::newRow("particularly high interest, in capitals") << 7;
}

void TestRemoteCtrl::loadWithItsGroup() {
    QFETCH(int, item);
    Remote r;
    // Connected before Open, so the jumps made while loading are in the count.
    QSignalSpy topics(&r.runtime, &ViewerRuntime::topicChanged);
    r.Open(item, 1000);
    QVERIFY(!r.window->RemoteLoading());
    QVERIFY(r.link.ViewerActive);
    // Sorted by name, although the file has Trades and Food first.
    QCOMPARE(Entries(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups")),
             (QStringList{"Health", "Odd Jobs", "Trades and Food"}));
    QCOMPARE(r.Group(), QString("Trades and Food"));
    // Sorted as well: the file lists Chef before Baker.
    QCOMPARE(Entries(fixtures::Ctl<QComboBox>(*r.window, "Lst_RelatedJobs")),
             (QStringList{"Baker", "Chef"}));
    // Item 7 is written CHEF, yet the list shows its own entry Chef.
    QCOMPARE(r.Job(), QString("Chef"));
    QCOMPARE(r.Caption(), QString("1 Chef"));
    QCOMPARE(topics.count(), 2); // the jump sent twice to a freshly started viewer, no more
    QVERIFY(r.window->windowState() & Qt::WindowMaximized);
    QCOMPARE(r.window->windowTitle(), QString("Tessaline Job Information Data Base"));
    // The viewer is taken in, without a frame of its own, below the button bar.
    QCOMPARE(r.Viewer()->parentWidget(), fixtures::Ctl<QWidget>(*r.window, "Client"));
    QVERIFY(!r.Viewer()->isWindow());
    // Retried because the size of a maximised window may arrive only with later events.
    QTRY_COMPARE(r.Viewer()->geometry(), r.ExpectedViewerPlace());
    // The bar is as wide as the main window's client area, its height from the controls.
    QCOMPARE(
        ui::TwipsGeometry(*fixtures::Ctl<tessaline::ui::kit::SSPanel>(*r.window, "Pnl_Controls")),
        QRect(0, 0, ui::PixelsToTwips(1000), 1923));
    // The same 1000 pixels in both units; at the program's own font size they are 15000 twips.
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSPanel>(*r.window, "Pnl_Controls")->width(), 1000);
    // The page is shown from its top.
    QTRY_COMPARE(r.Viewer()->Browser()->verticalScrollBar()->value(), 0);
    // The picture is only for looking at and does not affect the outcome of the test.
    if (qEnvironmentVariableIsSet("TESSALINE_SCREENSHOTS")) {
        r.window->grab().save(QString("/tmp/remotectrl_%1.png").arg(item));
    }
}

void TestRemoteCtrl::loadWithAnUnknownGroup() {
    Remote r;
    r.Open(4);
    // The page's group is not in the data file: neither list names another page.
    QCOMPARE(r.Caption(), QString("9 Welder"));
    // Index -1 rather than the first entry: a list that fell back to Health would name a page that
    // is not shown.
    QTRY_COMPARE(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups")->currentIndex(), -1);
    QCOMPARE(r.Job(), QString());
    // Choosing a group by hand still works from that empty state, takes the group's first job and
    // jumps to its page.
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Health");
    QCOMPARE(r.Job(), QString("Nurse"));
    QCOMPARE(r.Caption(), QString("2 Nurse"));
}

void TestRemoteCtrl::loadWithATopicNotInItsGroup() {
    Remote r;
    QSignalSpy topics(&r.runtime, &ViewerRuntime::topicChanged);
    r.Open(5);
    QCOMPARE(r.Caption(), QString("1 Orphan"));
    // The group is known, so it is shown; Orphan is not among its jobs, so the job stays blank.
    QTRY_COMPARE(r.Group(), QString("Trades and Food"));
    QCOMPARE(r.Job(), QString());
    QCoreApplication::processEvents();
    // Still the two jumps of loading. Filling the job list for the group did not jump to Baker.
    QCOMPARE(topics.count(), 2);
}

void TestRemoteCtrl::choosingAGroupAndAJob() {
    Remote r;
    r.Open(3);
    QCOMPARE(r.Caption(), QString("2 Nurse"));
    // Connected after Open, so loading is not counted here.
    QSignalSpy topics(&r.runtime, &ViewerRuntime::topicChanged);
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Trades and Food");
    // Choosing a group takes its first job in sorted order, which is Baker even though the file
    // lists Chef first.
    QCOMPARE(r.Job(), QString("Baker"));
    QCOMPARE(r.Caption(), QString("1 Baker"));
    QCoreApplication::processEvents();
    // One choice makes one jump, even though both lists changed. The counts below add up over the
    // test.
    QCOMPARE(topics.count(), 1);
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_RelatedJobs"), "Chef");
    QCOMPARE(r.Caption(), QString("1 Chef"));
    QCoreApplication::processEvents();
    QCOMPARE(topics.count(), 2);
    // Choosing a job leaves the group as it was.
    QCOMPARE(r.Group(), QString("Trades and Food"));

    // A job text without any bar: the whole text is listed, and the jump to an empty topic
    // says the title cannot be loaded.
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Odd Jobs");
    QCOMPARE(r.Job(), QString("Loner"));
    // The failure is said once, and the list keeps the entry that was chosen.
    QCOMPARE(r.reporting.messages.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(r.reporting.messages.asked[0].text),
             QString::fromStdString(r.services.programFolder) + "Varnelo.mvb can't load title");
    QCOMPARE(r.reporting.messages.asked[0].style,
             (MessageStyle{MessageButtons::Ok, MessageIcon::Exclamation}));
    // The failed jump leaves the link without a viewer, which is the state the next choice has to
    // recover from.
    QCOMPARE(r.link.ViewerHandle, std::int16_t(0));
    // The next choice finds the viewer again, still in this window.
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Health");
    QVERIFY(r.link.ViewerHandle != 0);
    QCOMPARE(r.Caption(), QString("2 Nurse"));
    QCOMPARE(r.Viewer()->parentWidget(), fixtures::Ctl<QWidget>(*r.window, "Client"));
}

// Each row opens item, clicks the link if one is given, and then makes the move. The last three
// columns are the state expected afterwards: the group, the job and the caption of the page, where
// an empty text stands for a list without a choice.
void TestRemoteCtrl::listsNameThePageShown_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("move");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("caption");
    const QString trades = "Trades and Food";
    // item: 1 Baker, 3 Nurse, 5 Orphan; pages: how many pages the move shows in all.
    QTest::newRow("link within a group") << 1 << "link"
                                         << "Chef" << 1 << trades << "Chef"
                                         << "1 Chef";
    QTest::newRow("link across groups") << 3 << "link"
                                        << "Chef" << 1 << trades << "Chef"
                                        << "1 Chef";
    // Two pages: the link shows Nurse, then Go Back shows Baker again.
    QTest::newRow("Go Back across groups") << 1 << "back"
                                           << "Nurse" << 2 << trades << "Baker"
                                           << "1 Baker";
    QTest::newRow("History across groups") << 3 << "history"
                                           << "Chef" << 2 << "Health"
                                           << "Nurse"
                                           << "2 Nurse";
    // One page only: typing and listing the hits show none, and the click on the first hit does.
    QTest::newRow("search hit") << 1 << "search"
                                << "" << 1 << "Health"
                                << "Nurse"
                                << "2 Nurse";
    QTest::newRow("bookmark across groups") << 3 << "bookmark"
                                            << "Chef" << 2 << "Health"
                                            << "Nurse"
                                            << "2 Nurse";
    // In the title Orphan's page is followed by Nurse's, so one step leads from group 1 into group
    // 2. The row below goes the same way back.
    QTest::newRow("Next past a group's end") << 5 << "next"
                                             << "" << 1 << "Health"
                                             << "Nurse"
                                             << "2 Nurse";
    QTest::newRow("Previous to a job its group does not list") << 3 << "previous"
                                                               << "" << 1 << trades << ""
                                                               << "1 Orphan";
    // A group page belongs to a group but to no job, so only the first list has a choice.
    QTest::newRow("Previous onto a group page") << 1 << "previous"
                                                << "" << 1 << "Health"
                                                << ""
                                                << "2 Health";
    // The contents page belongs to no group, so both lists lose their choice.
    QTest::newRow("contents page") << 1 << "contents"
                                   << "" << 1 << ""
                                   << ""
                                   << "Job Information";
}

void TestRemoteCtrl::listsNameThePageShown() {
    QFETCH(int, item);
    QFETCH(QString, move);
    QFETCH(QString, link);
    QFETCH(int, pages);
    QFETCH(QString, group);
    QFETCH(QString, job);
    QFETCH(QString, caption);
    Remote r;
    r.Open(item);
    // Lets the opening finish, so its jumps are not counted as part of the move.
    QCoreApplication::processEvents();
    // The bookmark is set on the first page, before the link leads away. For the row that starts
    // at Nurse, following the link to Chef and then the bookmark shows two pages and ends at
    // Nurse.
    if (move == "bookmark") {
        r.prompts.names = {QString("Mark")};
        fixtures::Ctl<QAction>(*r.window, "Mnu_OBookmark")->trigger();
    }
    // Created after the bookmark is set and before the link is clicked, since the pages column
    // includes the page the link shows.
    QSignalSpy topics(&r.runtime, &ViewerRuntime::topicChanged);
    if (!link.isEmpty()) {
        QVERIFY(fixtures::ClickLink(*r.Viewer()->Browser(), link));
        QTRY_VERIFY(r.Caption().endsWith(link));
    }
    auto click = [&](const char* name) {
        QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, name),
                          Qt::LeftButton);
    };
    if (move == "back") {
        click("Cmd_GoBack");
    } else if (move == "history") {
        // The index counts from 0, where 0 is the page shown now.
        r.prompts.picks = {1}; // the page before, most recent first
        click("Cmd_History");
    } else if (move == "search") {
        click("Cmd_Search");
        QTest::keyClicks(r.Viewer()->Txt_Search(), "nurses");
        QTest::keyClick(r.Viewer()->Txt_Search(), Qt::Key_Return);
        QListWidget* hits = r.Viewer()->Lst_SearchResults();
        // The hits are waited for, because the first one is clicked by its place in the list.
        QTRY_VERIFY(hits->count() > 0);
        QTest::mouseClick(hits->viewport(), Qt::LeftButton, {},
                          hits->visualItemRect(hits->item(0)).center());
    } else if (move == "bookmark") {
        QAction* mark = nullptr;
        for (QAction* a : r.Viewer()->BookmarkMenu()->actions()) {
            mark = a->text() == "Mark" ? a : mark;
        }
        // Checked before use: without an entry named Mark there is nothing to trigger.
        QVERIFY(mark != nullptr);
        mark->trigger();
    } else if (move == "next" || move == "previous") {
        click(move == "next" ? "Cmd_Next" : "Cmd_Previous");
    } else if (move == "contents") {
        QTest::mouseClick(r.Viewer()->Cmd_Contents(), Qt::LeftButton);
    }
    // The caption is waited for first, then the lists, since they follow the page.
    QTRY_COMPARE(r.Caption(), caption);
    QTRY_COMPARE(r.Group(), group);
    QTRY_COMPARE(r.Job(), job);
    // Following the page sends nothing back to the viewer.
    QCoreApplication::processEvents();
    // If a list answered its own update with a jump, the count would be higher than the pages the
    // person asked for.
    QCOMPARE(topics.count(), pages);
    // The person's next choice in either list is heard.
    auto* jobs = fixtures::Ctl<QComboBox>(*r.window, "Lst_RelatedJobs");
    // Takes the first job that is not the current one. With Chef shown that is Baker. Where the
    // list is empty or holds only the current job, the group Health is chosen below instead.
    for (int i = 0; i < jobs->count(); ++i) {
        if (jobs->itemText(i) != job) {
            Choose(jobs, jobs->itemText(i));
            // mid(2) drops the group digit and the space, so "1 Baker" is compared as "Baker".
            // This holds for group numbers of one digit.
            QTRY_COMPARE(r.Caption().mid(2), jobs->itemText(i));
            QCOMPARE(r.Job(), jobs->itemText(i));
            return;
        }
    }
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Health");
    QTRY_COMPARE(r.Caption(), QString("2 Nurse"));
    QCOMPARE(r.Job(), QString("Nurse"));
}

void TestRemoteCtrl::hideToolBarAndResize() {
    Remote r;
    r.Open(2);
    QWidget* bar = r.Viewer()->ButtonBar();
    QVERIFY(bar->isVisible());
    // One navigation bar: the viewer's own keeps only what the window's lacks.
    QStringList shown;
    for (QAbstractButton* b : bar->findChildren<QAbstractButton*>()) {
        if (b->isVisible()) {
            shown << b->text();
        }
    }
    // Going back, history and search are on the window's own button bar, so the viewer shows no
    // second set of them.
    QCOMPARE(shown, (QStringList{"Con&tents", "Boo&kmarks", "<<", ">>"}));
    // The shortcut goes to the window itself, so this also shows that it works without the menu
    // being open.
    QTest::keyClick(r.window.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(fixtures::Ctl<QAction>(*r.window, "Mnu_OToolBar")->isChecked());
    QVERIFY(!bar->isVisible());
    // The viewer keeps its outer rectangle; the space of the hidden bar is used inside it.
    QCOMPARE(r.Viewer()->geometry(), r.ExpectedViewerPlace());
    // A resize positions the viewer again, its bar still as the tick says.
    r.window->showNormal();
    // The window opened maximised and has just been restored, as a maximised one would not keep a
    // size of its own.
    r.window->resize(700, 520);
    QTRY_COMPARE(fixtures::Ctl<QWidget>(*r.window, "Client")->width(), 700);
    QTRY_COMPARE(r.Viewer()->geometry(), r.ExpectedViewerPlace());
    QCOMPARE(r.Viewer()->width(), 700);
    // Placing the viewer again must not bring the bar back while the menu entry is still ticked.
    QVERIFY(!bar->isVisible());
    QVERIFY(fixtures::Ctl<QAction>(*r.window, "Mnu_OToolBar")->isChecked());
    // The same key undoes it, and tick and bar change together.
    QTest::keyClick(r.window.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(!fixtures::Ctl<QAction>(*r.window, "Mnu_OToolBar")->isChecked());
    QVERIFY(bar->isVisible());
}

void TestRemoteCtrl::viewerFillsTheWindow_data() {
    QTest::addColumn<bool>("restored");
    QTest::newRow("maximised") << false;
    QTest::newRow("restored") << true;
}

void TestRemoteCtrl::viewerFillsTheWindow() {
    QFETCH(bool, restored);
    Remote r;
    // The main window is taken to be as wide as the screen, so the bar is asked to fill the
    // maximised window.
    r.Open(2, QGuiApplication::primaryScreen()->availableSize().width());
    auto* client = fixtures::Ctl<QWidget>(*r.window, "Client");
    if (restored) {
        r.window->showNormal();
        // As small as the person can drag it.
        r.window->resize(50, 50);
    }
    // Holds in both rows; what follows differs, because a restored window has a smallest size and
    // a maximised one has the whole screen.
    QTRY_COMPARE(r.Viewer()->geometry(), r.ExpectedViewerPlace());
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    if (restored) {
        // Every control of the button bar is in the window, and the page has room.
        for (QWidget* control :
             fixtures::Ctl<tessaline::ui::kit::SSPanel>(*r.window, "Pnl_Controls")
                 ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A control's geometry is relative to the panel, so it is moved by the panel's
            // position before it is compared with the client area. Only direct children are taken,
            // since the shift is right for one level only.
            QVERIFY2(client->rect().contains(
                         control->geometry().translated(control->parentWidget()->pos())),
                     qPrintable(control->objectName()));
        }
        // The resize asked for 50 by 50 pixels, so this height can only come from the window's own
        // smallest size.
        QVERIFY(r.Viewer()->height() >= 300);
    } else {
        QCOMPARE(r.Viewer()->width(), screen.width());
        // The viewer ends exactly where the client area ends, without a strip left over below the
        // page.
        QCOMPARE(r.Viewer()->geometry().bottom(), client->rect().bottom());
    }
    if (qEnvironmentVariableIsSet("TESSALINE_SCREENSHOTS")) {
        r.window->grab().save(QString("/tmp/remotectrl_%1_%2.png")
                                  .arg(screen.width())
                                  .arg(restored ? "restored" : "maximised"));
    }
}

void TestRemoteCtrl::sectionButtons() {
    Remote r;
    r.Open(1);
    QTextBrowser* browser = r.Viewer()->Browser();
    const auto buttons = SectionButtons(*r.window);
    // Below any scroll position, so the first button passes even if the page stays at 0.
    int last = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QTest::mouseClick(buttons[i], Qt::LeftButton);
        // The button and the heading are paired by index, and a failure names the caption of the
        // button.
        QVERIFY2(SectionAtTop(*browser, QString::fromUtf8(JobSections[i].heading.data(),
                                                          JobSections[i].heading.size())),
                 buttons[i]->text().toUtf8().constData());
        // The buttons follow the order of the page, so the view moves down or stays. It stays when
        // the end of the page was already reached.
        QVERIFY(browser->verticalScrollBar()->value() >= last);
        last = browser->verticalScrollBar()->value();
    }
    // From a page without sections the button goes to the chosen job's page first.
    r.runtime.VwrCommand(r.link.ViewerHandle, r.link.TitlePath,
                         JumpIdCommand("Varnelo.mvb", "group-2"), 0);
    // The jump above went straight to the runtime, past the window's controls, and the lists still
    // followed it to the group page.
    QTRY_COMPARE(r.Group(), QString("Health"));
    QCOMPARE(r.Job(), QString());
    // Command4 is the Earnings button. No job is chosen, so the window goes to Nurse, the only job
    // listed in Health, and then to the section.
    QTest::mouseClick(fixtures::Ctl<QPushButton>(*r.window, "Command4"), Qt::LeftButton);
    QCOMPARE(r.Caption(), QString("2 Nurse"));
    QVERIFY(SectionAtTop(*r.Viewer()->Browser(), "Earnings"));
    // None of the section buttons was refused.
    QCOMPARE(r.beeps, 0);
}

// Opens the Options menu, as the person does before choosing from it, and finds an entry.
QAction* OptionsEntry(QWidget& window, const char* submenu, const QString& text) {
    // Returns the entry with this exact text, or null. Opening Options is what fills the submenu,
    // so an entry found earlier may be gone after the next call: use the pointer before calling
    // again.
    auto* options = fixtures::Ctl<QMenu>(window, "Mnu_Options");
    // popup returns at once, unlike exec, so the test keeps control while the menu is open.
    options->popup(window.mapToGlobal(QPoint(10, 10)));
    // Waits at most 200 times 10 ms, two seconds, and then goes on with what the menu holds.
    for (int i = 0; i < 200 && !options->isVisible(); ++i) {
        QTest::qWait(10);
    }
    QAction* found = nullptr;
    auto* menu = fixtures::Ctl<QMenu>(window, submenu);
    for (QAction* a : menu->actions()) {
        found = a->text() == text ? a : found;
    }
    // Closed before the entry is triggered, so no open popup takes the clicks and keys that
    // follow.
    options->close();
    return found;
}

void TestRemoteCtrl::bookmarksAndNotesFromTheOptionsMenu() {
    Remote r;
    r.Open(3);
    // Nothing kept yet: nothing to go to, delete or clear.
    QVERIFY(OptionsEntry(*r.window, "Mnu_OGoBookmark", "Mark") == nullptr);
    QVERIFY(!fixtures::Ctl<QMenu>(*r.window, "Mnu_OGoBookmark")->isEnabled());
    QVERIFY(!fixtures::Ctl<QAction>(*r.window, "Mnu_OClearNotes")->isEnabled());
    // The answers are used in order: Mark is set on Nurse's page, Fish & Chips on Baker's after
    // the group is changed.
    r.prompts.names = {QString("Mark"), QString("Fish & Chips")};
    fixtures::Ctl<QAction>(*r.window, "Mnu_OBookmark")->trigger();
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Trades and Food");
    fixtures::Ctl<QAction>(*r.window, "Mnu_OBookmark")->trigger();
    r.prompts.notes = {QString("Ask about night shifts")};
    // The page shown is still Baker's, so the note is kept under that topic, which the second
    // runtime asks for below.
    fixtures::Ctl<QAction>(*r.window, "Mnu_EAnnotate")->trigger();
    // With the viewer's bar hidden, the bookmarks are still in the Options menu.
    fixtures::Ctl<QAction>(*r.window, "Mnu_OToolBar")->trigger();
    QVERIFY(!r.Viewer()->ButtonBar()->isVisible());
    // The ampersand is doubled because a single one in a menu text would mark a shortcut letter
    // and not be drawn.
    QVERIFY(OptionsEntry(*r.window, "Mnu_OGoBookmark", "Fish && Chips") != nullptr);
    // The menu is filled afresh each time it opens.
    QAction* go = OptionsEntry(*r.window, "Mnu_OGoBookmark", "Mark");
    QVERIFY(go != nullptr);
    // Goes back to the page where the bookmark was set, and both lists follow it.
    go->trigger();
    QTRY_COMPARE(r.Caption(), QString("2 Nurse"));
    QTRY_COMPARE(r.Job(), QString("Nurse"));
    // Deleted: gone from both menus and from the file.
    QAction* remove = OptionsEntry(*r.window, "Mnu_ODeleteBookmark", "Mark");
    QVERIFY(remove != nullptr);
    remove->trigger();
    QVERIFY(OptionsEntry(*r.window, "Mnu_OGoBookmark", "Mark") == nullptr);
    // Fish & Chips is left, so only the chosen bookmark was deleted.
    QCOMPARE(r.runtime.Notes(r.link.ViewerHandle)->Bookmarks().size(), std::size_t(1));
    {
        // A second runtime on the same folder knows only what was written to disk, so this proves
        // that both the deletion and the note were saved. Its scope ends before the notes are
        // cleared.
        ViewerRuntime again(&r.prompts, r.dir.filePath("notes"));
        const auto h =
            again.VwrCommand(0, r.link.TitlePath, JumpIdCommand("Varnelo.mvb", "chef"), 1);
        QCOMPARE(again.Notes(h)->Bookmarks().size(), std::size_t(1));
        // The note belongs to the topic baker although this viewer was opened at chef: notes are
        // read for the whole title.
        QCOMPARE(again.Notes(h)->Annotation("baker"), std::string("Ask about night shifts"));
    }
    // Clearing asks first; No keeps everything, Yes removes every bookmark and note.
    QVERIFY(fixtures::Ctl<QAction>(*r.window, "Mnu_OClearNotes")->isEnabled());
    // Used in order by the two triggers below, first No and then Yes.
    r.reporting.messages.answers = {MessageResult::No, MessageResult::Yes};
    fixtures::Ctl<QAction>(*r.window, "Mnu_OClearNotes")->trigger();
    QCOMPARE(r.reporting.messages.asked.size(), std::size_t(1));
    // The second button is No, so pressing Return without reading keeps the notes.
    QCOMPARE(r.reporting.messages.asked[0].style,
             (MessageStyle{MessageButtons::YesNo, MessageIcon::Question, DefaultButton::Second}));
    // After No nothing is lost: the other bookmark and the note are still there.
    QVERIFY(!r.runtime.Notes(r.link.ViewerHandle)->empty());
    fixtures::Ctl<QAction>(*r.window, "Mnu_OClearNotes")->trigger();
    QVERIFY(r.runtime.Notes(r.link.ViewerHandle)->empty());
    // Nothing went wrong on the way that the viewer would have had to tell the person.
    QVERIFY(r.prompts.told.empty());
    ViewerRuntime again(&r.prompts, r.dir.filePath("notes"));
    // Opened at baker, the page that had the note, to see that it is gone from disk and that the
    // viewer no longer shows a place for it.
    const auto h = again.VwrCommand(0, r.link.TitlePath, JumpIdCommand("Varnelo.mvb", "baker"), 1);
    QVERIFY(again.Notes(h)->empty());
    QVERIFY(!again.Viewer(h)->Lbl_Annotation()->isVisibleTo(again.Viewer(h)));
}

void TestRemoteCtrl::copyTheSelectionOrThePage_data() {
    QTest::addColumn<bool>("select");
    QTest::newRow("a selection") << true;
    QTest::newRow("no selection") << false;
}

void TestRemoteCtrl::copyTheSelectionOrThePage() {
    QFETCH(bool, select);
    Remote r;
    r.Open(2);
    QTextBrowser* page = r.Viewer()->Browser();
    if (select) {
        // Dragged over "Chefs cook", as the person selects with the mouse.
        QTextCursor words = page->document()->find("Chefs cook");
        QVERIFY(!words.isNull());
        // Setting the cursor found by the search selects its words in the page.
        page->setTextCursor(words);
    }
    // Cleared first, so text left by an earlier row cannot make this one pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(page, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    if (select) {
        QCOMPARE(copied, QString("Chefs cook"));
    } else {
        // Without a selection the whole page is copied: the job's name at the start, the body, and
        // the heading of a later section.
        QVERIFY(copied.startsWith("Chef"));
        QVERIFY(copied.contains("Chefs cook."));
        QVERIFY(copied.contains("Earnings"));
    }
}

void TestRemoteCtrl::fileOpenOfAnotherCopy() {
    Remote r;
    r.Open(3);
    QVERIFY(QDir(r.dir.path()).mkpath("copy"));
    const QString copy = r.dir.filePath("copy/Varnelo.mvb");
    // The same title under another path, so whatever changes below comes from the path and not
    // from the pages.
    QVERIFY(QFile::copy(r.dir.filePath("Varnelo.mvb"), copy));
    // Answers the file prompt that Open raises.
    r.prompts.files = {copy};
    fixtures::Ctl<QAction>(*r.window, "Mnu_FOpen")->trigger();
    // The copy opens at its contents; the lists say so, and then follow the person again.
    QTRY_COMPARE(r.Caption(), QString("Job Information"));
    QTRY_COMPARE(r.Group(), QString());
    // The link now names the copy, which later jumps and messages go by.
    QCOMPARE(r.link.TitlePath, copy.toStdString());
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Health");
    QTRY_COMPARE(r.Caption(), QString("2 Nurse"));
    QCOMPARE(r.Job(), QString("Nurse"));
    // A failure later names the title in use, not the one the window started with.
    Choose(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups"), "Odd Jobs");
    QCOMPARE(r.reporting.messages.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(r.reporting.messages.asked[0].text),
             copy + " can't load title");
}

void TestRemoteCtrl::buttonsAndMenus() {
    Remote r;
    // The steps below build on one another, because Go Back and History depend on the pages shown
    // before. The path is Baker, Chef, Baker, then Health's group page, the contents, and Health
    // again.
    r.Open(1);
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, "Cmd_Next"),
                      Qt::LeftButton);
    QCOMPARE(r.Caption(), QString("1 Chef"));
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, "Cmd_GoBack"),
                      Qt::LeftButton);
    QCOMPARE(r.Caption(), QString("1 Baker"));
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, "Cmd_Previous"),
                      Qt::LeftButton);
    // In the title the page before Baker's is the page of group 2.
    QCOMPARE(r.Caption(), QString("2 Health"));
    r.runtime.VwrCommand(r.link.ViewerHandle, r.link.TitlePath,
                         JumpIdCommand("Varnelo.mvb", "contents"), 0);
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, "Cmd_Previous"),
                      Qt::LeftButton);
    // The contents page is the first, so there is no page before it: the window beeps once and the
    // page stays.
    QCOMPARE(r.beeps, 1);
    QCOMPARE(r.Caption(), QString("Job Information"));
    // Index 1 is the page before the current one, so from the contents it leads back to Health.
    r.prompts.picks = {1};
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, "Cmd_History"),
                      Qt::LeftButton);
    QCOMPARE(r.prompts.offered.size(), std::size_t(1));
    QCOMPARE(r.Caption(), QString("2 Health"));
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, "Cmd_Search"),
                      Qt::LeftButton);
    QVERIFY(r.Viewer()->SearchPane()->isVisible());

    fixtures::Ctl<QAction>(*r.window, "Mnu_ECopy")->trigger();
    QVERIFY(QApplication::clipboard()->text().contains("Health"));
    // Scripted answers are set just before the entry that asks for them.
    r.prompts.notes = {QString("A note")};
    fixtures::Ctl<QAction>(*r.window, "Mnu_EAnnotate")->trigger();
    QCOMPARE(r.Viewer()->Lbl_Annotation()->text(), QString("A note"));
    r.prompts.names = {QString("Mark")};
    fixtures::Ctl<QAction>(*r.window, "Mnu_OBookmark")->trigger();
    QCOMPARE(r.runtime.Notes(r.link.ViewerHandle)->Bookmarks().size(), std::size_t(1));
    r.prompts.pdf = r.dir.filePath("topic.pdf");
    fixtures::Ctl<QAction>(*r.window, "Mnu_FPrintSetup")->trigger();
    // Prints to the path given in the prompts, and the file on disk is the proof.
    fixtures::Ctl<QAction>(*r.window, "Mnu_FPrint")->trigger();
    QVERIFY(QFile::exists(r.prompts.pdf));
    fixtures::Ctl<QAction>(*r.window, "Mnu_FOpen")->trigger(); // the person cancels
    QCOMPARE(r.Caption(), QString("2 Health"));

    fixtures::Ctl<QAction>(*r.window, "Mnu_HContents")->trigger();
    QCOMPARE(r.help.contents, 1);
    bool aboutShown = false;
    // Registered before the menu entry is triggered, because the About window is closed from
    // inside this action and the trigger returns only afterwards.
    When<ui::AboutWindow>([&](ui::AboutWindow& about) {
        aboutShown = true;
        QTest::keyClick(&about, Qt::Key_Escape);
    });
    fixtures::Ctl<QAction>(*r.window, "Mnu_HAbout")->trigger();
    QVERIFY(aboutShown);

    // Closing ends the connection: the title closed, the viewer told to exit.
    QPointer<QWidget> viewer = r.Viewer();
    // Kept before closing, so that the runtime can still be asked about the title once the
    // connection has ended.
    const std::int32_t title = r.link.TitleHandle;
    QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(*r.window, "Cmd_Close"),
                      Qt::LeftButton);
    QVERIFY(!r.window->isVisible());
    QVERIFY(!r.link.ViewerActive);
    // The QPointer becomes null when the viewer is destroyed, which may happen only after further
    // events.
    QTRY_VERIFY(viewer.isNull());
    std::string text;
    // The closed title's handle no longer answers, so the query gives 0.
    QCOMPARE(r.runtime.TitleGetInfo(title, TitleQueryTopicTitle, 1, text, 128), 0);
    QCOMPARE(r.runtime.ViewerCount(), 0);
}

void TestRemoteCtrl::menuCaptionsShortcutsAndHelp() {
    Remote r;
    // Built without Load: captions, shortcuts and help contexts must be there from construction,
    // without a data file or a title being read.
    JobInformationWindow w(r.survey, r.services, r.runtime, r.link);
    struct Item {
        QAction* action;
        const char* caption;
        int help;
    };
    // The captions are compared to the letter, including the spaced dots and the blank that ends
    // some of them. For a menu, its menuAction carries both the text and the help context.
    const std::vector<Item> items = {
        {fixtures::Ctl<QMenu>(w, "Mnu_File")->menuAction(), "&File", 800},
        {fixtures::Ctl<QAction>(w, "Mnu_FOpen"), "&Open. . . ", 805},
        {fixtures::Ctl<QAction>(w, "Mnu_FPrint"), "&Print", 810},
        {fixtures::Ctl<QAction>(w, "Mnu_FPrintSetup"), "P&rint Setup. . .", 815},
        {fixtures::Ctl<QAction>(w, "Mnu_FExit"), "Exit", 820},
        {fixtures::Ctl<QMenu>(w, "Mnu_Edit")->menuAction(), "&Edit", 825},
        {fixtures::Ctl<QAction>(w, "Mnu_ECopy"), "&Copy", 830},
        {fixtures::Ctl<QAction>(w, "Mnu_EAnnotate"), "&Annotate. . . ", 835},
        {fixtures::Ctl<QMenu>(w, "Mnu_Options")->menuAction(), "Options", 838},
        {fixtures::Ctl<QAction>(w, "Mnu_OBookmark"), "&Define Bookmark. . .", 840},
        {fixtures::Ctl<QAction>(w, "Mnu_OToolBar"), "&Hide ToolBar", 848},
        {fixtures::Ctl<QMenu>(w, "Mnu_Help")->menuAction(), "&Help", 850},
        {fixtures::Ctl<QAction>(w, "Mnu_HContents"), "&Contents", 855},
        {fixtures::Ctl<QAction>(w, "Mnu_HAbout"), "&About", 865},
    };
    for (const auto& i : items) {
        QCOMPARE(i.action->text(), QString(i.caption));
        QCOMPARE(i.action->property(HelpContextProperty).toInt(), i.help);
    }
    QCOMPARE(fixtures::Ctl<QAction>(w, "Mnu_ECopy")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_C));
    QCOMPARE(fixtures::Ctl<QAction>(w, "Mnu_OToolBar")->shortcut(),
             QKeySequence(Qt::CTRL | Qt::Key_E));
    QVERIFY(fixtures::Ctl<QAction>(w, "Mnu_OToolBar")->isCheckable() &&
            !fixtures::Ctl<QAction>(w, "Mnu_OToolBar")->isChecked());
    const std::vector<std::pair<QWidget*, int>> controls = {
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_GoBack"), 710},
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_History"), 720},
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Search"), 730},
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Previous"), 740},
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Next"), 750},
        {fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Close"), 20},
        {fixtures::Ctl<QComboBox>(w, "Lst_JobGroups"), 760},
        {fixtures::Ctl<QComboBox>(w, "Lst_RelatedJobs"), 770}};
    for (const auto& [control, help] : controls) {
        QCOMPARE(control->property(HelpContextProperty).toInt(), help);
    }
    QStringList captions;
    for (QPushButton* b : SectionButtons(w)) {
        captions << b->text();
    }
    // The order is that of SectionButtons, so this fixes which button stands for which section.
    QCOMPARE(captions, (QStringList{"Nature", "Conditions", "Employment", "Training", "Outlook",
                                    "Earnings", "Get More"}));
    QCOMPARE(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_GoBack")->text(),
             QString("Go Back"));
    QVERIFY(!fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_GoBack")->hasFace());
    QVERIFY(fixtures::Ctl<tessaline::ui::kit::SSCommand>(w, "Cmd_Search")->hasFace());
    // F1 on a control asks for its topic.
    w.show();
    // A control can only take the focus reliably once its window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    fixtures::Ctl<QComboBox>(w, "Lst_RelatedJobs")->setFocus();
    QTRY_VERIFY(fixtures::Ctl<QComboBox>(w, "Lst_RelatedJobs")->hasFocus());
    // The context comes from the control that has the focus, here the 770 expected for the job
    // list above.
    QCOMPARE(HelpService::ContextForFocus(), 770);
}

void TestRemoteCtrl::loadGivenUpLeavesTheListsWorking() {
    // The survey in memory is whole, but the group table on disk is cut short, so the window fails
    // when it reads the groups.
    Remote r(true);
    r.Open(2);
    QCOMPARE(r.reporting.messages.asked.size(), std::size_t(1));
    // Giving up must also end the loading state, or the window would keep treating itself as not
    // ready.
    QVERIFY(!r.window->RemoteLoading());
    QVERIFY(!r.link.ViewerActive);
    QCOMPARE(fixtures::Ctl<QComboBox>(*r.window, "Lst_JobGroups")->count(), 0);
    QCOMPARE(r.runtime.ViewerCount(), 0);
    // A resize normally places the viewer. With no viewer it must neither fail nor start one.
    r.window->resize(600, 400);
    QCoreApplication::processEvents();
    QCOMPARE(r.runtime.ViewerCount(), 0);
}

void TestRemoteCtrl::missingTitleIsSaid() {
    // The data file is intact and only the title is absent, so the failure comes from the viewer's
    // side.
    Remote r(false, false);
    r.Open(2);
    QCOMPARE(r.reporting.messages.asked.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(r.reporting.messages.asked[0].text),
             QString::fromStdString(r.services.programFolder) + "Varnelo.mvb can't load title");
    // The window stays open after the message, since its lists come from the data file.
    QVERIFY(r.window->isVisible());
    QCOMPARE(r.runtime.ViewerCount(), 0);
    // Without a viewer the lists stay as loaded.
    QCoreApplication::processEvents();
    QCOMPARE(r.Group(), QString("Trades and Food"));
}

void TestRemoteCtrl::openedFromTheResults_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("double-click") << false;
    QTest::newRow("Return on the title") << true;
}

void TestRemoteCtrl::openedFromTheResults() {
    QFETCH(bool, byKey);
    fixtures::ScriptedViewerPrompts prompts;
    QTemporaryDir notes;
    ViewerRuntime runtime(&prompts, notes.path());
    ViewerLink link;
    // The hook below needs the fixture that is still being constructed. The pointer is set right
    // after construction, so the hook must not run before that.
    fixtures::MainWindowFixture* fx = nullptr;
    fixtures::MainWindowFixture f(Data(), true, [&](MainWindowHooks& hooks) {
        hooks.ExitViewer = [&] { ExitViewer(runtime, link); };
        hooks.ShowJobInformation = [&](QWidget* parent, int item) {
            // Built anew for each opening from the fixture's own services, in a local that lives
            // until ShowJobInformation returns.
            WindowServices s = fx->Services();
            ShowJobInformation(fx->survey, s, runtime, link, item, fx->window->ClientWidth(),
                               parent);
        };
    });
    fx = &f;
    QVERIFY(f.loaded);
    // Written once the fixture exists, because the title goes into the fixture's folder.
    QVERIFY(fixtures::WriteJobTitle(f.Path("Varnelo.mvb")));
    std::vector<JobTextFields> rows;
    for (const auto& t : JobTexts) {
        rows.push_back(SplitJobText(t));
    }
    f.survey.EditEvaluation() = Results::Listed(std::move(rows));
    // The rows were replaced from outside, so the survey is told, and the windows can take them
    // up.
    f.survey.ResultsChanged();

    QString caption;
    QString group;
    int barWidth = 0;
    // Both actions are registered before the step that opens their window. The results window is
    // handled inside the trigger below, and the job window inside the double-click or key press.
    When<ResultsWindow>([&](ResultsWindow& results) {
        QTRY_VERIFY(fixtures::Ctl<QListWidget>(results, "Lst_Results")->count() > 0);
        const auto found = fixtures::Ctl<QListWidget>(results, "Lst_Results")
                               ->findItems("Nurse", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        When<JobInformationWindow>([&](JobInformationWindow& remote) {
            // Copied into locals that outlive both windows, and compared only after everything is
            // closed.
            caption = runtime.Viewer(link.ViewerHandle)->windowTitle();
            QTRY_COMPARE(runtime.Viewer(link.ViewerHandle)->Browser()->verticalScrollBar()->value(),
                         0);
            group = fixtures::Ctl<QComboBox>(remote, "Lst_JobGroups")->currentText();
            barWidth = fixtures::Ctl<tessaline::ui::kit::SSPanel>(remote, "Pnl_Controls")->width();
            if (qEnvironmentVariableIsSet("TESSALINE_SCREENSHOTS")) {
                remote.grab().save("/tmp/remotectrl_from_results.png");
            }
            // Closing the window is what lets the double-click or key press return.
            QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(remote, "Cmd_Close"),
                              Qt::LeftButton);
        });
        QListWidget* list = fixtures::Ctl<QListWidget>(results, "Lst_Results");
        const QPoint at = list->visualItemRect(found[0]).center();
        // The single click selects the title first, so that Return has a current entry to act on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (byKey) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        // The job window has closed by now and ended its connection, before the results window
        // itself is closed.
        QVERIFY(!link.ViewerActive);
        QTest::mouseClick(fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Close"),
                          Qt::LeftButton);
    });
    fixtures::Ctl<QAction>(*f.window, "Mnu_VResults")->trigger();
    QCOMPARE(caption, QString("2 Nurse"));
    QCOMPARE(group, QString("Health"));
    // The button bar was given the client width of the main window, not that of the results window
    // it was opened from.
    QCOMPARE(barWidth, fixtures::Ctl<QWidget>(*f.window, "Client")->width());
    QCOMPARE(runtime.ViewerCount(), 0);
}

void TestRemoteCtrl::mainWindowCloseWithoutViewer() {
    fixtures::ScriptedViewerPrompts prompts;
    QTemporaryDir notes;
    ViewerRuntime runtime(&prompts, notes.path());
    ViewerLink link;
    int exits = 0;
    fixtures::MainWindowFixture f(Data(), true, [&](MainWindowHooks& hooks) {
        // Counts the calls and still does the real work, which here finds no viewer to end.
        hooks.ExitViewer = [&] {
            ++exits;
            ExitViewer(runtime, link);
        };
    });
    QVERIFY(f.loaded);
    int shownBefore = 0;
    // Counted before and after, since other top-level widgets may exist and an exact number would
    // depend on them.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        shownBefore += w->isVisible() ? 1 : 0;
    }
    f.window->close();
    QCoreApplication::processEvents();
    // Asked once although no viewer was ever started, and nothing was told or asked because of it.
    QCOMPARE(exits, 1);
    QCOMPARE(f.ended, 1);
    QCOMPARE(runtime.ViewerCount(), 0);
    QVERIFY(prompts.told.empty());
    QVERIFY(f.reporting.messages.asked.empty());
    int shownAfter = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        shownAfter += w->isVisible() ? 1 : 0;
    }
    QVERIFY(shownAfter < shownBefore);
}

// What F1 asks for on each control, as the window layouts give it.
void TestRemoteCtrl::helpContextsOfEveryWindow() {
    // Everything is collected first and compared in one loop at the end. The pointers are not
    // owned, so the windows are declared in this function's scope and live until then.
    std::vector<std::tuple<QString, const QObject*, int>> expected;
    auto add = [&](const QString& name, const QObject* o, int help) {
        expected.emplace_back(name, o, help);
    };
    fixtures::MainWindowFixture f(Data(), false);
    QVERIFY(f.loaded);
    const auto& m = *f.window;
    add("Cmd_Help", fixtures::Ctl<tessaline::ui::kit::SSCommand>(m, "Cmd_Help"), 240);
    add("Cmd_Summary", fixtures::Ctl<tessaline::ui::kit::SSCommand>(m, "Cmd_Summary"), 270);
    add("Pnl_Controls", fixtures::Ctl<tessaline::ui::kit::SSPanel>(m, "Pnl_Controls"), 200);
    add("Vsc_Scroll", fixtures::Ctl<QScrollBar>(m, "Vsc_Scroll"), 25);
    add("Pnl_Highlight", fixtures::Ctl<tessaline::ui::kit::SSPanel>(m, "Pnl_Highlight"), 25);
    add("Pnl_OutLine", fixtures::Ctl<tessaline::ui::kit::SSPanel>(m, "Pnl_OutLine"), 200);
    // The controls of a row share one name and are told apart by index, so each row's three checks
    // are added.
    for (std::size_t row = 0;
         row < fixtures::Ctls<tessaline::ui::kit::SSCheck>(m, "Chk_Like").size(); ++row) {
        add("Chk_Like", fixtures::Ctl<tessaline::ui::kit::SSCheck>(m, "Chk_Like", row), 200);
        add("Chk_Unsure", fixtures::Ctl<tessaline::ui::kit::SSCheck>(m, "Chk_Unsure", row), 200);
        add("Chk_Dislike", fixtures::Ctl<tessaline::ui::kit::SSCheck>(m, "Chk_Dislike", row), 200);
    }
    const std::vector<std::pair<QAction*, int>> menu = {
        {fixtures::Ctl<QMenu>(m, "Mnu_File")->menuAction(), 600},
        {fixtures::Ctl<QAction>(m, "Mnu_FNew"), 605},
        {fixtures::Ctl<QAction>(m, "Mnu_FOpen"), 610},
        {fixtures::Ctl<QAction>(m, "Mnu_FSave"), 615},
        {fixtures::Ctl<QAction>(m, "Mnu_FSaveAs"), 620},
        {fixtures::Ctl<QAction>(m, "Mnu_FPrint"), 625},
        {fixtures::Ctl<QAction>(m, "Mnu_FPrintResults"), 630},
        {fixtures::Ctl<QAction>(m, "Mnu_FPrintSetup"), 635},
        {fixtures::Ctl<QAction>(m, "Mnu_FExit"), 640},
        {fixtures::Ctl<QMenu>(m, "Mnu_View")->menuAction(), 650},
        {fixtures::Ctl<QAction>(m, "Mnu_VPersonalInfo"), 655},
        {fixtures::Ctl<QAction>(m, "Mnu_VSummary"), 665},
        {fixtures::Ctl<QAction>(m, "Mnu_VResults"), 660},
        {fixtures::Ctl<QAction>(m, "Mnu_VAutoAdvance"), 670},
        {fixtures::Ctl<QMenu>(m, "Mnu_Help")->menuAction(), 675},
        {fixtures::Ctl<QAction>(m, "Mnu_HContents"), 680},
        {fixtures::Ctl<QAction>(m, "Mnu_HAbout"), 690}};
    for (const auto& [action, help] : menu) {
        add(action->text(), action, help);
    }

    WindowServices services = f.Services();
    // An empty opener: the windows are only built and never shown or clicked, so it is not called.
    const JobInformationOpener noJobs;
    SummaryWindow summary(f.survey, services, noJobs, nullptr);
    add("Summary Cmd_Help", fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_Help"), 340);
    add("Summary Cmd_close", fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_close"),
        320);
    add("Summary Cmd_Results", fixtures::Ctl<tessaline::ui::kit::SSCommand>(summary, "Cmd_Results"),
        360);
    add("Summary Pnl_Controls", fixtures::Ctl<tessaline::ui::kit::SSPanel>(summary, "Pnl_Controls"),
        300);
    add("Summary Chk_Like", fixtures::Ctl<tessaline::ui::kit::SSCheck>(summary, "Chk_Like", 0),
        300);
    add("Summary Pnl_Highlight",
        fixtures::Ctl<tessaline::ui::kit::SSPanel>(summary, "Pnl_Highlight"), 300);
    add("Summary Pnl_Questions",
        fixtures::Ctl<tessaline::ui::kit::SSPanel>(summary, "Pnl_Questions", 0), 300);
    add("Summary Vsc_Scroll", fixtures::Ctl<QScrollBar>(summary, "Vsc_Scroll"), 300);
    add("Summary Pnl_OutLine",
        fixtures::Ctl<tessaline::ui::kit::SSPanel>(summary, "Pnl_OutLine", 0), 300);

    ResultsWindow results(f.survey, services, noJobs, nullptr);
    add("Results Lst_Results", fixtures::Ctl<QListWidget>(results, "Lst_Results"), 400);
    add("Results Cmd_Close", fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Close"),
        420);
    add("Results Cmd_Instructions",
        fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Instructions"), 440);
    add("Results Cmd_Print", fixtures::Ctl<tessaline::ui::kit::SSCommand>(results, "Cmd_Print"),
        30);

    ui::AboutWindow about;
    add("About_Frm", &about, 400);
    add("About Cmd_Ok", fixtures::Ctl<tessaline::ui::kit::SSCommand>(about, "Cmd_Ok"), 910);

    ui::PersonalInfoWindow personal(f.survey, f.help, f.reporting.messages);
    add("PersonalInfo Cmd_Close",
        fixtures::Ctl<tessaline::ui::kit::SSCommand>(personal, "Cmd_Close"), 520);
    add("PersonalInfo Cmd_Instructions",
        fixtures::Ctl<tessaline::ui::kit::SSCommand>(personal, "Cmd_Instructions"), 540);
    for (int i = 0; i < 4; ++i) {
        // The first entry field has a context of its own, 500; the other three share 510.
        add("PersonalInfo Txt_PersonalInfo",
            fixtures::Ctl<QWidget>(personal, "Txt_PersonalInfo", i), i == 0 ? 500 : 510);
    }

    for (const auto& [name, object, help] : expected) {
        // A control without the property reads as 0, which matches none of the expected numbers,
        // so a missing context fails and is named.
        QVERIFY2(object->property(HelpContextProperty).toInt() == help, qPrintable(name));
    }
}

QTEST_MAIN(TestRemoteCtrl)
#include "tst_remotectrl.moc"
