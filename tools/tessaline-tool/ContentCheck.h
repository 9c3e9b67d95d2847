#pragma once
// The content rules for the shipped checklist, job pages and help topics: counts, links, the
// reading grade of the statements, the shape and length of every page, and the help contexts.

#include "ChecklistCompiler.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tessaline::tool {

// The numbers the content has to meet. The minimums can be lowered so that a small tree
// (a test's) can pass; the defaults are the shipped content's.
struct ContentLimits {
    int minGroups = 12;
    int maxGroups = 16;
    int minJobs = 180;
    int minStatements = 240;
    int minGroupStatements = 12;
    int minGroupJobs = 1;
    int minLinks = 1;
    int maxLinks = 8;
    int minJobStatements = 3; // the upper bound, 20, is the data file's and CheckChecklist's
    double maxMeanGrade = 8.0;
    int minPageWords = 250;
    int maxPageWords = 600;
};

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
    int statements = 0; // statements that link it
};

struct PageStats {
    std::string id;
    std::filesystem::path file;
    int words = 0;
};

struct ContentReport {
    std::filesystem::path dir;
    ContentLimits limits;
    std::vector<GroupStats> groups;         // groups.tsv order
    std::vector<JobStats> jobs;             // jobs.tsv order
    std::vector<StatementStats> statements; // activities.tsv order
    std::vector<PageStats> jobPages;        // jobs/*.md by name
    std::vector<PageStats> frontPages;      // jobs/front/*.md: contents and groups
    std::vector<PageStats> helpTopics;      // help/*.md by name, notes left out
};

// Checks the tree under dir (checklist/, jobs/, help/) and appends every broken rule.
ContentReport CheckContentTree(const std::filesystem::path& dir, const ContentLimits& limits,
                               std::vector<Problem>& problems);

} // namespace tessaline::tool
