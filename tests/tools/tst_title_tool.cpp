// SPDX-License-Identifier: GPL-3.0-or-later
// The title commands of tessaline-tool on small source trees written here, and on the shipped
// content: what build-title refuses, and what dump-title and search-title read back.

#include "core/title/TitleEngine.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ToolRun.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

using fixtures::Run;
using fixtures::Tool;

// The trees have nested folders, such as jobs/front, so the parent folders are made first. The
// bytes go out unchanged, which keeps the UTF-8 marker, CRLF ends and invalid bytes that some
// pages hold on purpose.
void WriteText(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    fixtures::WriteFile(path, text.toStdString());
}

// A job page with the seven sections; `extra` goes into its first section.
QByteArray JobPage(const QByteArray& title, const QByteArray& extra = {}) {
    return "# " + title + "\n\n## Nature of the Work\n" + title + "s do useful work.\n" + extra +
           "\n## Working Conditions\nIndoors.\n\n## Employment\nEverywhere.\n\n"
           "## Training and Qualifications\nA course.\n\n## Job Outlook\nSteady.\n\n"
           "## Earnings\nAverage.\n\n## More Information\nAsk a counselor.\n";
}

// Job sections have these fixed anchors, in page order. They are not made from the heading as in
// help topics: "Working Conditions" has "conditions", not "working-conditions".
const QStringList SevenAnchors = {"nature",  "conditions", "employment", "training",
                                  "outlook", "earnings",   "moreinfo"};

// The help tree: the contents and two topics with contexts, and the writers' notes, which are
// not topics (they would not even compile as one). printing.md has a UTF-8 marker and CRLF ends.
const QVariantMap HelpTree = {
    {"contents.md", QByteArray("contexts:\n\n# Help Contents\n\nRead [Saving](topic:saving) and "
                               "[the other](topic:PRINTING).\n\n## Getting started\n\nFirst "
                               "steps.\n")},
    {"saving.md",
     QByteArray("contexts: 610, 615\n\n# Saving surveys\n\nSave before printing, and keep the "
                "file.\n\n## Save & Print\n\nOne way.\n\n## Save & Print\n\nAnother way, "
                "&copy; &#233;t&#xE9;.\n")},
    {"printing.md", QByteArray("\xEF\xBB\xBF"
                               "contexts:625\r\n\r\n# Printing\r\n\r\nPrint the <b>form</b> "
                               "with **Print**.\r\nBack to [the contents](topic:contents).\r\n")},
    {"README.md", QByteArray("# Notes for writers\n")},
    {"CONTEXTS.md", QByteArray("| 610 | saving |\n")},
};

// The jobs tree: groups.tsv lists group 2 before group 1, so the browse order follows the file,
// not the numbers; no activities.tsv, which the title does not need.
const QVariantMap JobTree = {
    {"checklist/groups.tsv", QByteArray("2\tMaking Things\n1\tFood & Drink\n")},
    {"checklist/jobs.tsv",
     QByteArray("welder\tWelder\t2\nbaker\tBaker\t1\ncarpenter\tCarpenter\t2\n")},
    {"jobs/front/contents.md", QByteArray("# Job Information\n\nPick a group below.\n")},
    {"jobs/front/group-1.md", QByteArray("# Food & Drink\n\nWork with food.\n")},
    {"jobs/front/group-2.md", QByteArray("# Making Things\n\nWork with wood and metal, like the "
                                         "[carpenter](topic:Carpenter).\n")},
    {"jobs/welder.md", JobPage("Welder", "See the [Carpenter](topic:carpenter).\n")},
    {"jobs/baker.md", JobPage("Baker")},
    {"jobs/carpenter.md", JobPage("Carpenter")},
};

// Compares ids exactly, case included. With no match it returns an empty object, which callers
// test with isEmpty().
QJsonObject TopicById(const QJsonArray& topics, const QString& id) {
    for (const auto& t : topics) {
        if (t.toObject()["id"].toString() == id) {
            return t.toObject();
        }
    }
    return {};
}

// A topic without sections gives an empty list, so callers can compare the result without checking
// first.
QStringList Anchors(const QJsonObject& topic) {
    QStringList anchors;
    for (const auto& a : topic["sections"].toArray()) {
        anchors << a.toString();
    }
    return anchors;
}

} // namespace

// A test writes a source tree, at times with changes, builds it into out.title and then reads that
// file back with dump-title, search-title or the title engine itself. Failing builds are judged by
// their messages and by leaving no file behind.
class TestTitleTool : public QObject {
    Q_OBJECT
private slots:
    // Called before every data row, so no row can find an out.title left by another;
    // problemsAreReported() relies on that when it checks that no title was written.
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
    }
    void usage_data();
    void usage();
    void helpTitleReadsBack();
    void jobTitleReadsBack();
    void problemsAreReported_data();
    void problemsAreReported();
    void searchRanksAndIgnoresQuerySyntax_data();
    void searchRanksAndIgnoresQuerySyntax();
    void damagedTitles_data();
    void damagedTitles();
    void shippedContentBuilds();

private:
    QString path(const QString& name) const { return tmp->filePath(name); }
    // The tree with some files replaced, added or (given an invalid value) left out.
    void writeTree(const QVariantMap& tree, const QVariantMap& changes = {},
                   const QString& under = "help/") {
        // Works on a copy, since the trees are constants shared by all tests.
        QVariantMap files = tree;
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            // Replaces the file if the tree has it and adds it otherwise. An invalid value
            // replaces it too, and the loop below then skips the file: {"contents.md", QVariant()}
            // gives a tree without contents.md.
            files[it.key()] = it.value();
        }
        for (auto it = files.begin(); it != files.end(); ++it) {
            if (it.value().isValid()) {
                WriteText(path(under + it.key()), it.value().toByteArray());
            }
        }
    }
    // The keys of JobTree already begin with checklist/ or jobs/, so nothing is put in front of
    // them.
    void writeJobTree(const QVariantMap& changes = {}) { writeTree(JobTree, changes, ""); }
    // Needs writeTree() first. Both builders write to out.title, the one name the tests read back.
    Run buildHelp() { return Tool({"build-title", path("help"), "-o", path("out.title")}); }
    // The jobs folder holds only pages; their order, names and groups come from the checklist
    // folder.
    Run buildJobs() {
        return Tool({"build-title", path("jobs"), "--checklist", path("checklist"), "-o",
                     path("out.title")});
    }
    // With --text each topic also carries its plain text, which the tests of the small trees
    // compare.
    Run dump(const QString& file) { return Tool({"dump-title", file, "--json", "--text"}); }
    std::unique_ptr<QTemporaryDir> tmp;
};

void TestTitleTool::usage_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    // Exit code 2 stands for a command line that cannot be carried out as written, 1 for a proper
    // one whose work fails, as in the last row.
    QTest::newRow("build without -o") << QStringList{"build-title", "help"} << 2;
    QTest::newRow("build with two folders") << QStringList{"build-title", "a", "b", "-o", "x"} << 2;
    // The option comes last, so there is no argument left to be its value.
    QTest::newRow("checklist without a value")
        << QStringList{"build-title", "jobs", "-o", "x", "--checklist"} << 2;
    QTest::newRow("dump unknown option") << QStringList{"dump-title", "x", "--yaml"} << 2;
    // After the file name only an option follows, and that must not be taken for the search text.
    QTest::newRow("search without text") << QStringList{"search-title", "x", "--json"} << 2;
    QTest::newRow("build from no folder")
        << QStringList{"build-title", "/no/such/help", "-o", "/tmp/never.Hlp"} << 1;
}

void TestTitleTool::usage() {
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const auto r = Tool(args);
    QCOMPARE(r.exitCode, exitCode);
    // A usage error starts with the program's name, a problem in the sources with the path
    // concerned.
    QVERIFY2(r.err.startsWith(exitCode == 2 ? "tessaline-tool: " : "/no/such/help: "),
             r.err.constData());
    QVERIFY(!QFile::exists("/tmp/never.Hlp"));
}

void TestTitleTool::helpTitleReadsBack() {
    writeTree(HelpTree);
    const auto b = buildHelp();
    QCOMPARE(b.exitCode, 0);
    QVERIFY2(b.err.isEmpty(), b.err.constData());
    const auto d = dump(path("out.title"));
    QCOMPARE(d.exitCode, 0);
    const auto j = d.json();
    QCOMPARE(j["kind"].toString(), QString("help"));
    const auto topics = j["topics"].toArray();
    // The tree has five files, but README.md and CONTEXTS.md make no topics.
    QCOMPARE(topics.size(), 3);
    // The contents first, then file-name order.
    const QStringList ids = {topics[0]["id"].toString(), topics[1]["id"].toString(),
                             topics[2]["id"].toString()};
    QCOMPARE(ids, (QStringList{"contents", "printing", "saving"}));
    for (int i = 0; i < 3; ++i) {
        // Topic numbers start at 1 and follow the browse order without gaps. Help topics belong to
        // no group, which is given as 0.
        QCOMPARE(topics[i]["number"].toInt(), i + 1);
        QCOMPARE(topics[i]["group"].toInt(), 0);
        QCOMPARE(topics[i]["kind"].toString(), QString(i == 0 ? "contents" : "help"));
    }
    QCOMPARE(topics[2]["title"].toString(), QString("Saving surveys"));
    QCOMPARE(Anchors(topics[0].toObject()), QStringList{"getting-started"});
    // The anchor is the heading in lower case, with a hyphen where other characters stood. The
    // second "Save & Print" gets "-2", so each anchor stays unique within its topic.
    QCOMPARE(Anchors(topics[2].toObject()), (QStringList{"save-print", "save-print-2"}));
    QVERIFY(Anchors(topics[1].toObject()).isEmpty());
    // The values are topic numbers: 610 and 615 lead to saving, the third topic, and 625 to
    // printing, the second. That 625 is found at all shows that neither the UTF-8 marker, the CRLF
    // ends nor the missing space after "contexts:" hides the line.
    QCOMPARE(j["contexts"].toObject(), (QJsonObject{{"610", 3}, {"615", 3}, {"625", 2}}));
    // Raw HTML in a source is text, not markup; entities are decoded in the plain text.
    QCOMPARE(topics[1]["text"].toString(),
             QString("Printing\nPrint the <b>form</b> with Print. Back to the contents."));
    // Covers a named, a decimal and a hexadecimal entity: &copy; gives ©, and both &#233; and
    // &#xE9; give é, so "&#233;t&#xE9;" reads "été".
    QCOMPARE(topics[2]["text"].toString(),
             QString::fromUtf8("Saving surveys\nSave before printing, and keep the file.\nSave & "
                               "Print\nOne way.\nSave & Print\nAnother way, © été."));

    // The dump does not show the HTML, so the same file is also opened with the engine.
    tessaline::TitleEngine engine;
    QCOMPARE(engine.Open(path("out.title").toStdString()), tessaline::Err::None);
    QCOMPARE(engine.Name(), std::string("Tessaline Help"));
    const auto saving = engine.TopicById("saving");
    QVERIFY(saving->Html.find("<h2><a name=\"save-print-2\"></a>Save &amp; Print</h2>") !=
            std::string::npos);
    // Sections counts from 0, so this is the second "Save & Print". The heading is kept as plain
    // text, while the HTML above has its ampersand escaped.
    QCOMPARE(saving->Sections[1].Heading, std::string("Save & Print"));
    const auto printing = engine.TopicByContext(625);
    // The angle brackets are escaped, so <b> in a source shows up as typed and makes nothing bold.
    QVERIFY(printing->Html.find("&lt;b&gt;form&lt;/b&gt;") != std::string::npos);
    QVERIFY(printing->Html.find("<a href=\"topic:contents\">") != std::string::npos);
    // Links keep the id as written; the viewer looks it up without regard to case.
    QVERIFY(engine.TopicById("contents")->Html.find("href=\"topic:PRINTING\"") !=
            std::string::npos);

    // Without --json the dump is a listing for people, with a topic's context numbers joined by
    // commas.
    const auto listing = Tool({"dump-title", path("out.title")});
    QCOMPARE(listing.exitCode, 0);
    QVERIFY(listing.out.contains("Saving surveys") && listing.out.contains("610, 615"));
}

void TestTitleTool::jobTitleReadsBack() {
    // The pages are listed as welder, baker, carpenter in jobs.tsv, and the groups as 2, then 1.
    // Going group by group therefore puts welder and carpenter before baker.
    writeJobTree();
    const auto b = buildJobs();
    QCOMPARE(b.exitCode, 0);
    QVERIFY2(b.err.isEmpty(), b.err.constData());
    const auto j = dump(path("out.title")).json();
    QCOMPARE(j["kind"].toString(), QString("jobs"));
    QVERIFY(j["contexts"].toObject().isEmpty());
    const auto topics = j["topics"].toArray();
    struct Expected {
        const char* id;
        const char* title;
        int group;
        const char* kind;
    };
    // Front pages first, groups in groups.tsv order, then the jobs group by group.
    const Expected expected[] = {
        {"contents", "Job Information", 0, "contents"}, {"group-2", "Making Things", 2, "group"},
        {"group-1", "Food & Drink", 1, "group"},        {"welder", "Welder", 2, "job"},
        {"carpenter", "Carpenter", 2, "job"},           {"baker", "Baker", 1, "job"}};
    QCOMPARE(topics.size(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto t = topics[i].toObject();
        QCOMPARE(t["number"].toInt(), i + 1);
        QCOMPARE(t["id"].toString(), QString(expected[i].id));
        QCOMPARE(t["title"].toString(), QString(expected[i].title));
        QCOMPARE(t["group"].toInt(), expected[i].group);
        QCOMPARE(t["kind"].toString(), QString(expected[i].kind));
        // The first three topics are the front pages, which have no sections; the job pages after
        // them have all seven.
        QCOMPARE(Anchors(t), i >= 3 ? SevenAnchors : QStringList{});
    }
    // The generated lists: groups on the contents page, each group's jobs on its page.
    QVERIFY(topics[0]["text"].toString().endsWith("Pick a group below.\nMaking Things\nFood & "
                                                  "Drink"));
    // "carpenter." ends the written page, and the generated list follows it, in jobs.tsv order
    // within the group.
    QVERIFY(topics[1]["text"].toString().endsWith("carpenter.\nWelder\nCarpenter"));
    QVERIFY(topics[2]["text"].toString().endsWith("Work with food.\nBaker"));

    tessaline::TitleEngine engine;
    QCOMPARE(engine.Open(path("out.title").toStdString()), tessaline::Err::None);
    QCOMPARE(engine.Name(), std::string("Tessaline Job Information"));
    // Generated links show the title with its ampersand escaped and point to the group page's id.
    QVERIFY(engine.TopicByNumber(1)->Html.find("<li><a href=\"topic:group-1\">Food &amp; "
                                               "Drink</a></li>") != std::string::npos);
    // Only the generated link matches: the one written in the page is "topic:Carpenter" with a
    // capital and keeps that spelling.
    QVERIFY(engine.TopicById("group-2")->Html.find("<a href=\"topic:carpenter\">Carpenter</a>") !=
            std::string::npos);
    // The id is stored as "welder"; the engine finds it whatever the case.
    const auto welder = engine.TopicById("WELDER");
    QVERIFY(welder->Html.find("<h2><a name=\"training\"></a>Training and Qualifications</h2>") !=
            std::string::npos);
    QCOMPARE(welder->Sections[6].Heading, std::string("More Information"));
}

void TestTitleTool::problemsAreReported_data() {
    QTest::addColumn<bool>("jobs");
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("problems");
    // Each row changes a good tree and lists a piece of every message expected.
    // problemsAreReported() also compares the counts, so a change must cause no problem beyond
    // those listed.
    auto help = [](const char* name, const QVariantMap& changes, const QStringList& problems) {
        QTest::newRow(name) << false << changes << problems;
    };
    auto jobs = [](const char* name, const QVariantMap& changes, const QStringList& problems) {
        QTest::newRow(name) << true << changes << problems;
    };
    const QByteArray savingBody = "\n\n# Saving surveys\n\nSave it.\n";
    help("no contexts line", {{"saving.md", "context: 610" + savingBody}},
         {"/saving.md:1: expected \"contexts:\""});
    help("contexts line missing altogether", {{"saving.md", savingBody.mid(2)}},
         {"/saving.md:1: expected \"contexts:\"", "/saving.md:3: expected the topic's title"});
    // One line gives five problems, as reading goes on after each bad number. The gap between two
    // commas counts as an item, and the last number is too large for a 32-bit integer. 610 is good
    // and is not mentioned.
    help("context numbers not positive whole numbers",
         {{"saving.md", "contexts: 610, x1, 0, -5, , 99999999999" + savingBody}},
         {"/saving.md:1: context number \"x1\" is not a positive",
          "/saving.md:1: context number \"0\" is not a positive",
          "/saving.md:1: context number \"-5\" is not a positive",
          "/saving.md:1: context number \"\" is not a positive",
          "/saving.md:1: context number \"99999999999\" is not a positive"});
    // The later topic in browse order gets the blame. 625 is first taken by contents, so printing
    // is reported for it; 610 is first taken by printing, so saving is reported.
    help("context used twice",
         {{"printing.md", QByteArray("contexts: 625, 610\n\n# Printing\n\nPrint.\n")},
          {"contents.md", QByteArray("contexts: 625\n\n# Help Contents\n\nAll topics.\n")}},
         {"/printing.md:1: context number 625 is used twice (also in contents.md)",
          "/saving.md:1: context number 610 is used twice (also in printing.md)"});
    // A context may name a section after "#". The anchor save-print exists, so 610 passes and only
    // 615 is reported.
    help("a section the topic does not have",
         {{"saving.md", "contexts: 610#save-print, 615#nowhere" + QByteArray("\n\n# Saving\n\n"
                                                                             "## Save & Print\n\n"
                                                                             "Save it.\n")}},
         {"/saving.md:1: context number 615 names section \"nowhere\", which the topic does not "
          "have (its sections: save-print)"});
    help("context used twice in one topic", {{"saving.md", "contexts: 610, 610" + savingBody}},
         {"/saving.md:1: context number 610 is used twice (also in saving.md)"});
    help("title not on line 3",
         {{"saving.md", QByteArray("contexts: 610\n# Saving\n\nSave it.\n")}},
         {"/saving.md:2: expected an empty line", "/saving.md:3: expected the topic's title"});
    help("title without text", {{"saving.md", QByteArray("contexts: 610\n\n# \n\nSave it.\n")}},
         {"/saving.md:3: expected the topic's title"});
    // printing.md still links to contents, yet only the missing page may be reported, not the link
    // as well.
    help("no contents topic", {{"contents.md", QVariant()}}, {"/help: has no contents.md"});
    // Adds Saving.md beside saving.md, which takes a file system that tells case apart. Its
    // context number is 1, so that 610 does not clash as well.
    help("ids differing only in case", {{"Saving.md", "contexts: 1" + savingBody}},
         {"/saving.md: topic id \"saving\" is used twice (also by "});
    help("links to unknown topics",
         {{"saving.md", QByteArray("contexts: 610\n\n# Saving\n\nSee [this](topic:nowhere),\n"
                                   "[that](<topic:printing>) and\n[a reference][r].\n\n"
                                   "- in a list: [gone](topic:gone \"a title\")\n\n"
                                   "[r]: topic:missing\n")}},
         {"/saving.md:5: link to unknown topic \"nowhere\"",
          "/saving.md:9: link to unknown topic \"gone\"",
          "/saving.md:11: link to unknown topic \"missing\""});
    // The byte E9 is é in Latin-1, but alone it is no UTF-8 character. The message names its line,
    // 5.
    help("invalid UTF-8",
         {{"saving.md", QByteArray("contexts: 610\n\n# Saving\n\nCaf\xE9 au lait\n")}},
         {"/saving.md:5: is not valid UTF-8 text"});

    jobs("job without a page", {{"jobs/baker.md", QVariant()}},
         {"/jobs.tsv:2: job \"baker\" has no page"});
    // Swaps the first two headings. The "#" added at the end keeps the second replacement from
    // turning the heading just renamed back again; the third removes it.
    jobs("sections out of order",
         {{"jobs/welder.md", QByteArray(JobPage("Welder"))
                                 .replace("## Nature of the Work", "## Working Conditions#")
                                 .replace("## Working Conditions\n", "## Nature of the Work\n")
                                 .replace("Conditions#", "Conditions")}},
         {"/welder.md:3: \"## Working Conditions\" where section 1 of a job page, \"## Nature "
          "of the Work\", belongs",
          "/welder.md:6: \"## Nature of the Work\" where section 2"});
    jobs("a section missing",
         {{"jobs/baker.md", QByteArray(JobPage("Baker")).replace("## More Information\n", "")}},
         {"/baker.md:21: the job page ends without its section(s) \"## More Information\""});
    jobs("a section too many", {{"jobs/baker.md", JobPage("Baker") + "\n## Fun Facts\nNone.\n"}},
         {"/baker.md:24: \"## Fun Facts\": a job page has only the seven sections"});
    // An underlined heading is a level-2 heading too; the case of a heading matters.
    jobs("sections written another way",
         {{"jobs/baker.md", QByteArray(JobPage("Baker"))
                                .replace("## Earnings", "## earnings")
                                .replace("## Job Outlook\n", "Job Outlook\n---\n")}},
         {"/baker.md:19: \"## earnings\" where section 6 of a job page, \"## Earnings\""});
    jobs("group without its front page", {{"jobs/front/group-1.md", QVariant()}},
         {"/groups.tsv:2: group 1 has no front page"});
    jobs("no contents page", {{"jobs/front/contents.md", QVariant()}},
         {"/contents.md: is missing: the contents page"});
    // The check runs both ways: a listed job needs a page, and a page needs its entry in jobs.tsv
    // or groups.tsv.
    jobs("page of no job",
         {{"jobs/cook.md", JobPage("Cook")}, {"jobs/front/group-7.md", QByteArray("# Seven\n")}},
         {"/cook.md: not a job in jobs.tsv",
          "/group-7.md: neither the contents page nor a group in groups.tsv"});
    jobs("job in an unknown group",
         {{"checklist/jobs.tsv",
           QByteArray("welder\tWelder\t2\nbaker\tBaker\t1\ncarpenter\tCarpenter\t9\n")}},
         {"/jobs.tsv:3: group 9 is not in groups.tsv"});
    // "Welder" differs from "welder" only in case, and "contents" is already the id of the
    // contents page. Both lines get a page here, so that the missing page is not reported as well.
    jobs("duplicate ids",
         {{"checklist/jobs.tsv", QByteArray("welder\tWelder\t2\nbaker\tBaker\t1\ncarpenter\t"
                                            "Carpenter\t2\nWelder\tWelder\t1\ncontents\tIndex\t1"
                                            "\n")},
          {"jobs/Welder.md", JobPage("Welder")},
          {"jobs/contents.md", JobPage("Index")}},
         {"/jobs.tsv:4: topic id \"Welder\" is used twice (also by ",
          "/jobs.tsv:5: topic id \"contents\" is used twice (also by "});
    jobs("group number twice",
         {{"checklist/groups.tsv", QByteArray("2\tMaking Things\n1\tFood & Drink\n2\tMore\n")}},
         {"/groups.tsv:3: group number 2 is used twice"});
    jobs("unknown links in every kind of page",
         {{"jobs/welder.md", JobPage("Welder", "Or a [Plumber](topic:plumber).\n")},
          {"jobs/front/group-1.md", QByteArray("# Food & Drink\n\nSee [Chef](topic:chef).\n")},
          {"jobs/front/contents.md", QByteArray("# Job Information\n\n[All](topic:group-9)\n")}},
         {"/welder.md:5: link to unknown topic \"plumber\"",
          "/group-1.md:3: link to unknown topic \"chef\"",
          "/contents.md:3: link to unknown topic \"group-9\""});
    jobs("page titles",
         {{"jobs/welder.md", JobPage("Welding")},
          {"jobs/baker.md", "Baker\n" + JobPage("Baker")},
          {"jobs/front/group-1.md", QByteArray("Food\n")}},
         {"/welder.md:1: the title \"Welding\" differs from the name in jobs.tsv, \"Welder\"",
          "/baker.md:1: expected the topic's title", "/group-1.md:1: expected the topic's title"});
    // Thousands of levels would stall the viewer that shows the page.
    help("Markdown nested too deeply",
         {{"saving.md", "contexts: 610\n\n# Saving\n\n" + QByteArray(3000, '>') + " deep\n"}},
         {"the Markdown nests lists, quotes and emphasis more than 40 levels"});
    help("lists nested too deeply",
         {{"saving.md",
           [] {
               QByteArray md = "contexts: 610\n\n# Saving\n\n";
               // Each level is indented two columns more than the one before, just enough to nest
               // it in that item. Sixty levels go well past the limit of 40.
               for (int level = 0; level < 60; ++level) {
                   md += QByteArray(level * 2, ' ') + "- item\n";
               }
               return md;
           }()}},
         {"the Markdown nests lists, quotes and emphasis more than 40 levels"});
    // C3 opens a two-byte character, but 28 is an ordinary bracket and cannot complete it.
    jobs("invalid UTF-8 in a job page",
         {{"jobs/baker.md", JobPage("Baker", "Bakes \xC3\x28 bread.\n")}},
         {"/baker.md:5: is not valid UTF-8 text"});
}

void TestTitleTool::problemsAreReported() {
    QFETCH(bool, jobs);
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, problems);
    if (jobs) {
        writeJobTree(changes);
    } else {
        writeTree(HelpTree, changes);
    }
    const auto r = jobs ? buildJobs() : buildHelp();
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    // A failed build leaves neither a title nor the temporary file beside it.
    QVERIFY(!QFile::exists(path("out.title")));
    QVERIFY(!QFile::exists(path("out.title.tmp")));
    const QString err = QString::fromUtf8(r.err);
    // Skipping empty parts drops the piece after the last line end, so the number of parts is the
    // number of messages.
    const QStringList lines = err.split('\n', Qt::SkipEmptyParts);
    for (const auto& p : problems) {
        QVERIFY2(err.contains(p), qPrintable("expected \"" + p + "\" in:\n" + err));
    }
    // Every problem once, and nothing else.
    QCOMPARE(lines.size(), problems.size());
}

void TestTitleTool::searchRanksAndIgnoresQuerySyntax_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ids");
    // Both topics contain the word; the one with it in the title comes first.
    QTest::newRow("title before text") << "printing" << QStringList{"printing", "saving"};
    // All words must occur. The printing topic has no "file", so only saving is found, and there
    // "print" matches "printing".
    QTest::newRow("every word") << "print file" << QStringList{"saving"};
    // Contents is found by "Saving", the text of its link.
    QTest::newRow("any case and form") << "SAVE" << QStringList{"saving", "contents"};
    QTest::newRow("nothing") << "welding" << QStringList{};
    // Taken as an operator, OR would find two topics. As a word it occurs in none of them, so
    // nothing is found.
    QTest::newRow("operators are words") << "saving OR printing" << QStringList{};
    // The unclosed quote and the star are dropped, leaving the same search as "print file".
    QTest::newRow("quotes and stars") << "\"print* file" << QStringList{"saving"};
    // "title" is one more word to find, not the name of a field, and no topic contains it.
    QTest::newRow("column filter") << "title:saving" << QStringList{};
    QTest::newRow("NEAR and brackets") << "NEAR(save file)" << QStringList{};
    // With no word left to search for, the answer is an empty list, not an error.
    QTest::newRow("only punctuation") << "\"*:()^-" << QStringList{};
}

void TestTitleTool::searchRanksAndIgnoresQuerySyntax() {
    QFETCH(QString, text);
    QFETCH(QStringList, ids);
    writeTree(HelpTree);
    QCOMPARE(buildHelp().exitCode, 0);
    const auto r = Tool({"search-title", path("out.title"), text, "--json"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    // A search without hits still prints an array, so programs reading it need no special case.
    QVERIFY(r.jsonDocument().isArray());
    const auto hits = r.jsonDocument().array();
    QStringList found;
    for (const auto& value : hits) {
        const auto h = value.toObject();
        found << h["id"].toString();
        QVERIFY(h["number"].toInt() >= 1);
        QVERIFY(!h["title"].toString().isEmpty());
    }
    QCOMPARE(found, ids);
    if (!ids.isEmpty()) {
        // Skipping empty parts matters for the row that starts with a quote. Four letters are
        // enough to match another form of the word: "printing" is looked for as "prin".
        const QString first = text.split(QRegularExpression("[^A-Za-z]+"), Qt::SkipEmptyParts)[0];
        QVERIFY(hits[0]["excerpt"].toString().contains(first.left(4), Qt::CaseInsensitive));
        const auto listing = Tool({"search-title", path("out.title"), text});
        QCOMPARE(listing.exitCode, 0);
        QVERIFY(listing.out.contains(hits[0]["title"].toString().toUtf8()));
    }
}

void TestTitleTool::damagedTitles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("contexts: 240\n\n# Not a title\n");
    // "cut" and "view" only hold the place: these rows need a title that has been built, so the
    // test makes their bytes itself.
    QTest::newRow("cut short") << QByteArray("cut");
    QTest::newRow("topics from a recursive view") << QByteArray("view");
}

void TestTitleTool::damagedTitles() {
    QFETCH(QByteArray, bytes);
    QString file = path("bad.Hlp");
    // Wrapped in a QByteArray so that the text of the tag is compared, not two pointers.
    if (QByteArray(QTest::currentDataTag()) == "cut short") {
        writeTree(HelpTree);
        QCOMPARE(buildHelp().exitCode, 0);
        auto whole = fixtures::ReadFile(path("out.title"));
        whole.resize(whole.size() / 2);
        bytes = QByteArray::fromStdString(whole);
    }
    if (QByteArray(QTest::currentDataTag()) == "topics from a recursive view") {
        // Reading it would never end, were the engine to query it.
        writeTree(HelpTree);
        QCOMPARE(buildHelp().exitCode, 0);
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(path("out.title").toUtf8().constData(), &db), SQLITE_OK);
        // The view has the name and columns a query on the topics would expect, but counts up
        // without end. The tool therefore has to refuse it before reading any rows.
        QCOMPARE(sqlite3_exec(db,
                              "ALTER TABLE topic RENAME TO old_topic; CREATE VIEW topic AS "
                              "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                              "SELECT n AS number, 'x' AS id, 't' AS title, 0 AS grp, "
                              "'help' AS kind, 'h' AS html FROM r;",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Closed before the file is read back, so the copy is taken with no connection still open
        // on it.
        sqlite3_close(db);
        bytes = QByteArray::fromStdString(fixtures::ReadFile(path("out.title")));
    }
    WriteText(file, bytes);
    // The file has to be refused by the dump in both its forms and by the search.
    for (const auto& args :
         {QStringList{"dump-title", file, "--json"}, QStringList{"dump-title", file},
          QStringList{"search-title", file, "print", "--json"}}) {
        const auto r = Tool(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        // One line of message for each damaged file, however many things are wrong in it.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(file.toUtf8()) && r.err.contains("damaged"), r.err.constData());
    }
}

void TestTitleTool::shippedContentBuilds() {
    // The test run has to set this variable to the source folder; without it the path would be
    // just "/content".
    const QString source = qEnvironmentVariable("TESSALINE_SOURCE_DIR") + "/content";
    const auto help = Tool({"build-title", source + "/help", "-o", path("Wendlar.Hlp")});
    // Shows the tool's own messages on failure, which name the page and line at fault.
    QVERIFY2(help.exitCode == 0, help.err.constData());
    const auto jobs = Tool({"build-title", source + "/jobs", "--checklist", source + "/checklist",
                            "-o", path("Varnelo.mvb")});
    QVERIFY2(jobs.exitCode == 0, jobs.err.constData());

    const auto jobTitle = Tool({"dump-title", path("Varnelo.mvb"), "--json"}).json();
    const auto topics = jobTitle["topics"].toArray();
    const auto jobLines = QString::fromUtf8(fixtures::ReadFile(source + "/checklist/jobs.tsv"))
                              .split('\n', Qt::SkipEmptyParts);
    // Topic numbers start at 1, so 0 can stand for "no job seen yet".
    int firstJob = 0;
    for (const auto& line : jobLines) {
        // Lines starting with "#" in the list are notes, not jobs.
        if (line.startsWith('#')) {
            continue;
        }
        const auto fields = line.split('\t');
        // The fields are id, title and group number, separated by tabs.
        const auto t = TopicById(topics, fields[0]);
        QVERIFY2(!t.isEmpty(), qPrintable(fields[0]));
        QCOMPARE(t["kind"].toString(), QString("job"));
        QCOMPARE(t["title"].toString(), fields[1]);
        QCOMPARE(t["group"].toInt(), fields[2].toInt());
        QCOMPARE(Anchors(t), SevenAnchors);
        const int number = t["number"].toInt();
        // Keeps the lowest number of any job page, which the front pages are compared with below.
        firstJob = firstJob == 0 ? number : std::min(firstJob, number);
    }
    // Every front page comes before every job page.
    for (const auto& value : topics) {
        const auto t = value.toObject();
        if (t["kind"].toString() != "job") {
            QVERIFY(t["number"].toInt() < firstJob);
        }
    }

    // Each number of the writers' table opens the topic the table names, and no other.
    const auto helpTitle = Tool({"dump-title", path("Wendlar.Hlp"), "--json"}).json();
    const auto contexts = helpTitle["contexts"].toObject();
    // Only rows with digits in the first column and an id in the second match, so the table's
    // heading and ruler are passed over. The multiline option lets ^ match at every line and not
    // just at the start of the file.
    const QRegularExpression row(R"(^\| (\d+) \| ([a-z0-9-]+) \|)",
                                 QRegularExpression::MultilineOption);
    auto it = row.globalMatch(QString::fromUtf8(fixtures::ReadFile(source + "/help/CONTEXTS.md")));
    int rows = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        ++rows;
        const auto t = TopicById(helpTitle["topics"].toArray(), m.captured(2));
        QVERIFY2(!t.isEmpty(), qPrintable(m.captured(2)));
        QCOMPARE(contexts[m.captured(1)].toInt(), t["number"].toInt());
    }
    // If the table were laid out differently, nothing would match and the loop would check
    // nothing; this makes that a failure.
    QVERIFY(rows > 0);
    // The loop checks that each row of the table is in the title. Equal counts catch a context
    // number that the table does not list.
    QCOMPARE(contexts.size(), rows);

    // What the normal build placed beside the program is what the sources give now.
    const QString built = qEnvironmentVariable("TESSALINE_BUILD_DIR");
    // A build without the titles skips only this last comparison; everything above has been
    // checked by then.
    if (!QFile::exists(built + "/Wendlar.Hlp") || !QFile::exists(built + "/Varnelo.mvb")) {
        QSKIP("the titles are not part of this build");
    }
    // Compares what dump-title reads from each file, not their bytes. The dumps are made without
    // --text, as those above were, so both sides have the same fields.
    QCOMPARE(Tool({"dump-title", built + "/Wendlar.Hlp", "--json"}).json(), helpTitle);
    QCOMPARE(Tool({"dump-title", built + "/Varnelo.mvb", "--json"}).json(), jobTitle);
}

// Generates a main() with no GUI application object. The include after it brings in the code moc
// makes for a Q_OBJECT class declared in a source file.
QTEST_GUILESS_MAIN(TestTitleTool)
#include "tst_title_tool.moc"
