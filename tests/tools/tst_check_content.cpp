// tessaline-tool check-content on small content trees: a valid one, each rule broken by a small
// edit of it, the syllable counter and reading grade, the JSON report, and the shipped content.

#include "fixtures/Fixtures.h"
#include "fixtures/ToolRun.h"

#include <map>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using fixtures::Run;
using fixtures::Tool;

// The minimums lowered so that the small tree below can pass.
const QStringList SmallLimits = {
    "--min-groups", "2", "--min-jobs", "4", "--min-statements", "6", "--min-group-statements", "3"};

// Forty words, so that a page of seven such sections is within 250 to 600 words.
const QString Filler =
    "Bakers and cooks work in the morning and stand for long hours. They follow recipes, "
    "measure with care and keep the kitchen clean. Most learn on the job from skilled workers, "
    "and many later run a shop of their own.";

const QStringList SectionNames = {
    "Nature of the Work", "Working Conditions", "Employment",      "Training and Qualifications",
    "Job Outlook",        "Earnings",           "More Information"};

// Line 1 the title, then each section as heading, paragraph, blank line: the headings are on
// lines 3, 6, ..., 21, and the More Information paragraph with its links on line 22.
QString JobPage(const QString& title, const QString& paragraph = Filler) {
    QString page = "# " + title + "\n\n";
    for (const auto& section : SectionNames) {
        page += "## " + section + "\n" + paragraph;
        if (section == "More Information") {
            page += " See also [Cook](topic:cook), [Food](topic:group-1) and "
                    "[all jobs](topic:contents).";
        }
        page += "\n\n";
    }
    return page;
}

const QString Activities = "Bake bread\tbaker,cook\n"
                           "Grow roses\tgardener,florist\n"
                           "Make soup\tcook,baker\n"
                           "Dig a garden\tgardener,florist\n"
                           "Ice a cake\tbaker,cook\n"
                           "Cut flowers\tflorist,gardener\n";

// The smallest tree that keeps every rule (with SmallLimits), under root/content.
std::map<QString, QString> ValidTree() {
    return {
        {"checklist/groups.tsv", "1\tFood\n2\tPlants\n"},
        {"checklist/jobs.tsv",
         "baker\tBaker\t1\ncook\tCook\t1\ngardener\tGardener\t2\nflorist\tFlorist\t2\n"},
        {"checklist/activities.tsv", Activities},
        {"jobs/baker.md", JobPage("Baker")},
        {"jobs/cook.md", JobPage("Cook")},
        {"jobs/gardener.md", JobPage("Gardener")},
        {"jobs/florist.md", JobPage("Florist")},
        {"jobs/front/contents.md",
         "# Job Information\n\nPick a group: [Food](topic:group-1) or [Plants](topic:group-2).\n"},
        {"jobs/front/group-1.md",
         "# Food\n\nJobs with food: [Baker](topic:baker) and [Cook](topic:cook).\n"},
        {"jobs/front/group-2.md", "# Plants\n\nJobs with plants: [Gardener](topic:gardener) and "
                                  "[Florist](topic:florist).\n"},
        {"help/contents.md", "contexts:\n\n# Help\n\nStart with [using help](topic:using-help).\n"},
        {"help/using-help.md",
         "contexts: 10, 20\n\n# Using help\n\nPress F1 in any window to read about it.\n"},
        // Notes for writers, not topics: their link and missing contexts line do not count.
        {"help/README.md", "# Notes\n\nSee [nothing](topic:nowhere).\n"},
        {"help/CONTEXTS.md",
         "# Help context numbers\n\n| Number | Topic |\n|---|---|\n| 10 | using-help |\n"
         "| 20 | using-help |\n"},
    };
}

void WriteTree(const QString& root, const std::map<QString, QString>& files) {
    for (const auto& [name, text] : files) {
        const QString path = root + "/content/" + name;
        QDir().mkpath(QFileInfo(path).path());
        fixtures::WriteFile(path, text.toStdString());
    }
}

enum Edit { Replace, Write, Remove };

struct Syllables {
    int words = 0;
    int syllables = 0;
    double grade = 0;
};

// Each text as a statement of a tree, measured by the tool's JSON report.
std::map<QString, Syllables> Measure(const QStringList& texts) {
    QTemporaryDir dir;
    auto tree = ValidTree();
    QString activities;
    for (const auto& t : texts) {
        activities += t + "\tbaker\n";
    }
    tree["checklist/activities.tsv"] = activities;
    WriteTree(dir.path(), tree);
    const auto run = Tool({"check-content", "content", "--json"}, {}, dir.path());
    std::map<QString, Syllables> measured;
    for (const auto& s : run.json()["statements"].toArray()) {
        const auto o = s.toObject();
        measured[o["text"].toString()] = {o["words"].toInt(), o["syllables"].toInt(),
                                          o["grade"].toDouble()};
    }
    return measured;
}

// Words with the syllables a dictionary gives them, chosen for the rules they exercise.
const std::vector<std::pair<const char*, int>> SyllableTable = {
    {"a", 1},          {"the", 1},       {"bake", 1},        {"whale", 1},    {"table", 2},
    {"acre", 2},       {"baked", 1},     {"jumped", 1},      {"wanted", 2},   {"needed", 2},
    {"handled", 2},    {"called", 1},    {"makes", 1},       {"boxes", 2},    {"changes", 2},
    {"places", 2},     {"wishes", 2},    {"tables", 2},      {"played", 1},   {"yes", 1},
    {"gym", 1},        {"flying", 2},    {"studying", 3},    {"player", 2},   {"lawyer", 2},
    {"beyond", 2},     {"eye", 1},       {"eyes", 1},        {"eyesight", 2}, {"radio", 3},
    {"media", 3},      {"social", 2},    {"video", 3},       {"people", 2},   {"science", 2},
    {"quiet", 2},      {"diet", 2},      {"patient", 2},     {"client", 2},   {"create", 2},
    {"area", 3},       {"idea", 3},      {"sea", 1},         {"fuel", 2},     {"actual", 3},
    {"language", 2},   {"league", 1},    {"guard", 1},       {"question", 2}, {"technique", 2},
    {"doing", 2},      {"being", 2},     {"continuing", 4},  {"safely", 2},   {"statement", 2},
    {"careful", 2},    {"someone", 2},   {"firefighter", 3}, {"homework", 2}, {"business", 2},
    {"tourism", 3},    {"museum", 3},    {"stadium", 3},     {"biology", 4},  {"violin", 3},
    {"society", 4},    {"easier", 3},    {"fashion", 2},     {"poem", 2},     {"ruin", 2},
    {"reuse", 2},      {"vegetable", 4}, {"computer", 3},    {"machine", 2},  {"equipment", 3},
    {"evaluate", 4},   {"TV", 2},        {"CPR", 3},         {"3D", 2},       {"X-rays", 2},
    {"day-to-day", 3}, {"people's", 2},  {"boss's", 2},      {"won't", 1},    {"isn't", 2},
    {"caf\u00e9", 2},
};

} // namespace

class TestCheckContent : public QObject {
    Q_OBJECT
private slots:
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        WriteTree(tmp->path(), ValidTree());
    }

    void validTreePasses() {
        const auto run =
            Tool(QStringList{"check-content", "content"} + SmallLimits, {}, tmp->path());
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("No problems."));
    }

    // The numbers hold without the options: the small tree breaks them.
    void defaultsAreTheContentRules() {
        const auto run = Tool({"check-content", "content"}, {}, tmp->path());
        QCOMPARE(run.exitCode, 1);
        const auto lines = run.errLines();
        QVERIFY(lines.contains("content/checklist/groups.tsv: 2 groups, at least 12"));
        QVERIFY(lines.contains("content/checklist/jobs.tsv: 4 jobs, at least 180"));
        QVERIFY(lines.contains("content/checklist/activities.tsv: 6 statements, at least 240"));
        QVERIFY(lines.contains("content/checklist/groups.tsv:1: group 1 \"Food\" has 3 "
                               "statements whose first job is in it, at least 12"));
    }

    void brokenTree_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        const QString grp = "checklist/groups.tsv";
        const QString jobs = "checklist/jobs.tsv";
        const QString acts = "checklist/activities.tsv";
        const QString baker = "jobs/baker.md";
        const QString help = "help/using-help.md";
        const QString helpContents = "help/contents.md";

        QString manyGroups;
        for (int g = 1; g <= 17; ++g) {
            manyGroups += QString::number(g) + "\t" +
                          (g == 1   ? "Food"
                           : g == 2 ? "Plants"
                                    : "Group " + QString::number(g)) +
                          "\n";
        }
        QTest::newRow("too few groups") << +Replace << grp << "2\tPlants\n"
                                        << ""
                                        << "content/checklist/groups.tsv: 1 group, at least 2";
        QTest::newRow("too many groups") << +Write << grp << "" << manyGroups
                                         << "content/checklist/groups.tsv: 17 groups, at most 16";
        QTest::newRow("too few jobs") << +Replace << jobs << "florist\tFlorist\t2\n"
                                      << ""
                                      << "content/checklist/jobs.tsv: 3 jobs, at least 4";
        QTest::newRow("too few statements")
            << +Replace << acts << "Cut flowers\tflorist,gardener\n"
            << ""
            << "content/checklist/activities.tsv: 5 statements, at least 6";
        QTest::newRow("group with few statements")
            << +Replace << acts << "Ice a cake\tbaker,cook"
            << "Ice a cake\tgardener,baker,cook"
            << "content/checklist/groups.tsv:1: group 1 \"Food\" has 2 statements whose first "
               "job is in it, at least 3";
        QTest::newRow("group without jobs")
            << +Replace << grp << "2\tPlants\n"
            << "2\tPlants\n3\tSea\n"
            << "content/checklist/groups.tsv:3: group 3 \"Sea\" has no jobs";
        QTest::newRow("statement without links")
            << +Replace << acts << "Bake bread\tbaker,cook"
            << "Bake bread"
            << "content/checklist/activities.tsv:1: links no job, at least 1";
        QTest::newRow("statement with nine links")
            << +Replace << acts << "Bake bread\tbaker,cook"
            << "Bake bread\tbaker,cook,gardener,florist,baker,cook,gardener,florist,baker"
            << "content/checklist/activities.tsv:1: links 9 jobs, at most 8";
        QTest::newRow("job reached twice")
            << +Replace << acts << "Ice a cake\tbaker,cook"
            << "Ice a cake\tbaker"
            << "content/checklist/jobs.tsv:2: job \"cook\" is reached by 2 statements, at least 3";
        // By hand: 4 words and 20 syllables, 3 words and 15 syllables, and the other four.
        QTest::newRow("hard statements")
            << +Write << acts << ""
            << QString(Activities)
                   .replace("Bake bread", "Utilize multidimensional organizational methodologies")
                   .replace("Make soup", "Evaluate environmental sustainability")
            << "content/checklist/activities.tsv: the statements' mean Flesch-Kincaid grade is "
               "15.67, at most 8";
        QTest::newRow("unknown id")
            << +Replace << acts << "Bake bread\tbaker,cook"
            << "Bake bread\tbaker,cok"
            << "content/checklist/activities.tsv:1: unknown topic id \"cok\" (not in jobs.tsv)";
        QTest::newRow("job without page")
            << +Remove << "jobs/cook.md"
            << ""
            << ""
            << "content/checklist/jobs.tsv:2: job \"cook\" has no page content/jobs/cook.md";
        QTest::newRow("page title") << +Replace << baker << "# Baker\n"
                                    << "# Bakers\n"
                                    << "content/jobs/baker.md:1: the first line should be "
                                       "\"# Baker\"";
        QTest::newRow("unknown section")
            << +Replace << baker << "## Working Conditions"
            << "## Conditions"
            << "content/jobs/baker.md:6: \"## Conditions\" is not one of the seven sections";
        QTest::newRow("missing section")
            << +Replace << baker << "## Employment\n" + Filler + "\n\n"
            << ""
            << "content/jobs/baker.md: missing the section \"## Employment\"";
        QTest::newRow("sections out of order")
            << +Replace << baker << "## Job Outlook\n" + Filler + "\n\n## Earnings\n"
            << "## Earnings\n" + Filler + "\n\n## Job Outlook\n"
            << "content/jobs/baker.md:18: \"## Job Outlook\" should come before \"## Earnings\"";
        QTest::newRow("section twice")
            << +Replace << baker << "## Earnings"
            << "## Job Outlook"
            << "content/jobs/baker.md:18: the section \"## Job Outlook\" appears twice";
        QTest::newRow("subheading") << +Replace << baker << "## Earnings\n"
                                    << "## Earnings\n### Pay\n"
                                    << "content/jobs/baker.md:19: \"### Pay\" is not one of the "
                                       "seven sections";
        // 1 title word, 15 heading words, 7 paragraphs and the 7 words of the links.
        QTest::newRow("short page") << +Write << baker << "" << JobPage("Baker", "Bakers bake.")
                                    << "content/jobs/baker.md: 37 words, at least 250";
        QTest::newRow("long page")
            << +Write << baker << "" << JobPage("Baker", Filler + " " + Filler + " " + Filler)
            << "content/jobs/baker.md: 863 words, at most 600";
        QTest::newRow("www address")
            << +Replace << baker << "(topic:contents)."
            << "(topic:contents), www.bakers.example."
            << "content/jobs/baker.md:22: a web address (\"www.bakers.example\")";
        QTest::newRow("https address on a group page")
            << +Replace << "jobs/front/group-1.md"
            << "(topic:cook)."
            << "(topic:cook). See https://example.org/food for more."
            << "content/jobs/front/group-1.md:3: a web address (\"https://example.org/food\")";
        QTest::newRow("link to no job")
            << +Replace << baker << "(topic:cook)"
            << "(topic:cooks)"
            << "content/jobs/baker.md:22: link to unknown topic \"cooks\"";
        QTest::newRow("link to no group")
            << +Replace << baker << "(topic:group-1)"
            << "(topic:group-9)"
            << "content/jobs/baker.md:22: link to unknown topic \"group-9\"";
        QTest::newRow("page without job")
            << +Write << "jobs/pilot.md"
            << "" << JobPage("Pilot")
            << "content/jobs/pilot.md: a page for \"pilot\", which is not a job in "
               "content/checklist/jobs.tsv";
        QTest::newRow("contents page missing")
            << +Remove << "jobs/front/contents.md"
            << ""
            << ""
            << "content/jobs/front/contents.md: the contents page is missing";
        QTest::newRow("contents page without title")
            << +Replace << "jobs/front/contents.md"
            << "# Job Information"
            << "Job Information"
            << "content/jobs/front/contents.md:1: the first line should be a \"# \" title";
        QTest::newRow("group page missing")
            << +Remove << "jobs/front/group-2.md"
            << ""
            << ""
            << "content/jobs/front/group-2.md: the page of group 2 \"Plants\" is missing";
        QTest::newRow("group page title")
            << +Replace << "jobs/front/group-2.md"
            << "# Plants"
            << "# Plant"
            << "content/jobs/front/group-2.md:1: the first line should be \"# Plants\"";
        QTest::newRow("page of no group")
            << +Write << "jobs/front/group-7.md"
            << ""
            << "# Sea\n"
            << "content/jobs/front/group-7.md: a page for group 7, which is not in groups.tsv";
        QTest::newRow("help without contexts line")
            << +Replace << help << "contexts: 10, 20\n"
            << ""
            << "content/help/using-help.md:1: the first line should be \"contexts:\" and the "
               "topic's context numbers";
        QTest::newRow("help context not a number")
            << +Replace << help << "contexts: 10, 20"
            << "contexts: 10, x"
            << "content/help/using-help.md:1: \"x\" is not a context number";
        QTest::newRow("help context in two topics")
            << +Replace << helpContents << "contexts:\n"
            << "contexts: 20\n"
            << "content/help/using-help.md:1: context number 20 is also in contents.md";
        QTest::newRow("help without title")
            << +Replace << help << "# Using help"
            << "Using help"
            << "content/help/using-help.md:3: expected a \"# \" title";
        QTest::newRow("help without contents") << +Remove << helpContents << ""
                                               << ""
                                               << "content/help: no contents topic (contents.md)";
        QTest::newRow("help link to no topic")
            << +Replace << helpContents << "(topic:using-help)"
            << "(topic:using)"
            << "content/help/contents.md:5: link to unknown topic \"using\"";
        QTest::newRow("listed context without topic")
            << +Replace << "help/CONTEXTS.md"
            << "| 20 | using-help |\n"
            << "| 20 | using-help |\n| 30 | nowhere |\n"
            << "content/help/CONTEXTS.md:7: context number 30 is in no topic's contexts line";
    }

    void brokenTree() {
        QFETCH(int, edit);
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        const QString path = tmp->path() + "/content/" + file;
        if (edit == Remove) {
            QVERIFY(QFile::remove(path));
        } else if (edit == Write) {
            fixtures::WriteFile(path, to.toStdString());
        } else {
            QString text = QString::fromStdString(fixtures::ReadFile(path));
            const auto at = text.indexOf(from);
            QVERIFY2(at >= 0, qPrintable(from));
            fixtures::WriteFile(path, text.replace(at, from.size(), to).toStdString());
        }
        const auto run =
            Tool(QStringList{"check-content", "content"} + SmallLimits, {}, tmp->path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errLines().contains(expected), run.err.constData());
        // The report still comes, so that the numbers behind the problem can be seen.
        QVERIFY(run.out.contains("problem"));
    }

    void syllables_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("syllables");
        for (const auto& [word, count] : SyllableTable) {
            QTest::newRow(word) << QString::fromUtf8(word) << count;
        }
    }

    void syllables() {
        QFETCH(QString, word);
        QFETCH(int, syllables);
        static const auto measured = [] {
            QStringList words;
            for (const auto& row : SyllableTable) {
                words << QString::fromUtf8(row.first);
            }
            return Measure(words);
        }();
        const auto it = measured.find(word);
        QVERIFY(it != measured.end());
        QCOMPARE(it->second.words, 1);
        QCOMPARE(it->second.syllables, syllables);
    }

    // Grades worked out by hand from the words and their dictionary syllables.
    void grade_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("syllables");
        QTest::addColumn<double>("grade");
        QTest::newRow("two short words") << "Fix bikes" << 2 << 2 << -3.01;
        QTest::newRow("punctuation is not a word") << "Sort mail, fast!" << 3 << 3 << -2.62;
        QTest::newRow("long words")
            << "Explain the results of a medical examination to patients" << 9 << 18 << 11.52;
        QTest::newRow("hyphens and apostrophes")
            << "Plan a child's day-to-day meals" << 5 << 7 << 2.88;
    }

    void grade() {
        QFETCH(QString, statement);
        QFETCH(int, words);
        QFETCH(int, syllables);
        QFETCH(double, grade);
        const auto measured = Measure({statement});
        const auto it = measured.find(statement);
        QVERIFY(it != measured.end());
        QCOMPARE(it->second.words, words);
        QCOMPARE(it->second.syllables, syllables);
        QVERIFY2(qAbs(it->second.grade - grade) < 0.005,
                 qPrintable(QString::number(it->second.grade)));
    }

    void jsonReport() {
        const auto run =
            Tool(QStringList{"check-content", "content", "--json"} + SmallLimits, {}, tmp->path());
        QCOMPARE(run.exitCode, 0);
        const auto j = run.json();
        const auto counts = j["counts"].toObject();
        QCOMPARE(counts["groups"].toInt(), 2);
        QCOMPARE(counts["jobs"].toInt(), 4);
        QCOMPARE(counts["statements"].toInt(), 6);
        QCOMPARE(counts["helpTopics"].toInt(), 2);
        QCOMPARE(counts["jobPages"].toInt(), 4);
        const auto groups = j["groups"].toArray();
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[1].toObject()["name"].toString(), QString("Plants"));
        QCOMPARE(groups[1].toObject()["jobs"].toInt(), 2);
        QCOMPARE(groups[1].toObject()["statements"].toInt(), 3);
        const auto links = j["linksPerStatement"].toObject();
        QCOMPARE(links["min"].toInt(), 2);
        QCOMPARE(links["max"].toInt(), 2);
        QCOMPARE(links["histogram"].toArray(), QJsonArray({0, 0, 6}));
        const auto perJob = j["statementsPerJob"].toObject();
        QCOMPARE(perJob["min"].toInt(), 3);
        QCOMPARE(perJob["max"].toInt(), 3);
        QCOMPARE(perJob["fewest"].toArray().size(), 4);
        // Grades -3.01, 2.89, -3.01, 1.31, -2.62 and 2.89.
        const auto reading = j["readingGrade"].toObject();
        QVERIFY(qAbs(reading["mean"].toDouble() - -0.2578) < 0.001);
        const auto hardest = reading["hardest"].toArray();
        QCOMPARE(hardest.size(), 5);
        QCOMPARE(hardest[0].toObject()["text"].toString(), QString("Grow roses"));
        const auto pages = j["jobPages"].toObject();
        QCOMPARE(pages["min"].toInt(), 303);
        QCOMPARE(pages["max"].toInt(), 303);
        QCOMPARE(pages["outside"].toArray().size(), 0);
        // "Help", "Start with using help."; "Using help", "Press F1 in any window to read about
        // it."
        const auto help = j["helpTopics"].toObject()["words"].toObject();
        QCOMPARE(help["contents"].toInt(), 5);
        QCOMPARE(help["using-help"].toInt(), 11);
        QVERIFY(!help.contains("README"));
        QCOMPARE(j["problems"].toArray().size(), 0);
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no folder") << QStringList{"check-content"};
        QTest::newRow("two folders") << QStringList{"check-content", "a", "b"};
        QTest::newRow("unknown option") << QStringList{"check-content", "content", "--fast"};
        QTest::newRow("no number") << QStringList{"check-content", "content", "--min-jobs"};
        QTest::newRow("not a number")
            << QStringList{"check-content", "content", "--min-groups", "many"};
    }

    void usage() {
        QFETCH(QStringList, args);
        QCOMPARE(Tool(args, {}, tmp->path()).exitCode, 2);
    }

    void missingFolder() {
        const auto run = Tool({"check-content", "nowhere"}, {}, tmp->path());
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("nowhere"));
    }

    void shippedContentKeepsTheRules() {
        const auto run =
            Tool({"check-content", qEnvironmentVariable("TESSALINE_SOURCE_DIR") + "/content"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
    }

private:
    std::unique_ptr<QTemporaryDir> tmp;
};

QTEST_GUILESS_MAIN(TestCheckContent)
#include "tst_check_content.moc"
