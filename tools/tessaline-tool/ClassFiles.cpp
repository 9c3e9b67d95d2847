// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassFiles.h"

#include "Commands.h"
#include "Csv.h"
#include "ScoredSurvey.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace tessaline::tool {

namespace fs = std::filesystem;

namespace {

// The extension is put into capitals byte by byte, ASCII letters only and without regard to the
// locale, so ".itc" and ".Itc" both compare equal to ".ITC".
bool HasSurveyExtension(const fs::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    });
    return ext == ".ITC";
}

} // namespace

// Names are handled in the order given, and each file goes through `add`, which keeps one path per
// file. `files` is appended to, not cleared, and holds whatever was collected before a folder
// failed.
bool CollectSurveys(const std::vector<std::string>& names, std::vector<std::string>& files) {
    // A survey named twice, or named and in a folder named, is taken once, where first met.
    std::set<std::string> seen;
    const auto add = [&](const std::string& file) {
        // The key for `seen` is the absolute path with "." and ".." resolved as text, so "a.itc"
        // and "./a.itc" are one file, while `files` keeps the spelling the caller gave. Links on
        // disk are not followed for this. If no absolute path can be had, the name itself serves
        // as the key.
        std::error_code ec;
        const fs::path absolute = fs::absolute(file, ec);
        if (seen.insert((ec ? fs::path(file) : absolute).lexically_normal().string()).second) {
            files.push_back(file);
        }
    };
    for (const std::string& name : names) {
        std::error_code ec;
        if (fs::is_directory(name, ec)) {
            std::vector<std::string> found;
            // A failed step ends the loop with `ec` set, and the check after the loop turns that
            // into an error instead of a short list. The type query has its own error code, so one
            // entry that cannot be examined does not look like a failed listing.
            for (fs::directory_iterator it(name, ec), end; !ec && it != end; it.increment(ec)) {
                std::error_code kind;
                if (HasSurveyExtension(it->path()) && !it->is_directory(kind)) {
                    found.push_back(it->path().string());
                }
            }
            if (ec) {
                Fail(ExitInput, name + ": the folder cannot be read: " + ec.message());
                return false;
            }
            // Directory iteration has no fixed order; sorting makes a class come out the same on
            // each run.
            std::sort(found.begin(), found.end());
            if (found.empty()) {
                std::cerr << "tessaline-tool: " << name << ": no survey files (*.ITC) here\n";
            }
            std::for_each(found.begin(), found.end(), add);
        } else {
            add(name); // one that cannot be read gets its row saying so
        }
    }
    return true;
}

bool ReadPicks(const std::string& path, std::map<std::string, std::vector<int>>& picks) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(ExitInput, path + ": cannot be read");
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    int badLine = 0;
    const auto records = ParseCsv(all.str(), badLine);
    if (!records) {
        Fail(ExitInput, path + ":" + std::to_string(badLine) + ": a quoted field is not closed");
        return false;
    }
    for (std::size_t r = 0; r < records->size(); ++r) {
        const auto& record = (*records)[r];
        const std::string where = path + ":" + std::to_string(r + 1) + ": ";
        if (record.size() == 1 && record[0].empty()) {
            continue; // a blank line
        }
        // The fields after the first are joined into one comma list. Both "1;4 5" in one field and
        // 1, 4 and 5 in three fields become "1,4,5," here, and "1,4,5" once doubled commas and
        // those at the ends are gone.
        std::string lines;
        for (std::size_t f = 1; f < record.size(); ++f) {
            for (const char c : record[f]) {
                lines += (c == ' ' || c == ';') ? ',' : c;
            }
            lines += ',';
        }
        std::erase_if(lines, [](char c) { return c == '\t'; });
        while (lines.find(",,") != std::string::npos) {
            lines.replace(lines.find(",,"), 2, ",");
        }
        if (!lines.empty() && lines.front() == ',') {
            lines.erase(0, 1);
        }
        if (!lines.empty() && lines.back() == ',') {
            lines.pop_back();
        }
        const bool numbers =
            !lines.empty() && lines.find_first_not_of("0123456789,") == std::string::npos;
        if (r == 0 && !numbers) {
            continue; // the header
        }
        if (record[0].empty()) {
            Fail(ExitInput, where + "the survey file is missing");
            return false;
        }
        // A survey listed without numbers gets an empty entry, which PicksFor returns as an empty
        // list and not as null.
        if (lines.empty()) {
            picks[record[0]] = {};
            continue;
        }
        const auto parsed = ParsePicks(lines);
        if (!parsed) {
            Fail(ExitInput, where + "the line numbers for " + record[0] + " are not usable");
            return false;
        }
        if (!picks.emplace(record[0], *parsed).second) {
            Fail(ExitInput, where + record[0] + " is picked for twice");
            return false;
        }
    }
    return true;
}

const std::vector<int>* PicksFor(const std::map<std::string, std::vector<int>>& picks,
                                 const std::string& file, std::set<std::string>& used) {
    // The keys run from the most to the least specific, so an entry for the full path wins over
    // one for the bare file name. The pointer returned leads into `picks` and lasts only as long
    // as that entry.
    for (const std::string& key :
         {file, fs::path(file).lexically_normal().string(), fs::path(file).filename().string()}) {
        const auto it = picks.find(key);
        if (it != picks.end()) {
            used.insert(it->first);
            return &it->second;
        }
    }
    return nullptr;
}

} // namespace tessaline::tool
