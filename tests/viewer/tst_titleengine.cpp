// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/title/MarkupDepth.h"
#include "core/title/TitleEngine.h"
#include "fixtures/Fixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

using namespace tessaline;

namespace {

// Writes small title files to a temporary directory, opens them with TitleEngine and checks what
// comes back for lookup, browsing, search and unusual input. The topic builders feed WriteTitle,
// and init() leaves an open engine on a fresh Jobs title before each test row. Tests that need
// other topics or altered bytes write a second file beside the first and open it with an engine of
// their own. The expected topic numbers are positions in the builder lists, counted from 1, so
// reordering a list changes the results of many tests.
TitleTopicSource MakeTopic(std::string id, std::string title, int group, TopicKind kind,
                           std::string text, std::vector<std::int32_t> contexts = {}) {
    TitleTopicSource t;
    t.Id = std::move(id);
    t.Title = std::move(title);
    t.Group = group;
    t.Kind = kind;
    // Uses t.Title because title was moved from above, and must run before text is moved below.
    // Neither string is escaped, so a < in a topic's words would become markup in the page.
    t.Html = "<h1>" + t.Title + "</h1><p>" + text + "</p>";
    t.Text = std::move(text);
    t.Contexts = std::move(contexts);
    return t;
}

// The order fixes the numbers the tests expect: contents is 1, group-2 is 2, Baker is 3, chef is 4
// and welder is 5. The wording matters too: "baker" stands in the text of group-2 so that ranking
// has a second hit, and "bake" stands in both Baker and chef while "bread" stands only in Baker.
std::vector<TitleTopicSource> JobTopics() {
    auto job = MakeTopic("Baker", "Baker", 2, TopicKind::Job,
                         "Bakers mix dough and bake bread before dawn in an oven.");
    job.Sections = {{"nature", "Nature of the Work"}, {"earnings", "Earnings"}};
    return {
        MakeTopic("contents", "Job Information", 0, TopicKind::Contents, "Groups of jobs."),
        MakeTopic("group-2", "Food", 2, TopicKind::Group, "Jobs with food, like the baker."),
        job,
        MakeTopic("chef", "Chef", 2, TopicKind::Job, "Chefs plan menus and cook; some bake."),
        MakeTopic("welder", "Welder", 5, TopicKind::Job, "Welders join metal with heat."),
    };
}

// Words in several forms, for searches that must forgive the form typed.
std::vector<TitleTopicSource> FormTopics() {
    // Each form occurs where a search can tell it apart: "animals" only in vet, "animal" only in
    // zoo, "Nurse" as a title and "Nurses" in the text. A word added here can turn an expected
    // miss into a hit.
    return {
        MakeTopic("contents", "Contents", 0, TopicKind::Contents, "Pages about work."),
        MakeTopic("vet", "Veterinarian", 1, TopicKind::Job,
                  "Vets treat sick animals and keep pets well."),
        MakeTopic("zoo", "Zookeeper", 1, TopicKind::Job, "A zookeeper feeds one animal at a time."),
        MakeTopic("nurse", "Nurse", 2, TopicKind::Job, "Nurses care for patients in wards."),
        MakeTopic("marks", "Bookmarks", 0, TopicKind::Help,
                  "A bookmark keeps your place in the pages."),
    };
}

} // namespace

// The three members are shared by the tests but renewed for each data row, because Qt Test runs
// init() and cleanup() around every row. A test can therefore move the engine away or add files to
// tmp without affecting the next one.
class TestTitleEngine : public QObject {
    Q_OBJECT
private slots:
    // Assigning tmp deletes the directory of the preceding row, so files such as bad.mvb and
    // hostile.mvb start out absent each time. The same engine object is opened again and again,
    // even after a test has moved from it, so Open() has to work on a closed or moved-from engine.
    void init() {
        tmp = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp->isValid());
        path = tmp->filePath("Varnelo.mvb").toStdString();
        QCOMPARE(WriteTitle(path, TitleKind::Jobs, "Job Information", JobTopics()), Err::None);
        QCOMPARE(engine.Open(path), Err::None);
    }
    // Closes the engine but leaves tmp in place, so the directory and the file at path last until
    // the next init() replaces them. It also runs after a test has moved the engine away, when
    // there is no open title left to close.
    void cleanup() { engine.Close(); }
    void opensWithItsHeader();
    void topicsByNumberAndId_data();
    void topicsByNumberAndId();
    void contexts();
    void browseOrderStopsAtTheEnds();
    void searchRanksTitlesFirst();
    void searchForgivesTheFormTyped_data();
    void searchForgivesTheFormTyped();
    void searchWordsAreBounded_data();
    void searchWordsAreBounded();
    void searchTextIsNeverQuerySyntax_data();
    void searchTextIsNeverQuerySyntax();
    void damagedOrForeignFiles_data();
    void damagedOrForeignFiles();
    void pathsWithOddCharacters();
    void hostileTitles_data();
    void hostileTitles();
    void deepMarkupIsFlattened_data();
    void deepMarkupIsFlattened();

private:
    std::unique_ptr<QTemporaryDir> tmp;
    std::string path;
    TitleEngine engine;
};

// Reads back what init() wrote: the kind and name from the title's header, then one topic with its
// sections, group, kind and HTML.
void TestTitleEngine::opensWithItsHeader() {
    QCOMPARE(engine.Kind(), TitleKind::Jobs);
    QCOMPARE(engine.Name(), std::string("Job Information"));
    QCOMPARE(engine.TopicCount(), 5);
    QCOMPARE(engine.ContentsTopic(), 1);
    const auto baker = engine.TopicByNumber(3);
    QVERIFY(baker);
    QCOMPARE(baker->Sections.size(), std::size_t{2});
    QCOMPARE(baker->Sections[1].Anchor, std::string("earnings"));
    QCOMPARE(baker->Group, 2);
    QCOMPARE(baker->Kind, TopicKind::Job);
    QVERIFY(baker->Html.find("before dawn") != std::string::npos);
    // The title can be moved and still read.
    TitleEngine moved = std::move(engine);
    // The source of a move must report itself closed, since the open title now belongs to moved.
    // The lookup after it proves that the new owner can still read from the file.
    QVERIFY(!engine.isOpen());
    QCOMPARE(moved.TopicById("chef")->Number, 4);
}

// Number 0 in a row means that no topic may be found, which works because real numbers start at 1.
void TestTitleEngine::topicsByNumberAndId_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("number");
    QTest::newRow("as stored") << "Baker" << 3;
    QTest::newRow("lower case") << "baker" << 3;
    QTest::newRow("capitals of high interest") << "BAKER" << 3;
    QTest::newRow("group page") << "GROUP-2" << 2;
    // One letter more than the stored id, so a lookup by prefix or by similar words would fail
    // here.
    QTest::newRow("unknown") << "bakers" << 0;
    QTest::newRow("empty") << "" << 0;
    // Pasted into an SQL text, this id would make the condition true for every topic. Expecting 0
    // shows that it is compared as a plain value.
    QTest::newRow("quote") << "x' OR '1'='1" << 0;
}

void TestTitleEngine::topicsByNumberAndId() {
    QFETCH(QString, id);
    QFETCH(int, number);
    const auto t = engine.TopicById(id.toStdString());
    // A missing topic is turned into 0 so that hits and misses share one comparison.
    QCOMPARE(t ? t->Number : 0, number);
    if (number > 0) {
        QCOMPARE(engine.TopicByNumber(number)->Id, t->Id);
    }
    // The title holds topics 1 to 5, so 0 and 6 are the nearest numbers outside the range on
    // either side.
    QVERIFY(!engine.TopicByNumber(0));
    QVERIFY(!engine.TopicByNumber(6));
}

// Context numbers are a second way to reach a topic, separate from its position: 270 leads to
// topic 1 and 5 leads to topic 5. One topic may have several contexts, but one context may lead to
// only one topic.
void TestTitleEngine::contexts() {
    auto topics = JobTopics();
    topics[0].Contexts = {240, 270};
    topics[4].Contexts = {5};
    const auto help = tmp->filePath("Wendlar.Hlp").toStdString();
    QCOMPARE(WriteTitle(help, TitleKind::Help, "Help", topics), Err::None);
    TitleEngine h;
    QCOMPARE(h.Open(help), Err::None);
    QCOMPARE(h.Kind(), TitleKind::Help);
    QCOMPARE(h.TopicByContext(270)->Id, std::string("contents"));
    QCOMPARE(h.TopicByContext(5)->Id, std::string("welder"));
    QVERIFY(!h.TopicByContext(999));
    // The pairs are context first and topic number second, sorted by context. Context 5 comes
    // first although its topic is the last in the list.
    QCOMPARE(h.Contexts(), (std::vector<std::pair<std::int32_t, int>>{{5, 5}, {240, 1}, {270, 1}}));
    // A number given twice is refused when the title is written.
    topics[1].Contexts = {240};
    std::string error;
    QCOMPARE(WriteTitle(tmp->filePath("twice.Hlp").toStdString(), TitleKind::Help, "Help", topics,
                        &error),
             Err::DeviceIo);
    // The message has to name the number that clashed, so that whoever wrote the title can find
    // it. After the refusal neither the target nor its .tmp file may remain, so a failed write
    // leaves nothing that could be taken for a title.
    QVERIFY(error.find("240") != std::string::npos);
    QVERIFY(!QFile::exists(tmp->filePath("twice.Hlp")));
    QVERIFY(!QFile::exists(tmp->filePath("twice.Hlp.tmp")));
}

// With five topics, Next(5) and Prev(1) give 0 instead of wrapping round. Numbers outside the
// title, such as 0 and 99, also give 0, so callers can take 0 as "no topic" in both directions.
void TestTitleEngine::browseOrderStopsAtTheEnds() {
    QCOMPARE(engine.Next(1), 2);
    QCOMPARE(engine.Next(4), 5);
    QCOMPARE(engine.Next(5), 0);
    QCOMPARE(engine.Prev(2), 1);
    QCOMPARE(engine.Prev(1), 0);
    QCOMPARE(engine.Prev(0), 0);
    QCOMPARE(engine.Next(99), 0);
}

void TestTitleEngine::searchRanksTitlesFirst() {
    const auto hits = engine.Search("baker");
    // Guards the two index reads below, which would run past the end of a shorter result.
    QVERIFY(hits.size() >= 2);
    QCOMPARE(hits[0].Id, std::string("Baker")); // the title match outranks the mention
    QCOMPARE(hits[1].Id, std::string("group-2"));
    // Both words must occur in the same topic. The chef text has "bake" but no "bread", which
    // leaves Baker as the only hit.
    const auto two = engine.Search("bake bread");
    QCOMPARE(two.size(), std::size_t{1});
    QVERIFY(two[0].Excerpt.find("bread") != std::string::npos);
    QVERIFY(engine.Search("zebra").empty());
    QVERIFY(engine.Search("   ").empty());
    // Case and accents do not matter.
    QCOMPARE(engine.Search("WÉLDERS").size(), std::size_t{1});
}

// Rows list the expected ids in alphabetical order, because the test sorts the hits before
// comparing. The last column is a piece of text that each excerpt must contain, and it is unused
// when no topic is expected.
void TestTitleEngine::searchForgivesTheFormTyped_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("excerptWord");
    const QStringList animals = {"vet", "zoo"};
    QTest::newRow("singular finds the plural") << "animal" << animals << "animal";
    QTest::newRow("plural finds the singular") << "animals" << animals << "animal";
    // The comparison with the excerpt heeds case, so "Nurse" with a capital is how the title and
    // the first word of the text have it.
    QTest::newRow("plural of a title") << "nurses" << QStringList{"nurse"} << "Nurse";
    QTest::newRow("singular of a text word") << "patient" << QStringList{"nurse"} << "patients";
    QTest::newRow("the start of a word") << "bookmar" << QStringList{"marks"} << "bookmark";
    QTest::newRow("a short start") << "anim" << animals << "animal";
    QTest::newRow("capitals") << "ANIMALS" << animals << "animal";
    QTest::newRow("a word said twice") << "animal Animals animal" << animals << "animal";
    QTest::newRow("every word must occur") << "feeds animals" << QStringList{"zoo"} << "feeds";
    // Only the last word may be unfinished, as it is the one still being typed. Here "vete" comes
    // first and must match as a whole word, so Veterinarian is not found; the next row swaps the
    // two words and finds it.
    QTest::newRow("only the last word is a start") << "vete treat" << QStringList{} << "";
    QTest::newRow("the last word is a start") << "treat vete" << QStringList{"vet"} << "treat";
    QTest::newRow("a star typed") << "anim*" << animals << "animal";
    // As an operator, OR would find vet, zoo and nurse. As a third word that must occur it finds
    // nothing, because no topic contains "or".
    QTest::newRow("an operator is a word") << "animal OR nurse" << QStringList{} << "";
    QTest::newRow("an open quote") << "\"nurse" << QStringList{"nurse"} << "Nurse";
    // Read as a column filter this would find the nurse topic. Read as the words "title" and
    // "nurse" it finds none, since no topic contains "title".
    QTest::newRow("a column name") << "title:nurse" << QStringList{} << "";
    QTest::newRow("punctuation only") << "*:()\"^-" << QStringList{} << "";
}

void TestTitleEngine::searchForgivesTheFormTyped() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QFETCH(QString, excerptWord);
    const auto forms = tmp->filePath("forms.mvb").toStdString();
    QCOMPARE(WriteTitle(forms, TitleKind::Jobs, "Forms", FormTopics()), Err::None);
    TitleEngine t;
    QCOMPARE(t.Open(forms), Err::None);
    const auto hits = t.Search(text.toStdString());
    QStringList ids;
    for (const auto& h : hits) {
        ids << QString::fromStdString(h.Id);
    }
    ids.sort();
    QCOMPARE(ids, found);
    // The excerpt shows the place of the word in the form the page uses.
    for (const auto& h : hits) {
        QVERIFY2(QString::fromStdString(h.Excerpt).contains(excerptWord), h.Excerpt.c_str());
    }
}

// The rows cover two separate limits on the typed text, one on characters and one on different
// words, and each row is built so that one of them decides the outcome.
void TestTitleEngine::searchWordsAreBounded_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "nurse care" << QStringList{"nurse", "care"};
    // The first spelling typed is the one kept: "Nurse" stays and the later "nurse" and "NURSE"
    // are dropped.
    QTest::newRow("duplicates, case ignored")
        << "Nurse nurse NURSE care nurse" << QStringList{"Nurse", "care"};
    QStringList many;
    QString typed;
    // The 40 words with their spaces take 10 x 3 + 30 x 4 = 150 characters, well under 256, so
    // only the limit of 32 words can cut this list, after w31.
    for (int i = 0; i < 40; ++i) {
        many << QString("w%1").arg(i);
        typed += QString("w%1 ").arg(i);
    }
    QTest::newRow("at most 32 different words") << typed << many.mid(0, 32);
    // 254 spaces, then a word that starts inside the limit and one past it.
    QTest::newRow("at most 256 characters")
        << QString(254, ' ') + "nurse care" << QStringList{"nu"};
    // 253 accented letters and a space make 254 characters, which leaves room for "nu". In UTF-8
    // the letters alone take 506 bytes, so a limit counted in bytes would cut inside the first
    // word.
    QTest::newRow("characters, not bytes")
        << QString(253, QChar(0x00E9)) + " nurse" << QStringList{QString(253, QChar(0x00E9)), "nu"};
    // "animal " has 7 characters, so 36 repeats fill 252 and the remaining 4 give "anim". The cut
    // piece counts as a different word, and "zebra" is never reached.
    QTest::newRow("a thousand repeats")
        << QString("animal ").repeated(1000) + "zebra" << QStringList{"animal", "anim"};
    QTest::newRow("nothing to search") << "  -- ** " << QStringList{};
}

void TestTitleEngine::searchWordsAreBounded() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList got;
    for (const auto& w : SearchWords(text.toStdString())) {
        got << QString::fromStdString(w);
    }
    QCOMPARE(got, words);
    // SearchQuery must be empty exactly when there are no words, so that a search for punctuation
    // can be recognized before a query is run.
    QCOMPARE(SearchQuery(text.toStdString()).empty(), words.isEmpty());
}

// Most rows would find something, or fail, if the text were read as full-text query syntax. For
// example, "bake OR zebra" as an expression would match Baker and chef, but as three required
// words it matches nothing.
void TestTitleEngine::searchTextIsNeverQuerySyntax_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hits");
    QTest::newRow("quote") << "\"bread" << 1;
    QTest::newRow("column filter") << "title:welder" << 0;
    QTest::newRow("operators") << "bake OR zebra" << 0;
    QTest::newRow("star inside a word") << "b*ker" << 0;
    QTest::newRow("near") << "NEAR(bake bread)" << 0;
    QTest::newRow("sql") << "'); DROP TABLE topic; --" << 0;
    QTest::newRow("brackets") << "(((" << 0;
}

void TestTitleEngine::searchTextIsNeverQuerySyntax() {
    QFETCH(QString, text);
    QFETCH(int, hits);
    QCOMPARE(int(engine.Search(text.toStdString()).size()), hits);
    // The title must be unchanged after each search, which matters most for the row that tries to
    // drop the topic table.
    QCOMPARE(engine.TopicCount(), 5);
    QVERIFY(engine.TopicById("welder"));
}

void TestTitleEngine::damagedOrForeignFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("code");
    QTest::newRow("empty") << QByteArray() << int(Err::BadTitle);
    QTest::newRow("text") << QByteArray("contexts: 240\n# Help\n") << int(Err::BadTitle);
    QTest::newRow("random") << QByteArray(4096, '\x5A') << int(Err::BadTitle);
    // Qt Test fills the data table before it runs init() for the rows, so path here names the file
    // written for the preceding test.
    const std::string good = fixtures::ReadFile(QString::fromStdString(path));
    QTest::newRow("cut in half") << QByteArray::fromStdString(good.substr(0, good.size() / 2))
                                 << int(Err::BadTitle);
    std::string scrambled = good;
    // SQLite's own file header takes the first 100 bytes, so the damage starts just after it and
    // the file still looks like a database. The exclusive or with a nonzero value changes every
    // byte it touches.
    for (std::size_t i = 100; i < scrambled.size(); i += 97) {
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x55);
    }
    QTest::newRow("scrambled") << QByteArray::fromStdString(scrambled) << int(Err::BadTitle);
}

void TestTitleEngine::damagedOrForeignFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, code);
    const QString bad = tmp->filePath("bad.mvb");
    fixtures::WriteFile(bad, bytes.toStdString());
    TitleEngine t;
    const auto e = t.Open(bad.toStdString());
    // A scrambled file may still open if only text was hit; reading it must never crash.
    if (e == Err::None) {
        // Opening does not prove that every page is sound, so each topic is read and a search is
        // run to reach the damaged places. The results are ignored, as only surviving the reads
        // counts.
        for (int n = 1; n <= t.TopicCount(); ++n) {
            (void)t.TopicByNumber(n);
        }
        (void)t.Search("bake");
        // Only the scrambled row may get this far; any other row that opens fails here.
        QCOMPARE(QTest::currentDataTag(), "scrambled");
    } else {
        QCOMPARE(int(e), code);
        QVERIFY(!t.isOpen());
    }
}

void TestTitleEngine::pathsWithOddCharacters() {
    // Space, #, ? and % have a meaning of their own in SQLite's URI file names. If the path were
    // passed on as a URI without escaping, it would lead to a different file.
    QTemporaryDir dir(QDir::tempPath() + "/odd dir #1?x");
    QVERIFY(dir.isValid());
    const auto odd = dir.filePath("Job Info 100%.mvb").toStdString();
    QCOMPARE(WriteTitle(odd, TitleKind::Jobs, "J", JobTopics()), Err::None);
    TitleEngine t;
    QCOMPARE(t.Open(odd), Err::None);
    QCOMPARE(t.TopicCount(), 5);
    TitleEngine missing;
    // A file that is absent has its own code, apart from BadTitle for one that exists but cannot
    // be used.
    QCOMPARE(missing.Open(dir.filePath("nothing.mvb").toStdString()), Err::FileNotFound);
    // Another SQLite database is not a title.
    sqlite3* db = nullptr;
    const auto other = dir.filePath("other.db").toStdString();
    QCOMPARE(sqlite3_open(other.c_str(), &db), SQLITE_OK);
    // The table has the name title and a format entry, so neither of these alone may be enough for
    // a file to be accepted.
    sqlite3_exec(db, "CREATE TABLE title(key, value); INSERT INTO title VALUES('format','x');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QCOMPARE(t.Open(other), Err::BadTitle);
}

namespace {

// Elements open at the deepest point of the HTML.
int Depth(const std::string& html) {
    int depth = 0;
    int deepest = 0;
    for (std::size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
        if (html.compare(i, 2, "</") == 0) {
            --depth;
        } else if (html.compare(i, 3, "<br") != 0) {
            deepest = std::max(deepest, ++depth);
        }
    }
    return deepest;
}

} // namespace

void TestTitleEngine::hostileTitles_data() {
    QTest::addColumn<QString>("sql"); // run on a good title
    QTest::addColumn<bool>("opens");
    // The recursion has no end condition, so a statement that reads all its rows never finishes.
    // Views built on it show whether Open() refuses them without trying to read them through.
    const QString recursive = "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) ";
    // The real table is renamed first so that the view can take its name, and the view offers
    // plausible columns. A check of names alone would not notice the exchange.
    QTest::newRow("topics from a recursive view")
        << "ALTER TABLE topic RENAME TO old; CREATE VIEW topic AS " + recursive +
               "SELECT n AS number, 'x' AS id, 't' AS title, 0 AS grp, 'job' AS kind, "
               "'h' AS html FROM r;"
        << false;
    QTest::newRow("contexts from a recursive view")
        << "DROP TABLE context; CREATE VIEW context AS " + recursive +
               "SELECT n AS number, 1 AS topic FROM r;"
        << false;
    QTest::newRow("a trigger") << QString("CREATE TRIGGER t AFTER UPDATE ON title BEGIN "
                                          "SELECT count(*) FROM topic; END;")
                               << false;
    QTest::newRow("a view beside the tables")
        << "CREATE VIEW spare AS " + recursive + "SELECT n FROM r;" << false;
    QTest::newRow("topics of another program")
        << QString("DROP TABLE topic; CREATE TABLE topic(number INTEGER PRIMARY KEY, name TEXT); "
                   "INSERT INTO topic VALUES(1, 'a');")
        << false;
    QTest::newRow("an index that is no full-text index")
        << QString("DROP TABLE search; CREATE TABLE search(title, body);") << false;
    QTest::newRow("a foreign virtual table")
        << QString("CREATE VIRTUAL TABLE extra USING fts5(x);") << false;
    // zeroblob(4000) gives 8,000 hex digits, which are 4,000 pairs of "00", each replaced by two
    // tags. That nests 8,000 elements in topic 3, and the title must still open because only its
    // text is extreme.
    QTest::newRow("4,000 nested lists")
        << QString("UPDATE topic SET html = replace(hex(zeroblob(4000)), '00', '<ul><li>') || "
                   "'deep' || replace(hex(zeroblob(4000)), '00', '</li></ul>') WHERE number = 3;")
        << true;
}

// Changes a copy of the good title through plain SQLite, then opens it with the engine. The copy
// leaves the file that the shared engine has open untouched.
void TestTitleEngine::hostileTitles() {
    QFETCH(QString, sql);
    QFETCH(bool, opens);
    const std::string hostile = tmp->filePath("hostile.mvb").toStdString();
    QVERIFY(QFile::copy(QString::fromStdString(path), QString::fromStdString(hostile)));
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(hostile.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before it is freed, and rc is checked only after closing, so a row
    // whose SQL fails still releases the database.
    const QString why = error != nullptr ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(why));

    QElapsedTimer clock;
    // Started after the SQL has run, so the time covers the engine's work and not the making of
    // the file.
    clock.start();
    TitleEngine t;
    QCOMPARE(t.Open(hostile), opens ? Err::None : Err::BadTitle);
    if (opens) {
        const auto topic = t.TopicByNumber(3);
        QVERIFY(topic);
        // Flattening may drop tags but not words, so the text from the innermost list must still
        // be there.
        QVERIFY(topic->Html.find("deep") != std::string::npos);
        QVERIFY(Depth(topic->Html) <= MaxMarkupDepth);
        (void)t.Search("bake");
    }
    // Far below the freeze these files caused, even in a sanitized build.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

// The cap is the number of elements that may be open at once, and each row gives the exact markup
// expected.
void TestTitleEngine::deepMarkupIsFlattened_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QString>("expected");
    QTest::newRow("within the cap, unchanged") << "<ul><li><b>a</b></li></ul><p>b<br>c</p>" << 3
                                               << "<ul><li><b>a</b></li></ul><p>b<br>c</p>";
    // The outer ul and li use up levels 1 and 2, so the inner ul and li go together with their
    // closing tags. What was inside and after them joins up as "xy".
    QTest::newRow("deeper elements go, their text stays")
        << "<ul><li><ul><li>x</li></ul>y</li></ul>" << 2 << "<ul><li>xy</li></ul>";
    // With a cap of 1 the p already fills the only level, so br or img would be dropped if they
    // counted as open.
    QTest::newRow("void and self-closed elements open no level")
        << "<p><br><img src=\"a.png\"/><br/>t</p>" << 1 << "<p><br><img src=\"a.png\"/><br/>t</p>";
    // p and a take the two levels and i is removed as the third. Ending the tag at the quoted >
    // would leave part of the attribute behind as text.
    QTest::newRow("a quoted '>' does not end a tag")
        << "<p><a title=\"1 > 0\"><i>x</i></a></p>" << 2 << "<p><a title=\"1 > 0\">x</a></p>";
    // The b inside the comment would be level 2 if it were read as a tag, and the < before a space
    // starts no tag at all.
    QTest::newRow("comments and lone brackets pass")
        << "<p><!-- <b> -->1 < 2</p>" << 1 << "<p><!-- <b> -->1 < 2</p>";
    QTest::newRow("closing tags beyond those opened pass")
        << "</p></p><p>x</p>" << 1 << "</p></p><p>x</p>";
}

void TestTitleEngine::deepMarkupIsFlattened() {
    QFETCH(QString, html);
    QFETCH(int, cap);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FlattenDeepHtml(html.toStdString(), cap)), expected);
}

// Runs the tests without creating an application object, as none of them needs an event loop.
QTEST_APPLESS_MAIN(TestTitleEngine)
#include "tst_titleengine.moc"
