// SPDX-License-Identifier: GPL-3.0-or-later
// check-content: the content rules, with a report of the numbers behind them; build-data: the
// checklist compiled into a data file once it keeps its rules.

#include "Args.h"
#include "ChecklistCompiler.h"
#include "Commands.h"
#include "ContentCheck.h"
#include "core/data/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>

namespace tessaline::tool {
namespace {

using nlohmann::json;

// CheckContent turns its arguments into a folder and a set of limits, has CheckContentTree fill a
// ContentReport and a list of problems, then boils the report down to one Summary that PrintText
// or ReportJson renders. The Summary holds pointers into the report, so the report must stay alive
// and unchanged until the output is done. BuildData uses none of this: it loads the checklist,
// checks it, and writes the image only if the problem list is still empty. Both commands send
// problems to standard error and return ExitInput for them, while bad arguments give ExitUsage.
constexpr const char* Usage =
    "tessaline-tool check-content DIR [--json] [--min-groups N] [--min-jobs N] "
    "[--min-statements N] [--min-group-statements N] [--min-group-jobs N] [--min-soc-jobs N]";

// What one check-content run was asked to do. Limits not named on the command line keep the
// defaults that ContentLimits gives them.
struct ContentArgs {
    std::filesystem::path dir;
    bool json = false;
    ContentLimits limits;
};

// Accepts a whole, non-negative decimal number that fits an int, and nothing around it: "12" gives
// 12, while "", "12x", "+5", "-3" and "99999999999" all give nullopt.
std::optional<int> ParseCount(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer has to be compared to refuse "12x". It also takes a minus sign, hence the separate
    // test for negative values; overflow shows up in r.ec.
    if (text.empty() || r.ec != std::errc() || r.ptr != end || value < 0) {
        return std::nullopt;
    }
    return value;
}

// Prints the usage problem itself; nullopt means bad usage.
std::optional<ContentArgs> ParseContentArgs(const Args& args) {
    // Each option is paired with the ContentLimits member it sets. This table drives both the
    // parsing and the storing below, so a new limit needs one row here, plus its mention in Usage,
    // which is written by hand.
    const std::map<std::string, int ContentLimits::*> counts = {
        {"--min-groups", &ContentLimits::minGroups},
        {"--min-jobs", &ContentLimits::minJobs},
        {"--min-statements", &ContentLimits::minStatements},
        {"--min-group-statements", &ContentLimits::minGroupStatements},
        {"--min-group-jobs", &ContentLimits::minGroupJobs},
        {"--min-soc-jobs", &ContentLimits::minSocJobs},
    };
    // Taking the accepted names from the table keeps the two in step, so the counts.at(name)
    // lookup below finds every option accepted here.
    std::set<std::string> valueOptions;
    for (const auto& option : counts) {
        valueOptions.insert(option.first);
    }
    const auto p = ParseArgs(args, valueOptions, {"--json"}, 1, Usage);
    if (!p) {
        return std::nullopt;
    }
    ContentArgs parsed;
    // front() needs a positional argument to be present; the 1 passed to ParseArgs asks for it.
    parsed.dir = p->positional.front();
    parsed.json = p->flags.contains("--json");
    for (const auto& [name, text] : p->values) {
        const auto value = ParseCount(text);
        if (!value) {
            // The code returned by Fail is dropped because this function can only answer nullopt;
            // CheckContent turns that into ExitUsage. The first bad value ends the parsing, so
            // later ones are not reported.
            Fail(ExitUsage, name + " needs a whole number\nusage: " + Usage);
            return std::nullopt;
        }
        parsed.limits.*(counts.at(name)) = *value;
    }
    return parsed;
}

// Smallest, largest and average of one integer figure. It stays all zero for an empty list, so a
// zero minimum alone does not prove that an item had the value 0.
struct Spread {
    int min = 0;
    int max = 0;
    double mean = 0;
};

// Calls value on each item to get an int and gathers the figures in one pass. Items with 2, 3 and
// 7 give min 2, max 7 and mean 12 / 3 = 4.
template <typename Items, typename Value> Spread SpreadOf(const Items& items, Value value) {
    Spread s;
    if (items.empty()) {
        return s;
    }
    // Both ends start from a real item rather than from 0; otherwise a list of 2, 3 and 7 would
    // report a minimum of 0.
    s.min = value(items.front());
    s.max = s.min;
    // The sum is a double so that the division keeps its fraction and a long list cannot overflow
    // an int.
    double sum = 0;
    for (const auto& item : items) {
        const int v = value(item);
        s.min = std::min(s.min, v);
        s.max = std::max(s.max, v);
        sum += v;
    }
    s.mean = sum / static_cast<double>(items.size());
    return s;
}

// The spread of one chance over the jobs.
struct Fairness {
    double min = 0;
    double max = 0;
    double ratio = 0; // max over min; 0 when there are no jobs or min is 0
    std::string lowest;
    std::string highest;
};

// The member pointer picks which chance to compare, so the same loop serves capitals and listed.
// Chances of 0.20, 0.25 and 0.22 give min 0.20, max 0.25 and ratio 1.25, with the topics of the
// first two jobs as lowest and highest.
Fairness FairnessOf(const std::vector<JobStats>& jobs, double Chances::*figure) {
    Fairness f;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const double p = jobs[i].chances.*figure;
        // The first job sets both ends. The comparisons are strict, so among jobs with equal
        // chances the earliest in the report is the one named.
        if (i == 0 || p < f.min) {
            f.min = p;
            f.lowest = jobs[i].topic;
        }
        if (i == 0 || p > f.max) {
            f.max = p;
            f.highest = jobs[i].topic;
        }
    }
    // A zero minimum would make the division infinite or NaN, neither of which JSON can express as
    // a number.
    f.ratio = f.min > 0 ? f.max / f.min : 0;
    return f;
}

// Mean and maximum reading grade over a set of pages, with the id of the page that reached the
// maximum. With no pages counted, the numbers are 0 and the id is empty.
struct Grades {
    double mean = 0;
    double max = 0;
    std::string hardest;
};

// With groupPagesOnly set, pages whose id does not start with "group-" count towards neither the
// mean nor the maximum. Grades of 4, 9 and 5 give mean 6 and max 9.
Grades GradesOf(const std::vector<PageStats>& pages, bool groupPagesOnly) {
    Grades g;
    int n = 0;
    for (const auto& p : pages) {
        if (groupPagesOnly && !p.id.starts_with("group-")) {
            continue;
        }
        g.mean += p.grade;
        // n++ stands on the left of the || so that it runs for every page kept; swapping the two
        // tests would miscount and spoil the mean. Taking the first page unconditionally matters
        // because a reading grade can be negative, below the initial max of 0.
        if (n++ == 0 || p.grade > g.max) {
            g.max = p.grade;
            g.hardest = p.id;
        }
    }
    g.mean = n > 0 ? g.mean / n : 0;
    return g;
}

// The numbers both reports show, worked out once.
struct Summary {
    Spread links;
    std::vector<int> linkHistogram; // [n]: statements with n links
    Spread jobStatements;
    // Topics of all the jobs tied at the minimum of jobStatements; mostJobs does the same for the
    // maximum.
    std::vector<std::string> fewestJobs;
    std::vector<std::string> mostJobs;
    double meanGrade = 0;
    // At most five statements, highest grade first. The pointers refer to elements of
    // ContentReport::statements and dangle if that vector is destroyed or reallocated;
    // pagesOutside depends on jobPages in the same way.
    std::vector<const StatementStats*> hardest;
    Spread pageWords;
    std::vector<const PageStats*> pagesOutside;
    Spread helpWords;
    Fairness capitals;
    Fairness listed;
    std::map<int, Chances> chancesByLinks; // the figures for each number of links in use
    Grades jobPageGrades;
    Grades frontPageGrades;
};

// Takes the report by reference and keeps addresses of its elements, so it must not be handed a
// temporary report whose Summary is used afterwards.
Summary Summarize(const ContentReport& r) {
    Summary s;
    s.links = SpreadOf(r.statements, [](const StatementStats& st) { return st.links; });
    // The histogram is indexed by the link count itself, so it needs one slot more than the
    // maximum: with at most 4 links it has slots 0 to 4. The spread must therefore be worked out
    // first. With no statements there is a single slot holding 0.
    s.linkHistogram.assign(static_cast<std::size_t>(s.links.max) + 1, 0);
    for (const auto& st : r.statements) {
        ++s.linkHistogram[static_cast<std::size_t>(st.links)];
    }
    s.jobStatements = SpreadOf(r.jobs, [](const JobStats& j) { return j.statements; });
    // This needs the finished spread, hence a second pass. If all jobs have the same number of
    // statements, min equals max and each job lands in both lists.
    for (const auto& j : r.jobs) {
        if (j.statements == s.jobStatements.min) {
            s.fewestJobs.push_back(j.topic);
        }
        if (j.statements == s.jobStatements.max) {
            s.mostJobs.push_back(j.topic);
        }
    }
    double gradeSum = 0;
    for (const auto& st : r.statements) {
        gradeSum += st.reading.grade;
        s.hardest.push_back(&st);
    }
    if (!r.statements.empty()) {
        s.meanGrade = gradeSum / static_cast<double>(r.statements.size());
    }
    // A stable sort keeps statements of equal grade in report order, so the five shown do not vary
    // between runs on the same content.
    std::stable_sort(s.hardest.begin(), s.hardest.end(), [](const auto* a, const auto* b) {
        return a->reading.grade > b->reading.grade;
    });
    // The min is needed because resize(5) on a shorter list would pad it with null pointers, which
    // both reports would then dereference.
    s.hardest.resize(std::min<std::size_t>(s.hardest.size(), 5));
    s.pageWords = SpreadOf(r.jobPages, [](const PageStats& p) { return p.words; });
    for (const auto& p : r.jobPages) {
        // Both limits are inclusive: a page with exactly minPageWords or maxPageWords words is
        // within the range.
        if (p.words < r.limits.minPageWords || p.words > r.limits.maxPageWords) {
            s.pagesOutside.push_back(&p);
        }
    }
    s.helpWords = SpreadOf(r.helpTopics, [](const PageStats& p) { return p.words; });
    s.capitals = FairnessOf(r.jobs, &Chances::capitals);
    s.listed = FairnessOf(r.jobs, &Chances::listed);
    for (const auto& j : r.jobs) {
        // emplace leaves an existing key alone, so the first job with a given number of statements
        // supplies the figures for that number. The map also puts the rows in ascending order for
        // PrintText.
        s.chancesByLinks.emplace(j.statements, j.chances);
    }
    s.jobPageGrades = GradesOf(r.jobPages, false);
    // The report's front pages are narrowed to the group pages here, whereas ReportJson lists the
    // grades of all of them under frontPages.
    s.frontPageGrades = GradesOf(r.frontPages, true);
    return s;
}

// Fixed-point text with the given number of decimals, rounded: 1.5 with 2 decimals gives 1.50.
// snprintf cuts anything longer than 31 characters instead of running past the buffer.
std::string Fixed(double value, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// Fills with spaces up to width, on the left when right is true: "42" at width 5 becomes three
// spaces and 42. Longer text comes back whole, so a wide value shifts its row rather than losing
// digits. Width is counted in bytes, which matches columns only for ASCII text.
std::string Padded(const std::string& text, std::size_t width, bool right) {
    if (text.size() >= width) {
        return text;
    }
    const std::string pad(width - text.size(), ' ');
    return right ? pad + text : text + pad;
}

// A list of names that stays readable when many jobs share a limit.
std::string NameList(const std::vector<std::string>& names) {
    constexpr std::size_t shown = 12;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
        out += (i ? ", " : "") + names[i];
    }
    // With 15 names, the first 12 are listed and followed by " and 3 more"; with exactly 12
    // nothing is added.
    if (names.size() > shown) {
        out += " and " + std::to_string(names.size() - shown) + " more";
    }
    return out;
}

// Shows the measured figures beside their limits but judges nothing itself, apart from the page
// range taken from pagesOutside; the verdict at the end rests on problemCount alone.
void PrintText(const ContentReport& r, const Summary& s, std::size_t problemCount) {
    auto& out = std::cout;
    out << "Content in " << r.dir.string() << "\n\n";
    out << "  groups       " << Padded(std::to_string(r.groups.size()), 5, true) << '\n';
    out << "  jobs         " << Padded(std::to_string(r.jobs.size()), 5, true) << '\n';
    out << "  statements   " << Padded(std::to_string(r.statements.size()), 5, true) << '\n';
    out << "  help topics  " << Padded(std::to_string(r.helpTopics.size()), 5, true) << '\n';
    out << "  job pages    " << Padded(std::to_string(r.jobPages.size()), 5, true) << '\n';

    out << "\nJobs and statements per group (a statement belongs to its first job's group)\n";
    out << "  group  jobs  statements  name\n";
    for (const auto& g : r.groups) {
        out << "  " << Padded(std::to_string(g.number), 5, true) << "  "
            << Padded(std::to_string(g.jobs), 4, true) << "  "
            << Padded(std::to_string(g.statements), 10, true) << "  " << g.name << '\n';
    }

    out << "\nLinks per statement: min " << s.links.min << ", mean " << Fixed(s.links.mean, 2)
        << ", max " << s.links.max << " (" << r.limits.minLinks << " to " << r.limits.maxLinks
        << ")\n";
    const int tallest = s.linkHistogram.empty()
                            ? 0
                            : *std::max_element(s.linkHistogram.begin(), s.linkHistogram.end());
    for (std::size_t n = 0; n < s.linkHistogram.size(); ++n) {
        const int count = s.linkHistogram[n];
        // The tallest bar is 40 marks and the others are scaled to it, rounding up so that a small
        // count stays visible: with tallest 100, a count of 1 gives (40 + 99) / 100 = 1 mark, and
        // a count of 0 gives none. tallest is 0 when there are no statements, and the test avoids
        // dividing by it.
        const int bar = tallest > 0 ? (count * 40 + tallest - 1) / tallest : 0;
        out << "  " << Padded(std::to_string(n), 3, true) << " | "
            << std::string(static_cast<std::size_t>(bar), '#') << (bar ? " " : "") << count << '\n';
    }

    out << "\nStatements per job: min " << s.jobStatements.min << ", mean "
        << Fixed(s.jobStatements.mean, 2) << ", max " << s.jobStatements.max << " (at least "
        << r.limits.minJobStatements << ", at most " << r.limits.maxJobStatements << ")\n";
    // Without jobs both name lists are empty, so the two lines would name nobody.
    if (!r.jobs.empty()) {
        out << "  fewest (" << s.jobStatements.min << "): " << NameList(s.fewestJobs) << '\n';
        out << "  most (" << s.jobStatements.max << "): " << NameList(s.mostJobs) << '\n';
    }

    out << "\nChances with random answers (Like, Unsure, Dislike and none alike), at most "
        << Fixed(r.limits.maxChanceRatio, 2) << " times apart\n";
    out << "  capitals: " << Fixed(s.capitals.min, 3) << " (" << s.capitals.lowest << ") to "
        << Fixed(s.capitals.max, 3) << " (" << s.capitals.highest << "), ratio "
        << Fixed(s.capitals.ratio, 3) << '\n';
    out << "  listed:   " << Fixed(s.listed.min, 3) << " (" << s.listed.lowest << ") to "
        << Fixed(s.listed.max, 3) << " (" << s.listed.highest << "), ratio "
        << Fixed(s.listed.ratio, 3) << '\n';
    out << "  statements  jobs  capitals  listed\n";
    for (const auto& [links, chances] : s.chancesByLinks) {
        const int n = links; // a lambda cannot take a structured binding in every compiler
        // Each key came from a job in this same report, so the count is at least 1.
        const auto jobs = std::count_if(r.jobs.begin(), r.jobs.end(),
                                        [n](const JobStats& j) { return j.statements == n; });
        out << "  " << Padded(std::to_string(links), 10, true) << "  "
            << Padded(std::to_string(jobs), 4, true) << "  "
            << Padded(Fixed(chances.capitals, 3), 8, true) << "  "
            << Padded(Fixed(chances.listed, 3), 6, true) << '\n';
    }

    out << "\nJobs per major occupation group (at least " << r.limits.minSocJobs << ")\n";
    for (const auto& [code, jobs] : r.socJobs) {
        const auto wanted = code; // a lambda cannot take a structured binding in every compiler
        const auto* major = std::find_if(SocMajorGroups.begin(), SocMajorGroups.end(),
                                         [&](const SocMajorGroup& m) { return m.code == wanted; });
        out << "  " << code << "  " << Padded(std::to_string(jobs), 4, true) << "  " << major->name
            << '\n';
    }

    out << "\nReading grade of the statements (Flesch-Kincaid): mean " << Fixed(s.meanGrade, 2)
        << " (at most " << r.limits.maxMeanGrade << ")\n";
    if (!s.hardest.empty()) {
        out << "  hardest:\n";
        for (const auto* st : s.hardest) {
            out << "  " << Padded(Fixed(st->reading.grade, 2), 7, true) << "  line " << st->line
                << ": " << st->text << '\n';
        }
    }

    out << "\nWords per job page: min " << s.pageWords.min << ", mean "
        << Fixed(s.pageWords.mean, 1) << ", max " << s.pageWords.max << " ("
        << r.limits.minPageWords << " to " << r.limits.maxPageWords << ")\n";
    if (s.pagesOutside.empty()) {
        out << "  every page is within the range\n";
    } else {
        out << "  outside the range:";
        for (const auto* p : s.pagesOutside) {
            out << ' ' << p->id << " (" << p->words << ")";
        }
        out << '\n';
    }

    out << "\nReading grade of the job pages: mean " << Fixed(s.jobPageGrades.mean, 2)
        << " (at most " << r.limits.maxMeanPageGrade << "), max " << Fixed(s.jobPageGrades.max, 2)
        << " (" << s.jobPageGrades.hardest << ", at most " << r.limits.maxPageGrade << ")\n";
    out << "Reading grade of the group pages: mean " << Fixed(s.frontPageGrades.mean, 2) << ", max "
        << Fixed(s.frontPageGrades.max, 2) << " (" << s.frontPageGrades.hardest << ")\n";

    out << "\nWords per help topic: min " << s.helpWords.min << ", mean "
        << Fixed(s.helpWords.mean, 1) << ", max " << s.helpWords.max << '\n';
    for (const auto& t : r.helpTopics) {
        out << "  " << Padded(std::to_string(t.words), 5, true) << "  " << t.id << '\n';
    }

    out << '\n';
    if (problemCount == 0) {
        out << "No problems.\n";
    } else {
        out << problemCount << (problemCount == 1 ? " problem" : " problems")
            << ", listed on standard error.\n";
    }
}

// A list of pairs that each begin with a string becomes a JSON object, which lets ReportJson add
// further keys to the result.
json SpreadJson(const Spread& s) {
    return {{"min", s.min}, {"mean", s.mean}, {"max", s.max}};
}

json PagesJson(const std::vector<PageStats>& pages) {
    // Starting from an explicit object makes an empty list come out as {} instead of null. The
    // array() calls in ReportJson do the same for [].
    json out = json::object();
    for (const auto& p : pages) {
        out[p.id] = p.words;
    }
    return out;
}

json PageGradesJson(const std::vector<PageStats>& pages) {
    json out = json::object();
    for (const auto& p : pages) {
        out[p.id] = {{"grade", p.grade},
                     {"words", p.proseWords},
                     {"sentences", p.sentences},
                     {"syllables", p.syllables},
                     {"jobLinks", p.jobLinks}};
    }
    return out;
}

json FairnessJson(const Fairness& f, double limit) {
    return {{"min", f.min},       {"max", f.max},         {"ratio", f.ratio},
            {"lowest", f.lowest}, {"highest", f.highest}, {"limit", limit}};
}

// Builds the whole report as one value. nlohmann::json sorts object keys by name, so the order of
// the statements below does not shape the output; it matters only where a key is filled in stages.
json ReportJson(const ContentReport& r, const Summary& s, const std::vector<Problem>& problems) {
    json j;
    j["dir"] = r.dir.string();
    j["counts"] = {{"groups", r.groups.size()},
                   {"jobs", r.jobs.size()},
                   {"statements", r.statements.size()},
                   {"helpTopics", r.helpTopics.size()},
                   {"jobPages", r.jobPages.size()}};
    j["groups"] = json::array();
    for (const auto& g : r.groups) {
        j["groups"].push_back({{"number", g.number},
                               {"name", g.name},
                               {"jobs", g.jobs},
                               {"statements", g.statements}});
    }
    // Assigning the spread replaces whatever the key held, so histogram and meanLimit have to be
    // added after it. The same goes for statementsPerJob, jobPages and helpTopics.
    j["linksPerStatement"] = SpreadJson(s.links);
    j["linksPerStatement"]["histogram"] = s.linkHistogram;
    j["statementsPerJob"] = SpreadJson(s.jobStatements);
    j["statementsPerJob"]["fewest"] = s.fewestJobs;
    j["statementsPerJob"]["most"] = s.mostJobs;
    j["statementsPerJob"]["jobs"] = json::object();
    for (const auto& job : r.jobs) {
        j["statementsPerJob"]["jobs"][job.topic] = job.statements;
    }
    j["readingGrade"] = {{"mean", s.meanGrade}, {"limit", r.limits.maxMeanGrade}};
    j["linksPerStatement"]["meanLimit"] = r.limits.maxMeanLinks;
    j["readingGrade"]["hardest"] = json::array();
    for (const auto* st : s.hardest) {
        j["readingGrade"]["hardest"].push_back(
            {{"line", st->line}, {"text", st->text}, {"grade", st->reading.grade}});
    }
    j["statements"] = json::array();
    for (const auto& st : r.statements) {
        j["statements"].push_back({{"line", st.line},
                                   {"text", st.text},
                                   {"group", st.group},
                                   {"links", st.links},
                                   {"words", st.reading.words},
                                   {"syllables", st.reading.syllables},
                                   {"grade", st.reading.grade}});
    }
    j["fairness"] = {{"capitals", FairnessJson(s.capitals, r.limits.maxChanceRatio)},
                     {"listed", FairnessJson(s.listed, r.limits.maxChanceRatio)},
                     {"jobs", json::object()}};
    for (const auto& job : r.jobs) {
        j["fairness"]["jobs"][job.topic] = {{"statements", job.statements},
                                            {"capitals", job.chances.capitals},
                                            {"listed", job.chances.listed}};
    }
    j["occupationGroups"] = json::array();
    for (const auto& [code, jobs] : r.socJobs) {
        const auto wanted = code; // a lambda cannot take a structured binding in every compiler
        const auto* major = std::find_if(SocMajorGroups.begin(), SocMajorGroups.end(),
                                         [&](const SocMajorGroup& m) { return m.code == wanted; });
        j["occupationGroups"].push_back(
            {{"code", code}, {"name", std::string(major->name)}, {"jobs", jobs}});
    }
    j["pageGrades"] = {
        {"jobPages",
         {{"mean", s.jobPageGrades.mean},
          {"max", s.jobPageGrades.max},
          {"hardest", s.jobPageGrades.hardest},
          {"limits", {{"mean", r.limits.maxMeanPageGrade}, {"max", r.limits.maxPageGrade}}},
          {"pages", PageGradesJson(r.jobPages)}}},
        {"frontPages",
         {{"mean", s.frontPageGrades.mean},
          {"max", s.frontPageGrades.max},
          {"hardest", s.frontPageGrades.hardest},
          {"pages", PageGradesJson(r.frontPages)}}}};
    j["jobPages"] = SpreadJson(s.pageWords);
    // Two plain numbers in braces make an array, so this is written as [min, max], unlike the
    // named limits under pageGrades.
    j["jobPages"]["limits"] = {r.limits.minPageWords, r.limits.maxPageWords};
    j["jobPages"]["outside"] = json::array();
    for (const auto* p : s.pagesOutside) {
        j["jobPages"]["outside"].push_back(p->id);
    }
    j["jobPages"]["words"] = PagesJson(r.jobPages);
    j["frontPages"] = PagesJson(r.frontPages);
    j["helpTopics"] = SpreadJson(s.helpWords);
    j["helpTopics"]["words"] = PagesJson(r.helpTopics);
    j["problems"] = json::array();
    for (const auto& p : problems) {
        // The same text that CheckContent writes to standard error, so both outputs can be matched
        // line by line.
        j["problems"].push_back(FormatProblem(p));
    }
    return j;
}

} // namespace

// The report is printed even when problems were found; they only change the exit code to
// ExitInput. A missing folder gives the same code, but without a report.
int CheckContent(const Args& args) {
    const auto parsed = ParseContentArgs(args);
    if (!parsed) {
        return ExitUsage;
    }
    if (!std::filesystem::is_directory(parsed->dir)) {
        return Fail(ExitInput, parsed->dir.string() + ": no such folder");
    }
    std::vector<Problem> problems;
    const auto report = CheckContentTree(parsed->dir, parsed->limits, problems);
    const auto summary = Summarize(report);
    if (parsed->json) {
        std::cout << ReportJson(report, summary, problems)
                         .dump(2, ' ', false, json::error_handler_t::replace)
                  << '\n';
    } else {
        PrintText(report, summary, problems.size());
    }
    // Problems go to standard error in both modes, which keeps standard output parseable with
    // --json.
    for (const auto& p : problems) {
        std::cerr << FormatProblem(p) << '\n';
    }
    return problems.empty() ? ExitOk : ExitInput;
}

int BuildData(const Args& args) {
    const char* usage = "tessaline-tool build-data DIR -o FILE [--pages DIR]";
    const auto p = ParseArgs(args, {"-o", "--pages"}, {}, 1, usage);
    if (!p) {
        return ExitUsage;
    }
    // Makes -o mandatory, which the later at("-o") relies on to not throw.
    if (!p->values.contains("-o")) {
        return Fail(ExitUsage, std::string("usage: ") + usage);
    }
    std::vector<Problem> problems;
    const auto list = LoadChecklist(p->positional[0], problems);
    CheckOptions options;
    if (p->values.contains("--pages")) {
        options.pagesDir = p->values.at("--pages");
    }
    // Runs even if loading already reported problems, and adds to the same list, so one run shows
    // both kinds.
    CheckChecklist(list, options, problems);
    // Nothing has been written at this point, so a checklist with problems leaves an existing
    // output file as it was.
    if (!problems.empty()) {
        for (const auto& problem : problems) {
            std::cerr << FormatProblem(problem) << '\n';
        }
        return ExitInput;
    }
    const auto& out = p->values.at("-o");
    // A failed build leaves no half file.
    if (const auto e = WriteFileAtomically(out, BuildDataImage(list)); e != Err::None) {
        return Fail(ExitInput, out + ": cannot be written: " + StandardDescription(e));
    }
    return ExitOk;
}

} // namespace tessaline::tool
