// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The content rules for the shipped checklist, job pages and help topics: counts, links, the
// reading grade of the statements, the shape and length of every page, and the help contexts.

#include "ChecklistCompiler.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::tool {

// The numbers the content has to meet. The minimums can be lowered so that a small tree
// (a test's) can pass; the defaults are the shipped content's.
struct ContentLimits {
    int minGroups = 16;
    int maxGroups = 20;
    int minJobs = 320;
    int minStatements = 340;
    int maxStatements = 420;
    int minGroupStatements = 10;
    int minGroupJobs = 10;
    // A group's share of the statements (by first job) over its share of the jobs, and the
    // other way round, is at most this.
    double maxGroupShareFactor = 1.25;
    int minLinks = 2;
    int maxLinks = 10;
    double maxMeanLinks = 6.0;
    int minJobStatements = 6;
    int maxJobStatements = 8; // the data file allows 20
    int maxStatementChars = 46;
    double maxMeanGrade = 5.0;
    // Random answers: the largest chance a job has of capitals (or of being listed) over the
    // smallest.
    double maxChanceRatio = 1.2;
    int minSocJobs = 5; // jobs in each major occupation group; 0: no group is required
    int minPageWords = 350;
    int maxPageWords = 600;
    int minPageJobLinks = 2;
    int maxPageJobLinks = 5;
    double maxMeanPageGrade = 8.0;
    double maxPageGrade = 10.0;
    // Which country the facts describe and when they were last reviewed.
    std::string factsCountry = "the United States";
    std::string factsReviewed = "December 2026";
};

// The sentence that ends every job page's "More Information".
std::string FactsSentence(const ContentLimits& limits);

// The two-digit major groups of the US Standard Occupational Classification, with their names.
struct SocMajorGroup {
    std::string_view code;
    std::string_view name;
};
extern const std::array<SocMajorGroup, 23> SocMajorGroups;

// A job's chances with random answers, drawn evenly from Like (1), Unsure (0.5), Dislike (-1)
// and no answer (0) on each of its statements: a score above 1 shows it in capitals, above 0.5
// lists it. Exact, from the distribution of the sum.
struct Chances {
    double capitals = 0;
    double listed = 0;
};
Chances RandomAnswerChances(int statements);

// Syllables of one English word as written (letters, apostrophes, hyphens, digits): vowel
// groups, less the silent ones (final e, -ed, -es), with the common splits (radio, being).
int CountSyllables(std::string_view word);

// The words of running text, each as written; punctuation and Markdown marks are not words.
std::vector<std::string> SplitWords(std::string_view text);

double FleschKincaidGrade(int words, int sentences, int syllables);

struct Readability {
    int words = 0;
    int syllables = 0;
    double grade = 0;
};

// A statement is one sentence.
Readability MeasureStatement(std::string_view text);

// Words a reader sees on a Markdown page: link targets, list and heading marks not counted.
int CountMarkdownWords(std::string_view markdown);

struct StatementStats {
    int line = 0;
    std::string text;
    std::int16_t group = 0; // the group of the first linked job; 0 when it is unknown
    int links = 0;
    Readability reading;
};

struct GroupStats {
    std::int16_t number = 0;
    std::string name;
    int jobs = 0;
    int statements = 0;
};

struct JobStats {
    std::string topic;
    std::string title;
    std::string soc;
    int statements = 0; // statements that link it
    Chances chances;
};

struct PageStats {
    std::string id;
    std::filesystem::path file;
    int words = 0;
    int sentences = 0; // of the prose: headings left out
    int proseWords = 0;
    int syllables = 0;
    double grade = 0;
    int jobLinks = 0; // distinct jobs it links to, itself not counted
};

// Flesch-Kincaid over a Markdown page's prose: paragraphs and list items, without headings or
// link targets. A sentence ends at . ! or ? before a space and a capital, or at a block's end.
Readability MeasurePage(std::string_view markdown, int* sentences = nullptr);

struct ContentReport {
    std::filesystem::path dir;
    ContentLimits limits;
    std::vector<GroupStats> groups;                   // groups.tsv order
    std::vector<std::pair<std::string, int>> socJobs; // major group code -> jobs, by code
    std::vector<JobStats> jobs;                       // jobs.tsv order
    std::vector<StatementStats> statements;           // activities.tsv order
    std::vector<PageStats> jobPages;                  // jobs/*.md by name
    std::vector<PageStats> frontPages;                // jobs/front/*.md: contents and groups
    std::vector<PageStats> helpTopics;                // help/*.md by name, notes left out
};

// Checks the tree under dir (checklist/, jobs/, help/) and appends every broken rule.
ContentReport CheckContentTree(const std::filesystem::path& dir, const ContentLimits& limits,
                               std::vector<Problem>& problems);

} // namespace tessaline::tool
