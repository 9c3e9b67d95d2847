// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include "Args.h"
#include "core/data/AtomicFile.h"
#include "core/data/DataFile.h"
#include "core/data/SurveyFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

namespace tessaline::tool {
namespace {

using nlohmann::json;

// Joins the file's name to the standard wording for the error and yields the exit code for bad
// input, so that a command can return the result directly.
int FailFile(const std::string& file, ErrorCode code) {
    return Fail(ExitInput, file + ": " + StandardDescription(code));
}

std::string Dump(const json& j) {
    // Text from the files need not be valid UTF-8, and the library's default is to throw on such
    // bytes. With `replace` they come out as U+FFFD and the dump completes.
    return j.dump(2, ' ', false, json::error_handler_t::replace);
}

} // namespace

// Everything is read before anything is printed, so a file that fails halfway leaves no partial
// dump on standard output. The reads build on one another: the header gives the position and size
// of the group table, and each group entry gives the position of its list of jobs.
int DumpData(const Args& args) {
    const char* usage = "tessaline-tool dump-data FILE [--json]";
    const auto p = ParseArgs(args, {}, {"--json"}, 1, usage);
    if (!p) {
        return ExitUsage;
    }
    const auto& path = p->positional[0];
    DataFileContents data;
    if (const auto e = ReadDataFile(path, data); e != Err::None) {
        return FailFile(path, e);
    }
    std::vector<JobGroupEntry> groups;
    if (const auto e = ReadJobGroupTable(path, data.JobGroupTablePos, data.JobGroupCount, groups);
        e != Err::None) {
        return FailFile(path, e);
    }
    std::vector<std::vector<RelatedJob>> groupJobs(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (const auto e = ReadGroupJobs(path, groups[g].PosAfterName, groupJobs[g]);
            e != Err::None) {
            return FailFile(path, e);
        }
    }
    std::map<std::int32_t, std::string> jobs;
    // Every job's text, all through one open file.
    JobTextFile jobTexts;
    if (const auto e = jobTexts.Open(path); e != Err::None) {
        return FailFile(path, e);
    }
    for (const std::int32_t ref : data.JobRefOf) {
        std::string text;
        if (const auto e = jobTexts.Read(ref, text); e != Err::None) {
            return FailFile(path, e);
        }
        // The reference is the key, so a job that several statements or groups point to is held
        // once; `emplace` leaves the first text in place.
        jobs.emplace(ref, std::move(text));
    }
    // Jobs that no statement links to are absent from JobRefOf and enter the map only here,
    // through their group.
    for (const auto& list : groupJobs) {
        for (const auto& job : list) {
            jobs.emplace(job.JobRef, job.Text);
        }
    }

    if (p->flags.contains("--json")) {
        json j;
        j["jobGroupTablePos"] = data.JobGroupTablePos;
        j["jobGroupCount"] = data.JobGroupCount;
        j["jobCount"] = data.JobCount;
        j["activityCount"] = data.ActivityCount;
        j["activities"] = json::array();
        for (std::size_t k = 0; k < data.Count(); ++k) {
            json refs = json::array();
            // Links yields indexes into JobRefOf, not references. The index has to be translated
            // before it can be matched with the "jobs" object, whose keys are the references.
            for (const std::uint32_t job : data.Links(k)) {
                refs.push_back(data.JobRefOf[job]);
            }
            j["activities"].push_back({{"text", std::string(data.Text(k))}, {"jobRefs", refs}});
        }
        j["jobs"] = json::object();
        for (const auto& [ref, text] : jobs) {
            // JSON object keys are strings, and the library keeps them in text order by default,
            // so "1000" comes before "200".
            j["jobs"][std::to_string(ref)] = text;
        }
        j["groups"] = json::array();
        for (std::size_t g = 0; g < groups.size(); ++g) {
            json refs = json::array();
            for (const auto& job : groupJobs[g]) {
                refs.push_back(job.JobRef);
            }
            j["groups"].push_back(
                {{"number", groups[g].Number}, {"name", groups[g].Name}, {"jobRefs", refs}});
        }
        std::cout << Dump(j) << '\n';
        return ExitOk;
    }

    std::cout << "Data file " << path << "\n"
              << "  " << data.ActivityCount << " statements, " << data.JobCount
              << " jobs referred to, " << data.JobGroupCount << " job groups (table at position "
              << data.JobGroupTablePos << ")\n\nStatements:\n";
    for (std::size_t k = 0; k < data.Count(); ++k) {
        std::cout << "  " << (k + 1) << ". " << data.Text(k) << '\n';
        for (const std::uint32_t job : data.Links(k)) {
            const auto ref = data.JobRefOf[job];
            // The lookup by `[]` finds an existing entry, because the loop over JobRefOf above
            // stored a text for each reference a statement can lead to.
            std::cout << "       -> " << SplitJobText(jobs[ref]).Title << "  (at " << ref << ")\n";
        }
    }
    std::cout << "\nJob groups:\n";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::cout << "  " << groups[g].Number << " " << groups[g].Name << " ("
                  << groupJobs[g].size() << " jobs)\n";
        for (const auto& job : groupJobs[g]) {
            std::cout << "       " << job.Fields.Title;
            if (!job.Fields.Topic.empty()) {
                std::cout << "  [" << job.Fields.Topic << "]";
            }
            std::cout << '\n';
        }
    }
    return ExitOk;
}

// What counts as an error depends on --data. Without it, a survey that ended early is refused with
// exit code 1. With it, the survey is dumped all the same and the damage is part of the output.
int DumpSurvey(const Args& args) {
    const char* usage = "tessaline-tool dump-survey FILE [--data DATAFILE] [--json]";
    const auto p = ParseArgs(args, {"--data"}, {"--json"}, 1, usage);
    if (!p) {
        return ExitUsage;
    }
    const auto& path = p->positional[0];
    SurveyContents survey;
    if (const auto e = ReadSurveyFile(path, survey); e != Err::None) {
        return FailFile(path, e);
    }
    // Three states: unset when no data file was given, so that nothing is said about damage, and
    // otherwise true or false. A survey is damaged for a data file if it ended early or if its
    // number of answers differs from the number of statements.
    std::optional<bool> damaged;
    if (p->values.contains("--data")) {
        const auto& dataPath = p->values.at("--data");
        DataFileContents data;
        if (const auto e = ReadDataFile(dataPath, data); e != Err::None) {
            return FailFile(dataPath, e);
        }
        damaged = survey.EndedEarly || survey.AnswerCount != data.ActivityCount;
    } else if (survey.EndedEarly) {
        return Fail(ExitInput,
                    path + ": " +
                        (survey.NegativeLength ? "holds a text of negative length; it is damaged"
                                               : "ends before all of its answers and personal "
                                                 "details could be read; it is damaged"));
    }
    const auto values = DecodeAnswers(survey.Codes);
    if (p->flags.contains("--json")) {
        json j;
        j["answerCount"] = survey.AnswerCount;
        // Both forms are written out: "answers" has the codes as stored in the file, "values" what
        // DecodeAnswers makes of them.
        j["answers"] = survey.Codes;
        j["values"] = json::array();
        for (const Answer a : values) {
            j["values"].push_back(ValueOf(a));
        }
        j["personalInfo"] = json::array();
        for (const auto& s : survey.PersonalInfo) {
            j["personalInfo"].push_back(s);
        }
        if (damaged) {
            j["damaged"] = *damaged;
        }
        std::cout << Dump(j) << '\n';
        return ExitOk;
    }
    // In the order of Answer.
    static constexpr const char* Names[] = {"not answered", "Like", "Unsure", "Dislike"};
    std::cout << "Survey " << path << ": " << survey.AnswerCount << " answers";
    if (damaged) {
        std::cout << (*damaged ? " (damaged for this data file)" : "");
    }
    std::cout << "\n";
    for (std::size_t k = 0; k < values.size(); ++k) {
        // The enumerator's number is the index, so Names must keep one entry for each value of
        // Answer, in the same order.
        std::cout << "  " << (k + 1) << ". " << Names[static_cast<int>(values[k])] << '\n';
    }
    std::cout << "Personal details:\n";
    for (const auto& s : survey.PersonalInfo) {
        std::cout << "  " << s << '\n';
    }
    return ExitOk;
}

int WriteSurvey(const Args& args) {
    const char* usage = "tessaline-tool write-survey -o FILE  (JSON on standard input)";
    const auto p = ParseArgs(args, {"-o"}, {}, 0, usage);
    if (!p) {
        return ExitUsage;
    }
    // ParseArgs accepts the command line without -o, so the option is demanded here.
    if (!p->values.contains("-o")) {
        return Fail(ExitUsage, std::string("usage: ") + usage);
    }
    const auto& out = p->values.at("-o");
    // The whole input is parsed and checked into `codes` and `info` first. The output file is
    // touched only after that, so bad JSON cannot replace an existing survey.
    std::vector<std::int16_t> codes;
    PersonalDetails info;
    try {
        const json j = json::parse(std::cin);
        for (const auto& code : j.at("answers")) {
            // The code is read in a wide type and checked before it is narrowed. Otherwise 40000
            // would wrap to -25536 and be stored as a different code.
            const auto value = code.get<long long>();
            if (value < -32768 || value > 32767) {
                return Fail(ExitInput, "standard input: answer code " + std::to_string(value) +
                                           " does not fit 16 bits");
            }
            codes.push_back(static_cast<std::int16_t>(value));
        }
        // The key may be absent, and `info` then keeps its initial value. When present it must be
        // an array of exactly four, as the loop below indexes 0 to 3.
        if (j.contains("personalInfo")) {
            const auto& lines = j.at("personalInfo");
            if (!lines.is_array() || lines.size() != 4) {
                return Fail(ExitInput, "standard input: personalInfo must hold four strings");
            }
            for (std::size_t k = 0; k < 4; ++k) {
                info[k] = lines[k].get<std::string>();
            }
        }
    } catch (const json::exception& e) {
        return Fail(ExitInput, std::string("standard input: ") + e.what());
    }
    if (const auto e = WriteSurveyFile(out, codes, info); e != Err::None) {
        return FailFile(out, e);
    }
    return ExitOk;
}

} // namespace tessaline::tool
