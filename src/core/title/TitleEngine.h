// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hypertext titles ("Wendlar.Hlp", "Varnelo.mvb"): read-only SQLite databases holding numbered
// topics of HTML, help context numbers, and a full-text index. TitleEngine reads them;
// TitleWriter makes them (for the tool and for tests).
//
// Schema, format 1:
//   title(key TEXT PRIMARY KEY, value TEXT)      keys: format ("tessaline-title"), version ("1"),
//                                                name, kind ("help" or "jobs"), contents (number)
//   topic(number INTEGER PRIMARY KEY,            1..N, the browse order
//         id TEXT NOT NULL UNIQUE COLLATE NOCASE,
//         title TEXT NOT NULL, grp INTEGER NOT NULL DEFAULT 0,
//         kind TEXT NOT NULL,                    contents, group, job or help
//         html TEXT NOT NULL)
//   section(topic INTEGER, ordinal INTEGER, anchor TEXT, heading TEXT, PRIMARY KEY(topic, ordinal))
//   context(number INTEGER PRIMARY KEY, topic INTEGER NOT NULL, section TEXT NOT NULL DEFAULT '')
//                                                section: the anchor F1 scrolls to, or empty
//   plain(number INTEGER PRIMARY KEY, id, title, body)  each topic as plain text, for the index
//                                                and the search excerpts
//   search USING fts5(title, body, content='plain', content_rowid='number',
//                     tokenize='porter unicode61 remove_diacritics 2')
//                                                the stemmed full-text index over plain

#include "core/services/ErrorCodes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tessaline {

inline constexpr std::string_view HelpFileName = "Wendlar.Hlp";
inline constexpr std::string_view JobTitleFileName = "Varnelo.mvb";

enum class TitleKind { Help, Jobs };
enum class TopicKind { Contents, Group, Job, Help };

std::string_view TitleKindName(TitleKind kind);
std::string_view TopicKindName(TopicKind kind);
std::optional<TitleKind> ParseTitleKind(std::string_view name);
std::optional<TopicKind> ParseTopicKind(std::string_view name);

struct TopicSection {
    std::string Anchor;
    std::string Heading;
};

struct Topic {
    int Number = 0;
    std::string Id;
    std::string Title;
    int Group = 0;
    TopicKind Kind = TopicKind::Help;
    std::string Html;
    std::vector<TopicSection> Sections;
};

struct SearchHit {
    int Number = 0;
    std::string Id;
    std::string Title;
    std::string Excerpt; // plain text around the first match
};

// Closes its database when it goes.
class TitleEngine {
public:
    TitleEngine();
    ~TitleEngine();
    TitleEngine(TitleEngine&& other) noexcept;
    TitleEngine& operator=(TitleEngine&& other) noexcept;
    TitleEngine(const TitleEngine&) = delete;
    TitleEngine& operator=(const TitleEngine&) = delete;

    // Err::BadTitle for a damaged file or one that is not a title of this format, also one whose
    // tables are views, carry triggers or lack the columns read from them. Every query gives up
    // after a bounded number of steps.
    ErrorCode Open(const std::string& path);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    TitleKind Kind() const { return kind_; }
    const std::string& Name() const { return name_; }
    int ContentsTopic() const { return contents_; }
    int TopicCount() const { return count_; }

    std::optional<Topic> TopicByNumber(int number) const;
    std::optional<Topic> TopicById(std::string_view id) const; // case ignored
    std::optional<Topic> TopicByContext(std::int32_t contextNumber) const;
    // The anchor of the section a context number opens at; empty for the top of its topic.
    std::string ContextSection(std::int32_t contextNumber) const;
    // The context numbers and the topic each opens, ascending.
    std::vector<std::pair<std::int32_t, int>> Contexts() const;

    // Browse order: the neighbouring topic number, 0 at either end.
    int Next(int number) const { return number >= 1 && number < count_ ? number + 1 : 0; }
    int Prev(int number) const { return number > 1 && number <= count_ ? number - 1 : 0; }

    // Every word the person typed must occur, in any of its forms (the index is stemmed), the
    // last also as the start of a word; each is matched as a quoted phrase, so nothing typed is
    // taken as query syntax. Best matches first; titles weigh more than text.
    std::vector<SearchHit> Search(std::string_view text, int limit = 50) const;

private:
    std::optional<Topic> ReadTopic(const char* where, const std::string& key) const;
    // Statements prepared once per open title.
    sqlite3_stmt* Prepared(const std::string& sql) const;

    sqlite3* db_ = nullptr;
    TitleKind kind_ = TitleKind::Help;
    std::string name_;
    int contents_ = 1;
    int count_ = 0;
    mutable std::unordered_map<std::string, sqlite3_stmt*> prepared_;
    // Steps left to the running query, in thousands; where the progress handler counts down.
    std::unique_ptr<int> budget_;
};

struct TitleTopicSource {
    std::string Id;
    std::string Title;
    int Group = 0;
    TopicKind Kind = TopicKind::Help;
    std::string Html;
    std::string Text; // plain text of the topic, for the search index
    std::vector<TopicSection> Sections;
    std::vector<std::int32_t> Contexts;
    // The anchor of the section that describes what carries a context number, if not the top.
    std::map<std::int32_t, std::string> ContextSections;
};

// Writes a whole title at once; topics are numbered in the order given. The file is written
// under a temporary name and renamed, so a failed write leaves nothing behind.
ErrorCode WriteTitle(const std::string& path, TitleKind kind, std::string_view name,
                     const std::vector<TitleTopicSource>& topics, std::string* error = nullptr);

// A search reads at most this many characters of what was typed, and this many different words.
inline constexpr std::size_t SearchCharacterLimit = 256;
inline constexpr std::size_t SearchWordLimit = 32;

// The words of a person's search text, in the order typed, each once (case ignored).
std::vector<std::string> SearchWords(std::string_view text);
// The quoted-phrase query for a person's search text (empty when nothing searchable was typed).
std::string SearchQuery(std::string_view text);

} // namespace tessaline
