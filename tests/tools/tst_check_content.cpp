// SPDX-License-Identifier: GPL-3.0-or-later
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
const QStringList SmallLimits = {"--min-groups",           "2", "--min-jobs",       "4",
                                 "--min-statements",       "6", "--min-group-jobs", "2",
                                 "--min-group-statements", "6", "--min-soc-jobs",   "0"};

// The tool quotes this sentence word for word in its complaint about More Information, so the rows
// below that expect that message depend on the exact text. It counts 18 words towards a page's
// length.
const QString Facts = "The facts on this page describe work in the United States and were last "
                      "reviewed in December 2026.";

// Fifty-three words, so that a page of seven such sections is within 350 to 600 words.
const QString Filler =
    "Bakers and cooks work in the morning and stand for long hours. They follow recipes, "
    "measure with care and keep the kitchen clean. Most learn on the job from skilled workers, "
    "and many later run a shop of their own. Some make cakes for big days, and a few teach "
    "others the trade.";

// The order matters, because the tool reports a section that comes after a later one. The names
// add up to 15 words (4, 2, 1, 3, 2, 1 and 2), which enter the page word counts expected below.
const QStringList SectionNames = {
    "Nature of the Work", "Working Conditions", "Employment",      "Training and Qualifications",
    "Job Outlook",        "Earnings",           "More Information"};

// These are job ids as in jobs.tsv, and JobPage matches them against a lowercased title. A job
// added here needs a name that is its id with a capital, or its page would link to itself.
const QStringList Topics = {"baker", "cook", "gardener", "florist"};

// Line 1 the title, then each section as heading, paragraph, blank line: the headings are on
// lines 3, 6, ..., 21, and the More Information paragraph with its links on line 22. The page
// links the tree's other three jobs and ends with the facts sentence.
QString JobPage(const QString& title, const QString& paragraph = Filler) {
    // The paragraph goes into all seven sections, so a test sets the page's length and reading
    // grade through that one argument. The default gives 1 title word, 15 heading words, 7 times
    // 53 words of text, 9 words of links and 18 of facts, 414 in all.
    QString page = "# " + title + "\n\n";
    for (const auto& section : SectionNames) {
        page += "## " + section + "\n" + paragraph;
        if (section == "More Information") {
            page += " See also";
            for (const auto& topic : Topics) {
                // Leaves out the page's own job, since a link to the page itself is a problem. A
                // title that matches no topic, such as "Pilot", gets all four links.
                if (topic != title.toLower()) {
                    page += " [" + topic + "](topic:" + topic + ")";
                }
            }
            // Comes last in the paragraph because the section has to end with the facts sentence.
            // Several rows below search for "(topic:contents)." or "(topic:group-1)" in this text,
            // so a new wording must keep those pieces.
            page += ", [Food](topic:group-1) and [all jobs](topic:contents). " + Facts;
        }
        page += "\n\n";
    }
    return page;
}

// Six statements a group, each linking both jobs of its group, the groups taking turns: every
// job is reached by six.
const QString Activities = "Bake bread\tbaker,cook\n"
                           "Grow roses\tgardener,florist\n"
                           "Make soup\tcook,baker\n"
                           "Dig a garden\tgardener,florist\n"
                           "Ice a cake\tbaker,cook\n"
                           "Cut flowers\tflorist,gardener\n"
                           "Roll out dough\tbaker,cook\n"
                           "Water the plants\tgardener,florist\n"
                           "Fry an egg\tcook,baker\n"
                           "Plant some seeds\tflorist,gardener\n"
                           "Stir a pot\tcook,baker\n"
                           "Pull weeds\tgardener,florist\n";

// The smallest tree that keeps every rule (with SmallLimits), under root/content.
std::map<QString, QString> ValidTree() {
    // The third column of jobs.tsv is the job's group in groups.tsv and the fourth its major
    // occupation group. Page titles, group pages, links and context numbers all agree with one
    // another, so a change to one file usually needs its match in another. Rows below also rely on
    // the line order: cook, for example, is reported at jobs.tsv:2.
    return {
        {"checklist/groups.tsv", "1\tFood\n2\tPlants\n"},
        {"checklist/jobs.tsv", "baker\tBaker\t1\t51\ncook\tCook\t1\t35\ngardener\tGardener\t2\t37\n"
                               "florist\tFlorist\t2\t27\n"},
        {"checklist/activities.tsv", Activities},
        {"jobs/baker.md", JobPage("Baker")},
        {"jobs/cook.md", JobPage("Cook")},
        {"jobs/gardener.md", JobPage("Gardener")},
        {"jobs/florist.md", JobPage("Florist")},
        {"jobs/front/contents.md", "# Job Information\n\nPick a group: [Food](topic:group-1) or "
                                   "[Plants](topic:group-2).\n\n" +
                                       Facts + "\n"},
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

// Overwrites files that are there and leaves others alone, so a file missing from the map is not
// removed from an existing tree.
void WriteTree(const QString& root, const std::map<QString, QString>& files) {
    for (const auto& [name, text] : files) {
        const QString path = root + "/content/" + name;
        // The folders have to exist before the files in them are written. mkpath also succeeds
        // when the folder is already there, as it is for the second file of a folder.
        QDir().mkpath(QFileInfo(path).path());
        fixtures::WriteFile(path, text.toStdString());
    }
}

// How a brokenTree row changes the valid tree. The data column is an int, so the rows write
// +Replace and so on: the plus turns the enumerator into the int that the column's type check asks
// for.
enum Edit { Replace, Write, Remove };

// What the report says about one statement, with the grade as the tool gives it, unrounded by the
// test.
struct Syllables {
    int words = 0;
    int syllables = 0;
    double grade = 0;
};

// Each text as a statement of a tree, measured by the tool's JSON report.
std::map<QString, Syllables> Measure(const QStringList& texts) {
    // Uses a tree of its own instead of the test's, so that a result can be kept after the test's
    // folder is replaced, as syllables() does.
    QTemporaryDir dir;
    auto tree = ValidTree();
    QString activities;
    for (const auto& t : texts) {
        // Linking baker alone is enough to be measured, though it breaks the rule of two links.
        // The text goes in as it is, so it must hold no tab or line break.
        activities += t + "\tbaker\n";
    }
    tree["checklist/activities.tsv"] = activities;
    WriteTree(dir.path(), tree);
    // The tree breaks many rules by now, so the exit code is left unchecked. The limits can stay
    // at their defaults because nothing but the statements array is read.
    const auto run = Tool({"check-content", "content", "--json"}, {}, dir.path());
    std::map<QString, Syllables> measured;
    for (const auto& s : run.json()["statements"].toArray()) {
        const auto o = s.toObject();
        // Keyed by the text as the report returns it. Callers look up the exact text they passed
        // in and check that it was found, so a statement the tool dropped or altered shows up as
        // missing and not as zeros.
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

// Qt Test calls init() before each test function and again before each data row, so a test may
// edit the tree under tmp freely. The tests run the tool with tmp as its folder and pass the
// relative path "content", which is why the expected messages start with "content/". A slot named
// like a test with _data at the end supplies that test's rows.
class TestCheckContent : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Assigning a new folder destroys the old one, and QTemporaryDir deletes its files with
        // it, so no edit carries over into the next row.
        tmp = std::make_unique<QTemporaryDir>();
        // A failed check here makes Qt Test skip the test itself, so no test writes to a folder
        // that could not be made.
        QVERIFY(tmp->isValid());
        WriteTree(tmp->path(), ValidTree());
    }

    void validTreePasses() {
        // This is the baseline for brokenTree: it shows that the unedited tree gives no complaint
        // under the same limits, so a complaint there comes from the row's edit.
        const auto run =
            Tool(QStringList{"check-content", "content"} + SmallLimits, {}, tmp->path());
        // Checked before the exit code so that a failure prints the tool's complaints and not just
        // a number.
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.contains("No problems."));
    }

    // The content's numbers hold without the options: the small tree breaks them.
    void defaultsAreTheContentRules() {
        // Runs on the same tree as validTreePasses but without SmallLimits, so the exit code
        // changes from 0 to 1 through the default minimums alone.
        const auto run = Tool({"check-content", "content"}, {}, tmp->path());
        QCOMPARE(run.exitCode, 1);
        const auto lines = run.errLines();
        for (const char* expected :
             {"content/checklist/groups.tsv: 2 groups, at least 16",
              "content/checklist/jobs.tsv: 4 jobs, at least 320",
              "content/checklist/activities.tsv: 12 statements, at least 340",
              "content/checklist/groups.tsv:1: group 1 \"Food\" has 2 jobs, at least 10",
              "content/checklist/groups.tsv:1: group 1 \"Food\" has 6 statements whose first job "
              "is in it, at least 10",
              "content/checklist/jobs.tsv: major occupation group 55 (Military Specific) has 0 "
              "jobs, at least 5"}) {
            // Looks for whole lines among the others. The small tree misses further minimums too,
            // for example those of group 2, and these are allowed to appear.
            QVERIFY2(lines.contains(expected), expected);
        }
    }

    // A row holds the kind of edit, the file below content/, the text to find, the new text and
    // one complete line of error output. Replace uses both texts, Write takes the new text as the
    // whole file, and Remove uses neither. An edit may break other rules as well, since the test
    // asks just for the expected line.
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

        // One group more than the 20 allowed. Groups 1 and 2 keep their names so that they still
        // fit their pages and jobs.
        QString manyGroups;
        for (int g = 1; g <= 21; ++g) {
            manyGroups += QString::number(g) + "\t" +
                          (g == 1   ? "Food"
                           : g == 2 ? "Plants"
                                    : "Group " + QString::number(g)) +
                          "\n";
        }
        QString manyStatements;
        // One statement more than the 420 allowed. Even numbers go to florist in group 2 and odd
        // ones to baker in group 1, so neighbours do not come from the same group.
        for (int i = 0; i < 421; ++i) {
            manyStatements += QString("Bake loaf %1\t%2\n").arg(i).arg(i % 2 ? "baker" : "florist");
        }
        // Also covers the singular: the message says "1 group", where two would be "2 groups".
        QTest::newRow("too few groups") << +Replace << grp << "2\tPlants\n"
                                        << ""
                                        << "content/checklist/groups.tsv: 1 group, at least 2";
        QTest::newRow("too many groups") << +Write << grp << "" << manyGroups
                                         << "content/checklist/groups.tsv: 21 groups, at most 20";
        // florist is the last line of jobs.tsv, so taking it out leaves the line numbers of the
        // other jobs unchanged.
        QTest::newRow("too few jobs") << +Replace << jobs << "florist\tFlorist\t2\t27\n"
                                      << ""
                                      << "content/checklist/jobs.tsv: 3 jobs, at least 4";
        // section() with 0 and 4 returns the first five lines without the last line break, which
        // is added back. Five is one below the 6 in SmallLimits.
        QTest::newRow("too few statements")
            << +Write << acts << "" << QString(Activities).section('\n', 0, 4) + "\n"
            << "content/checklist/activities.tsv: 5 statements, at least 6";
        QTest::newRow("too many statements")
            << +Write << acts << "" << manyStatements
            << "content/checklist/activities.tsv: 421 statements, at most 420";
        // A statement counts for the group of its first job. Putting gardener in front moves this
        // one from Food to Plants, and Food drops from 6 to 5 although baker and cook are still
        // linked.
        QTest::newRow("group with few statements")
            << +Replace << acts << "Ice a cake\tbaker,cook"
            << "Ice a cake\tgardener,baker,cook"
            << "content/checklist/groups.tsv:1: group 1 \"Food\" has 5 statements whose first "
               "job is in it, at least 6";
        QTest::newRow("group without jobs")
            << +Replace << grp << "2\tPlants\n"
            << "2\tPlants\n3\tSea\n"
            << "content/checklist/groups.tsv:3: group 3 \"Sea\" has no jobs";
        // florist moves to group 1, which leaves gardener alone in group 2. The problem is
        // reported at the group's line and not at the job's.
        QTest::newRow("group with one job")
            << +Replace << jobs << "florist\tFlorist\t2\t27\n"
            << "florist\tFlorist\t1\t27\n"
            << "content/checklist/groups.tsv:2: group 2 \"Plants\" has 1 job, at least 2";
        // Eight of the twelve statements lead with a Food job, which has half of the jobs.
        QTest::newRow("group with too large a share")
            << +Write << acts << ""
            << QString(Activities)
                   .replace("Grow roses\tgardener,florist", "Grow roses\tbaker,gardener,florist")
                   .replace("Cut flowers\tflorist,gardener", "Cut flowers\tcook,florist,gardener")
            << "content/checklist/groups.tsv:1: group 1 \"Food\" has 50.00% of the jobs but 66.67% "
               "of the statements by first job; the shares may differ by a factor of at most 1.25";
        // The same edit seen from the other group. Food is over by 66.67 / 50 = 1.33 and Plants is
        // under by 50 / 33.33 = 1.5, both beyond 1.25, so one run reports both groups.
        QTest::newRow("group with too small a share")
            << +Write << acts << ""
            << QString(Activities)
                   .replace("Grow roses\tgardener,florist", "Grow roses\tbaker,gardener,florist")
                   .replace("Cut flowers\tflorist,gardener", "Cut flowers\tcook,florist,gardener")
            << "content/checklist/groups.tsv:2: group 2 \"Plants\" has 50.00% of the jobs but "
               "33.33% of the statements by first job; the shares may differ by a factor of at "
               "most 1.25";
        QTest::newRow("neighbours from one group")
            << +Replace << acts << "Grow roses\tgardener,florist\nMake soup\tcook,baker\n"
            << "Make soup\tcook,baker\nGrow roses\tgardener,florist\n"
            << "content/checklist/activities.tsv:2: the statement before it is from the same "
               "group (1)";
        // The tab goes as well, so the line has no second column at all. The message says "no job"
        // where others give a number.
        QTest::newRow("statement without links")
            << +Replace << acts << "Bake bread\tbaker,cook"
            << "Bake bread"
            << "content/checklist/activities.tsv:1: links no job, at least 2";
        // One link is below the minimum of two, which SmallLimits does not change.
        QTest::newRow("statement with one link")
            << +Replace << acts << "Bake bread\tbaker,cook"
            << "Bake bread\tbaker"
            << "content/checklist/activities.tsv:1: links 1 job, at least 2";
        // The tree has four jobs, so the ids have to repeat to reach eleven. The expected count
        // shows that repeated ids are counted one by one.
        QTest::newRow("statement with eleven links")
            << +Replace << acts << "Bake bread\tbaker,cook"
            << "Bake bread\tbaker,cook,gardener,florist,baker,cook,gardener,florist,baker,cook,"
               "gardener"
            << "content/checklist/activities.tsv:1: links 11 jobs, at most 10";
        // Seven links a statement are within the limit of 10 for a single statement but above the
        // average of 6, so the average rule is tested apart from the other one.
        QTest::newRow("too many links on average")
            << +Write << acts << ""
            << "Bake bread\tbaker,cook,gardener,florist,baker,cook,gardener\n"
               "Grow roses\tgardener,florist,baker,cook,gardener,florist,baker\n"
            << "content/checklist/activities.tsv: the statements link 7.00 jobs on average, at "
               "most 6";
        // cook falls from 6 to 5, one too few, while gardener rises to 7, which is still within
        // the limit of 8. The problem is reported at cook's line in jobs.tsv.
        QTest::newRow("job reached five times")
            << +Replace << acts << "Ice a cake\tbaker,cook"
            << "Ice a cake\tbaker,gardener"
            << "content/checklist/jobs.tsv:2: job \"cook\" is reached by 5 statements, at least 6";
        // All three new statements link cook, which takes it from 6 to 9. gardener ends at 8,
        // still allowed, and baker at 7. The leading jobs go on alternating between the groups, so
        // the neighbour rule holds.
        QTest::newRow("job reached nine times")
            << +Replace << acts << "Pull weeds\tgardener,florist\n"
            << "Pull weeds\tgardener,florist\nFrost a bun\tbaker,cook\nWeed a bed\tgardener,cook\n"
               "Knead a roll\tcook,gardener\n"
            << "content/checklist/jobs.tsv:2: job \"cook\" is reached by 9 statements, at most 8";
        // Three statements give 17/64 for capitals and 26/64 for listing, six give 1658/4096
        // and 2099/4096.
        QTest::newRow("unfair chance of capitals")
            << +Write << acts << ""
            << QString(Activities)
                   .replace("Make soup\tcook,baker", "Make soup\tcook")
                   .replace("Fry an egg\tcook,baker", "Fry an egg\tcook")
                   .replace("Stir a pot\tcook,baker", "Stir a pot\tcook")
            << "content/checklist/jobs.tsv: with random answers the best chance of capitals, "
               "0.405 (\"florist\"), is 1.52 times the worst, 0.266 (\"baker\"); at most 1.2 times";
        // The edit of the row before, measured on the other chance: 2099/4096 = 0.512 against
        // 26/64 = 0.406, a ratio of 1.26. cook, gardener and florist are tied at six statements,
        // and the expected text fixes florist as the one named.
        QTest::newRow("unfair chance of being listed")
            << +Write << acts << ""
            << QString(Activities)
                   .replace("Make soup\tcook,baker", "Make soup\tcook")
                   .replace("Fry an egg\tcook,baker", "Fry an egg\tcook")
                   .replace("Stir a pot\tcook,baker", "Stir a pot\tcook")
            << "content/checklist/jobs.tsv: with random answers the best chance of being listed, "
               "0.512 (\"florist\"), is 1.26 times the worst, 0.406 (\"baker\"); at most 1.2 times";
        // The two replacements take baker out whether it comes first or last in a list. Its chance
        // becomes 0, by which the best cannot be divided, so the message has words in place of a
        // ratio.
        QTest::newRow("job never reached")
            << +Write << acts << ""
            << QString(Activities).replace("baker,", "").replace(",baker", "")
            << "content/checklist/jobs.tsv: with random answers the best chance of capitals, "
               "0.405 (\"florist\"), is infinitely more than the worst, 0.000 (\"baker\"); at most "
               "1.2 times";
        // By hand: 4 words and 20 syllables, 3 words and 15 syllables, and the other ten.
        QTest::newRow("hard statements")
            << +Write << acts << ""
            << QString(Activities)
                   .replace("Bake bread", "Utilize multidimensional organizational methodologies")
                   .replace("Make soup", "Evaluate environmental sustainability")
            << "content/checklist/activities.tsv: the statements' mean Flesch-Kincaid grade is "
               "6.82, at most 5";
        // The search text ends in the tab, here and in the rows after it, so that the edit changes
        // the statement and keeps its links. The new text has 47 characters, one too many.
        QTest::newRow("statement too long")
            << +Replace << acts << "Bake bread\t"
            << "Bake bread for the people who live on my street\t"
            << "content/checklist/activities.tsv:1: 47 characters, at most 46";
        // Differs from the valid statement in the first letter alone.
        QTest::newRow("statement in lowercase")
            << +Replace << acts << "Bake bread\t"
            << "bake bread\t"
            << "content/checklist/activities.tsv:1: should start with a capital letter";
        // The full stop stands right before the tab, at the end of the statement's text and not of
        // the line.
        QTest::newRow("statement with a full stop")
            << +Replace << acts << "Bake bread\t"
            << "Bake bread.\t"
            << "content/checklist/activities.tsv:1: should not end with a full stop";
        // The message quotes the first word as written, with its capital.
        QTest::newRow("statement without a verb")
            << +Replace << acts << "Bake bread\t"
            << "The bread oven\t"
            << "content/checklist/activities.tsv:1: should start with a verb, not \"The\"";
        // The message names the word that joins the two requests, so "and", "or" and the comma
        // have a row each.
        QTest::newRow("two asks with and")
            << +Replace << acts << "Bake bread\t"
            << "Bake bread and sell it\t"
            << "content/checklist/activities.tsv:1: asks more than one thing (\"and\")";
        QTest::newRow("two asks with or")
            << +Replace << acts << "Bake bread\t"
            << "Bake or buy bread\t"
            << "content/checklist/activities.tsv:1: asks more than one thing (\"or\")";
        // The comma stands in the statement's text, before the tab. The commas between the job ids
        // after the tab are not meant by this rule.
        QTest::newRow("two asks with a comma")
            << +Replace << acts << "Bake bread\t"
            << "Bake bread, sell it\t"
            << "content/checklist/activities.tsv:1: asks more than one thing (\",\")";
        // The new verb "Roast" is fine as a start. The word that makes the statement depend on the
        // person is quoted at the end of the message.
        QTest::newRow("statement about diet")
            << +Replace << acts << "Bake bread\t"
            << "Roast meat\t"
            << "content/checklist/activities.tsv:1: depends on a person's religion, diet, money "
               "or travel (\"meat\")";
        // Here the word comes first and has a capital, and the message keeps that capital.
        QTest::newRow("statement about travel")
            << +Replace << acts << "Bake bread\t"
            << "Travel to bake bread\t"
            << "content/checklist/activities.tsv:1: depends on a person's religion, diet, money "
               "or travel (\"Travel\")";
        // The tab before the missing number goes too, so the line ends after its third column.
        QTest::newRow("job without occupation group")
            << +Replace << jobs << "baker\tBaker\t1\t51\n"
            << "baker\tBaker\t1\n"
            << "content/checklist/jobs.tsv:1: job \"baker\" has no major occupation group (the "
               "4th column)";
        // 12 has two digits but is even, and the groups are the odd numbers from 11 to 55.
        QTest::newRow("unknown occupation group")
            << +Replace << jobs << "baker\tBaker\t1\t51\n"
            << "baker\tBaker\t1\t12\n"
            << "content/checklist/jobs.tsv:1: \"12\" is not a two-digit major occupation group "
               "(11, 13, ..., 55)";
        // The line reported is that of the statement with the wrong id, and the message names the
        // file the id should be in.
        QTest::newRow("unknown id")
            << +Replace << acts << "Bake bread\tbaker,cook"
            << "Bake bread\tbaker,cok"
            << "content/checklist/activities.tsv:1: unknown topic id \"cok\" (not in jobs.tsv)";
        // With the page gone there is no page to report on, so the problem is placed at the job's
        // line in jobs.tsv.
        QTest::newRow("job without page")
            << +Remove << "jobs/cook.md"
            << ""
            << ""
            << "content/checklist/jobs.tsv:2: job \"cook\" has no page content/jobs/cook.md";
        // The title has to be the job's name from the second column of jobs.tsv, so the same kind
        // of mistake can come from either file.
        QTest::newRow("page title") << +Replace << baker << "# Baker\n"
                                    << "# Bakers\n"
                                    << "content/jobs/baker.md:1: the first line should be "
                                       "\"# Baker\"";
        QTest::newRow("unknown section")
            << +Replace << baker << "## Working Conditions"
            << "## Conditions"
            << "content/jobs/baker.md:6: \"## Conditions\" is not one of the seven sections";
        // Takes out heading, paragraph and blank line together. A missing section has no place on
        // the page, so the message has no line number.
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
        // 1 title word, 15 heading words, 7 paragraphs, the 9 words of the links and the 18 of
        // the facts sentence.
        QTest::newRow("short page") << +Write << baker << "" << JobPage("Baker", "Bakers bake.")
                                    << "content/jobs/baker.md: 57 words, at least 350";
        // Each paragraph is the filler three times, 159 words, so the page has 1 + 15 + 7 * 159 +
        // 9 + 18 = 1156 words.
        QTest::newRow("long page")
            << +Write << baker << "" << JobPage("Baker", Filler + " " + Filler + " " + Filler)
            << "content/jobs/baker.md: 1156 words, at most 600";
        QTest::newRow("www address")
            << +Replace << baker << "(topic:contents)."
            << "(topic:contents), www.bakers.example."
            << "content/jobs/baker.md:22: a web address (\"www.bakers.example\")";
        // Group pages follow the same rule as job pages. The quoted address includes its path and
        // ends at the space.
        QTest::newRow("https address on a group page")
            << +Replace << "jobs/front/group-1.md"
            << "(topic:cook)."
            << "(topic:cook). See https://example.org/food for more."
            << "content/jobs/front/group-1.md:3: a web address (\"https://example.org/food\")";
        QTest::newRow("link to no job")
            << +Replace << baker << "(topic:cook)"
            << "(topic:cooks)"
            << "content/jobs/baker.md:22: link to unknown topic \"cooks\"";
        // Links to group pages are checked as well as links to jobs.
        QTest::newRow("link to no group")
            << +Replace << baker << "(topic:group-1)"
            << "(topic:group-9)"
            << "content/jobs/baker.md:22: link to unknown topic \"group-9\"";
        // The opposite of "job without page": the page itself is sound, but no line of jobs.tsv
        // has its id.
        QTest::newRow("page without job")
            << +Write << "jobs/pilot.md"
            << "" << JobPage("Pilot")
            << "content/jobs/pilot.md: a page for \"pilot\", which is not a job in "
               "content/checklist/jobs.tsv";
        // Other pages still link to the contents page here. The row asks just for the message
        // about the missing file.
        QTest::newRow("contents page missing")
            << +Remove << "jobs/front/contents.md"
            << ""
            << ""
            << "content/jobs/front/contents.md: the contents page is missing";
        // Any title will do for the contents page, so the message does not quote one, unlike those
        // for job and group pages.
        QTest::newRow("contents page without title")
            << +Replace << "jobs/front/contents.md"
            << "# Job Information"
            << "Job Information"
            << "content/jobs/front/contents.md:1: the first line should be a \"# \" title";
        // The message gives the group's number and name, which groups.tsv still lists.
        QTest::newRow("group page missing")
            << +Remove << "jobs/front/group-2.md"
            << ""
            << ""
            << "content/jobs/front/group-2.md: the page of group 2 \"Plants\" is missing";
        // The title of a group page has to be the group's name in groups.tsv, letter for letter.
        QTest::newRow("group page title")
            << +Replace << "jobs/front/group-2.md"
            << "# Plants"
            << "# Plant"
            << "content/jobs/front/group-2.md:1: the first line should be \"# Plants\"";
        // Group 7 is in the page's file name alone, and the tree lists groups 1 and 2.
        QTest::newRow("page of no group")
            << +Write << "jobs/front/group-7.md"
            << ""
            << "# Sea\n"
            << "content/jobs/front/group-7.md: a page for group 7, which is not in groups.tsv";
        QTest::newRow("hard page")
            << +Write << baker << ""
            << JobPage("Baker", "Professional confectionery manufacturing necessitates "
                                "considerable organizational capability.")
            << "content/jobs/baker.md: reading grade 31.02, at most 10";
        // The edit of the row before, judged by the average. The other three pages are at about
        // 4.09, so the mean is (31.02 + 3 * 4.09) / 4 = 10.82, and one very hard page is enough to
        // go over 8.
        QTest::newRow("hard pages on average")
            << +Write << baker << ""
            << JobPage("Baker", "Professional confectionery manufacturing necessitates "
                                "considerable organizational capability.")
            << "content/jobs: the job pages' mean reading grade is 10.82, at most 8";
        // Group pages have the limit of 10 too. The heavy words replace the start of the page's
        // one sentence, and the link texts after them are read as part of it.
        QTest::newRow("hard group page")
            << +Replace << "jobs/front/group-1.md"
            << "Jobs with food:"
            << "Professional confectionery manufacturing necessitates considerable "
               "organizational capability:"
            << "content/jobs/front/group-1.md: reading grade 33.15, at most 10";
        // The link to cook is left. The links to the group page and to the contents page are still
        // there but do not count as job links.
        QTest::newRow("one job link")
            << +Replace << baker << " [gardener](topic:gardener) [florist](topic:florist)"
            << ""
            << "content/jobs/baker.md: links to 1 other job, at least 2";
        // The link is added beside the others, so the page still has its three job links and just
        // the link to itself is wrong.
        QTest::newRow("link to the page itself")
            << +Replace << baker << "[gardener](topic:gardener)"
            << "[gardener](topic:gardener) [baker](topic:baker)"
            << "content/jobs/baker.md:22: a link to the page itself";
        // The rule of two job links holds for group pages as well, and the message has the same
        // wording.
        QTest::newRow("group page with one job link")
            << +Replace << "jobs/front/group-1.md"
            << " and [Cook](topic:cook)"
            << ""
            << "content/jobs/front/group-1.md: links to 1 other job, at least 2";
        // Without the sentence the section ends after the link to all jobs.
        QTest::newRow("page without the facts sentence")
            << +Replace << baker << Facts << ""
            << "content/jobs/baker.md: \"## More Information\" should end with \"" + Facts + "\"";
        // The sentence is on the page, but four words follow it, so being somewhere in the section
        // is not enough.
        QTest::newRow("facts sentence not at the end")
            << +Replace << baker << Facts << Facts + " Ask a baker."
            << "content/jobs/baker.md: \"## More Information\" should end with \"" + Facts + "\"";
        // The date is part of the sentence the tool compares, so a new review date has to be
        // changed in the pages, in the tool and in Facts together.
        QTest::newRow("facts sentence with another date")
            << +Replace << baker << "December 2026"
            << "May 2026"
            << "content/jobs/baker.md: \"## More Information\" should end with \"" + Facts + "\"";
        // The contents page is checked for two phrases and not for the whole sentence, and the one
        // that was not found stands in brackets at the end. This row removes the date, the next
        // one the country.
        QTest::newRow("contents page without the date")
            << +Replace << "jobs/front/contents.md"
            << "December 2026"
            << "May 2026"
            << "content/jobs/front/contents.md: should say that the facts describe work in the "
               "United States and were last reviewed in December 2026 (no \"December 2026\")";
        QTest::newRow("contents page without the country")
            << +Replace << "jobs/front/contents.md"
            << "the United States"
            << "this country"
            << "content/jobs/front/contents.md: should say that the facts describe work in the "
               "United States and were last reviewed in December 2026 (no \"the United States\")";
        // With its first line gone, the file starts with the blank line that came after it, and
        // that line is reported.
        QTest::newRow("help without contexts line")
            << +Replace << help << "contexts: 10, 20\n"
            << ""
            << "content/help/using-help.md:1: the first line should be \"contexts:\" and the "
               "topic's context numbers";
        // The numbers are checked one by one: 10 is accepted, and the message quotes the "x".
        QTest::newRow("help context not a number")
            << +Replace << help << "contexts: 10, 20"
            << "contexts: 10, x"
            << "content/help/using-help.md:1: \"x\" is not a context number";
        // contents.md has no context number in the valid tree, so giving it 20 makes a clash with
        // using-help.md. The message is placed at using-help.md and names contents.md.
        QTest::newRow("help context in two topics")
            << +Replace << helpContents << "contexts:\n"
            << "contexts: 20\n"
            << "content/help/using-help.md:1: context number 20 is also in contents.md";
        QTest::newRow("help without title")
            << +Replace << help << "# Using help"
            << "Using help"
            << "content/help/using-help.md:3: expected a \"# \" title";
        // The message is about the folder and not a file, because the file it misses is not there.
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

    // Makes the row's one edit in the fresh tree from init(), runs the tool with the limits of
    // validTreePasses and looks for the expected line.
    void brokenTree() {
        QFETCH(int, edit);
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        const QString path = tmp->path() + "/content/" + file;
        if (edit == Remove) {
            // Fails when the file is not there, so a row with a wrong file name cannot go on with
            // an unchanged tree.
            QVERIFY(QFile::remove(path));
        } else if (edit == Write) {
            fixtures::WriteFile(path, to.toStdString());
        } else {
            QString text = QString::fromStdString(fixtures::ReadFile(path));
            const auto at = text.indexOf(from);
            // Stops a row whose search text no longer occurs in the tree. Without this it would
            // fail later with a message that hides the cause.
            QVERIFY2(at >= 0, qPrintable(from));
            // Changes the first occurrence and no other, so a search text that occurs more than
            // once must mean its first place.
            fixtures::WriteFile(path, text.replace(at, from.size(), to).toStdString());
        }
        const auto run =
            Tool(QStringList{"check-content", "content"} + SmallLimits, {}, tmp->path());
        QCOMPARE(run.exitCode, 1);
        // The whole line has to match, with file, line number and wording. On a failure all of the
        // tool's complaints are printed.
        QVERIFY2(run.errLines().contains(expected), run.err.constData());
        // The report still comes, so that the numbers behind the problem can be seen.
        QVERIFY(run.out.contains("problem"));
    }

    void syllables_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("syllables");
        // The word is also the name of its row, so a failure names the word.
        for (const auto& [word, count] : SyllableTable) {
            QTest::newRow(word) << QString::fromUtf8(word) << count;
        }
    }

    void syllables() {
        QFETCH(QString, word);
        QFETCH(int, syllables);
        // Made once, by the first row that gets here, and kept for the rest. The whole table is
        // measured in a single run of the tool instead of one run a word.
        static const auto measured = [] {
            QStringList words;
            for (const auto& row : SyllableTable) {
                words << QString::fromUtf8(row.first);
            }
            return Measure(words);
        }();
        const auto it = measured.find(word);
        QVERIFY(it != measured.end());
        // Keeps the syllable count honest for entries such as "day-to-day" and "X-rays", which
        // have to stay one word and not fall into parts.
        QCOMPARE(it->second.words, 1);
        QCOMPARE(it->second.syllables, syllables);
    }

    // Grades worked out by hand from the words and their dictionary syllables.
    void grade_data() {
        // The grade is 0.39 * words per sentence + 11.8 * syllables per word - 15.59, and a
        // statement is one sentence. "Fix bikes" gives 0.39 * 2 + 11.8 * 1 - 15.59 = -3.01, so
        // easy texts can fall below zero.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("syllables");
        QTest::addColumn<double>("grade");
        QTest::newRow("two short words") << "Fix bikes" << 2 << 2 << -3.01;
        QTest::newRow("punctuation is not a word") << "Sort mail, fast!" << 3 << 3 << -2.62;
        // 18 syllables in 9 words: 0.39 * 9 + 11.8 * 2 - 15.59 = 11.52.
        QTest::newRow("long words")
            << "Explain the results of a medical examination to patients" << 9 << 18 << 11.52;
        // "child's" and "day-to-day" are one word each, with 1 and 3 syllables, which makes 5
        // words and 7 syllables.
        QTest::newRow("hyphens and apostrophes")
            << "Plan a child's day-to-day meals" << 5 << 7 << 2.88;
    }

    void grade() {
        QFETCH(QString, statement);
        QFETCH(int, words);
        QFETCH(int, syllables);
        QFETCH(double, grade);
        // The statement has a tree to itself, so a run measures just this text.
        const auto measured = Measure({statement});
        const auto it = measured.find(statement);
        QVERIFY(it != measured.end());
        QCOMPARE(it->second.words, words);
        QCOMPARE(it->second.syllables, syllables);
        // The expected grades have two decimals, so half of the last one is the room left for
        // rounding.
        QVERIFY2(qAbs(it->second.grade - grade) < 0.005,
                 qPrintable(QString::number(it->second.grade)));
    }

    // A job's chances with random answers, by the number of statements that reach it: one
    // statement lists it only on a Like; two reach capitals on 3 of 16 answer pairs (Like
    // with Like or Unsure) and are listed on 6; six and eight as worked out for the content.
    void chances_data() {
        QTest::addColumn<int>("statements");
        QTest::addColumn<double>("capitals");
        QTest::addColumn<double>("listed");
        QTest::newRow("none") << 0 << 0.0 << 0.0;
        QTest::newRow("one") << 1 << 0.0 << 0.25;
        QTest::newRow("two") << 2 << 0.1875 << 0.375;
        // A statement has four possible answers, so six have 4^6 = 4096 sets of answers. 1658 of
        // them give capitals (0.405) and 2099 a listing (0.512).
        QTest::newRow("six") << 6 << 0.405 << 0.512;
        QTest::newRow("eight") << 8 << 0.464 << 0.557;
    }

    void chances() {
        QFETCH(int, statements);
        QFETCH(double, capitals);
        QFETCH(double, listed);
        // This statement does not link baker. It keeps the file from being empty in the row with
        // no statements, where baker has to come out at zero.
        QString activities = "Make soup\tcook,florist\n";
        for (int i = 0; i < statements; ++i) {
            // The number makes each text different, so the statements cannot be taken for repeats
            // of one another.
            activities += QString("Bake loaf %1\tbaker,cook\n").arg(i);
        }
        fixtures::WriteFile(tmp->path() + "/content/checklist/activities.tsv",
                            activities.toStdString());
        // The new statements break several rules, such as the one on neighbours, so the exit code
        // is not checked. The report has the numbers all the same.
        const auto run = Tool({"check-content", "content", "--json"}, {}, tmp->path());
        const auto baker = run.json()["fairness"].toObject()["jobs"].toObject()["baker"].toObject();
        QCOMPARE(baker["statements"].toInt(), statements);
        // The expected chances have three decimals at most, so the tolerance is half of the third.
        QVERIFY2(qAbs(baker["capitals"].toDouble() - capitals) < 0.0005,
                 qPrintable(QString::number(baker["capitals"].toDouble())));
        QVERIFY2(qAbs(baker["listed"].toDouble() - listed) < 0.0005,
                 qPrintable(QString::number(baker["listed"].toDouble())));
    }

    // Words, sentences and syllables of a page's prose counted by hand.
    void pageGrade_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("sentences");
        QTest::addColumn<int>("syllables");
        QTest::addColumn<double>("grade");
        // The title and the heading add neither words nor sentences: 6 words in 2 sentences with 8
        // syllables give 0.39 * 3 + 11.8 * 8 / 6 - 15.59 = 1.31.
        QTest::newRow("headings are not prose")
            << "# Baker\n\n## Nature of the Work\nBakers bake bread. They start early.\n"
            << 6 << 2 << 8 << 1.31;
        // The items have no full stop, yet they count as two sentences of two words and not as one
        // of four.
        QTest::newRow("a list item ends a sentence") << "# Baker\n\n- Mix dough\n- Bake rolls\n"
                                                     << 4 << 2 << 4 << -3.01;
        QTest::newRow("a paragraph ends a sentence") << "# Baker\n\nBakers bake\n\nCooks cook\n"
                                                     << 4 << 2 << 5 << -0.06;
        // "U.S." counts as two words, which makes ten, and the full stop before "and" does not end
        // the sentence.
        QTest::newRow("a full stop before lowercase runs on")
            << "# Baker\n\nMost work in the U.S. and some in Canada.\n"
            << 10 << 1 << 12 << 2.47;
        QTest::newRow("question and exclamation marks")
            << "# Baker\n\nWhy bake? Bread is good! Try it.\n"
            << 7 << 3 << 7 << -2.88;
        // The words read are "See Cook for more". The id in the brackets would make a fifth word.
        QTest::newRow("link targets are not read")
            << "# Baker\n\nSee [Cook](topic:cook) for more.\n"
            << 4 << 1 << 4 << -2.23;
        QTest::newRow("fenced lines are not prose")
            << "# Baker\n\nMix dough.\n\n```\nOne two three four five six.\n```\n"
            << 2 << 1 << 2 << -3.01;
    }

    void pageGrade() {
        QFETCH(QString, page);
        QFETCH(int, words);
        QFETCH(int, sentences);
        QFETCH(int, syllables);
        QFETCH(double, grade);
        // Replaces baker's page alone. The short page breaks several page rules, so this test does
        // not look at the exit code.
        fixtures::WriteFile(tmp->path() + "/content/jobs/baker.md", page.toStdString());
        const auto run = Tool({"check-content", "content", "--json"}, {}, tmp->path());
        // Qt returns an empty object for a key that is not there, so a change in the report's
        // layout shows up as counts of zero in the checks below and not as a crash.
        const auto baker = run.json()["pageGrades"]
                               .toObject()["jobPages"]
                               .toObject()["pages"]
                               .toObject()["baker"]
                               .toObject();
        QCOMPARE(baker["words"].toInt(), words);
        QCOMPARE(baker["sentences"].toInt(), sentences);
        QCOMPARE(baker["syllables"].toInt(), syllables);
        QVERIFY2(qAbs(baker["grade"].toDouble() - grade) < 0.005,
                 qPrintable(QString::number(baker["grade"].toDouble())));
    }

    // Each major occupation group needs its jobs; the small tree has one job in each of four.
    void occupationGroups_data() {
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // The start shared by the expected lines. The name in brackets after the number comes from
        // the tool, as jobs.tsv holds just the number.
        const QString prefix = "content/checklist/jobs.tsv: major occupation group ";
        // A minimum of 0 turns the rule off, so the phrase may not appear anywhere in the error
        // output.
        QTest::newRow("not asked") << "0" << QStringList{} << QStringList{"major occupation"};
        QTest::newRow("one job each")
            << "1"
            << QStringList{prefix + "11 (Management) has 0 jobs, at least 1",
                           prefix + "55 (Military Specific) has 0 jobs, at least 1"}
            << QStringList{"group 51", "group 35", "group 37", "group 27"};
        // Now a group that has its one job is short as well, and the message has the singular "1
        // job".
        QTest::newRow("two jobs each")
            << "2" << QStringList{prefix + "51 (Production) has 1 job, at least 2"}
            << QStringList{};
    }

    void occupationGroups() {
        QFETCH(QString, minimum);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // SmallLimits already sets --min-soc-jobs to 0, and the later value is the one that
        // counts. The row's option therefore has to come after SmallLimits.
        const auto run = Tool(QStringList{"check-content", "content", "--json"} + SmallLimits +
                                  QStringList{"--min-soc-jobs", minimum},
                              {}, tmp->path());
        QCOMPARE(run.exitCode, expected.isEmpty() ? 0 : 1);
        for (const auto& line : expected) {
            QVERIFY2(run.errLines().contains(line), run.err.constData());
        }
        for (const auto& part : absent) {
            // Searches the whole error output for a part of a line, unlike the check above, which
            // compares complete lines.
            QVERIFY2(!run.err.contains(part.toUtf8()), run.err.constData());
        }
        const auto counts = run.json()["occupationGroups"].toArray();
        // The odd numbers from 11 to 55 are (55 - 11) / 2 + 1 = 23 groups. Groups without a job
        // are in the report too.
        QCOMPARE(counts.size(), 23);
        int jobs = 0;
        for (const auto& c : counts) {
            jobs += c.toObject()["jobs"].toInt();
        }
        // The sum shows that the four jobs are counted once each and that none is lost.
        QCOMPARE(jobs, 4);
    }

    void jsonReport() {
        const auto run =
            Tool(QStringList{"check-content", "content", "--json"} + SmallLimits, {}, tmp->path());
        QCOMPARE(run.exitCode, 0);
        const auto j = run.json();
        const auto counts = j["counts"].toObject();
        QCOMPARE(counts["groups"].toInt(), 2);
        QCOMPARE(counts["jobs"].toInt(), 4);
        QCOMPARE(counts["statements"].toInt(), 12);
        // contents and using-help. README.md and CONTEXTS.md lie in the same folder but are not
        // topics.
        QCOMPARE(counts["helpTopics"].toInt(), 2);
        QCOMPARE(counts["jobPages"].toInt(), 4);
        const auto groups = j["groups"].toArray();
        QCOMPARE(groups.size(), 2);
        // The array keeps the order of groups.tsv, so index 1 is group 2.
        QCOMPARE(groups[1].toObject()["name"].toString(), QString("Plants"));
        QCOMPARE(groups[1].toObject()["jobs"].toInt(), 2);
        QCOMPARE(groups[1].toObject()["statements"].toInt(), 6);
        const auto links = j["linksPerStatement"].toObject();
        QCOMPARE(links["min"].toInt(), 2);
        QCOMPARE(links["max"].toInt(), 2);
        // The index is the number of links: none of the statements has 0 or 1, and all twelve have
        // 2.
        QCOMPARE(links["histogram"].toArray(), QJsonArray({0, 0, 12}));
        const auto perJob = j["statementsPerJob"].toObject();
        QCOMPARE(perJob["min"].toInt(), 6);
        QCOMPARE(perJob["max"].toInt(), 6);
        QCOMPARE(perJob["fewest"].toArray().size(), 4);
        // Grades: three of -3.01, two of 2.89, two of 1.31 and five of -2.62.
        const auto reading = j["readingGrade"].toObject();
        // The sum is 3 * -3.01 + 2 * 2.89 + 2 * 1.31 + 5 * -2.62 = -13.73, and a twelfth of it is
        // about -1.144. The second minus sign belongs to the negative expected value.
        QVERIFY(qAbs(reading["mean"].toDouble() - -1.1436) < 0.001);
        const auto hardest = reading["hardest"].toArray();
        QCOMPARE(hardest.size(), 5);
        // "Grow roses" and "Cut flowers" are tied at 2.89, and the one that comes first in the
        // file is listed first.
        QCOMPARE(hardest[0].toObject()["text"].toString(), QString("Grow roses"));
        // Every job is reached by six statements: 1658 of the 4096 answer sets reach capitals.
        const auto capitals = j["fairness"].toObject()["capitals"].toObject();
        // The chances are compared with the exact fraction, so a report rounded to a few decimals
        // would fail here.
        QVERIFY(qAbs(capitals["min"].toDouble() - 1658.0 / 4096) < 1e-9);
        QVERIFY(qAbs(capitals["max"].toDouble() - 1658.0 / 4096) < 1e-9);
        QVERIFY(qAbs(capitals["ratio"].toDouble() - 1) < 1e-9);
        QCOMPARE(j["fairness"].toObject()["jobs"].toObject().size(), 4);
        QCOMPARE(j["occupationGroups"].toArray().size(), 23);
        const auto pages = j["jobPages"].toObject();
        // All four pages are built alike, so shortest and longest agree: 1 + 15 + 371 + 9 + 18 =
        // 414. A change to Filler, Facts or the link line changes this number.
        QCOMPARE(pages["min"].toInt(), 414);
        QCOMPARE(pages["max"].toInt(), 414);
        QCOMPARE(pages["outside"].toArray().size(), 0);
        const auto grades = j["pageGrades"].toObject()["jobPages"].toObject();
        QCOMPARE(grades["pages"].toObject().size(), 4);
        // The three other jobs. The links to the group page and the contents page are left out of
        // the count.
        QCOMPARE(grades["pages"].toObject()["cook"].toObject()["jobLinks"].toInt(), 3);
        QVERIFY(grades["max"].toDouble() <= 10);
        // The contents page and the pages of the two groups.
        QCOMPARE(j["pageGrades"].toObject()["frontPages"].toObject()["pages"].toObject().size(), 3);
        // "Help", "Start with using help."; "Using help", "Press F1 in any window to read about
        // it."
        const auto help = j["helpTopics"].toObject()["words"].toObject();
        // The title counts and the contexts line does not: 1 + 4 words here, and 2 + 9 for
        // using-help.
        QCOMPARE(help["contents"].toInt(), 5);
        QCOMPARE(help["using-help"].toInt(), 11);
        QVERIFY(!help.contains("README"));
        QCOMPARE(j["problems"].toArray().size(), 0);
    }

    // Command lines the tool has to refuse before it checks any content. They cover a missing
    // folder argument, one too many, an unknown option, an option without its value and a value
    // that is no number.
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
        // Exit code 2 means a wrong command line, which sets it apart from the 1 for problems in
        // the content.
        QCOMPARE(Tool(args, {}, tmp->path()).exitCode, 2);
    }

    void missingFolder() {
        const auto run = Tool({"check-content", "nowhere"}, {}, tmp->path());
        // The command line is well formed here, so a folder that does not exist gives 1 and not 2.
        // The message has to name the folder.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.err.contains("nowhere"));
    }

    // The README shows what a statement is with real ones from the checklist.
    void readmeQuotesRealStatements() {
        // The tests on the real files need this variable to point to the top of the source tree,
        // with README.md and content/ directly below it.
        const QString source = qEnvironmentVariable("TESSALINE_SOURCE_DIR");
        const auto readme = QString::fromStdString(fixtures::ReadFile(source + "/README.md"));
        // Starts after the first blank line, which skips the title, and takes the text up to the
        // next blank line. Quotes further down in the README are not checked, so the examples have
        // to stay in this paragraph.
        const auto start = readme.indexOf("\n\n") + 2;
        const auto paragraph = readme.mid(start, readme.indexOf("\n\n", start) - start);
        QSet<QString> statements;
        const auto activities = QString::fromStdString(
            fixtures::ReadFile(source + "/content/checklist/activities.tsv"));
        for (const auto& line : activities.split('\n', Qt::SkipEmptyParts)) {
            // The text before the first tab is the statement, without its job ids.
            statements.insert(line.section('\t', 0, 0));
        }
        // Matches text between straight quotes. A quote broken over two lines would be captured
        // with the line break and not be found, so the README has to keep each example on one
        // line.
        const QRegularExpression quoted("\"([^\"]+)\"");
        int quotes = 0;
        for (auto it = quoted.globalMatch(paragraph); it.hasNext(); ++quotes) {
            const auto text = it.next().captured(1);
            QVERIFY2(statements.contains(text), qPrintable(text));
        }
        // Without a minimum the test would pass on a paragraph that quotes nothing, since the loop
        // would then check nothing.
        QVERIFY(quotes >= 2);
    }

    // Uses the tool's default limits, which the shipped content has to meet in full. A change to
    // the content that breaks a rule fails here and prints the tool's messages.
    void shippedContentKeepsTheRules() {
        const auto run =
            Tool({"check-content", qEnvironmentVariable("TESSALINE_SOURCE_DIR") + "/content"});
        QVERIFY2(run.exitCode == 0, run.err.constData());
    }

private:
    // Holds the folder of the current row. init() replaces it, and the last folder is deleted
    // together with the test object.
    std::unique_ptr<QTemporaryDir> tmp;
};

// The tests start a command-line tool and need no window, so an application object without a GUI
// is enough. The class with Q_OBJECT is defined in a .cpp file, which is why its moc output is
// included after it.
QTEST_GUILESS_MAIN(TestCheckContent)
#include "tst_check_content.moc"
