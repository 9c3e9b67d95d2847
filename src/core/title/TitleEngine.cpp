// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/title/TitleEngine.h"

#include "core/title/MarkupDepth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <utility>

namespace tessaline {
namespace {

// Reads and writes title files: SQLite databases of numbered topics with their sections, context
// numbers, plain text and an FTS5 index. Open checks the schema, the format keys and the topic
// numbering before the engine takes the connection; after that, lookups by number, id or context
// meet in ReadTopic, while Search ranks on the index and then cuts excerpts from the plain text.
// Prepared keeps one statement per SQL text, which a Statement borrows and resets, and a step
// budget shared with SQLite limits long queries. WriteTitle builds the same tables in a temporary
// file and renames it into place.
constexpr std::string_view FormatName = "tessaline-title";
constexpr std::string_view FormatVersion = "1";

// A prepared statement, finalised when it goes; or one borrowed from the engine's cache, reset
// for its next use instead.
class Statement {
public:
    // Owns what it prepares. A null connection or SQL that does not compile leaves stmt_ null,
    // which ok and Step report as false and Run as SQLITE_ERROR.
    Statement(sqlite3* db, const char* sql) {
        if (db != nullptr) {
            sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        }
    }
    // Borrows from the cache, so two live Statements must not share one pointer: the first to go
    // would rewind the other.
    explicit Statement(sqlite3_stmt* cached) : stmt_(cached), owned_(false) {}
    ~Statement() {
        if (owned_) {
            sqlite3_finalize(stmt_);
        } else if (stmt_ != nullptr) {
            // A statement must be reset before it takes new bindings, and clearing the old ones
            // keeps one call's key out of the next.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string may go
        // before the statement runs. Parameters count from 1, while result columns count from 0.
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, std::int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
    // Everything but a row comes back as false, so a loop on Step ends the same way after the last
    // row, on an error and when Progress stops the query. Where the difference matters, Run gives
    // the raw code.
    bool Step() { return stmt_ != nullptr && sqlite3_step(stmt_) == SQLITE_ROW; }
    int Run() { return stmt_ == nullptr ? SQLITE_ERROR : sqlite3_step(stmt_); }
    void Reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    // Valid until the next step.
    std::string_view View(int col) const {
        // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8
        // form just produced. A NULL column gives an empty view.
        const auto* p = sqlite3_column_text(stmt_, col);
        return p == nullptr
                   ? std::string_view()
                   : std::string_view(reinterpret_cast<const char*>(p),
                                      static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
    }
    // Copies where View only points, for values that must outlive the row.
    std::string Text(int col) const {
        const auto* p = sqlite3_column_text(stmt_, col);
        return p == nullptr
                   ? std::string()
                   : std::string(reinterpret_cast<const char*>(p),
                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)));
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool owned_ = true;
};

// A file URI for the path, so names with spaces, "?" or "#" open as themselves.
std::string FileUri(const std::string& path) {
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).string();
    std::string uri = "file:";
    // If absolute fails, the path is encoded as given. "my jobs?.db" becomes "my%20jobs%3F.db", so
    // the only '?' left in the URI is the one that starts the parameters.
    for (const unsigned char c : ec ? path : absolute) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            // Room for '%', two hex digits and the closing zero; c is unsigned, so it never needs
            // more digits.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    // With immutable=1 SQLite takes no locks and looks for no changes, so a title must not be
    // rewritten in place while an engine has it open.
    return uri + "?mode=ro&immutable=1";
}

// A query gives up after this many virtual machine steps (counted in thousands), however the
// file is made; the shipped titles answer every query in a small part of it.
constexpr int ProgressPeriod = 1000;
// 20000 calls at 1000 steps each come to about 20 million steps.
constexpr int ProgressBound = 20000;

// SQLite calls this once per ProgressPeriod steps and interrupts the query on a nonzero return.
// From a budget of 2, two calls count down to 1 and 0 and let it run; the third reaches -1 and
// stops it.
int Progress(void* budget) {
    auto* left = static_cast<int*>(budget);
    return --*left < 0 ? 1 : 0;
}

// SQLite ignores case in table and column names, so schema text is lowered before it is compared
// with the lower-case names used here. The cast matters because tolower is undefined for negative
// char values.
std::string Lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The tables a title must hold, each with the columns the engine reads from it.
struct TableShape {
    const char* name;
    std::vector<const char*> columns;
};

// Names must be in lower case, since they are compared with Lowered text. The section column of
// context is not listed, so a title without it still opens.
const std::array<TableShape, 5>& Tables() {
    static const std::array<TableShape, 5> tables{{
        {"title", {"key", "value"}},
        {"topic", {"number", "id", "title", "grp", "kind", "html"}},
        {"section", {"topic", "ordinal", "anchor", "heading"}},
        {"context", {"number", "topic"}},
        {"plain", {"number", "id", "title", "body"}},
    }};
    return tables;
}

// Extra columns do no harm; only a missing one fails. The table name is pasted into the SQL, so it
// must come from the fixed names in this file.
bool HasColumns(sqlite3* db, const std::string& table, const std::vector<const char*>& columns) {
    std::vector<std::string> found;
    {
        Statement info(db, ("SELECT name FROM pragma_table_info('" + table + "')").c_str());
        while (info.Step()) {
            found.push_back(Lowered(info.View(0)));
        }
    }
    return std::all_of(columns.begin(), columns.end(), [&](const char* c) {
        return std::find(found.begin(), found.end(), c) != found.end();
    });
}

// Nothing in the file may run code of its own when read: no views, no triggers, no virtual
// table but the full-text index, and every table the engine reads an ordinary table of the
// expected shape. A hostile file cannot then make a query run without end.
bool SchemaIsATitle(sqlite3* db) {
    bool searchFound = false;
    std::vector<std::string> tables;
    {
        Statement schema(db, "SELECT type, name, sql FROM sqlite_schema");
        if (!schema.ok()) {
            return false;
        }
        for (;;) {
            // Run rather than Step, so that a read which breaks off half way refuses the file
            // instead of passing for a shorter schema.
            const int rc = schema.Run();
            if (rc == SQLITE_DONE) {
                break;
            }
            if (rc != SQLITE_ROW) {
                return false;
            }
            const std::string type = Lowered(schema.View(0));
            const std::string name = Lowered(schema.View(1));
            const std::string sql = Lowered(schema.View(2));
            if (type == "view" || type == "trigger") {
                return false;
            }
            if (type != "table") {
                continue; // indexes
            }
            if (sql.starts_with("create virtual table")) {
                if (name != "search" || sql.find("fts5") == std::string::npos) {
                    return false;
                }
                searchFound = true;
            } else {
                // The FTS5 index keeps its data in ordinary tables of its own; they land in this
                // list as well, and the final check ignores them.
                tables.push_back(name);
            }
        }
    }
    if (!searchFound || !HasColumns(db, "search", {"title", "body"})) {
        return false;
    }
    return std::all_of(Tables().begin(), Tables().end(), [&](const TableShape& t) {
        return std::find(tables.begin(), tables.end(), t.name) != tables.end() &&
               HasColumns(db, t.name, t.columns);
    });
}

// Runs one or more statements; error may be null. SQLite allocates the message, so its text is
// copied out before it is freed.
bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error != nullptr && message != nullptr) {
            *error = message;
        }
        sqlite3_free(message);
        return false;
    }
    return true;
}

} // namespace

// The title table stores this name, so ParseTitleKind must know every name given here.
std::string_view TitleKindName(TitleKind kind) {
    return kind == TitleKind::Help ? "help" : "jobs";
}

std::string_view TopicKindName(TopicKind kind) {
    switch (kind) {
    case TopicKind::Contents:
        return "contents";
    case TopicKind::Group:
        return "group";
    case TopicKind::Job:
        return "job";
    // Help shares the last return, so a value outside the enum also reads as "help".
    case TopicKind::Help:
        break;
    }
    return "help";
}

std::optional<TitleKind> ParseTitleKind(std::string_view name) {
    if (name == "help") {
        return TitleKind::Help;
    }
    if (name == "jobs") {
        return TitleKind::Jobs;
    }
    return std::nullopt;
}

std::optional<TopicKind> ParseTopicKind(std::string_view name) {
    // Comparing through TopicKindName keeps one spelling for both directions. A new kind must join
    // this list too, or it would be written but not recognised when read.
    for (const auto k : {TopicKind::Contents, TopicKind::Group, TopicKind::Job, TopicKind::Help}) {
        if (TopicKindName(k) == name) {
            return k;
        }
    }
    return std::nullopt;
}

std::vector<std::string> SearchWords(std::string_view text) {
    // Bounded work for any input: only the start of the text is read, and a word typed twice
    // counts once.
    std::size_t end = 0;
    // Steps over one UTF-8 character at a time: bytes of the form 10xxxxxx belong to the character
    // before them, so the two bytes of "é" count once and the cut does not split it.
    for (std::size_t chars = 0; end < text.size() && chars < SearchCharacterLimit; ++chars) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    text = text.substr(0, end);
    std::vector<std::string> words;
    std::vector<std::string> folded;
    std::string word;
    // Ends the current word, dropping empty runs, repeats and words past SearchWordLimit. "Nurse,
    // nurse aide" gives "Nurse" and "aide": folded holds the lower-case forms for comparing, words
    // the forms as typed.
    auto flush = [&] {
        if (word.empty() || words.size() >= SearchWordLimit) {
            word.clear();
            return;
        }
        std::string key = word;
        for (char& c : key) {
            if (c >= 'A' && c <= 'Z') {
                c = static_cast<char>(c + 32);
            }
        }
        if (std::find(folded.begin(), folded.end(), key) == folded.end()) {
            folded.push_back(std::move(key));
            words.push_back(word);
        }
        word.clear();
    };
    // Words are runs of letters, digits and anything outside ASCII.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
            (c >= 'A' && c <= 'Z')) {
            word.push_back(ch);
        } else {
            flush();
        }
    }
    // The text may end inside a word, with no separator to flush it.
    flush();
    return words;
}

std::string SearchQuery(std::string_view text) {
    // Each word becomes "word"; the last one also matches as the start of a longer word, for the
    // person still typing it.
    const std::vector<std::string> words = SearchWords(text);
    std::string query;
    for (const auto& w : words) {
        if (!query.empty()) {
            query.push_back(' ');
        }
        // Quoted, a word such as AND is searched for instead of being read as an FTS5 operator,
        // and SearchWords lets no quote through that could end the string early. Words side by
        // side must all match. The text "job AND pay" becomes "job" "AND" "pay"*.
        query += '"' + w + '"';
    }
    if (!query.empty()) {
        query.push_back('*');
    }
    return query;
}

// The budget lives on the heap because SQLite holds its address for Progress; as a plain member it
// would change address when the engine is moved.
TitleEngine::TitleEngine() : budget_(std::make_unique<int>(0)) {}
TitleEngine::~TitleEngine() {
    Close();
}

// The budget travels with the connection that points at it, and the source gets a fresh one so
// that it can be opened again. Its cache and db_ are emptied so that its Close leaves alone what
// was handed over.
TitleEngine::TitleEngine(TitleEngine&& other) noexcept
    : db_(other.db_), kind_(other.kind_), name_(std::move(other.name_)), contents_(other.contents_),
      count_(other.count_), prepared_(std::move(other.prepared_)),
      budget_(std::exchange(other.budget_, std::make_unique<int>(0))) {
    other.prepared_.clear();
    other.db_ = nullptr;
    other.count_ = 0;
}

// Closes the connection held here first. The swap then brings in the budget the incoming
// connection points at and leaves the source with the one whose connection was just closed.
TitleEngine& TitleEngine::operator=(TitleEngine&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = other.db_;
        kind_ = other.kind_;
        name_ = std::move(other.name_);
        contents_ = other.contents_;
        count_ = other.count_;
        prepared_ = std::move(other.prepared_);
        other.prepared_.clear();
        std::swap(budget_, other.budget_);
        other.db_ = nullptr;
        other.count_ = 0;
    }
    return *this;
}

// Cached statements are finalised before the connection they belong to is closed. Closing twice,
// or before any Open, does nothing.
void TitleEngine::Close() {
    for (auto& [sql, stmt] : prepared_) {
        sqlite3_finalize(stmt);
    }
    prepared_.clear();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    count_ = 0;
    name_.clear();
}

// Works in locals and sets db_ only after every check has passed. A refused file therefore leaves
// the engine closed, with the title it held before already gone.
ErrorCode TitleEngine::Open(const std::string& path) {
    Close();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        return Err::FileNotFound;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(FileUri(path).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        // SQLite may hand back a connection even when opening fails, so it is closed here too.
        sqlite3_close_v2(db);
        return Err::BadTitle;
    }
    // Functions named in the file's schema run as if from an untrusted source, and every query
    // has a bounded number of steps.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Installed before the first query so that the schema check is bounded as well. The statements
    // in Open bypass Prepared and share this one allowance.
    sqlite3_progress_handler(db, ProgressPeriod, Progress, budget_.get());
    *budget_ = ProgressBound;
    if (!SchemaIsATitle(db)) {
        sqlite3_close_v2(db);
        return Err::BadTitle;
    }
    std::string format;
    std::string version;
    std::string kind;
    std::string name;
    std::string contents;
    {
        Statement keys(db, "SELECT key, value FROM title");
        while (keys.Step()) {
            const std::string key = keys.Text(0);
            // Unknown keys are passed over. A missing format, version or kind fails the test
            // below, while name and contents may be absent.
            std::string* slot = key == "format"     ? &format
                                : key == "version"  ? &version
                                : key == "kind"     ? &kind
                                : key == "name"     ? &name
                                : key == "contents" ? &contents
                                                    : nullptr;
            if (slot != nullptr) {
                *slot = keys.Text(1);
            }
        }
    }
    const auto parsedKind = ParseTitleKind(kind);
    int count = 0;
    {
        Statement n(db, "SELECT count(*), min(number), max(number) FROM topic");
        if (n.Step()) {
            // Topics 1, 2 and 4 give a count of 3 but a maximum of 4, so count becomes -1 and the
            // file is refused. An empty table gives 0 and is refused too.
            count = static_cast<int>(n.Int(0));
            // Numbers must run 1..N without gaps for the browse order.
            if (count > 0 && (n.Int(1) != 1 || n.Int(2) != count)) {
                count = -1;
            }
        } else {
            count = -1;
        }
    }
    // The index and the other tables must be there too, or searching and jumping would fail
    // later where the person cannot see why.
    Statement probe(db, "SELECT (SELECT count(*) FROM context), (SELECT count(*) FROM section), "
                        "(SELECT count(*) FROM plain), "
                        "(SELECT count(*) FROM search WHERE search MATCH '\"x\"')");
    // The probe is stepped last, once the keys and the count are right. It is still alive when
    // this branch closes the connection, which sqlite3_close_v2 allows: the connection lingers
    // until the probe's destructor finalises it.
    if (format != FormatName || version != FormatVersion || !parsedKind || count < 1 ||
        !probe.Step()) {
        sqlite3_close_v2(db);
        return Err::BadTitle;
    }
    db_ = db;
    kind_ = *parsedKind;
    name_ = name;
    count_ = count;
    // The range check also catches what atoi cannot read: "x" gives 0 and turns into 1, as does 60
    // in a title of 50 topics.
    contents_ = contents.empty() ? 1 : std::atoi(contents.c_str());
    if (contents_ < 1 || contents_ > count_) {
        contents_ = 1;
    }
    return Err::None;
}

// Callers check db_ first. The reference is to the cache's own slot, so the first use fills it for
// later calls; if preparing fails the slot stays null, the next call tries again, and Statement
// copes with the null.
sqlite3_stmt* TitleEngine::Prepared(const std::string& sql) const {
    *budget_ = ProgressBound; // each statement a person's action runs gets the whole bound
    auto& stmt = prepared_[sql];
    if (stmt == nullptr) {
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr);
    }
    return stmt;
}

// The where text becomes part of the SQL and of the cache key, so it must be one of a few fixed
// clauses; the value sought goes in as ?1. If several rows match, the first is used.
std::optional<Topic> TitleEngine::ReadTopic(const char* where, const std::string& key) const {
    Statement q(Prepared(
        std::string("SELECT number, id, title, grp, kind, html FROM topic WHERE ") + where));
    // Bound as text even for numbers: SQLite converts it when comparing with an INTEGER column, so
    // "12" finds topic 12.
    q.Bind(1, key);
    if (!q.Step()) {
        return std::nullopt;
    }
    Topic t;
    t.Number = static_cast<int>(q.Int(0));
    t.Id = q.Text(1);
    t.Title = q.Text(2);
    t.Group = static_cast<int>(q.Int(3));
    // A topic whose kind is not recognised is treated as help rather than lost.
    t.Kind = ParseTopicKind(q.Text(4)).value_or(TopicKind::Help);
    t.Html = FlattenDeepHtml(q.View(5)); // no view gets markup deep enough to stall it
    // This SQL differs from that of q, so it has its own cached statement and q can stay on its
    // row meanwhile.
    Statement s(Prepared("SELECT anchor, heading FROM section WHERE topic = ?1 ORDER BY ordinal"));
    s.Bind(1, std::int64_t{t.Number});
    while (s.Step()) {
        t.Sections.push_back({s.Text(0), s.Text(1)});
    }
    return t;
}

std::optional<Topic> TitleEngine::TopicByNumber(int number) const {
    // Open made sure that the numbers run from 1 to count_, so one outside that range is answered
    // without a query.
    if (db_ == nullptr || number < 1 || number > count_) {
        return std::nullopt;
    }
    return ReadTopic("number = ?1", std::to_string(number));
}

std::optional<Topic> TitleEngine::TopicById(std::string_view id) const {
    if (db_ == nullptr) {
        return std::nullopt;
    }
    // Ignores ASCII case, in step with the NOCASE uniqueness that WriteTitle gives the id column.
    return ReadTopic("id = ?1 COLLATE NOCASE", std::string(id));
}

std::optional<Topic> TitleEngine::TopicByContext(std::int32_t contextNumber) const {
    if (db_ == nullptr) {
        return std::nullopt;
    }
    // For an unknown context number the inner query is NULL, which equals no topic number, so
    // nothing is found.
    return ReadTopic("number = (SELECT topic FROM context WHERE number = ?1)",
                     std::to_string(contextNumber));
}

std::string TitleEngine::ContextSection(std::int32_t contextNumber) const {
    // A title written before sections were kept has no such column: the top of the topic.
    Statement q(db_, "SELECT section FROM context WHERE number = ?1");
    q.Bind(1, std::int64_t{contextNumber});
    // Preparing also fails when no title is open; ok turns both cases into an empty string.
    return q.ok() && q.Step() ? q.Text(0) : std::string();
}

// Does not go through Prepared, so it refills the budget itself. With no title open the statement
// stays null and the list is empty.
std::vector<std::pair<std::int32_t, int>> TitleEngine::Contexts() const {
    std::vector<std::pair<std::int32_t, int>> result;
    *budget_ = ProgressBound;
    Statement q(db_, "SELECT number, topic FROM context ORDER BY number");
    while (q.Step()) {
        result.emplace_back(static_cast<std::int32_t>(q.Int(0)), static_cast<int>(q.Int(1)));
    }
    return result;
}

namespace {

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Setting bit 0x20 folds upper case onto lower, so one range covers both: 'G' (0x47) becomes 'g'
// (0x67). Bytes from 0x80 up count as word characters, as they do in SearchWords.
bool WordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
}

// Where a word first starts in the text, case ignored (ASCII letters). Candidates are found
// with memchr for the first letter in either case, so most of the text is skipped quickly.
std::size_t FindWord(std::string_view text, std::string_view word, bool whole = true) {
    if (word.empty() || word.size() > text.size()) {
        return std::string_view::npos;
    }
    const char lower = LowerAscii(word[0]);
    // A word that starts with a digit or a non-ASCII byte has no second form; upper then equals
    // lower and a single scan is enough.
    const char upper = lower >= 'a' && lower <= 'z' ? static_cast<char>(lower - 32) : lower;
    const char* const begin = text.data();
    // For "art" in the 11 bytes of "a cart, art", last is begin + 9: a match can start at offset 8
    // at the latest, so p[k] stays inside the text.
    const char* const last = begin + (text.size() - word.size()) + 1; // one past the last start
    auto next = [&](const char* from, char c) {
        const void* hit = std::memchr(from, c, static_cast<std::size_t>(last - from));
        return hit != nullptr ? static_cast<const char*>(hit) : last;
    };
    const char* nextLower = next(begin, lower);
    const char* nextUpper = lower == upper ? last : next(begin, upper);
    while (nextLower < last || nextUpper < last) {
        const char* p = std::min(nextLower, nextUpper);
        // In that same text, offset 0 fails at its second letter, offset 3 lies inside "cart" and
        // is no start, and offset 8 is returned. Comparing begins at k = 1 because memchr has
        // already matched the first letter.
        const bool atStart = p == begin || !WordChar(p[-1]);
        std::size_t k = 1;
        while (atStart && k < word.size() && LowerAscii(p[k]) == LowerAscii(word[k])) {
            ++k;
        }
        // With whole false the text word may run on, so "paint" also finds "painter".
        const char* after = p + word.size();
        if (atStart && k == word.size() &&
            (!whole || after == text.data() + text.size() || !WordChar(*after))) {
            return static_cast<std::size_t>(p - begin);
        }
        // Only the scan whose hit was just tried moves on; the hit of the other is still ahead.
        if (p == nextLower) {
            nextLower = next(p + 1, lower);
        } else {
            nextUpper = next(p + 1, upper);
        }
    }
    return std::string_view::npos;
}

// True at the end of the text too, so moving a cut forward stops there at the latest.
bool Utf8Start(std::string_view text, std::size_t i) {
    return i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
}

// About a line of text around a word of the search, cut at spaces.
std::string MakeExcerpt(std::string_view text, const std::vector<std::string>& words) {
    // Both lengths are in bytes, not characters.
    constexpr std::size_t Before = 40;
    constexpr std::size_t Length = 140;
    // Every word of the search is in the text, so the first one found will do; looking for the
    // earliest of all would read the whole text for each.
    std::size_t at = std::string_view::npos;
    for (const auto& w : words) {
        at = FindWord(text, w);
        if (at != std::string_view::npos) {
            break;
        }
    }
    // The index matched another form of a word (a plural, the word being typed): a text word
    // that starts with the word, or with the word less an ending of up to three letters.
    for (std::size_t cut = 0; cut <= 3 && at == std::string_view::npos; ++cut) {
        for (const auto& w : words) {
            // At least three bytes must remain after an ending is cut. "nursing" less three is
            // "nurs", which starts "nurse"; a word of four bytes loses one at most.
            if (w.size() < cut + 3 && cut > 0) {
                continue;
            }
            at = FindWord(text, std::string_view(w).substr(0, w.size() - cut), false);
            if (at != std::string_view::npos) {
                break;
            }
        }
    }
    // The match may be in the title alone; the excerpt is then the start of the body.
    if (at == std::string_view::npos) {
        at = 0;
    }
    // With the word at 100 the window opens at 60, and a space at 63 moves it to 64 so that it
    // begins with a whole word. With no space before the word, the cut only moves off the middle
    // of a character.
    std::size_t start = at > Before ? at - Before : 0;
    if (start > 0) {
        const auto space = text.find(' ', start);
        start = space != std::string_view::npos && space < at ? space + 1 : start;
        while (!Utf8Start(text, start)) {
            ++start;
        }
    }
    std::size_t end = std::min(text.size(), start + Length);
    if (end < text.size()) {
        const auto space = text.rfind(' ', end);
        // The space must lie after the start of the word found, or the cut would drop that word
        // from the excerpt.
        end = space != std::string_view::npos && space > at ? space : end;
        while (!Utf8Start(text, end)) {
            --end;
        }
    }
    std::string excerpt = start > 0 ? "…" : "";
    excerpt.append(text.substr(start, end - start));
    if (end < text.size()) {
        excerpt += "…";
    }
    // One line, however many blocks of text the excerpt crosses.
    for (char& c : excerpt) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return excerpt;
}

} // namespace

std::vector<SearchHit> TitleEngine::Search(std::string_view text, int limit) const {
    std::vector<SearchHit> hits;
    const std::string query = SearchQuery(text);
    if (db_ == nullptr || query.empty()) {
        return hits;
    }
    const std::vector<std::string> words = SearchWords(text);
    // The excerpt is cut from the text here: FTS5's snippet() re-reads every hit in full and
    // costs many times the search itself.
    // Ranked first on the index alone, then each hit read by its number: sorting whole texts
    // along with their ranks would copy every one of them.
    std::vector<int> numbers;
    {
        // bm25 gives better matches smaller values, so ascending order puts the best first. A
        // match in the title weighs ten times one in the body, and rowid settles ties.
        Statement ranked(Prepared("SELECT rowid FROM search WHERE search MATCH ?1 "
                                  "ORDER BY bm25(search, 10.0, 1.0), rowid LIMIT ?2"));
        ranked.Bind(1, query);
        ranked.Bind(2, std::int64_t{limit});
        while (ranked.Step()) {
            numbers.push_back(static_cast<int>(ranked.Int(0)));
        }
    }
    // Fetched once, so reading all the hits shares one budget. Each pass borrows it in a new
    // Statement, whose destructor resets it for the next number.
    sqlite3_stmt* const row = Prepared("SELECT id, title, body FROM plain WHERE number = ?1");
    for (const int number : numbers) {
        Statement q(row);
        q.Bind(1, std::int64_t{number});
        // A number with no row in plain is left out, so fewer hits than were ranked may come back.
        if (q.Step()) {
            hits.push_back({number, q.Text(0), q.Text(1), MakeExcerpt(q.View(2), words)});
        }
    }
    return hits;
}

// Fills a temporary file beside the target and renames it only when complete, so a failed write
// leaves an earlier title at path as it was. Topics are numbered from 1 in the order given.
ErrorCode WriteTitle(const std::string& path, TitleKind kind, std::string_view name,
                     const std::vector<TitleTopicSource>& topics, std::string* error) {
    const std::string tmp = path + ".tmp";
    // Tables in a file left by an interrupted run would make CREATE TABLE fail.
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    // Takes SQLite's message only when error holds no more exact one, and reads it before the
    // connection closes. Statements may still be alive here, which sqlite3_close_v2 allows.
    auto fail = [&](ErrorCode code) {
        if (error != nullptr && error->empty() && db != nullptr) {
            *error = sqlite3_errmsg(db);
        }
        sqlite3_close_v2(db);
        std::remove(tmp.c_str());
        return code;
    };
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        return fail(Err::PathFileAccess);
    }
    // Journal and syncing are off because a half-written file is deleted, not recovered. One
    // transaction spans all the inserts below.
    if (!Exec(db,
              "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
              "CREATE TABLE title(key TEXT PRIMARY KEY, value TEXT);"
              "CREATE TABLE topic(number INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE COLLATE "
              "NOCASE, title TEXT NOT NULL, grp INTEGER NOT NULL DEFAULT 0, kind TEXT NOT NULL, "
              "html TEXT NOT NULL);"
              "CREATE TABLE section(topic INTEGER NOT NULL, ordinal INTEGER NOT NULL, anchor "
              "TEXT NOT NULL, heading TEXT NOT NULL, PRIMARY KEY(topic, ordinal));"
              "CREATE TABLE context(number INTEGER PRIMARY KEY, topic INTEGER NOT NULL, "
              "section TEXT NOT NULL DEFAULT '');"
              "CREATE TABLE plain(number INTEGER PRIMARY KEY, id TEXT NOT NULL, title TEXT NOT "
              "NULL, body TEXT NOT NULL);"
              "CREATE VIRTUAL TABLE search USING fts5(title, body, content='plain', "
              "content_rowid='number', tokenize='porter unicode61 remove_diacritics 2');",
              error)) {
        return fail(Err::DeviceIo);
    }
    {
        Statement key(db, "INSERT INTO title(key, value) VALUES(?1, ?2)");
        // The contents key is 1 whatever the topics are, so the first topic in the list serves as
        // the contents page.
        const std::pair<std::string_view, std::string> rows[] = {
            {"format", std::string(FormatName)},
            {"version", std::string(FormatVersion)},
            {"name", std::string(name)},
            {"kind", std::string(TitleKindName(kind))},
            {"contents", "1"}};
        for (const auto& [k, v] : rows) {
            key.Bind(1, k);
            key.Bind(2, v);
            if (key.Run() != SQLITE_DONE) {
                return fail(Err::DeviceIo);
            }
            key.Reset();
        }
        Statement topic(db, "INSERT INTO topic(number, id, title, grp, kind, html) "
                            "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        Statement section(db, "INSERT INTO section(topic, ordinal, anchor, heading) "
                              "VALUES(?1, ?2, ?3, ?4)");
        Statement context(db, "INSERT INTO context(number, topic, section) VALUES(?1, ?2, ?3)");
        // The columns are listed so that ?1 to ?3 mean the same as in the insert into search,
        // which lets one loop bind both; the id comes last, as ?4.
        Statement plain(db, "INSERT INTO plain(number, title, body, id) VALUES(?1, ?2, ?3, ?4)");
        Statement search(db, "INSERT INTO search(rowid, title, body) VALUES(?1, ?2, ?3)");
        std::int64_t number = 0;
        for (const auto& t : topics) {
            ++number;
            topic.Bind(1, number);
            topic.Bind(2, t.Id);
            topic.Bind(3, t.Title);
            topic.Bind(4, std::int64_t{t.Group});
            topic.Bind(5, TopicKindName(t.Kind));
            topic.Bind(6, t.Html);
            // Ids that differ only in case clash here, since the column is UNIQUE with NOCASE. The
            // message names the topic.
            if (topic.Run() != SQLITE_DONE) {
                if (error != nullptr) {
                    *error = "topic \"" + t.Id + "\": " + sqlite3_errmsg(db);
                }
                return fail(Err::DeviceIo);
            }
            topic.Reset();
            std::int64_t ordinal = 0;
            for (const auto& s : t.Sections) {
                section.Bind(1, number);
                // Ordinals start at 1 in each topic; ReadTopic sorts by them to give the sections
                // back in this order.
                section.Bind(2, ++ordinal);
                section.Bind(3, s.Anchor);
                section.Bind(4, s.Heading);
                if (section.Run() != SQLITE_DONE) {
                    return fail(Err::DeviceIo);
                }
                section.Reset();
            }
            for (const auto c : t.Contexts) {
                // A context without an entry here is stored with an empty section, meaning the top
                // of its topic.
                const auto anchor = t.ContextSections.find(c);
                context.Bind(1, std::int64_t{c});
                context.Bind(2, number);
                context.Bind(3, anchor != t.ContextSections.end() ? std::string_view(anchor->second)
                                                                  : std::string_view(""));
                if (context.Run() != SQLITE_DONE) {
                    if (error != nullptr) {
                        *error = "context number " + std::to_string(c) + " is used twice";
                    }
                    return fail(Err::DeviceIo);
                }
                context.Reset();
            }
            // The index keeps no copy of its own: it reads its text from the plain table.
            plain.Bind(4, t.Id);
            // Both rows need the same number and text: the index yields a rowid, and Search reads
            // that number from plain. Reset clears the id as well, so it is bound anew for each
            // topic.
            for (Statement* table : {&plain, &search}) {
                table->Bind(1, number);
                table->Bind(2, t.Title);
                table->Bind(3, t.Text);
                if (table->Run() != SQLITE_DONE) {
                    return fail(Err::DeviceIo);
                }
                table->Reset();
            }
        }
    }
    // The block above has ended, so its statements are finalised. The optimize command merges the
    // index's segments and runs after the commit, as a transaction of its own.
    if (!Exec(db, "COMMIT; INSERT INTO search(search) VALUES('optimize');", error)) {
        return fail(Err::DeviceIo);
    }
    // Unlike sqlite3_close_v2, this call refuses while a statement is still open, so the file is
    // renamed only once the connection has really closed.
    if (sqlite3_close(db) != SQLITE_OK) {
        return fail(Err::DeviceIo);
    }
    db = nullptr;
    std::error_code ec;
    // Takes the place of a file already at path; if that fails, the temporary file is removed and
    // the old title stays.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return CodeFromError(ec);
    }
    return Err::None;
}

} // namespace tessaline
