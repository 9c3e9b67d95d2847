// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChecklistCompiler.h"

#include "core/data/AnsiText.h"
#include "core/data/ByteIo.h"
#include "core/data/DataModel.h"
#include "Text.h"
#include "TextWidth.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tessaline::tool {
namespace {

// Turns a folder of tab-separated files into the binary data image of a checklist, in three steps
// that are called in order. LoadChecklist reads groups.tsv, jobs.tsv and activities.tsv and leaves
// out records it cannot read; CheckChecklist tests what was loaded for limits and for references
// between the files. Both add to one list of problems and carry on, so a single run can report
// many of them. BuildDataImage reports nothing and relies on a list without problems. SplitTabs
// feeds the reading step and keeps empty fields, so "a<TAB>" gives two fields and the field counts
// can be checked strictly.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// The whole text must be a number that fits 16 bits: "12x" stops before the end and "40000" is out
// of range, so both fail. from_chars does not skip spaces, so callers trim first.
bool ParseNumber(std::string_view text, std::int16_t& value) {
    const auto* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value);
    return r.ec == std::errc() && r.ptr == end;
}

// An id also serves as a file name, with ".md" added, and as a part of the job text between "|"
// signs, so neither slashes nor "|" may get in. The length is 1 to 60.
bool ValidTopicId(std::string_view id) {
    if (id.empty() || id.size() > 60) {
        return false;
    }
    return std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Calls row(fields, line) for each record line; comments and blank lines are skipped.
template <typename Row>
void ReadTsv(const std::filesystem::path& path, std::vector<Problem>& problems, Row&& row) {
    // Opened as binary, so line ends arrive as they are in the file and a carriage return is taken
    // off below.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problems.push_back({path.string(), 0, "cannot be read"});
        return;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Must happen before the test for '#', or a comment on the first line of a marked file
        // would be taken for a record.
        if (number == 1 && line.starts_with(Utf8Marker)) {
            line.erase(0, Utf8Marker.size());
        }
        if (Trim(line).empty() || line.starts_with('#')) {
            continue;
        }
        // Only this line is dropped; reading goes on, so later problems are found in the same run.
        if (!IsValidUtf8(line)) {
            problems.push_back({path.string(), number, "is not valid UTF-8 text"});
            continue;
        }
        row(SplitTabs(line), number);
    }
}

} // namespace

std::string FormatProblem(const Problem& p) {
    std::ostringstream out;
    out << p.file;
    if (p.line > 0) {
        out << ':' << p.line;
    }
    out << ": " << p.message;
    return out.str();
}

// The result may be incomplete: a file that cannot be read or a malformed record only adds to
// problems. Callers have to look there before they build from the list.
Checklist LoadChecklist(const std::filesystem::path& dir, std::vector<Problem>& problems) {
    Checklist list;
    list.dir = dir;
    const auto groupsPath = dir / "groups.tsv";
    ReadTsv(groupsPath, problems, [&](const std::vector<std::string>& f, int line) {
        ChecklistGroup g;
        g.line = line;
        // The field count is tested first, since f[1] does not exist in a record with one field.
        if (f.size() != 2 || !ParseNumber(Trim(f[0]), g.number) || Trim(f[1]).empty()) {
            problems.push_back(
                {groupsPath.string(), line, "expected: group number <TAB> group name"});
            return;
        }
        g.name = Trim(f[1]);
        list.groups.push_back(std::move(g));
    });
    const auto jobsPath = dir / "jobs.tsv";
    ReadTsv(jobsPath, problems, [&](const std::vector<std::string>& f, int line) {
        ChecklistJob j;
        j.line = line;
        if ((f.size() != 3 && f.size() != 4) || Trim(f[0]).empty() || Trim(f[1]).empty() ||
            !ParseNumber(Trim(f[2]), j.group)) {
            problems.push_back({jobsPath.string(), line,
                                "expected: topic id <TAB> job title <TAB> group number, then "
                                "optionally <TAB> occupation code"});
            return;
        }
        j.topic = Trim(f[0]);
        j.title = Trim(f[1]);
        if (f.size() == 4) {
            j.soc = Trim(f[3]);
        }
        list.jobs.push_back(std::move(j));
    });
    const auto activitiesPath = dir / "activities.tsv";
    ReadTsv(activitiesPath, problems, [&](const std::vector<std::string>& f, int line) {
        ChecklistActivity a;
        a.line = line;
        // The second field may be missing: a statement without links to jobs is accepted.
        if (f.empty() || f.size() > 2 || Trim(f[0]).empty()) {
            problems.push_back({activitiesPath.string(), line,
                                "expected: statement <TAB> comma-separated topic ids"});
            return;
        }
        a.text = Trim(f[0]);
        if (f.size() == 2) {
            std::stringstream ids(f[1]);
            std::string id;
            // Empty entries are passed over, so "chef, ,nurse," gives chef and nurse.
            while (std::getline(ids, id, ',')) {
                id = Trim(id);
                if (!id.empty()) {
                    a.topics.push_back(id);
                }
            }
        }
        list.activities.push_back(std::move(a));
    });
    return list;
}

// Checks the rules that BuildDataImage depends on, such as known topic ids and counts that fit 16
// bits. It changes nothing in the list and does not stop at the first problem.
void CheckChecklist(const Checklist& list, const CheckOptions& options,
                    std::vector<Problem>& problems) {
    const auto groupsPath = (list.dir / "groups.tsv").string();
    const auto jobsPath = (list.dir / "jobs.tsv").string();
    const auto activitiesPath = (list.dir / "activities.tsv").string();
    // Measured after the conversion, because the image stores the converted bytes and a character
    // can take several bytes in UTF-8. 32,767 is the largest signed 16-bit number.
    auto tooLong = [](const std::string& utf8) { return Utf8ToAnsi(utf8).size() > 32767; };

    std::set<std::int16_t> groupNumbers;
    for (const auto& g : list.groups) {
        // Jobs refer to a group by number alone, so with a number used twice both groups would
        // list the same jobs.
        if (!groupNumbers.insert(g.number).second) {
            problems.push_back({groupsPath, g.line,
                                "group number " + std::to_string(g.number) + " is used twice"});
        }
        if (tooLong(g.name)) {
            problems.push_back({groupsPath, g.line, "the group name is too long to store"});
        }
    }
    if (list.groups.size() > 32767) {
        problems.push_back({groupsPath, 0, "more than 32,767 groups"});
    }

    std::unordered_map<std::string, const ChecklistJob*> jobsById;
    for (const auto& j : list.jobs) {
        if (!ValidTopicId(j.topic)) {
            problems.push_back(
                {jobsPath, j.line,
                 "topic id \"" + j.topic + "\" may hold only letters, digits, '-', '_' and '.'"});
        }
        // Keyed by Lower, the same way links are looked up here and in BuildDataImage.
        if (!jobsById.emplace(Lower(j.topic), &j).second) {
            problems.push_back({jobsPath, j.line, "topic id \"" + j.topic + "\" is used twice"});
        }
        // The stored text is title|topic|group, and a "|" in the title would shift the parts that
        // follow.
        if (j.title.find('|') != std::string::npos) {
            problems.push_back({jobsPath, j.line, "a job title may not hold \"|\""});
        }
        if (!groupNumbers.contains(j.group)) {
            problems.push_back(
                {jobsPath, j.line, "group " + std::to_string(j.group) + " is not in groups.tsv"});
        }
        if (tooLong(j.title + "|" + j.topic + "|" + std::to_string(j.group))) {
            problems.push_back({jobsPath, j.line, "the job text is too long to store"});
        }
        // Pages are looked for only when a folder for them is given.
        if (options.pagesDir &&
            !std::filesystem::is_regular_file(*options.pagesDir / (j.topic + ".md"))) {
            problems.push_back({jobsPath, j.line,
                                "job \"" + j.topic + "\" has no page " +
                                    (*options.pagesDir / (j.topic + ".md")).string()});
        }
    }

    if (list.activities.empty()) {
        problems.push_back({activitiesPath, 0, "holds no statements"});
    }
    if (list.activities.size() > 32767) {
        problems.push_back({activitiesPath, 0, "more than 32,767 statements"});
    }
    std::unordered_map<std::string, int> seenText;
    std::unordered_map<std::string, int> linksPerJob;
    for (const auto& a : list.activities) {
        // emplace keeps the first entry, so a third copy is also reported against the line of the
        // first one.
        const auto [it, fresh] = seenText.emplace(Lower(a.text), a.line);
        if (!fresh) {
            problems.push_back({activitiesPath, a.line,
                                "the same statement as line " + std::to_string(it->second)});
        }
        if (tooLong(a.text)) {
            problems.push_back({activitiesPath, a.line, "the statement is too long to store"});
        } else if (const int w = ArialWidthTwips(a.text, 11); w > MaxStatementTwips) {
            problems.push_back({activitiesPath, a.line,
                                "the statement is too wide for the printed form (" +
                                    std::to_string(w) + " twips, at most " +
                                    std::to_string(MaxStatementTwips) + ")"});
        }
        if (a.topics.size() > static_cast<std::size_t>(MaxLinks)) {
            problems.push_back(
                {activitiesPath, a.line,
                 std::to_string(a.topics.size()) + " job links, at most 20 are allowed"});
        }
        // Fresh for each statement, to catch a job linked twice by the same one. Unknown and
        // repeated ids skip the rest of the loop and do not count towards the job's total.
        std::set<std::string> linked;
        for (const auto& id : a.topics) {
            const auto key = Lower(id);
            if (!jobsById.contains(key)) {
                problems.push_back(
                    {activitiesPath, a.line, "unknown topic id \"" + id + "\" (not in jobs.tsv)"});
                continue;
            }
            if (!linked.insert(key).second) {
                problems.push_back({activitiesPath, a.line, "links \"" + id + "\" twice"});
                continue;
            }
            // Tests for equality so that a job is reported once, at the link that passes the
            // limit: with 20 allowed, the 21st is reported and the 22nd is not.
            if (++linksPerJob[key] == MaxLinks + 1) {
                problems.push_back({activitiesPath, a.line,
                                    "job \"" + id + "\" is now linked by more than 20 statements"});
            }
        }
    }
}

// The image holds a 12-byte header, the activities, the jobs and then the groups, with links
// stored as positions of job texts. It expects a list that passed CheckChecklist: an unknown topic
// id makes at() throw.
std::string BuildDataImage(const Checklist& list) {
    // Positions are known only once the activity table is laid out, so lay it out twice: first
    // to learn its size, then with the job positions filled in.
    std::unordered_map<std::string, std::size_t> jobIndex;
    for (std::size_t i = 0; i < list.jobs.size(); ++i) {
        jobIndex.emplace(Lower(list.jobs[i].topic), i);
    }
    auto jobText = [](const ChecklistJob& j) {
        return Utf8ToAnsi(j.title + "|" + j.topic + "|" + std::to_string(j.group));
    };
    // A set, so a job linked by three statements counts once in the header.
    std::set<std::size_t> referenced;
    // The header: one 4-byte position and four 2-byte numbers.
    std::size_t tableSize = 12;
    for (const auto& a : list.activities) {
        // A 2-byte length, the text, a 2-byte link count and 4 bytes for each link. A text of 10
        // bytes with 3 links takes 2 + 10 + 2 + 12 = 26, so as the only activity it makes the
        // table 38 bytes long.
        tableSize += 2 + Utf8ToAnsi(a.text).size() + 2 + 4 * a.topics.size();
        for (const auto& id : a.topics) {
            referenced.insert(jobIndex.at(Lower(id)));
        }
    }
    std::vector<std::int32_t> jobPos(list.jobs.size());
    // After a table of 38 bytes the first job is at 39. "Chef|chef|1" has 11 bytes and takes 13
    // with its length, so the next job is at 52.
    std::size_t pos = tableSize + 1; // 1-based
    for (std::size_t i = 0; i < list.jobs.size(); ++i) {
        jobPos[i] = static_cast<std::int32_t>(pos);
        pos += 2 + jobText(list.jobs[i]).size();
    }
    const auto groupTablePos = static_cast<std::int32_t>(pos);

    ByteWriter w;
    // From here on, the order and sizes of the writes must match the sums above, or the stored
    // positions point at the wrong bytes.
    w.WriteI32(groupTablePos);
    w.WriteI16(static_cast<std::int16_t>(list.groups.size()));
    w.WriteI16(0);
    w.WriteI16(static_cast<std::int16_t>(referenced.size()));
    w.WriteI16(static_cast<std::int16_t>(list.activities.size()));
    for (const auto& a : list.activities) {
        (void)w.WriteString(Utf8ToAnsi(a.text));
        w.WriteI16(static_cast<std::int16_t>(a.topics.size()));
        for (const auto& id : a.topics) {
            w.WriteI32(jobPos[jobIndex.at(Lower(id))]);
        }
    }
    // Goes through all jobs, also those that no statement links, in the order in which their
    // positions were worked out.
    for (const auto& j : list.jobs) {
        (void)w.WriteString(jobText(j));
    }
    for (const auto& g : list.groups) {
        w.WriteI16(g.number);
        (void)w.WriteString(Utf8ToAnsi(g.name));
        std::vector<std::int32_t> refs;
        // Finds the group's jobs by number, in the order of jobs.tsv. A group without jobs is
        // still written, with a count of 0.
        for (std::size_t i = 0; i < list.jobs.size(); ++i) {
            if (list.jobs[i].group == g.number) {
                refs.push_back(jobPos[i]);
            }
        }
        w.WriteI16(static_cast<std::int16_t>(refs.size()));
        for (const auto r : refs) {
            w.WriteI32(r);
        }
    }
    return std::move(w.bytes());
}

} // namespace tessaline::tool
