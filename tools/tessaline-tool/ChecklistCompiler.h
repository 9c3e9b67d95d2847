// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The checklist sources (groups.tsv, jobs.tsv, activities.tsv) and their compilation into the
// data file that the program reads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessaline::tool {

struct Problem {
    std::string file;
    int line = 0; // 0 when the problem concerns the file as a whole
    std::string message;
};

struct ChecklistGroup {
    std::int16_t number = 0;
    std::string name;
    int line = 0;
};

struct ChecklistJob {
    std::string topic;
    std::string title;
    std::int16_t group = 0;
    std::string soc; // the two-digit major group of the US occupation codes; not in the data file
    int line = 0;
};

struct ChecklistActivity {
    std::string text;
    std::vector<std::string> topics;
    int line = 0;
};

struct Checklist {
    std::filesystem::path dir;
    std::vector<ChecklistGroup> groups;
    std::vector<ChecklistJob> jobs;
    std::vector<ChecklistActivity> activities;
};

struct CheckOptions {
    std::optional<std::filesystem::path> pagesDir; // every job needs <topic>.md here
};

// Reads the three files; problems of form (missing fields, bad numbers) go to `problems`.
Checklist LoadChecklist(const std::filesystem::path& dir, std::vector<Problem>& problems);

// The rules of a usable data file: known ids, at most 20 links, no job reached by more than 20
// statements, no duplicates, every job with a page (when asked), statements that fit the form.
void CheckChecklist(const Checklist& list, const CheckOptions& options,
                    std::vector<Problem>& problems);

// The data file's bytes: header, activity table, job texts, job-group table. Call only on a
// checklist without problems.
std::string BuildDataImage(const Checklist& list);

std::string FormatProblem(const Problem& p);

} // namespace tessaline::tool
