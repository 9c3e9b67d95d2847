// SPDX-License-Identifier: GPL-3.0-or-later
// Every help context number a window, control or menu item carries opens a topic of the shipped
// help title, so F1 never lands on "topic missing".

#include "core/printing/RecordingPrintModel.h"
#include "core/services/Help.h"
#include "core/title/TitleEngine.h"
#include "fixtures/Windows.h"
#include "gui/viewer/ViewerRuntime.h"
#include "gui/windows/about/AboutWindow.h"
#include "gui/windows/help/HelpWindow.h"
#include "gui/windows/jobinfo/JobInformationWindow.h"
#include "gui/windows/personal/PersonalInfoWindow.h"
#include "gui/windows/printing/PrintingWindow.h"
#include "gui/windows/results/ResultsWindow.h"
#include "gui/windows/summary/SummaryWindow.h"
#include "gui/windows/why/WhyWindow.h"

#include <algorithm>
#include <map>
#include <set>

using namespace tessaline;

namespace {

// Context number → the object names that carry it, for a readable failure.
void Collect(const QObject& root, const QString& window, std::map<int, QStringList>& found) {
    // findChildren returns only descendants, so the window itself is put in first; it can carry a
    // number of its own.
    QList<const QObject*> all{&root};
    for (const QObject* o : root.findChildren<QObject*>()) {
        all << o;
    }
    for (const QObject* o : all) {
        bool ok = false;
        const int n = o->property(HelpContextProperty).toInt(&ok);
        // An object without the property yields an invalid value and ok stays false. A number of 0
        // counts as having none.
        if (ok && n != 0) {
            // Unnamed objects are listed by their class, so a failure still points to something
            // that can be found.
            const QString name =
                o->objectName().isEmpty() ? o->metaObject()->className() : o->objectName();
            found[n] << window + "/" + name;
        }
    }
}

} // namespace

// Builds the program's windows without showing them and checks the help numbers found on them
// against the help title.
class TestHelpContexts : public QObject {
    Q_OBJECT
private slots:
    void everyWindowsNumbersOpenATopic();
};

// Makes three checks in turn: each expected number is carried somewhere, each number found has a
// topic, and the numbers of the job information and help windows also lead to a section. A number
// that a window gains is covered by the last two without a change to the list.
void TestHelpContexts::everyWindowsNumbersOpenATopic() {
    TitleEngine help;
    // The title is read from the build folder named by the environment variable, so it must be
    // built first. Without it the test stops here, as nothing below could be checked.
    const std::string path =
        qEnvironmentVariable("TESSALINE_BUILD_DIR").toStdString() + "/" + std::string(HelpFileName);
    QCOMPARE(help.Open(path), Err::None);

    std::map<int, QStringList> found;
    // The fixture is declared before the other windows because they use its survey and services,
    // and so it is also destroyed after them.
    fixtures::MainWindowFixture main(fixtures::Statements(40));
    Collect(*main.window, "main", found);
    WindowServices services = main.Services();
    const JobInformationOpener noJobs;
    SummaryWindow summary(main.survey, services, noJobs, nullptr);
    Collect(summary, "summary", found);
    ResultsWindow results(main.survey, services, noJobs, nullptr);
    Collect(results, "results", found);
    // An empty job and explanation are enough, since only the numbers on the window and its
    // controls matter here.
    WhyWindow why(JobTextFields{}, JobExplanation{}, main.help, nullptr);
    Collect(why, "why", found);
    ui::AboutWindow about;
    Collect(about, "about", found);
    ui::PersonalInfoWindow personal(main.survey, main.help, main.reporting.messages);
    Collect(personal, "personal", found);
    RecordingPrintModel printer;
    // The printing step does nothing; the window is needed only for its controls.
    ui::PrintingWindow printing(printer, [](PrintProgress&) {});
    Collect(printing, "printing", found);
    ViewerRuntime runtime;
    ViewerLink link;
    JobInformationWindow jobs(main.survey, services, runtime, link);
    Collect(jobs, "job information", found);
    // The subset of numbers held to the stricter check at the end. The windows in question are
    // collected twice, once into each map.
    std::map<int, QStringList> sectioned;
    Collect(jobs, "job information", sectioned);
    // The viewer taken into that window carries these.
    for (const int n : {JobInformationPageHelp, JobInformationSearchHelp}) {
        found[n] << "job information/Viewer";
        sectioned[n] << "job information/Viewer";
    }
    ui::HelpWindow helpWindow;
    Collect(helpWindow, "help", found);
    Collect(helpWindow, "help", sectioned);

    // The numbers the windows are defined with, as a floor: none may have been dropped.
    const std::set<int> expected{
        20,  25,  30,  50,  200, 240, 270, 300, 320, 340, 360, 400, 420, 440, 460, 470, 480, 500,
        510, 520, 540, 600, 605, 610, 615, 620, 625, 630, 635, 640, 650, 655, 660, 665, 670, 675,
        680, 690, 710, 720, 730, 740, 750, 760, 770, 780, 790, 800, 805, 810, 815, 820, 825, 830,
        835, 838, 840, 842, 844, 846, 848, 850, 855, 865, 870, 871, 872, 873, 874, 875, 910};
    QStringList missing;
    for (const int n : expected) {
        // All absent numbers are gathered before the check, so one failure names them all.
        if (!found.contains(n)) {
            missing << QString::number(n);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable("no control carries " + missing.join(", ")));
    for (const auto& [n, where] : found) {
        // QVERIFY2 leaves the test at the first failure, so only the lowest number without a topic
        // is reported, with the objects that carry it.
        QVERIFY2(help.TopicByContext(n).has_value(),
                 qPrintable(QString("no help topic for %1 (%2)").arg(n).arg(where.join(", "))));
    }
    // In the job information and help windows F1 opens the section that describes the item.
    for (const auto& [n, where] : sectioned) {
        // Passes only if the number names a section, its topic exists, and that topic has a
        // section with the same anchor. An anchor that matches nothing would open the topic
        // without reaching the item's description.
        const std::string section = help.ContextSection(n);
        const auto topic = help.TopicByContext(n);
        QVERIFY2(!section.empty() && topic &&
                     std::any_of(topic->Sections.begin(), topic->Sections.end(),
                                 [&](const TopicSection& s) { return s.Anchor == section; }),
                 qPrintable(QString("help number %1 (%2) opens no section of its topic")
                                .arg(n)
                                .arg(where.join(", "))));
    }
}

// Supplies a main() that creates the application object, which must exist before any widget is
// built.
QTEST_MAIN(TestHelpContexts)
#include "tst_help_contexts.moc"
