// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/title/TitleEngine.h"
#include "core/title/ViewerCommand.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ViewerFixtures.h"
#include "gui/viewer/ViewerRuntime.h"
#include "gui/viewer/ViewerWidget.h"
#include "gui/windows/help/HelpWindow.h"

#include <memory>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>

using namespace tessaline;

namespace {

// Drives a ViewerRuntime through text commands, clicks and key presses, and checks the handles,
// captions, widgets and notes files that come out. init gives a test its own temporary folder, job
// title, prompts and runtime, and cleanup takes the runtime down again. Jump starts or finds a
// viewer and returns the handle that later commands take, with 0 for failure. The prompts object
// answers in place of dialogs: a test fills in answers beforehand and reads back what was offered
// or told. Restart builds a new runtime over the same notes folder, which separates what reached
// the disk from what was only in memory.
int VisibleTopLevels() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        n += w->isVisible() ? 1 : 0;
    }
    return n;
}

} // namespace

// Qt Test finds the private slots by name: init and cleanup run around a test, and a slot ending
// in _data fills the table for the test of the same name, which then runs once per row.
class TestViewerRuntime : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsFindsAndJumpsCaseIgnored();
    void captionIsGroupAndTitle_data();
    void captionIsGroupAndTitle();
    void failedOrUnreadableCommandsChangeNothing_data();
    void failedOrUnreadableCommandsChangeNothing();
    void exitOnNoViewerStartsNothing();
    void exitClosesTheViewer();
    void queries();
    void browseOrderStopsAtTheEnds_data();
    void browseOrderStopsAtTheEnds();
    void backAndHistory();
    void searchShowsExcerptsAndOpensTopics();
    void positionPlacesAndHidesTheButtonBar();
    void linksInsideTheTopic();
    void annotationsAreKeptAcrossRuns();
    void annotationThatCannotBeKeptIsSaid();
    void readOnlyNotesFileStaysAsItIs();
    void damagedNotesAreKeptAside();
    void bookmarksAreKeptAndOffered();
    void copyPrintAndFileOpen();
    void screenshotsOfTheShippedTitles();

private:
    // With handle 0 the runtime finds the viewer already showing this title or starts one;
    // otherwise the given viewer jumps. The result is the viewer's handle, or 0 when the jump
    // fails.
    std::int16_t Jump(const char* topic, std::int16_t handle = 0) {
        return runtime->VwrCommand(handle, path, JumpIdCommand("Varnelo.mvb", topic), 1);
    }
    // Dereferences the viewer without a check, so h must belong to one that is still running.
    QString Caption(std::int16_t h) const { return runtime->Viewer(h)->windowTitle(); }
    // The old runtime is gone before the new one is made, so the two never share the notes folder.
    // prompts is not reset here, so the messages in told add up across a restart.
    void Restart() {
        runtime.reset();
        QCoreApplication::processEvents();
        runtime = std::make_unique<ViewerRuntime>(&prompts, notes);
    }

    // A pointer, so that init can replace the folder; the old one is deleted from disk with its
    // object.
    std::unique_ptr<QTemporaryDir> tmp;
    std::string path;
    // Only a path: init does not create this folder, and a test that needs it beforehand makes it
    // itself.
    QString notes;
    // The runtime is handed the address of this object. It is declared before runtime, so it is
    // destroyed after it.
    fixtures::ScriptedViewerPrompts prompts;
    std::unique_ptr<ViewerRuntime> runtime;
};

void TestViewerRuntime::init() {
    tmp = std::make_unique<QTemporaryDir>();
    path = tmp->filePath("Varnelo.mvb").toStdString();
    notes = tmp->filePath("notes");
    // A failure here leaves init before a runtime exists; Qt Test then does not run the test
    // itself.
    QVERIFY(fixtures::WriteJobTitle(path));
    // Assigned in place, which drops answers and messages left by the previous test while the
    // address stays the same.
    prompts = fixtures::ScriptedViewerPrompts();
    runtime = std::make_unique<ViewerRuntime>(&prompts, notes);
}

void TestViewerRuntime::cleanup() {
    // The runtime goes first, while its prompts and the folder with its title still exist; the
    // next init replaces both.
    runtime.reset();
    QCoreApplication::processEvents();
}

void TestViewerRuntime::startsFindsAndJumpsCaseIgnored() {
    QCOMPARE(runtime->VwrFromMVB(path), std::int16_t(0));
    // Connected before the first jump, so the count below includes the change made while the
    // viewer starts: exactly one, not one for starting and one for jumping.
    QSignalSpy changed(runtime.get(), &ViewerRuntime::topicChanged);
    const std::int16_t h = Jump("CHEF");
    QVERIFY(h != 0);
    QCOMPARE(runtime->VwrFromMVB(path), h);
    QCOMPARE(runtime->HwndFromVwr(h), static_cast<QWidget*>(runtime->Viewer(h)));
    QCOMPARE(Caption(h), QString("1 Chef"));
    QCOMPARE(changed.count(), 1);
    // Handle 0 finds the running viewer rather than starting another.
    QCOMPARE(Jump("Baker"), h);
    QCOMPARE(runtime->ViewerCount(), 1);
    QCOMPARE(Caption(h), QString("1 Baker"));
    // A viewer nobody takes in shows itself.
    QTRY_VERIFY(runtime->Viewer(h)->isVisible());
}

void TestViewerRuntime::captionIsGroupAndTitle_data() {
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("caption");
    QTest::newRow("contents, no group") << "contents"
                                        << "Job Information";
    QTest::newRow("group page") << "group-2"
                                << "2 Health";
    QTest::newRow("job of an unknown group") << "welder"
                                             << "9 Welder";
}

void TestViewerRuntime::captionIsGroupAndTitle() {
    QFETCH(QString, topic);
    QFETCH(QString, caption);
    const std::int16_t h = Jump(topic.toUtf8().constData());
    QVERIFY(h != 0);
    QCOMPARE(Caption(h), caption);
    // The number must be readable back from the caption. "2 Health" gives 2; for "Job Information"
    // the first word is "Job", toInt yields 0, and LeadingNumber has to return 0 as well.
    QCOMPARE(LeadingNumber(Caption(h).toStdString()), caption.section(' ', 0, 0).toInt());
}

// The first three rows are well-formed jumps that find nothing, the third because it names another
// title than the one at path. The others cannot be read as a command at all, or lack their
// arguments.
void TestViewerRuntime::failedOrUnreadableCommandsChangeNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("unknown topic") << "JumpID(`Varnelo.mvb', `astronaut')";
    QTest::newRow("empty topic") << "JumpID(`Varnelo.mvb', `')";
    QTest::newRow("another title") << "JumpID(`Other.mvb', `chef')";
    QTest::newRow("unclosed quote") << "JumpID(`Varnelo.mvb', `chef)";
    QTest::newRow("unknown command") << "Teleport()";
    QTest::newRow("position without numbers") << "PositionTopic(\"Main\")";
    QTest::newRow("not a command") << "chef";
}

void TestViewerRuntime::failedOrUnreadableCommandsChangeNothing() {
    QFETCH(QString, command);
    const std::string text = command.toStdString();
    // Without a viewer: none is started.
    QCOMPARE(runtime->VwrCommand(0, path, text, 1), std::int16_t(0));
    // Lets posted events run first, so that a viewer started with a delay would be counted too.
    QCoreApplication::processEvents();
    QCOMPARE(runtime->ViewerCount(), 0);
    // With one: it stays where it was.
    const std::int16_t h = Jump("nurse");
    // The geometry is compared as well as the caption, because a PositionTopic without numbers
    // could move the window and leave the topic alone.
    const QRect place = runtime->Viewer(h)->geometry();
    QSignalSpy changed(runtime.get(), &ViewerRuntime::topicChanged);
    QCOMPARE(runtime->VwrCommand(h, path, text, 1), std::int16_t(0));
    QCOMPARE(Caption(h), QString("2 Nurse"));
    QCOMPARE(runtime->Viewer(h)->geometry(), place);
    QCOMPARE(changed.count(), 0);
}

void TestViewerRuntime::exitOnNoViewerStartsNothing() {
    // Compared with a count taken beforehand rather than with 0, so windows that are already open
    // do not matter.
    const int before = VisibleTopLevels();
    QCOMPARE(runtime->VwrCommand(0, "", "Exit()", 1), std::int16_t(0));
    QCOMPARE(runtime->VwrCommand(0, path, "Exit()", 1), std::int16_t(0));
    QCoreApplication::processEvents();
    QCOMPARE(runtime->ViewerCount(), 0);
    QCOMPARE(VisibleTopLevels(), before);
    // Closing what is not there is not worth a message either.
    QVERIFY(prompts.told.empty());
}

void TestViewerRuntime::exitClosesTheViewer() {
    const std::int16_t h = Jump("chef");
    // QPointer turns null when the widget is deleted, so the test can watch the window go without
    // touching a dead object.
    QPointer<QWidget> window = runtime->HwndFromVwr(h);
    QVERIFY(runtime->VwrCommand(h, path, "Exit()", 1) != 0);
    // The handle stops working at once, while the window itself may be deleted later from the
    // event loop; that is why only the check on the window waits.
    QCOMPARE(runtime->VwrFromMVB(path), std::int16_t(0));
    QCOMPARE(runtime->HwndFromVwr(h), nullptr);
    QTRY_VERIFY(window.isNull());
    // The next jump starts a fresh viewer.
    QVERIFY(Jump("chef") != 0);
    QCOMPARE(runtime->ViewerCount(), 1);
}

void TestViewerRuntime::queries() {
    const std::int32_t title = runtime->TitleOpen(path);
    QVERIFY(title != 0);
    std::string text;
    // The result is the length of the text, 5 for "Nurse", and 0 stands for failure. Topic 7 is
    // the nurse page, the number the viewer reports for it further down.
    QCOMPARE(runtime->TitleGetInfo(title, TitleQueryTopicTitle, 7, text, 128), 5);
    QCOMPARE(QString::fromStdString(text), QString("Nurse"));
    QCOMPARE(runtime->TitleGetInfo(title, TitleQueryTopicTitle, 99, text, 128), 0);
    QCOMPARE(runtime->TitleGetInfo(title, 5, 7, text, 128), 0);
    // The size counts one place more than the text may fill: with 6, five characters come back.
    QCOMPARE(runtime->TitleGetInfo(title, TitleQueryTopicTitle, 2, text, 6), 5);
    QCOMPARE(QString::fromStdString(text), QString("Trade"));

    const std::int16_t h = Jump("nurse");
    // Finding the topic number takes two steps: the first query yields a value for the main pane,
    // and the second takes that value to give the topic shown there.
    const std::int32_t place = runtime->VwrGetInfo(h, ViewerQueryMainPane, 0, 0);
    QCOMPARE(runtime->VwrGetInfo(h, ViewerQueryTopicNumber, place, 0), 7);
    QCOMPARE(runtime->VwrGetInfo(0, ViewerQueryMainPane, 0, 0), 0);

    // Closing makes this title handle fail from then on, although a viewer is still showing the
    // same title.
    runtime->TitleClose(title);
    QCOMPARE(runtime->TitleGetInfo(title, TitleQueryTopicTitle, 7, text, 128), 0);
    QCOMPARE(runtime->TitleOpen(tmp->filePath("missing.mvb").toStdString()), 0);
}

// Browsing follows the order of the title, not the group numbers: baker lies between the page of
// group 2 and chef. contents is the first topic and welder the last.
void TestViewerRuntime::browseOrderStopsAtTheEnds_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("caption"); // empty: the command fails
    QTest::newRow("next") << "baker"
                          << "Next()"
                          << "1 Chef";
    QTest::newRow("prev") << "baker"
                          << "Prev()"
                          << "2 Health";
    QTest::newRow("prev at the first") << "contents"
                                       << "Prev()"
                                       << "";
    QTest::newRow("next at the last") << "welder"
                                      << "Next()"
                                      << "";
}

void TestViewerRuntime::browseOrderStopsAtTheEnds() {
    QFETCH(QString, from);
    QFETCH(QString, command);
    QFETCH(QString, caption);
    const std::int16_t h = Jump(from.toUtf8().constData());
    const QString before = Caption(h);
    const std::int16_t result = runtime->VwrCommand(h, path, command.toStdString(), 0);
    // At an end the command returns 0 and the topic stays, so browsing does not wrap around. A
    // successful step returns the handle it was given.
    if (caption.isEmpty()) {
        QCOMPARE(result, std::int16_t(0));
        QCOMPARE(Caption(h), before);
    } else {
        QCOMPARE(result, h);
        QCOMPARE(Caption(h), caption);
    }
}

void TestViewerRuntime::backAndHistory() {
    const std::int16_t h = Jump("baker");
    Jump("chef", h);
    Jump("nurse", h);
    ViewerWidget* w = runtime->Viewer(h);
    QVERIFY(w->Cmd_Back()->isEnabled());
    // Visited so far: baker, chef, nurse. The click goes back to chef and the command to baker,
    // where nothing is left to go back to and the button is disabled. Button and command walk the
    // same trail.
    QTest::mouseClick(w->Cmd_Back(), Qt::LeftButton);
    QCOMPARE(Caption(h), QString("1 Chef"));
    QCOMPARE(runtime->VwrCommand(h, path, "Back()", 0), h);
    QCOMPARE(Caption(h), QString("1 Baker"));
    QVERIFY(!w->Cmd_Back()->isEnabled());

    // History offers the recent topics, most recent first; the person picks the third.
    prompts.picks = {2};
    QCOMPARE(runtime->VwrCommand(h, path, "History()", 0), h);
    // Five topics were shown in turn: baker, chef, nurse, chef, baker. The list holds a topic
    // once, at the place of its latest showing, so going back counts as a visit too.
    QCOMPARE(prompts.offered.back(), (QStringList{"Baker", "Chef", "Nurse"}));
    QCOMPARE(Caption(h), QString("2 Nurse"));
    // -1 stands for closing the list without a choice.
    prompts.picks = {-1};
    QTest::mouseClick(w->Cmd_History(), Qt::LeftButton);
    QCOMPARE(Caption(h), QString("2 Nurse"));
}

void TestViewerRuntime::searchShowsExcerptsAndOpensTopics() {
    const std::int16_t h = Jump("contents");
    ViewerWidget* w = runtime->Viewer(h);
    // The window must really be shown: a child of a hidden window is never visible, so the next
    // check on the search pane would pass without proving anything.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->SearchPane()->isVisible());
    QCOMPARE(runtime->VwrCommand(h, path, "SearchDialog(ViewerHandle,ViewerTitle,1)", 0), h);
    QVERIFY(w->SearchPane()->isVisible());
    QVERIFY(w->SearchPane()->width() >= 100); // not squeezed to nothing by the splitter
    // Focus may arrive only after the window has been activated, hence the wait. Typing starts
    // after it.
    QTRY_VERIFY(w->Txt_Search()->hasFocus());
    QTest::keyClicks(w->Txt_Search(), "metal heat");
    QTest::keyClick(w->Txt_Search(), Qt::Key_Return);
    QListWidget* found = w->Lst_SearchResults();
    QCOMPARE(found->count(), 1);
    QCOMPARE(found->item(0)->text(), QString("Welder"));
    QVERIFY(found->item(0)->toolTip().contains("metal", Qt::CaseInsensitive));
    // The rows are drawn on the list's viewport, and visualItemRect uses its coordinates, so the
    // click has to go there and not to the list widget.
    QTest::mouseClick(found->viewport(), Qt::LeftButton, {},
                      found->visualItemRect(found->item(0)).center());
    QCOMPARE(Caption(h), QString("9 Welder"));

    QTest::keyClicks(w->Txt_Search(), "zzzz");
    QTest::keyClick(w->Txt_Search(), Qt::Key_Return);
    // A search without a hit shows one row with no flags, which can be neither selected nor
    // clicked as a topic.
    QCOMPARE(found->count(), 1);
    QCOMPARE(found->item(0)->flags(), Qt::NoItemFlags);
}

void TestViewerRuntime::positionPlacesAndHidesTheButtonBar() {
    QWidget host;
    host.resize(900, 700);
    const std::int16_t h = Jump("baker");
    ViewerWidget* w = runtime->Viewer(h);
    // As a child of host the viewer is placed in host's coordinates. setParent also hides a
    // widget, so the visibility check after the first command shows that positioning brings it
    // back.
    w->setParent(&host, Qt::Widget);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    // The last argument asks for the button bar to be hidden. The second command passes false,
    // which must bring the bar back and not merely leave it as it was.
    QCOMPARE(runtime->VwrCommand(h, path, PositionTopicCommand(0, 33, 800, 420, true), 1), h);
    QCOMPARE(w->geometry(), QRect(0, 33, 800, 420));
    QVERIFY(w->isVisible());
    QVERIFY(!w->ButtonBar()->isVisible());
    QCOMPARE(runtime->VwrCommand(h, path, PositionTopicCommand(0, 40, 600, 300, false), 1), h);
    QCOMPARE(w->geometry(), QRect(0, 40, 600, 300));
    QVERIFY(w->ButtonBar()->isVisible());
    // host is destroyed at the end of this function and would delete its children with it, while
    // the runtime still manages the viewer until cleanup.
    w->setParent(nullptr);
}

void TestViewerRuntime::linksInsideTheTopic() {
    const std::int16_t h = Jump("baker");
    ViewerWidget* w = runtime->Viewer(h);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Connected after the first jump, so it counts only the change made by the link.
    QSignalSpy changed(runtime.get(), &ViewerRuntime::topicChanged);
    QVERIFY(fixtures::ClickLink(*w->Browser(), "Nurse"));
    QCOMPARE(Caption(h), QString("2 Nurse"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<std::int16_t>(), h);
    QVERIFY(runtime->ShowSection(h, "earnings"));
    // An unknown section and a handle without a viewer both give false.
    QVERIFY(!runtime->ShowSection(h, "nowhere"));
    QVERIFY(!runtime->ShowSection(0, "earnings"));
}

void TestViewerRuntime::annotationsAreKeptAcrossRuns() {
    std::int16_t h = Jump("chef");
    // The line break and the accented letter test that the notes file gives the text back
    // unchanged after the restart.
    prompts.notes = {QString("Ask the chef at\nthe corner café.")};
    QCOMPARE(runtime->VwrCommand(h, path, "Annotate()", 0), h);
    ViewerWidget* w = runtime->Viewer(h);
    // isHidden tells whether the label itself was hidden, which works even if the window around it
    // is not on screen; isVisible would depend on the window.
    QVERIFY(!w->Lbl_Annotation()->isHidden());
    QCOMPARE(w->Lbl_Annotation()->text(), QString("Ask the chef at\nthe corner café."));
    Jump("baker", h);
    QVERIFY(w->Lbl_Annotation()->isHidden());
    // Nothing but the notes file is left in the folder: no temporaries.
    QCOMPARE(QDir(notes).entryList(QDir::Files), QStringList{"varnelo.mvb.notes"});

    Restart();
    // The note was made on "chef", so finding it through "CHEF" shows that notes do not depend on
    // how the topic was spelled.
    h = Jump("CHEF");
    QCOMPARE(runtime->Viewer(h)->Lbl_Annotation()->text(),
             QString("Ask the chef at\nthe corner café."));
    // An empty note removes it, also from the file.
    prompts.notes = {QString()};
    runtime->VwrCommand(h, path, "Annotate()", 0);
    QVERIFY(runtime->Viewer(h)->Lbl_Annotation()->isHidden());
    Restart();
    // Read by a new runtime, so this shows that the removal reached the file and not only the
    // label.
    QVERIFY(runtime->Notes(Jump("chef"))->Annotations().empty());
    // Cancel changes nothing.
    prompts.notes = {std::nullopt};
    QVERIFY(runtime->VwrCommand(Jump("chef"), path, "Annotate()", 0) != 0);
    QVERIFY(prompts.told.empty());
}

void TestViewerRuntime::annotationThatCannotBeKeptIsSaid() {
    // A file where the folder should be: the notes cannot be written there.
    fixtures::WriteFile(tmp->filePath("blocked"), "x");
    runtime = std::make_unique<ViewerRuntime>(&prompts, tmp->filePath("blocked"));
    const std::int16_t h = Jump("nurse");
    prompts.notes = {QString("Night shifts?")};
    runtime->VwrCommand(h, path, "Annotate()", 0);
    // One message for one failed save. The command itself may go on, as the check on the label
    // below shows.
    QCOMPARE(prompts.told.size(), std::size_t(1));
    QVERIFY(prompts.told[0].contains("could not be kept"));
    // The note stays for the session.
    QCOMPARE(runtime->Viewer(h)->Lbl_Annotation()->text(), QString("Night shifts?"));
}

void TestViewerRuntime::readOnlyNotesFileStaysAsItIs() {
    // Permissions do not stop root from writing, so the save below would succeed.
    if (::geteuid() == 0) {
        QSKIP("root may write any file");
    }
    const std::int16_t h = Jump("nurse");
    prompts.notes = {QString("Night shifts?")};
    runtime->VwrCommand(h, path, "Annotate()", 0);
    QVERIFY(prompts.told.empty());
    const QString file = QDir(notes).filePath("varnelo.mvb.notes");
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();
    // A save that writes a new file and renames it over the old one needs only a writable folder,
    // so it would replace this file in spite of its permissions. The runtime has to respect them.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    prompts.notes = {QString("Weekends too")};
    runtime->VwrCommand(h, path, "Annotate()", 0);
    QCOMPARE(prompts.told.size(), std::size_t(1));
    QVERIFY(prompts.told[0].contains("could not be kept"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Byte for byte the first note: the failed save neither emptied the file nor wrote part of it.
    QCOMPARE(saved.readAll(), before);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestViewerRuntime::damagedNotesAreKeptAside() {
    QDir().mkpath(notes);
    const QString file = QDir(notes).filePath("varnelo.mvb.notes");
    fixtures::WriteFile(file, "not our notes\n");
    // init has already made a runtime; a new one is certain to meet the damaged file.
    Restart();
    const std::int16_t h = Jump("baker");
    QVERIFY(h != 0);
    QCOMPARE(prompts.told.size(), std::size_t(1));
    QCOMPARE(fixtures::ReadFile(file + ".damaged"), std::string("not our notes\n"));
    // The damaged file was moved, not copied, so its usual name is free for new notes.
    QVERIFY(!QFile::exists(file));

    // A second damaged file later is kept under its own name; the first copy stays.
    fixtures::WriteFile(file, "damaged again\n");
    Restart();
    QVERIFY(Jump("baker") != 0);
    // Two in all, since prompts lives on through Restart: one message for each damaged file.
    QCOMPARE(prompts.told.size(), std::size_t(2));
    QCOMPARE(fixtures::ReadFile(file + ".damaged"), std::string("not our notes\n"));
    QCOMPARE(fixtures::ReadFile(file + ".damaged-2"), std::string("damaged again\n"));
    QVERIFY(!QFile::exists(file));
}

void TestViewerRuntime::bookmarksAreKeptAndOffered() {
    std::int16_t h = Jump("nurse");
    prompts.names = {QString("Evening reading")};
    QCOMPARE(runtime->VwrCommand(h, path, "BookmarkDefine()", 0), h);
    // Cancelling the name must not add a bookmark; the count of 1 after the restart confirms it.
    prompts.names = {std::nullopt};
    runtime->VwrCommand(h, path, "BookmarkDefine()", 0);
    Restart();
    h = Jump("baker");
    QMenu* menu = runtime->Viewer(h)->BookmarkMenu();
    QAction* mark = nullptr;
    // Looked up by its text, because the menu may hold other entries besides the bookmarks.
    for (QAction* a : menu->actions()) {
        if (a->text() == "Evening reading") {
            mark = a;
        }
    }
    QVERIFY(mark != nullptr);
    QCOMPARE(runtime->Notes(h)->Bookmarks().size(), std::size_t(1));
    // Triggered while baker is shown, so the caption proves that the bookmark kept its topic and
    // not only its name.
    mark->trigger();
    QCOMPARE(Caption(h), QString("2 Nurse"));
}

void TestViewerRuntime::copyPrintAndFileOpen() {
    const std::int16_t h = Jump("chef");
    QCOMPARE(runtime->VwrCommand(h, path, "CopyTopic()", 0), h);
    QVERIFY(QApplication::clipboard()->text().contains("Chefs cook."));

    // Cancelled, then to a file.
    QCOMPARE(runtime->VwrCommand(h, path, "Print()", 0), std::int16_t(0));
    prompts.pdf = tmp->filePath("chef.pdf");
    QCOMPARE(runtime->VwrCommand(h, path, "PrinterSetup()", 0), h);
    // Setting up the printer must not print; the file appears only with the next Print.
    QVERIFY(!QFile::exists(prompts.pdf));
    QCOMPARE(runtime->VwrCommand(h, path, "Print()", 0), h);
    // A rough lower bound that tells a page with content from an empty or broken file.
    QVERIFY(QFileInfo(prompts.pdf).size() > 1000);

    // Another copy of the title in the same viewer; a file that is no title, or a title of
    // another name, which later commands could not name, leaves the one shown.
    QVERIFY(QDir(tmp->path()).mkpath("copy"));
    const std::string other = tmp->filePath("copy/Varnelo.mvb").toStdString();
    TitleTopicSource start;
    start.Id = "start";
    start.Title = "Other Start";
    start.Kind = TopicKind::Contents;
    start.Html = "<h1>Other Start</h1>";
    start.Text = "Other Start";
    QCOMPARE(WriteTitle(other, TitleKind::Jobs, "Other", {start}), Err::None);
    fixtures::WriteFile(tmp->filePath("bad.mvb"), "no title");
    prompts.files = {tmp->filePath("bad.mvb")};
    QCOMPARE(runtime->VwrCommand(h, path, "FileOpen()", 0), std::int16_t(0));
    QCOMPARE(prompts.told.size(), std::size_t(1));
    QCOMPARE(Caption(h), QString("1 Chef"));
    // The same valid title under another file name, so it is the name alone that makes FileOpen
    // refuse it.
    QVERIFY(QFile::copy(QString::fromStdString(other), tmp->filePath("Other.mvb")));
    prompts.files = {tmp->filePath("Other.mvb")};
    QCOMPARE(runtime->VwrCommand(h, path, "FileOpen()", 0), std::int16_t(0));
    QCOMPARE(prompts.told.size(), std::size_t(2));
    QVERIFY(prompts.told[1].contains(QDir::toNativeSeparators(tmp->filePath("Other.mvb"))));
    QCOMPARE(Caption(h), QString("1 Chef"));
    prompts.files = {QString::fromStdString(other)};
    QCOMPARE(runtime->VwrCommand(h, path, "FileOpen()", 0), h);
    QCOMPARE(Caption(h), QString("Other Start"));
    // The trail of the previous title is dropped; its topics need not exist in the new one.
    QVERIFY(!runtime->Viewer(h)->Cmd_Back()->isEnabled());
    QCOMPARE(runtime->TitlePathOf(h), other);
}

// TESSALINE_SCREENSHOTS names the folder of the built titles; the pictures go to /tmp.
void TestViewerRuntime::screenshotsOfTheShippedTitles() {
    const QString folder = qEnvironmentVariable("TESSALINE_SCREENSHOTS");
    if (folder.isEmpty()) {
        QSKIP("for looking at, on request");
    }
    const std::string jobs = QDir(folder).filePath("Varnelo.mvb").toStdString();
    const std::int16_t h =
        runtime->VwrCommand(0, jobs, JumpIdCommand("Varnelo.mvb", "animator"), 1);
    QVERIFY(h != 0);
    ViewerWidget* w = runtime->Viewer(h);
    w->resize(1000, 700);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Checked before the picture is taken, so a blank or wrong page fails the test instead of
    // being saved.
    QVERIFY(w->Browser()->document()->toPlainText().startsWith("Animator"));
    w->grab().save("/tmp/viewer_animator.png");
    runtime->VwrCommand(h, jobs, "SearchDialog(ViewerHandle,ViewerTitle,1)", 0);
    QTest::keyClicks(w->Txt_Search(), "outdoors");
    QTest::keyClick(w->Txt_Search(), Qt::Key_Return);
    w->grab().save("/tmp/viewer_search.png");

    ui::HelpWindow help;
    TitleEngine helpTitle;
    QCOMPARE(helpTitle.Open(QDir(folder).filePath("Wendlar.Hlp").toStdString()), Err::None);
    // The opened title is moved into the window, so helpTitle must not be used after this line.
    help.SetTitle(std::move(helpTitle));
    help.ShowContents();
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    help.ToggleSearch();
    QTest::keyClicks(help.Txt_Search(), "bookmark");
    QTest::keyClick(help.Txt_Search(), Qt::Key_Return);
    help.grab().save("/tmp/helpwindow_search.png");
}

QTEST_MAIN(TestViewerRuntime)
#include "tst_viewerruntime.moc"
