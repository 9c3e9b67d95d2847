// SPDX-License-Identifier: GPL-3.0-or-later
// score: a survey evaluated against a data file as the program does it, for a counsellor or a
// script: the job scores, the summary lines and, for the lines picked, the job titles.

#include "Args.h"
#include "Commands.h"
#include "core/data/DataFile.h"
#include "core/data/SurveyFile.h"
#include "core/scoring/Scoring.h"
#include "core/services/Messages.h"
#include "core/survey/Survey.h"
#include "ScoredSurvey.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace tessaline::tool {
namespace {

using nlohmann::json;

// Scores one survey through LoadScoredSurvey and prints the finished evaluation as text or JSON.
// Score checks the options and parses the picks before a file is opened; PrintReport and PrintJson
// then just read the Survey. The text report names the tallied jobs by title, which JobTitles
// fetches from the data file in a pass of its own, while the JSON tallies carry job references.
// Dump replaces invalid UTF-8 in job texts, which would otherwise make the JSON library throw.
std::string Dump(const json& j) {
    return j.dump(2, ' ', false, json::error_handler_t::replace);
}

std::string ScoreText(float score) {
    // As printf's "%.1f" rounds, without a stream for each of tens of thousands of scores.
    char text[32];
    // to_chars writes no terminating zero, so the string's length comes from end.ptr.
    const auto end = std::to_chars(text, text + sizeof text, score, std::chars_format::fixed, 1);
    return std::string(text, end.ptr);
}

// The longest int, -2147483648, takes 11 characters, so 16 are enough and the error code needs no
// check.
void AppendNumber(std::string& out, int n) {
    char text[16];
    out.append(text, std::to_chars(text, text + sizeof text, n).ptr);
}

// The tally report names jobs by title; each job text is read once, all through one open file,
// and in file order, so one read fetches many.
class JobTitles {
public:
    // A failed open is remembered, not reported: each title then becomes a note that the text
    // cannot be read, and the scores are still printed.
    explicit JobTitles(const std::string& path) : opened_(reader_.Open(path, 64 * 1024)) {}
    // References 900, 300, 900 are read as 300, 900. Calling this before the first Title matters
    // for speed, not for the result, since Title reads whatever is missing.
    void ReadAll(std::span<const JobTally> tallies) {
        std::vector<std::int32_t> refs;
        refs.reserve(tallies.size());
        for (const JobTally& t : tallies) {
            refs.push_back(t.JobRef);
        }
        std::sort(refs.begin(), refs.end());
        // unique removes neighbouring duplicates only, so the sort has to come first.
        refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
        titles_.reserve(refs.size());
        for (const std::int32_t ref : refs) {
            (void)Title(ref);
        }
    }
    // The returned reference stays valid while more titles are added, because unordered_map does
    // not move its elements when it grows.
    const std::string& Title(std::int32_t ref) {
        auto it = titles_.find(ref);
        if (it == titles_.end()) {
            std::string text;
            if (opened_ != Err::None || reader_.Read(ref, text) != Err::None) {
                // The note is stored like a title, so a text that fails is not tried again.
                text = "(job text at " + std::to_string(ref) + " cannot be read)";
            }
            it = titles_.emplace(ref, SplitJobText(text).Title).first;
        }
        return it->second;
    }

private:
    // Must stay declared before opened_: members are initialised in this order, and opened_ gets
    // its value by calling Open on reader_.
    JobTextFile reader_;
    ErrorCode opened_;
    std::unordered_map<std::int32_t, std::string> titles_;
};

// Expects a survey already scored, with the picks ticked. It leaves early when there is no
// summary, no pick or no result, since each part builds on the one before.
void PrintReport(const Survey& s, const std::string& dataPath, const std::string& surveyPath,
                 const std::vector<int>& picks) {
    // Indexed by the number behind Answer: 0 none, 1 Like, 2 Unsure, 3 Dislike. A change to that
    // enum must be followed here and in the line printed below.
    int answered[4] = {};
    for (int i = 1; i <= s.ActivityCount(); ++i) {
        ++answered[static_cast<int>(s.AnswerOf(i))];
    }
    std::cout << "Survey " << surveyPath << " scored against " << dataPath << "\n  "
              << s.ActivityCount() << " statements: " << answered[1] << " Like, " << answered[2]
              << " Unsure, " << answered[3] << " Dislike, " << answered[0] << " not answered\n\n";

    const Results& e = s.Evaluation();
    JobTitles titles(dataPath);
    // The tallies follow the statements, so fetching titles inside the loop below would jump back
    // and forth in the file.
    titles.ReadAll(e.JobTallies());
    std::cout << "Job scores (" << e.JobTallies().size()
              << " jobs, in the order the statements first reach them; Like 1, Unsure 0.5, "
                 "Dislike -1):\n";
    // Written in one piece: a line at a time through the stream costs more than the scoring.
    std::string lines;
    for (const JobTally& t : e.JobTallies()) {
        const std::string score = ScoreText(t.Score);
        // Right-aligns to six characters: "2.5" gets three spaces in front. The test is needed
        // because the sizes are unsigned, and 6 minus a longer length would wrap to a huge count.
        lines.append("  ").append(score.size() < 6 ? 6 - score.size() : 0, ' ').append(score);
        lines.append("  ").append(titles.Title(t.JobRef)).append("  (statements");
        // Contributors is filled up to ContributorCount; entries beyond it are not part of the
        // tally.
        for (int m = 0; m < t.ContributorCount; ++m) {
            lines.append(m == 0 ? " " : ", ");
            AppendNumber(lines, t.Contributors[static_cast<std::size_t>(m)]);
        }
        lines.append(")\n");
    }
    std::cout << lines;

    std::cout << "\nSummary: activities that support a job scoring above 0.5\n";
    // No picks can be waiting here, since LoadScoredSurvey refuses a line past the end of the
    // summary.
    if (e.OfferedCount() == 0) {
        std::cout << "  No activities have rated high enough to appear in the summary.\n";
        return;
    }
    lines.clear();
    for (int r = 0; r < e.OfferedCount(); ++r) {
        lines.append(e.IsChecked(r) ? "  [x] " : "  [ ] ");
        // Shown from 1, so the number printed is the one --pick takes.
        AppendNumber(lines, r + 1);
        lines.append(". ").append(e.OfferedText(r)).append("\n");
    }
    std::cout << lines;
    if (picks.empty()) {
        std::cout << "\nPick up to five of these lines with --pick N,... to see the job titles "
                     "they point to.\n";
        return;
    }
    std::cout << "\nJob titles for the lines picked, alphabetically (capitals: particularly "
                 "high interest):\n";
    if (!e.Any()) {
        std::cout << "  No job titles in this position rated high enough to show as something "
                     "you would like.\n";
        return;
    }
    // The item numbers come from ListingOrder, which supplies the alphabetical order; Rows itself
    // is not sorted here.
    for (const int item : ListingOrder(e.Rows())) {
        const JobTextFields& row = e.Row(item);
        std::cout << "  " << row.Title;
        if (!row.Topic.empty()) {
            // Topic Crafts with group 3 prints as "[Crafts, group 3]". A group without a topic is
            // not shown.
            std::cout << "  [" << row.Topic << (row.Group.empty() ? "" : ", group " + row.Group)
                      << "]";
        }
        std::cout << '\n';
    }
}

void PrintJson(const Survey& s) {
    const Results& e = s.Evaluation();
    json j;
    // Each list is made an array before it is filled, so that an empty one is written as [] and
    // not null.
    j["tallies"] = json::array();
    for (const JobTally& t : e.JobTallies()) {
        json who = json::array();
        for (int m = 0; m < t.ContributorCount; ++m) {
            who.push_back(t.Contributors[static_cast<std::size_t>(m)]);
        }
        j["tallies"].push_back({{"jobRef", t.JobRef}, {"score", t.Score}, {"contributors", who}});
    }
    j["summary"] = json::array();
    for (int r = 0; r < e.OfferedCount(); ++r) {
        j["summary"].push_back({{"text", std::string(e.OfferedText(r))}});
    }
    j["results"] = json::array();
    for (const JobTextFields& row : e.Rows()) {
        j["results"].push_back({{"title", row.Title}, {"topic", row.Topic}, {"group", row.Group}});
    }
    std::cout << Dump(j) << '\n';
}

} // namespace

int Score(const Args& args) {
    const char* usage = "tessaline-tool score --data FILE --survey FILE [--pick N,...] [--json]";
    const auto p = ParseArgs(args, {"--data", "--survey", "--pick"}, {"--json"}, 0, usage);
    if (!p) {
        return ExitUsage;
    }
    // ParseArgs accepts these as options, so their being required is enforced here; the calls to
    // at() below depend on it.
    if (!p->values.contains("--data") || !p->values.contains("--survey")) {
        return Fail(ExitUsage, std::string("usage: ") + usage);
    }
    const auto picked = PicksOption(*p);
    // No value means a bad --pick that has already been reported; an absent --pick gives an empty
    // list and goes on.
    if (!picked) {
        return ExitUsage;
    }
    const std::vector<int>& picks = *picked;
    const auto& dataPath = p->values.at("--data");
    const auto& surveyPath = p->values.at("--survey");

    Survey s;
    // Any nonzero code is a failure already reported, so this depends on ExitOk being 0. Passing
    // true asks for scoring without picks too, because both outputs show the tallies.
    if (const int code = LoadScoredSurvey(dataPath, surveyPath, picks, true, s)) {
        return code;
    }

    if (p->flags.contains("--json")) {
        PrintJson(s);
    } else {
        PrintReport(s, dataPath, surveyPath, picks);
    }
    return ExitOk;
}

} // namespace tessaline::tool
